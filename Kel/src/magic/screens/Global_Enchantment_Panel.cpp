// The panel over the main screen on which the human picks a rival's global enchantment to dispel or
// bind, and sees how the attempt went. It has no cancel: a line must be picked.
#include "magic/screens/Global_Enchantment_Panel.h"

#include <cstdio>
#include <cstring>

#include "Allocate.h"
#include "Animation.h"
#include "Bitmap_Transforms.h"
#include "Fields.h"
#include "Fonts.h"
#include "GENDRAW.h"
#include "Input.h"
#include "LBX_Pictures.h"
#include "Palette.h"
#include "Picture_Fit.h"
#include "Pictures.h"
#include "SOUND.h"
#include "STU_Log.h"
#include "Video.h"
#include "magic/Overland_Enchantment_List.h"
#include "magic/Spell_Animations.h"
#include "magic/screens/Main_Screen_Redraw.h"
#include "shell/Main_Screen_Draw.h"
#include "shell/Screen_Control.h"
#include "shell/Screen_Loop.h"
#include "world/ALLOC.h"
#include "world/Map_Feature_Records.h"
#include "world/Player_Record.h"
#include "world/Spell_Data_Record.h"
#include "world/Spell_Ids.h"

namespace {

// The panel's fixed columns: the arrows, the mark and the names have x positions that do not
// depend on the number of players, while y positions are worked out from m_panel.top.
constexpr int16_t ENCHANTMENT_PANEL_X = 50;
constexpr int16_t LINES_PER_RIVAL = 3;
// Three lines of 13 pixels and a gap of 7. Line_Y writes the same 13 and 7 out as numbers, so the
// heights here and there have to change together.
constexpr int16_t RIVAL_ROW_HEIGHT = 46;
constexpr int16_t ENCHANTMENT_LINE_HEIGHT = 13;
constexpr int16_t ENCHANTMENT_NAME_X = 126;
constexpr int16_t MARK_X = 123;
constexpr int16_t GEM_X = 58;
constexpr int16_t ARROW_X = 111;
constexpr int16_t DISJUNCTION_FRAMES = 24;
constexpr int16_t DISJUNCTION_OUTCOME_FRAME = 11;
constexpr int16_t DISJUNCTION_FADE_LAST = 20;
// Paragraphs of 16 bytes, so 1600 bytes. This sizes both the mark's bitmap and the name's, and the
// name's needs a 16-byte header and 126 * 12 = 1512 pixels, 1528 in all.
constexpr uint16_t MARK_BITMAP_PARAGRAPHS = 100;
constexpr int16_t BINDING_FRAMES = 54;
constexpr int16_t BINDING_OUTCOME_FRAME = 24;
constexpr int16_t BINDING_SLIDE_LAST = 35;
constexpr int16_t BINDING_REMAP_FIRST = 9;
constexpr int16_t BINDING_REMAP_LAST = 10;
constexpr uint8_t NAME_ALIAS_COLOUR = 186;
constexpr int16_t DISJUNCTION_ANIMATION_X = 119;
constexpr int16_t NAME_BITMAP_WIDTH = 126;
constexpr int16_t NAME_BITMAP_HEIGHT = 12;

// State shared by the two calls of one attempt. Load_Panel fills it, Pick_Enchantment adds the
// picked line and entry, and Show_Outcome reads it without loading anything, so the pick must come
// first and its pictures must still stand in _screen_seg. Draw_Panel paints what the fields say;
// the callers change a field and draw again.
struct Panel {
    uint8_t *panel, *mark, *grey_gem, *broken_gem, *up, *down;
    uint8_t *gems[NUM_PLAYERS];
    int16_t players, top;
    int16_t spell;
    int16_t count[NUM_PLAYERS];  // entries per player
    // Index in the enchantment list, with a meaning when the player's count is above 0; otherwise
    // it stays 0.
    int16_t first_entry[NUM_PLAYERS];
    // The row's scroll: how many of the rival's entries are hidden above its top line.
    int16_t first_shown[NUM_PLAYERS];
    int16_t picked_line;  // 0-based over all rows, -1 none
    // Index in the enchantment list, while picked_line is a place on the panel. The entry can be
    // set while the line stays -1.
    int16_t picked_entry;
    int16_t hover_line;   // the line under the pointer while a choice is needed, -1 none
    int16_t mark_vanish;  // per cent of the mark left out while it fades in, 0 whole
    uint8_t *mark_bitmap;
    uint8_t *animation;    // the spell's picture, played beside the picked line
    uint8_t *name_bitmap;  // the bound spell's name, shrinking into the picture
    int16_t frame;         // the outcome's frame, -1 before it
    int16_t outcome;       // -1 while a choice is needed, else 0 failure or 1 success
    bool mark_shown;
};
Panel m_panel = {};

int16_t Line_Y(int16_t line) { return (int16_t)(m_panel.top + 13 * (line + 1) + 3 + 7 * (line / LINES_PER_RIVAL)); }

// Goes by the spell given to Load_Panel; any other spell is shown as a disjunction.
bool Binding(void) { return m_panel.spell == spl_Spell_Binding; }

void Set_Colours(int16_t style)
{
    uint8_t colours[16] = {246, 178, 179, 180, 181, 182, 182, 182, 182, 182, 182, 182, 182, 182, 182, 182};
    Set_Font_Colors_15(style, colours);
}

void Load_Panel(int16_t spell_idx)
{
    // Drops the scroll, counts and marks of an earlier pick. Some fields are then set to -1
    // because 0 is a real line, entry, frame or outcome.
    m_panel = {};
    m_panel.spell = spell_idx;
    // Held between 2 and NUM_PLAYERS, so there is at least one rival row and the loops over
    // players stay inside the arrays.
    m_panel.players = (int16_t)(_num_players < 2 ? 2 : _num_players > NUM_PLAYERS ? NUM_PLAYERS : _num_players);
    // Half a row is taken off for each player, which keeps the panel around the same middle: two
    // players put the top at 69, five at 0.
    m_panel.top = (int16_t)(115 - 23 * m_panel.players);
    m_panel.picked_line = -1;
    m_panel.picked_entry = -1;
    m_panel.hover_line = -1;
    m_panel.outcome = -1;
    Set_Page_Off();
    // Drawn before the pictures are loaded, because drawing the main screen keeps its reduced map
    // in the same screen block.
    Main_Screen_Draw();
    m_panel.panel = LBX_Reload_Picture("SPELLSCR", 1, _screen_seg);
    m_panel.mark = LBX_Reload_Next_Picture("SPELLSCR", 7, _screen_seg);
    m_panel.grey_gem = LBX_Reload_Next_Picture("RAROZ", 6, _screen_seg);
    m_panel.broken_gem = LBX_Reload_Next_Picture("RAROZ", 51, _screen_seg);
    m_panel.up = LBX_Reload_Next_Picture("RESOURCE", 32, _screen_seg);
    m_panel.down = LBX_Reload_Next_Picture("RESOURCE", 33, _screen_seg);
    m_panel.mark_bitmap = Allocate_Next_Block(_screen_seg, MARK_BITMAP_PARAGRAPHS);
    m_panel.name_bitmap = Allocate_Next_Block(_screen_seg, MARK_BITMAP_PARAGRAPHS);
    const Spell_Picture_Source picture = Spell_Animation_Picture(spell_idx);
    m_panel.animation = LBX_Reload_Next_Picture(picture.archive, picture.entry, _screen_seg);
    m_panel.frame = -1;
    for (int16_t rival = 1; rival < m_panel.players; rival++) {
        const Player_Record &wizard = _players[rival];
        // Five banner pictures for each wizard: wizard 3 with banner 2 gives entry 17. A banner of
        // 5 or more takes the wizard's first picture, and an entry outside 0 to 69 leaves the gem
        // null, which Draw_Panel skips.
        int16_t entry = (int16_t)(wizard.wizard_id * 5 + (wizard.banner_id < 5 ? wizard.banner_id : 0));
        if (entry >= 0 && entry < 70) m_panel.gems[rival] = LBX_Reload_Next_Picture("LILWIZ", entry, _screen_seg);
    }
    const int16_t bottom = (int16_t)(m_panel.top + RIVAL_ROW_HEIGHT * m_panel.players - 36);
    Set_Page_Off();
    if (m_panel.panel != nullptr) {
        Set_Window(0, 0, 319, bottom);
        Clipped_Draw(ENCHANTMENT_PANEL_X, m_panel.top, m_panel.panel);
        // The lower part is the same picture drawn again, clipped to the rows below bottom. With
        // two players it starts at 69 + 92 - 230 = -69 instead of 69, which leaves out 138 rows,
        // the three rows of 46 that are not needed. With five players both draws start at the same
        // place.
        Set_Window(0, (int16_t)(bottom + 1), 319, 199);
        Clipped_Draw(ENCHANTMENT_PANEL_X, (int16_t)(m_panel.top + RIVAL_ROW_HEIGHT * m_panel.players - 230),
                     m_panel.panel);
        Reset_Window();
    }
    // With the top at 0 the upper border would fall on row -1, so neither line is drawn.
    if (m_panel.top > 0) {
        Line(ENCHANTMENT_PANEL_X, (int16_t)(m_panel.top - 1), 258, (int16_t)(m_panel.top - 1), 1);
        Line(ENCHANTMENT_PANEL_X, (int16_t)(bottom + 6), 258, (int16_t)(bottom + 6), 1);
    }
    // The back page now holds the main screen with the empty panel. Draw_Panel starts from this
    // copy, so neither has to be drawn again.
    Copy_Off_To_Back();
    for (int16_t entry = 0; entry < ovl_ench_cnt && entry < OVL_ENCH_LIST_MAX; entry++) {
        uint8_t owner = ovl_ench_list_players[entry];
        if (owner >= NUM_PLAYERS) continue;
        // One player's entries must stand next to each other in the list: just the first index and
        // a count are kept, and Entry_On_Line reaches the others by adding to the first.
        if (m_panel.count[owner] == 0) m_panel.first_entry[owner] = entry;
        m_panel.count[owner]++;
    }
}

// The list entry shown on the rival's line (0-2), or -1.
int16_t Entry_On_Line(int16_t rival, int16_t line)
{
    int16_t shown = (int16_t)(m_panel.first_shown[rival] + line);
    return shown < m_panel.count[rival] ? (int16_t)(m_panel.first_entry[rival] + shown) : (int16_t)-1;
}

// The picked spell's name as printed on its line.
void Picked_Name(char *name, size_t size)
{
    // Set first, so an entry or spell out of range leaves an empty name, not an undefined one.
    name[0] = '\0';
    const int16_t entry = m_panel.picked_entry;
    const int16_t spell = entry >= 0 && entry < OVL_ENCH_LIST_MAX ? ovl_ench_list_spells[entry] : (int16_t)0;
    if (spell <= 0 || spell >= NUM_SPELLS || spell_data_table == nullptr) return;
    // The precision stops the read at the end of the field, so a name that fills it needs no
    // terminator.
    snprintf(name, size, "%.*s", (int)sizeof spell_data_table[0].name, spell_data_table[spell].name);
}

// The attempt's frame: the spell's picture beside the picked line and, for a binding that
// succeeded, the spell's name shrinking as it slides into the picture, which then leaves to the left.
void Draw_Attempt(void)
{
    const int16_t f = m_panel.frame;
    // Frame is -1 before and after the attempt, and the line is -1 when the pick stands on no
    // shown line; neither has a picture to place.
    if (f < 0 || m_panel.picked_line < 0) return;
    const int16_t y = Line_Y(m_panel.picked_line);
    if (!Binding()) {
        if (m_panel.animation != nullptr) Clipped_Draw(DISJUNCTION_ANIMATION_X, (int16_t)(y - 12), m_panel.animation);
        return;
    }
    char name[sizeof spell_data_table[0].name + 1];
    Picked_Name(name, sizeof name);
    // Counts 5 pixels for a letter: ten letters give 25.
    const int16_t half_width = (int16_t)(5 * (int16_t)strlen(name) / 2);
    if (m_panel.outcome == 1 && f >= BINDING_OUTCOME_FRAME && f <= BINDING_SLIDE_LAST &&
        m_panel.name_bitmap != nullptr) {
        Create_Blank_Picture(NAME_BITMAP_WIDTH, NAME_BITMAP_HEIGHT, m_panel.name_bitmap, 0);
        Set_Alias_Color(NAME_ALIAS_COLOUR);
        Set_Colours(2);
        Set_Font_Style(2, 15, 15, 15);
        Print_To_Bitmap(0, 0, name, m_panel.name_bitmap);
        // The scale falls by 8 per cent a frame, from 92 at frame 24 to 4 at frame 35. Frame 36
        // would make it negative, so a longer slide needs another formula.
        Scale_Bitmap(m_panel.name_bitmap, (int16_t)(284 - 8 * f), (int16_t)(284 - 8 * f));
        // The left edge moves by 8 per cent of the half width a frame, as the scale falls, so the
        // name shrinks about its own centre. For a half width of 25 it goes from 125 at frame 24
        // to 147 at frame 35.
        Draw_Picture((int16_t)(MARK_X + (f - 23) * half_width * 8 / 100), y, m_panel.name_bitmap);
    }
    if (m_panel.animation == nullptr) return;
    const int16_t x = (int16_t)(105 + half_width);
    // Ten letters put the picture at x 130 and its step at 130 / 12 = 10 pixels, so from frame 36
    // it moves left and reaches 0 at frame 48. The outcome is not asked here: the picture of a
    // failed binding leaves too.
    const int16_t slid = f > BINDING_SLIDE_LAST ? (int16_t)((f - BINDING_SLIDE_LAST) * (x / 12)) : (int16_t)0;
    Clipped_Draw((int16_t)(x - slid), (int16_t)(y - 13), m_panel.animation);
}

void Draw_Panel(void)
{
    Set_Page_Off();
    Copy_Back_To_Off();
    const Player_Record &human = _players[HUMAN_PLAYER_IDX];
    for (int16_t rival = 1; rival < m_panel.players; rival++) {
        bool standing = _FORTRESSES != nullptr && _FORTRESSES[rival].active == 1;
        // A listed enchantment is enough for the rival's own gem, even without contact or an
        // active fortress. Without one, an active fortress not yet contacted gives the grey gem
        // and no active fortress the broken one.
        uint8_t *gem = (standing && human.Dipl_Contacted[rival] != 0) || m_panel.count[rival] > 0 ? m_panel.gems[rival]
                       : standing                                                                 ? m_panel.grey_gem
                                                                                                  : m_panel.broken_gem;
        if (gem != nullptr) FLIC_Draw(GEM_X, (int16_t)(m_panel.top + RIVAL_ROW_HEIGHT * rival - 32), gem);
        for (int16_t line = 0; line < LINES_PER_RIVAL; line++) {
            int16_t entry = Entry_On_Line(rival, line);
            int16_t spell = entry >= 0 ? ovl_ench_list_spells[entry] : (int16_t)0;
            if (spell <= 0 || spell >= NUM_SPELLS || spell_data_table == nullptr) continue;
            // One byte longer than the field and zeroed, so the copied name ends even when it
            // fills the field.
            char name[sizeof spell_data_table[0].name + 1] = {};
            memcpy(name, spell_data_table[spell].name, sizeof spell_data_table[0].name);
            Set_Alias_Color(NAME_ALIAS_COLOUR);
            Set_Colours(2);
            Set_Font_Style(2, 15, 15, 15);
            Print(ENCHANTMENT_NAME_X,
                  (int16_t)(m_panel.top + RIVAL_ROW_HEIGHT * rival - 28 + ENCHANTMENT_LINE_HEIGHT * line), name);
        }
    }
    // The outcome stays -1 during the first frames of Show_Outcome, so the line last under the
    // pointer keeps its mark until the result is set.
    if (m_panel.outcome < 0 && m_panel.hover_line >= 0 && m_panel.mark != nullptr) {
        FLIC_Draw(MARK_X, Line_Y(m_panel.hover_line), m_panel.mark);
    }
    if (m_panel.mark_shown && m_panel.picked_line >= 0 && m_panel.mark != nullptr) {
        const int16_t width = (int16_t)(m_panel.mark[0] | (m_panel.mark[1] << 8));
        const int16_t height = (int16_t)(m_panel.mark[2] | (m_panel.mark[3] << 8));
        const bool fits = width > 0 && height > 0 && Picture_Fits(m_panel.mark, MARK_BITMAP_PARAGRAPHS * 16);
        // The fade needs a copy, since Vanish_Bitmap works on the bitmap it is given and the
        // loaded mark must stay whole for later frames. A mark too large for the 1600 bytes is
        // drawn whole, without the fade.
        if (m_panel.mark_vanish > 0 && m_panel.mark_bitmap != nullptr && fits) {
            Create_Blank_Picture(width, height, m_panel.mark_bitmap, 0);
            Reset_Animation_Frame(m_panel.mark);
            Draw_Picture_To_Bitmap(m_panel.mark, m_panel.mark_bitmap);
            Vanish_Bitmap(m_panel.mark_bitmap, m_panel.mark_vanish);
            Draw_Picture(MARK_X, Line_Y(m_panel.picked_line), m_panel.mark_bitmap);
        } else {
            FLIC_Draw(MARK_X, Line_Y(m_panel.picked_line), m_panel.mark);
        }
    }
    Draw_Attempt();
    const char *message;
    if (m_panel.outcome < 0) {
        message = Binding() ? "Select a spell to bind." : "Select a spell to disjunct.";
    } else if (m_panel.outcome == 1) {
        message = Binding() ? "Spell succesfully bound." : "Spell succesfully dispelled.";
    } else {
        message = Binding() ? "Spell Binding unsuccesful" : "Disjunction unsuccesful";
    }
    Set_Colours(4);
    Set_Font_Style(4, 15, 15, 15);
    Print_Centered(155, (int16_t)(m_panel.top + 3), message);
}

// Runs the panel until an entry is picked and returns its index in the enchantment list, or -1
// when the game is being quit. Fields are built anew on each pass because the arrows depend on the
// scroll. The panel stays loaded for Show_Outcome.
int16_t Pick_Enchantment(int16_t spell_idx, int16_t caster_idx)
{
    Load_Panel(spell_idx);
    int16_t picked = -1;
    int frames = 0;
    while (picked < 0) {
        Clear_Fields();
        int16_t line_fields[NUM_PLAYERS][LINES_PER_RIVAL] = {};
        int16_t up_fields[NUM_PLAYERS] = {}, down_fields[NUM_PLAYERS] = {};
        for (int16_t rival = 1; rival < m_panel.players; rival++) {
            int16_t row = (int16_t)(rival - 1);
            for (int16_t line = 0; line < LINES_PER_RIVAL; line++) {
                int16_t y = (int16_t)(m_panel.top + RIVAL_ROW_HEIGHT * row + 16 + ENCHANTMENT_LINE_HEIGHT * line);
                line_fields[rival][line] =
                    Add_Hidden_Field(124, y, 244, (int16_t)(y + ENCHANTMENT_LINE_HEIGHT - 1), "", -1);
            }
            // Marks an arrow that is not there: the drawing below asks for 0 or more, and the
            // matching of hits runs for positive hits.
            up_fields[rival] = down_fields[rival] = -1000;
            if (m_panel.first_shown[rival] > 0 && m_panel.up != nullptr) {
                up_fields[rival] = Add_Button_Field(ARROW_X, (int16_t)(m_panel.top + RIVAL_ROW_HEIGHT * row + 19), "",
                                                    m_panel.up, "", -1);
            }
            // With 5 entries the arrow is there at scroll 0 and 1 and gone at 2. The two arrow
            // tests are what keep first_shown in range; the steps taken on a click have no check
            // of their own.
            if (m_panel.first_shown[rival] + LINES_PER_RIVAL < m_panel.count[rival] && m_panel.down != nullptr) {
                down_fields[rival] = Add_Button_Field(ARROW_X, (int16_t)(m_panel.top + RIVAL_ROW_HEIGHT * row + 43), "",
                                                      m_panel.down, "", -1);
            }
        }
        Draw_Panel();
        for (int16_t rival = 1; rival < m_panel.players; rival++) {
            if (up_fields[rival] >= 0)
                FLIC_Draw(ARROW_X, (int16_t)(m_panel.top + RIVAL_ROW_HEIGHT * (rival - 1) + 19), m_panel.up);
            if (down_fields[rival] >= 0) {
                FLIC_Draw(ARROW_X, (int16_t)(m_panel.top + RIVAL_ROW_HEIGHT * (rival - 1) + 43), m_panel.down);
            }
        }
        Toggle_Pages();
        Mark_Time();
        int16_t hit = Get_Input();
        const int16_t under = Scan_Field();
        m_panel.hover_line = -1;
        for (int16_t rival = 1; rival < m_panel.players; rival++) {
            for (int16_t line = 0; line < LINES_PER_RIVAL; line++) {
                // An empty line gets no mark. The new hover line shows when the next pass draws
                // the panel.
                if (under == line_fields[rival][line] && Entry_On_Line(rival, line) >= 0) {
                    m_panel.hover_line = (int16_t)((rival - 1) * LINES_PER_RIVAL + line);
                }
            }
        }
        for (int16_t rival = 1; rival < m_panel.players && hit > 0; rival++) {
            if (hit == up_fields[rival]) {
                Play_Left_Click();
                m_panel.first_shown[rival]--;
            }
            if (hit == down_fields[rival]) {
                Play_Left_Click();
                m_panel.first_shown[rival]++;
            }
            for (int16_t line = 0; line < LINES_PER_RIVAL; line++) {
                int16_t entry = Entry_On_Line(rival, line);
                // Empty lines and the caster's own enchantments do not answer a click.
                if (hit == line_fields[rival][line] && entry >= 0 && ovl_ench_list_players[entry] != caster_idx) {
                    Play_Left_Click();
                    picked = entry;
                    m_panel.picked_line = (int16_t)((rival - 1) * LINES_PER_RIVAL + line);
                }
            }
        }
        if (picked >= 0 || quit_game_flag) break;
        Release_Time(2);
        // A negative result keeps the loop going.
        if (Unattended_Frame_Done(&frames)) picked = Magic_First_Rival_Enchantment(caster_idx);
    }
    Clear_Fields();
    m_panel.picked_entry = picked;
    if (picked >= 0 && m_panel.picked_line < 0) {
        // The unattended pick: marked only when it stands on a shown line.
        uint8_t owner = ovl_ench_list_players[picked];
        int16_t line = (int16_t)(picked - m_panel.first_entry[owner < NUM_PLAYERS ? owner : 0]);
        if (owner >= 1 && owner < m_panel.players && line >= 0 && line < LINES_PER_RIVAL) {
            m_panel.picked_line = (int16_t)((owner - 1) * LINES_PER_RIVAL + line);
        }
    }
    return picked;
}

// Plays the attempt on the panel left by Pick_Enchantment, then holds the result until input.
// Timing and texts follow the spell stored in m_panel; spell_idx goes to the log. The success
// value must be 0 or 1, since the message and the sliding name test for 1.
void Show_Outcome(int16_t entry, int16_t spell_idx, int16_t success)
{
    int16_t frames = Binding() ? BINDING_FRAMES : DISJUNCTION_FRAMES;
    int16_t outcome_frame = Binding() ? BINDING_OUTCOME_FRAME : DISJUNCTION_OUTCOME_FRAME;
    // The binding's pictures are drawn through remap colours 9 and 10, made anew from the palette.
    if (Binding()) Update_Remap_Color_Range(BINDING_REMAP_FIRST, BINDING_REMAP_LAST);
    Clear_Fields();
    // Covers the whole screen and takes Esc, so a click anywhere cuts the animation short or ends
    // the wait.
    Add_Hidden_Field(0, 0, 319, 199, "\x1b", -1);
    m_panel.picked_entry = entry;
    for (int16_t frame = 0; frame < frames; frame++) {
        Mark_Time();
        m_panel.frame = frame;
        if (frame == outcome_frame) {
            m_panel.outcome = success;
            m_panel.mark_shown = success != 0;
        }
        // A dispelled line's mark fades in over ten frames.
        const bool fading = !Binding() && frame >= DISJUNCTION_OUTCOME_FRAME && frame <= DISJUNCTION_FADE_LAST;
        // Frame 11 leaves out 100 per cent, frame 12 leaves out 90 and frame 20 still 10; from
        // frame 21 the mark is whole.
        m_panel.mark_vanish = fading ? (int16_t)(100 - (10 * frame - 110)) : (int16_t)0;
        Draw_Panel();
        Toggle_Pages();
        if (Get_Input() != 0) break;
        Release_Time(2);
    }
    // Set again because input may end the loop before the outcome's frame; the result must still
    // be shown.
    m_panel.outcome = success;
    m_panel.mark_shown = success != 0;
    m_panel.mark_vanish = 0;
    // Takes the spell's picture off the panel while the result waits.
    m_panel.frame = -1;
    int waited = 0;
    for (;;) {
        Mark_Time();
        Draw_Panel();
        Toggle_Pages();
        if (Get_Input() != 0 || quit_game_flag) break;
        Release_Time(2);
        if (Unattended_Frame_Done(&waited)) break;
    }
    Clear_Fields();
    Dissolve_Main_Screen();
    STU_LOG(SEV_INFO, LC_SPELLBOOK, "Global_Enchantment_Panel: entry %d of spell %d: %s", (int)entry, (int)spell_idx,
            success ? "success" : "failure");
}

}  // namespace

// The two services belong together, since the second draws from the state the first leaves in
// m_panel.
void Magic_Install_Global_Enchantment_Panel(Magic_Services &services)
{
    services.pick_global_enchantment = Pick_Enchantment;
    services.global_enchantment_outcome = Show_Outcome;
}
