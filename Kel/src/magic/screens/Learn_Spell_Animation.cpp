/*
 * Plays the scene for a newly learned spell as two timed loops, first the laboratory and then the
 * big book, or shows just a notice box when spell animations are off. Both halves draw a fixed
 * backdrop once to the back page, and their frame functions copy it to the off page before adding
 * the moving parts. The reveal needs its state in order: the book is built, Open_At_Spell picks
 * spread, side and slot, the descriptions of that spread are loaded, and Draw_Slot_Overlay then
 * prints the bitmap that the reveal wears away. That state lives in globals shared with the
 * spellbook code.
 */
#include "magic/screens/Learn_Spell_Animation.h"

#include <cstdio>
#include <cstring>

#include "Animation.h"
#include "Dialog_Boxes.h"
#include "Fields.h"
#include "Fonts.h"
#include "GENDRAW.h"
#include "Input.h"
#include "LBX_Load.h"
#include "LBX_Pictures.h"
#include "Palette.h"
#include "Paragraph.h"
#include "Pictures.h"
#include "SOUND.h"
#include "STU_Log.h"
#include "Video.h"
#include "magic/Spellbook_Pages.h"
#include "magic/screens/Main_Screen_Redraw.h"
#include "magic/screens/Spellbook_Draw.h"
#include "player/Magic_Power.h"
#include "player/Winner.h"
#include "shell/Background_Music.h"
#include "shell/Screen_Control.h"
#include "shell/Screen_Loop.h"
#include "world/ALLOC.h"
#include "world/Game_Settings.h"
#include "world/Player_Record.h"
#include "world/Spell_Data_Record.h"

namespace {

constexpr int16_t LEARN_MUSIC = 40;
constexpr int16_t LAB_FRAMES = 60;
// The picture changes up to stage 28; stages 29 to 44 hold the finished page so that the entry can
// be read.
constexpr int16_t REVEAL_STAGES = 45;
constexpr int16_t OVERLAY_WIDTH = 129;
constexpr int16_t OVERLAY_HEIGHT = 37;
constexpr int16_t SPARKLE_ENTRY = 49;
constexpr int16_t LAB_ROOM = 19;
constexpr int16_t LAB_FOREGROUND = 20;
// The realm, 0 to 4, is added to this, so the familiars are entries 14 to 18.
constexpr int16_t LAB_FAMILIAR_BASE = 14;
constexpr int16_t LAB_COLUMN = 21;
constexpr int16_t NOTICE_PICTURE = 60;

// Left and right edges of the strip in which the real entry shows through at stages 22 to 27. It
// opens from the middle: columns 53 to 64 at stage 22, 45 to 71 at stage 23, and 6 to 111 at
// stages 26 and 27. The strips must keep nesting, because what is cut from the overlay is not
// restored.
const int16_t g_spell_decode_x_r[6] = {53, 45, 37, 16, 6, 6};
const int16_t g_spell_decode_x_l[6] = {64, 71, 79, 101, 111, 111};

// Page bitmaps with room for the header and one byte for each pixel: m_page takes the page of the
// spell, m_other the facing one.
uint8_t m_page[PICTURE_BITMAP_HEADER + BIG_BOOK_PAGE_WIDTH * BIG_BOOK_PAGE_HEIGHT];
uint8_t m_other[PICTURE_BITMAP_HEADER + BIG_BOOK_PAGE_WIDTH * BIG_BOOK_PAGE_HEIGHT];
uint8_t m_overlay[PICTURE_BITMAP_HEADER + OVERLAY_WIDTH * OVERLAY_HEIGHT];

// Set by Learn_Spell_Animation_Load; a picture that is null is left out of the frame.
struct Lab {
    uint8_t *wizard;
    uint8_t *foreground;
    uint8_t *familiar;
    uint8_t *column;
};
Lab m_lab = {};
uint8_t *m_sparkle = nullptr;
int16_t m_spell_page = 0;

// Fills all sixteen entries with one colour, so that the text printed next has no shading.
void Colours(int16_t style, uint8_t colour)
{
    uint8_t colours[16];
    std::memset(colours, colour, sizeof colours);
    Set_Font_Colors_15(style, colours);
    Set_Font_Style(style, 15, 15, 15);
}

// Negative input counts too, and a request to quit ends the loops like a click.
bool Any_Input(int16_t input) { return input != 0 || quit_game_flag; }

// The first main realm of the wizard: the realm of which he holds the most books.
int16_t First_Main_Realm(const Player_Record &wizard)
{
    // The strict comparison keeps the lower realm on a tie: ranks 2, 5, 5, 0, 0 give realm 1, and
    // a wizard without books gives 0.
    int16_t best = 0;
    for (int16_t realm = 1; realm < 5; realm++)
        if (wizard.spellranks[realm] > wizard.spellranks[best]) best = realm;
    return best;
}

// Prints name, cost and description into m_overlay once per scene. It reads g_spellbook_mode, the
// slot and the loaded descriptions, so it must come after Open_At_Spell and
// BigBook_Load_Spell_Descriptions; the spell must be a valid index.
void Draw_Slot_Overlay(int16_t spell)
{
    Create_Blank_Picture(OVERLAY_WIDTH, OVERLAY_HEIGHT, m_overlay, 0);
    Colours(7, SPELLBOOK_HIGHLIGHT);
    Print_To_Bitmap(0, 0, spell_data_table[spell].name, m_overlay);
    Colours(6, 184);
    Print_To_Bitmap(0, 11, "SP Cost :", m_overlay);
    char cost[12];
    snprintf(cost, sizeof cost, "%d", (int)Casting_Cost(HUMAN_PLAYER_IDX, spell, 0));
    Print_Right_To_Bitmap(42, 11, cost, m_overlay);
    char description[SPELLBOOK_DESCRIPTION_SIZE];
    // The descriptions of a spread lie in one array, four for the left page and then four for the
    // right: slot 2 of the right page is entry 6.
    std::memcpy(description, g_spellbook_descriptions[(g_spellbook_mode == 0 ? 0 : 1) * 4 + GUI_Multipurpose_Int],
                SPELLBOOK_DESCRIPTION_SIZE);
    description[SPELLBOOK_DESCRIPTION_SIZE - 1] = '\0';
    Set_Font_LF(0);
    Set_Font_Spacing(1);
    Print_Paragraph_To_Bitmap(0, 17, 128, description, 0, m_overlay);
}

// Shows the book at the spread of the learned spell, and on the right page when its page is odd.
bool Open_At_Spell(int16_t spell)
{
    // The last two pages are not searched; with two pages or fewer the result is false and the
    // globals stay as they were.
    for (int16_t p = 0; p < m_spellbook_page_count - 2; p++) {
        const Spellbook_Page &page = m_spellbook_pages[p];
        for (int16_t j = 0; j < page.count && j < BIG_BOOK_PER_PAGE; j++) {
            // An entry may be stored negated, so it is compared by its magnitude.
            int16_t s = page.spells[j] < 0 ? (int16_t)-page.spells[j] : page.spells[j];
            if (s != spell) continue;
            // A spread starts at an even page: page 7 gives left page 6 and mode 1, the right
            // side.
            g_spellbook_left_page = (int16_t)(p - (p % 2));
            g_spellbook_mode = (int16_t)(p % 2);
            GUI_Multipurpose_Int = j;
            m_spell_page = p;
            return true;
        }
    }
    return false;
}

void Show(void) { Toggle_Pages(); }

}  // namespace

void Learn_Spell_Animation_Load(void)
{
    const Player_Record &human = _players[HUMAN_PLAYER_IDX];
    // The room needs no lasting pointer, since it is drawn once and kept in the back page.
    uint8_t *room = LBX_Reload_Picture("WIZLAB", LAB_ROOM, _screen_seg);
    m_lab.wizard = LBX_Reload_Next_Picture("WIZLAB", human.wizard_id, _screen_seg);
    m_lab.foreground = LBX_Reload_Next_Picture("WIZLAB", LAB_FOREGROUND, _screen_seg);
    m_lab.familiar =
        LBX_Reload_Next_Picture("WIZLAB", (int16_t)(LAB_FAMILIAR_BASE + First_Main_Realm(human)), _screen_seg);
    m_lab.column = LBX_Reload_Next_Picture("WIZLAB", LAB_COLUMN, _screen_seg);
    Set_Page_Off();
    Fill(0, 0, 319, 199, 0);
    if (room != nullptr) FLIC_Draw(0, 0, room);
    // The palette comes from the wizard's picture, not from the room.
    if (m_lab.wizard != nullptr) FLIC_Load_Palette(m_lab.wizard, 0);
    Copy_Off_To_Back();
}

void Learn_Spell_Animation_Draw(void)
{
    Reset_Window();
    Set_Page_Off();
    Copy_Back_To_Off();
    if (m_lab.foreground != nullptr) FLIC_Draw(149, 133, m_lab.foreground);
    if (m_lab.wizard != nullptr) {
        // Setting frame 0 before the drawing shows the wizard's first frame on each pass.
        Set_Animation_Frame(m_lab.wizard, 0);
        FLIC_Draw(69, 75, m_lab.wizard);
    }
    if (m_lab.familiar != nullptr) Clipped_Draw(190, 160, m_lab.familiar);
    // The column starts three rows above the screen, hence the clipped drawing.
    if (m_lab.column != nullptr) Clipped_Draw(132, -3, m_lab.column);
}

void Fill_Black_Draw(void)
{
    Set_Page_Off();
    Fill(0, 0, 319, 199, 1);
}

// Draws one frame from the stage alone, except that the overlay keeps the cuts of earlier stages.
// Up to stage 21 the entry is blank under the overlay, then the strip widens, and from stage 28
// the entry stands whole.
void Learn_Spell_Animation_Decode_Draw(void)
{
    const bool right = g_spellbook_mode == 1;
    const int16_t slot_y = (int16_t)(BIG_BOOK_LINE_HEIGHT * GUI_Multipurpose_Int);
    const int16_t stage = g_spellbook_anim_stage;
    Reset_Window();
    Set_Page_Off();
    Copy_Back_To_Off();
    int16_t other = right ? g_spellbook_left_page : (int16_t)(g_spellbook_left_page + 1);
    // The last argument is 1 for a left page and 0 for a right one, here and for m_page below.
    BigBook_Compose(other, m_other, right ? 1 : 0);
    Draw_Picture_Windowed(right ? BIG_BOOK_LEFT_X : BIG_BOOK_RIGHT_X, BIG_BOOK_PAGE_Y, m_other);
    // The page is composed anew for each frame because the clearing below damages the bitmap.
    BigBook_Compose(m_spell_page, m_page, right ? 0 : 1);
    if (stage < 22) {
        Clear_Bitmap_Region(0, (int16_t)(slot_y + 48), BIG_BOOK_PAGE_WIDTH, (int16_t)(slot_y + 82), m_page);
    } else if (stage < 28) {
        int k = stage - 22;
        Clear_Bitmap_Region(0, (int16_t)(slot_y + 48), g_spell_decode_x_r[k], (int16_t)(slot_y + 82), m_page);
        Clear_Bitmap_Region(g_spell_decode_x_l[k], (int16_t)(slot_y + 48), BIG_BOOK_PAGE_WIDTH, (int16_t)(slot_y + 82),
                            m_page);
        // The overlay loses the same columns that the page has just gained, so the two texts do
        // not overlap.
        Clear_Bitmap_Region(g_spell_decode_x_r[k], 0, g_spell_decode_x_l[k], OVERLAY_HEIGHT, m_overlay);
    }
    const int16_t page_x = right ? BIG_BOOK_RIGHT_X : BIG_BOOK_LEFT_X;
    Draw_Picture_Windowed(page_x, BIG_BOOK_PAGE_Y, m_page);
    // At stage 27 the overlay is already gone while the page still shows columns 6 to 111 of the
    // entry.
    if (stage < 27) Draw_Picture_Windowed(page_x, (int16_t)(slot_y + 28), m_overlay);
    // Stages 16 to 28 map to sparkle frames 0 to 12, so the sparkle starts before the strip opens
    // and ends with the whole entry.
    if (stage >= 16 && stage <= 28 && m_sparkle != nullptr) {
        Set_Animation_Frame(m_sparkle, (int16_t)(stage - 16));
        Clipped_Draw(right ? 168 : 20, (int16_t)(slot_y + (right ? 24 : 21)), m_sparkle);
    }
}

void Learn_Spell_Scene(int16_t spell_idx, int16_t was_researched)
{
    // Spell 0 and indices outside the table end the scene before anything is drawn or played.
    if (spell_data_table == nullptr || spell_idx <= 0 || spell_idx >= NUM_SPELLS) return;
    if (Game_Settings_Word(GS_SPELL_ANIMATIONS) == 0) {
        char text[80];
        snprintf(text, sizeof text, "You have mastered the spell of %s", spell_data_table[spell_idx].name);
        uint8_t *picture = LBX_Reload_Picture("SPELLSCR", NOTICE_PICTURE, _screen_seg);
        Assign_Auto_Function(Full_Draw_Main_Screen, 1);
        Notify2(160, 40, 0, text, 0, picture, PICTURE_FORM_ANIMATION, 9, 5, nullptr, PICTURE_FORM_ANIMATION, 0, 0, 0,
                0);
        Deactivate_Auto_Function();
        return;
    }
    STU_LOG(SEV_INFO, LC_SPELLBOOK, "[RESEARCH] laboratory for spell=%d", (int)spell_idx);
    if (Game_Settings_Word(GS_BACKGROUND_MUSIC) != 0) {
        Stop_All_Sounds();
        uint8_t *music = LBX_Reload("MUSIC", LEARN_MUSIC, SND_Music_Segment);
        // lbxload_entry_length belongs to the entry just loaded, so no other load may come
        // between; without music the scene goes on.
        if (music != nullptr) Play_Sound(music, lbxload_entry_length);
    }
    Fade_Out();
    Learn_Spell_Animation_Load();
    Learn_Spell_Animation_Draw();
    _page_flip_effect = 2;
    PageFlip_FX();
    _page_flip_effect = 0;
    Clear_Fields();
    // The field covers the whole screen, so a click anywhere ends the laboratory and moves on to
    // the book.
    Add_Hidden_Field(0, 0, 319, 199, "", -1);
    int frames = 0;
    for (int16_t frame = 0; frame < LAB_FRAMES; frame++) {
        Mark_Time();
        if (Any_Input(Get_Input())) break;
        Learn_Spell_Animation_Draw();
        Show();
        Release_Time(2);
        if (Unattended_Frame_Done(&frames)) break;
    }
    Fade_Out();
    Assign_Auto_Function(Fill_Black_Draw, 1);
    Fill_Black_Draw();
    Show();
    // The laboratory replaced the palette, so it is loaded again and the remap colours are worked
    // out from it before the book is drawn.
    Load_Palette(0, -1, 0);
    Reset_Cycle_Palette_Color();
    Set_Palette_Changes(0, 254);
    Calculate_Remap_Colors();

    Build_Spellbook(2, BIG_BOOK_PER_PAGE);
    uint8_t *book = LBX_Reload_Picture("SCROLL", 6, _screen_seg);
    Set_Page_Off();
    Fill(0, 0, 319, 199, 0);
    if (book != nullptr) FLIC_Draw(0, 0, book);
    Copy_Off_To_Back();
    // A spell that is not found is still revealed, in the first slot of the first spread.
    if (!Open_At_Spell(spell_idx)) {
        g_spellbook_left_page = 0;
        g_spellbook_mode = 0;
        GUI_Multipurpose_Int = 0;
        m_spell_page = 0;
    }
    STU_LOG(SEV_INFO, LC_SPELLBOOK, "[RESEARCH] reveal spell=%d page=%d left=%d slot=%d", (int)spell_idx,
            (int)m_spell_page, (int)g_spellbook_left_page, (int)GUI_Multipurpose_Int);
    BigBook_Load_Spell_Descriptions(g_spellbook_left_page);
    m_sparkle = LBX_Reload_Next_Picture("SPECFX", SPARKLE_ENTRY, _screen_seg);
    Draw_Slot_Overlay(spell_idx);
    Clear_Fields();
    Add_Hidden_Field(0, 0, 319, 199, "", -1);
    Assign_Auto_Function(Learn_Spell_Animation_Decode_Draw, 1);
    _page_flip_effect = 3;
    frames = 0;
    // The counter is a global because Learn_Spell_Animation_Decode_Draw takes no argument and also
    // serves as the redraw function.
    for (g_spellbook_anim_stage = 0; g_spellbook_anim_stage < REVEAL_STAGES; g_spellbook_anim_stage++) {
        Mark_Time();
        if (Any_Input(Get_Input())) break;
        // The highlight colour, in which the overlay's name is printed, pulses during stages 0 to
        // 14 and rests before the sparkle.
        if (g_spellbook_anim_stage < 15) Cycle_Palette_Color(SPELLBOOK_HIGHLIGHT, 18, 14, 9, 38, 38, 53, 2);
        Learn_Spell_Animation_Decode_Draw();
        if (g_spellbook_anim_stage == 0) {
            PageFlip_FX();
            _page_flip_effect = 0;
        } else {
            Show();
        }
        Release_Time(2);
        if (Unattended_Frame_Done(&frames)) break;
    }
    m_sparkle = nullptr;
    if (was_researched == 1) {
        int16_t candidates = 0;
        for (int16_t spell : _players[HUMAN_PLAYER_IDX].research_spells)
            if (spell != 0) candidates++;
        // With no research candidates left there is no spread to turn to, so the scene ends here
        // and the background music returns.
        if (candidates == 0) {
            Stop_All_Sounds();
            Play_Background_Music();
            Deactivate_Auto_Function();
            Clear_Fields();
            g_spellbook_mode = 1;
            return;
        }
        g_spellbook_mode = 1;
        // One ordinary turn comes first, then a jump if the research spread is still ahead: from 4
        // to 10 the book goes 4, 6, 10, and from 8 just 8, 10.
        if (g_spellbook_left_page < g_first_research_page) {
            BigBook_Load_Spell_Descriptions((int16_t)(g_spellbook_left_page + 2));
            BigBook_PageTurn(1);
            g_spellbook_left_page = (int16_t)(g_spellbook_left_page + 2);
            BigBook_Load_Spell_Descriptions(g_spellbook_left_page);
            BigBook_Draw();
            Show();
        }
        if (g_spellbook_left_page < g_first_research_page) {
            BigBook_Load_Spell_Descriptions(g_first_research_page);
            BigBook_PageTurn(BIG_BOOK_TO_RESEARCH);
            g_spellbook_left_page = g_first_research_page;
            BigBook_Load_Spell_Descriptions(g_spellbook_left_page);
            BigBook_Draw();
            Show();
        }
        Set_Palette_Changes(0, 224);
        Calculate_Remap_Colors();
    }
    // The reveal used the mode as its left or right flag; it is left at 1 whichever side the spell
    // was on.
    g_spellbook_mode = 1;
    Assign_Auto_Function(BigBook_Draw, 1);
    BigBook_Draw();
    Show();
    Deactivate_Auto_Function();
    Clear_Fields();
}
