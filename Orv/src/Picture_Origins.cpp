#include "Picture_Origins.h"

#include <cstdio>
#include <map>
#include <string>

#include "Picture_Rows.h"

namespace {

struct Origin {
    std::string archive;
    int16_t entry;
};
std::map<const uint8_t *, Origin> m_origins;

void Forget_Area(const uint8_t *start, uint32_t length)
{
    m_origins.erase(m_origins.lower_bound(start), m_origins.lower_bound(start + length));
}

}  // namespace

void Picture_Origin_Note(const uint8_t *picture, const char *archive, int16_t entry)
{
    if (picture == nullptr) return;
    // Joined at every note (a second join keeps one), so that a loader whose services were set
    // anew since still tells of the areas it loads.
    Picture_Rows_Add_Forget_Listener(Forget_Area);
    m_origins[picture] = Origin{archive != nullptr ? archive : "", entry};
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
