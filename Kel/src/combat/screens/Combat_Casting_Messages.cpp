/*
 * Draws the cast banner and the fizzle box and handles the cast sound. Both drawings size their
 * frame to GUI_NearMsgString; the banner fills it itself, while the fizzle box expects the caller
 * to have done so. A sound passes from loading to playing through SND_SpellCast and
 * SND_SpellCast_size, where a null pointer with size -1 means nothing to play.
 */
#include "combat/screens/Combat_Casting_Messages.h"

#include <cstring>

#include "Allocate.h"
#include "Fonts.h"
#include "GENDRAW.h"
#include "LBX_Load.h"
#include "Paragraph.h"
#include "SOUND.h"
#include "combat/Combat_Casting.h"
#include "combat/Combat_Results.h"
#include "combat/screens/Combat_Sounds.h"
#include "magic/Spell_Animations.h"
#include "shell/Sound_Entries.h"
#include "world/ALLOC.h"
#include "world/Game_Settings.h"
#include "world/Spell_Data_Record.h"

namespace {

constexpr int16_t BOX_WIDTH = 150;
SAMB_ptr m_sound_block = nullptr;
SAMB_ptr m_silent_block = nullptr;

bool Sound_Effects_On(void) { return magic_set.words[GS_SOUND_EFFECTS] == 1; }

void Banner_Style(void)
{
    uint8_t colours[16];
    memset(colours, 177, sizeof colours);
    colours[0] = 182;
    Set_Font_Colors_15(0, colours);
    Set_Font_Style_Shadow_Down(1, 15, 0, 0);
    Set_Alias_Color(182);
    Set_Outline_Color(2);
}

void Box(int16_t x1, int16_t y1, int16_t x2, int16_t y2)
{
    Gradient_Fill(x1, y1, x2, y2, 15, 8);
    Line(x1, y1, x2, y1, 230);
    Line(x1, y1, x1, y2, 230);
    Line(x2, y1, x2, y2, 237);
    Line(x1, y2, x2, y2, 237);
}

// Has a block of its own, allocated on first use and then kept, so loading the silent entry never
// overwrites the cast sound.
void Play_Silent(void)
{
    if (m_silent_block == nullptr) m_silent_block = Allocate_Space(COMBAT_SOUND_BLOCK_PARAS);
    uint8_t *silent = LBX_Reload("SOUNDFX", SILENT_SOUND, m_silent_block);
    if (silent != nullptr) Play_Sound(silent, lbxload_entry_length);
}

void Load_Sound(const char *archive, int16_t entry)
{
    // Cleared first, so an early return below leaves no sound instead of the previous spell's.
    SND_SpellCast = nullptr;
    SND_SpellCast_size = -1;
    if (!Sound_Effects_On()) return;
    Play_Silent();
    if (m_sound_block == nullptr) m_sound_block = Allocate_Space(COMBAT_SOUND_BLOCK_PARAS);
    uint8_t *sound = LBX_Reload(archive, entry, m_sound_block);
    if (sound == nullptr) return;
    SND_SpellCast = sound;
    SND_SpellCast_size = (int32_t)lbxload_entry_length;
}

}  // namespace

void Combat_Cast_Spell_Message(int16_t caster, int16_t spell)
{
    Combat_Cast_Spell_Message_Text(GUI_NearMsgString, GUI_NEAR_MSG_SIZE, caster, spell);
    Banner_Style();
    const int16_t w = Get_String_Width(GUI_NearMsgString);
    // A text 100 wide gets a box from 105 to 215, 5 spare at each end around the centre at 160.
    Box((int16_t)(155 - w / 2), 5, (int16_t)(w / 2 + 165), 15);
    Print_Centered(160, 8, GUI_NearMsgString);
}

void Combat_Spell_Counter_Message_Box_Draw(void)
{
    Banner_Style();
    Set_Font_LF(2);
    const int16_t w = Get_Paragraph_Max_Width(BOX_WIDTH, GUI_NearMsgString, 0);
    const int16_t h = Get_Paragraph_Max_Height(BOX_WIDTH, GUI_NearMsgString);
    // A paragraph 100 wide starts at 111 in a box from 105 to 218.
    const int16_t x = (int16_t)(155 - w / 2);
    Box(x, 5, (int16_t)(w / 2 + 168), (int16_t)(h + 8));
    Print_Paragraph((int16_t)(x + 6), 8, BOX_WIDTH, GUI_NearMsgString, 0);
}

void Combat_Load_Spell_Sound_Effect(int16_t spell)
{
    const char *archive = nullptr;
    const int16_t entry = Spell_Sound_Source(spell, &archive);
    if (entry < 0) {
        SND_SpellCast = nullptr;
        SND_SpellCast_size = -1;
        return;
    }
    Load_Sound(archive, entry);
}

void Combat_Load_Cast_Sound(int16_t soundfx_entry) { Load_Sound("SOUNDFX", soundfx_entry); }

void Combat_Play_Spell_Sound(void)
{
    // The setting is read again here because it may have changed since the sound was loaded.
    if (SND_SpellCast != nullptr && SND_SpellCast_size > 0 && Sound_Effects_On())
        Play_Sound(SND_SpellCast, (uint32_t)SND_SpellCast_size);
}
