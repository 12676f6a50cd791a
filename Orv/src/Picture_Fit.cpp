#include "Picture_Fit.h"

#include <cstdio>
#include <cstring>

#include "Picture_Origins.h"
#include "Pictures.h"
#include "STU_Log.h"

namespace {

// Recently refused pictures, by where they lie and the entry they came from, so that a picture
// refused on every frame warns once and another entry loaded in its place warns again.
constexpr int REFUSED_MAX = 32;
constexpr int ORIGIN_TEXT_MAX = 96;
struct Refused {
    const uint8_t *picture;
    char origin[ORIGIN_TEXT_MAX];
};
Refused m_refused[REFUSED_MAX];
int m_refused_next = 0;

void Warn_Refused(const uint8_t *picture, uint64_t target_bytes)
{
    char origin[ORIGIN_TEXT_MAX];
    Picture_Origin_Text(picture, origin, sizeof origin);
    for (const Refused &seen : m_refused)
        if (seen.picture == picture && strcmp(seen.origin, origin) == 0) return;
    Refused &slot = m_refused[m_refused_next];
    slot.picture = picture;
    snprintf(slot.origin, sizeof slot.origin, "%s", origin);
    m_refused_next = (m_refused_next + 1) % REFUSED_MAX;
    STU_LOG(SEV_WARN, LC_ORV2, "%s: a picture of %u x %u does not fit the %llu bytes it is drawn into; not drawn",
            origin, (unsigned)FLIC_Get_Width(picture), (unsigned)FLIC_Get_Height(picture),
            (unsigned long long)target_bytes);
}

}  // namespace

uint64_t Picture_Bitmap_Bytes(uint32_t width, uint32_t height)
{
    return PICTURE_BITMAP_HEADER + (uint64_t)width * height;
}

int Picture_Fits(const uint8_t *picture, uint64_t target_bytes)
{
    if (picture == nullptr) return 0;
    if (Picture_Bitmap_Bytes(FLIC_Get_Width(picture), FLIC_Get_Height(picture)) <= target_bytes) return 1;
    Warn_Refused(picture, target_bytes);
    return 0;
}
