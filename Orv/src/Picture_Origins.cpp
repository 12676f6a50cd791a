#include "Picture_Origins.h"

#include <cstdio>
#include <iterator>
#include <map>
#include <string>

#include "Picture_Rows.h"

namespace {

struct Origin {
    std::string archive;
    int16_t entry;
};
using Origins = std::map<const uint8_t *, Origin>;
Origins m_origins;
// The picture noted last: loaders fill an area picture after picture, so the next note is mostly
// for it or for the one after it.
Origins::iterator m_last;
bool m_last_valid = false;

void Forget_Area(const uint8_t *start, uint32_t length)
{
    auto first = m_origins.lower_bound(start);
    auto last = m_origins.lower_bound(start + length);
    if (first == last) return;
    m_origins.erase(first, last);
    m_last_valid = false;
}

Origins::iterator Find_For_Note(const uint8_t *picture)
{
    if (m_last_valid) {
        if (m_last->first == picture) return m_last;
        auto next = std::next(m_last);
        if (next != m_origins.end() && next->first == picture) return next;
    }
    return m_origins.find(picture);
}

}  // namespace

void Picture_Origin_Note(const uint8_t *picture, const char *archive, int16_t entry)
{
    if (picture == nullptr) return;
    // Joined at every note (a second join keeps one, and costs a few compares), so that a loader
    // whose services were set anew since still tells of the areas it loads.
    Picture_Rows_Add_Forget_Listener(Forget_Area);
    const char *name = archive != nullptr ? archive : "";
    auto it = Find_For_Note(picture);
    if (it == m_origins.end()) {
        it = m_origins.emplace(picture, Origin{name, entry}).first;
    } else if (it->second.entry != entry || it->second.archive != name) {
        it->second = Origin{name, entry};
    }
    m_last = it;
    m_last_valid = true;
}

int Picture_Origin_Of(const uint8_t *picture, const char **archive, int16_t *entry)
{
    auto it = m_origins.find(picture);
    if (it == m_origins.end()) return 0;
    *archive = it->second.archive.c_str();
    *entry = it->second.entry;
    return 1;
}

void Picture_Origin_Text(const uint8_t *picture, char *text, int size)
{
    const char *archive = nullptr;
    int16_t entry = 0;
    if (Picture_Origin_Of(picture, &archive, &entry)) {
        snprintf(text, (size_t)size, "%s.LBX [entry %d]", archive, (int)entry);
    } else {
        snprintf(text, (size_t)size, "picture at %p", (const void *)picture);
    }
}
