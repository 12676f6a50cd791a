#include "LBX_Pictures.h"

#include "LBX_Load.h"
#include "Palette.h"
#include "Picture_Fit.h"
#include "Picture_Origins.h"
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

uint8_t *Checked_Animation(uint8_t *picture, const char *name, int16_t entry)
{
    const char *fault = FLIC_Animation_Fault(picture, lbxload_entry_length);
    if (fault != nullptr) Refuse(name, entry, fault);
    Picture_Origin_Note(picture, Base_Of(name).text, entry);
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
    Picture_Origin_Note(bitmap, Base_Of(name).text, entry);
    return bitmap;
}

uint8_t *LBX_Reload_Palette(const char *name, int16_t entry, SAMB_ptr block)
{
    uint8_t *palette = LBX_Reload(name, entry, block);
    if (lbxload_entry_length < (uint32_t)PALETTE_DATA_SIZE) Refuse(name, entry, "shorter than a palette");
    return palette;
}
