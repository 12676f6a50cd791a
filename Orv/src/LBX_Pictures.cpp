#include "LBX_Pictures.h"

#include <cstdint>
#include <cstring>

#include "Core_Services.h"
#include "LBX_Load.h"
#include "Palette.h"
#include "Picture_Fit.h"
#include "Picture_Origins.h"
#include "Picture_Rows.h"
#include "Pictures.h"
#include "STU_LE.h"
#include "STU_Log.h"

namespace {

struct Base_Name {
    char text[LBX_NAME_MAX];
};

// The archive's base name as the error path prints it.
Base_Name Base_Of(const char *name)
{
    Base_Name base;
    snprintf(base.text, sizeof base.text, "%s", name != nullptr ? name : "");
    File_Name_Base(base.text);
    return base;
}

void Refuse(const char *name, int16_t entry, const char *what)
{
    const Base_Name base = Base_Of(name);
    STU_LOG(SEV_ERROR, LC_LOADER, "%s.LBX entry %d (%u bytes): %s", base.text, (int)entry,
            (unsigned)lbxload_entry_length, what);
    Error_Handler(base.text, 2, entry, 0);
}

// Animations found sound where they lie, one per slot of addresses. An entry loaded again over its
// own bytes from the archive kept then, asked for by the same name, is that picture: found sound
// and noted then, it is neither checked nor noted again. A load that changes an area forgets the
// slots of the pictures in it; any other note at a picture takes its slot.
struct Sound_Animation {
    const uint8_t *picture;
    uint32_t length;
    uint32_t generation;
    int16_t entry;
    char name[16];  // as the loader was asked; longer names are not kept
};
// A screen's pictures number some hundreds, one after another in an area: the slot is a
// multiplicative hash of the picture's paragraph, with room for several screens.
constexpr int SOUND_ANIMATION_SLOT_BITS = 12;
Sound_Animation m_sound[1u << SOUND_ANIMATION_SLOT_BITS];

Sound_Animation &Sound_Slot(const uint8_t *picture)
{
    const uint32_t paragraph = (uint32_t)(reinterpret_cast<uintptr_t>(picture) >> 4);
    return m_sound[(uint32_t)(paragraph * 2654435761u) >> (32 - SOUND_ANIMATION_SLOT_BITS)];
}

void Forget_Sound(const uint8_t *start, uint32_t length)
{
    for (Sound_Animation &slot : m_sound) {
        if (slot.picture >= start && slot.picture < start + length) slot.picture = nullptr;
    }
}

// Notes the picture's origin, and whether it is an animation found sound there.
void Note(uint8_t *picture, const char *name, int16_t entry, bool sound_animation)
{
    // Joined at every note, as the origins are.
    Picture_Rows_Add_Forget_Listener(Forget_Sound);
    Picture_Origin_Note(picture, Base_Of(name).text, entry);
    Sound_Animation &slot = Sound_Slot(picture);
    const size_t name_length = strlen(name);
    if (sound_animation && name_length < sizeof slot.name) {
        slot.picture = picture;
        slot.length = lbxload_entry_length;
        slot.generation = LBX_Kept_Generation();
        slot.entry = entry;
        memcpy(slot.name, name, name_length + 1);
    } else if (slot.picture == picture) {
        slot.picture = nullptr;
    }
}

bool Known_Sound(const uint8_t *picture, const char *name, int16_t entry)
{
    if (lbxload_entry_unchanged == 0 || core_services.forget_area != Picture_Rows_Forget_Area) return false;
    const Sound_Animation &slot = Sound_Slot(picture);
    return slot.picture == picture && slot.length == lbxload_entry_length && slot.generation == LBX_Kept_Generation() &&
           slot.entry == entry && strcmp(slot.name, name) == 0;
}

uint8_t *Checked_Animation(uint8_t *picture, const char *name, int16_t entry)
{
    if (Known_Sound(picture, name, entry)) return picture;
    const char *fault = FLIC_Animation_Fault(picture, lbxload_entry_length);
    if (fault != nullptr) Refuse(name, entry, fault);
    Note(picture, name, entry, true);
    return picture;
}

}  // namespace

uint8_t *LBX_Load_Picture(const char *name, int16_t entry)
{
    return Checked_Animation(LBX_Load(name, entry), name, entry);
}

uint8_t *LBX_Reload_Picture(const char *name, int16_t entry, SAMB_ptr block)
{
    return Checked_Animation(LBX_Reload(name, entry, block), name, entry);
}

uint8_t *LBX_Reload_Next_Picture(const char *name, int16_t entry, SAMB_ptr block)
{
    return Checked_Animation(LBX_Reload_Next(name, entry, block), name, entry);
}

uint8_t *LBX_Reload_Bitmap(const char *name, int16_t entry, SAMB_ptr block)
{
    uint8_t *bitmap = LBX_Reload(name, entry, block);
    uint32_t size = lbxload_entry_length;
    if (size < PICTURE_BITMAP_HEADER) Refuse(name, entry, "shorter than a picture header");
    if (Picture_Bitmap_Bytes(LE_U16(bitmap + PICTURE_WIDTH), LE_U16(bitmap + PICTURE_HEIGHT)) > size)
        Refuse(name, entry, "bitmap pixels run past the entry");
    Note(bitmap, name, entry, false);
    return bitmap;
}

uint8_t *LBX_Reload_Palette(const char *name, int16_t entry, SAMB_ptr block)
{
    uint8_t *palette = LBX_Reload(name, entry, block);
    if (lbxload_entry_length < (uint32_t)PALETTE_DATA_SIZE) Refuse(name, entry, "shorter than a palette");
    return palette;
}
