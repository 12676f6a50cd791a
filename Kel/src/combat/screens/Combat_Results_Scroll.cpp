/*
 * Reports a finished battle on a scroll and lets a victorious human attacker raze the city from
 * it. Combat_Results_Scroll_Lines turns the results globals into lines, Combat_Results_Scroll_Text
 * prints them and returns their height, and Combat_Results_Scroll_Draw cuts the paper to that
 * height. Combat_Results_Scroll repeats this in a loop; razing changes the globals, so the next
 * pass shows the new text. City, position and pictures travel between these functions in module
 * variables, which must be set before the first draw. Combat_Install_Screen_Services hands these
 * and other screen functions to the combat code as services.
 */
#include "combat/screens/Combat_Results_Scroll.h"

#include "combat/screens/Combat_Spell_Animations.h"

#include <cstdio>
#include <cstring>

#include "Allocate.h"
#include "Animation.h"
#include "Dialog_Boxes.h"
#include "Expanding_Box.h"
#include "Fields.h"
#include "Fonts.h"
#include "GENDRAW.h"
#include "Input.h"
#include "LBX_Load.h"
#include "LBX_Pictures.h"
#include "Mouse.h"
#include "Paragraph.h"
#include "Pictures.h"
#include "SOUND.h"
#include "STU_Log.h"
#include "Video.h"
#include "combat/City_Aftermath.h"
#include "combat/Combat_Entry.h"
#include "combat/Combat_Results.h"
#include "combat/Combat_Services.h"
#include "combat/Combat_Tables.h"
#include "combat/screens/Combat_Screen.h"
#include "magic/Undead_Animation.h"
#include "magic/screens/Main_Screen_Redraw.h"
#include "player/Treasury.h"
#include "player/Winner.h"
#include "sdl2_PFL.h"
#include "shell/Background_Music.h"
#include "shell/Main_Screen_Draw.h"
#include "shell/Map_Window.h"
#include "shell/Pointer_Images.h"
#include "shell/Screen_Control.h"
#include "shell/Screen_Loop.h"
#include "world/ALLOC.h"
#include "world/Battlefield.h"
#include "world/Building_Data_Record.h"
#include "world/City_Record.h"
#include "world/Message_Record.h"
#include "world/Player_Record.h"
#include "world/Stack_Movement.h"

namespace {

constexpr int16_t SCROLL_X = 54;
constexpr int16_t RESULT_TEXT_X = 75;
constexpr int16_t RESULT_TEXT_WIDTH = 175;
constexpr int SCROLL_PASSES_MAX = 400;
constexpr int16_t PAPER_CONQUEST = 9;
constexpr int16_t PAPER_PLAIN = 10;
constexpr int16_t PAPER_UNDECIDED = 11;

uint8_t *m_paper = nullptr;
uint8_t *m_bottom = nullptr;
// Rows from m_text_top to the end of the text, not counting the lower edge of the scroll.
int16_t m_text_height = 0;
int16_t m_text_top = 0;
int16_t m_city = -1;  // the city of a city battle, -1 none

uint8_t *m_prompt_top = nullptr;
uint8_t *m_prompt_bottom = nullptr;
int16_t m_prompt_height = 0;

void Colours(uint8_t first, uint8_t rest)
{
    uint8_t colours[16];
    memset(colours, rest, sizeof colours);
    colours[0] = first;
    Set_Font_Colors_15(0, colours);
    Set_Font_Style(0, 0, 0, 0);
}

// out must have room for MESSAGE_RECORD_SIZE + 1 bytes: zeroing them all leaves an end mark even
// behind a record that uses its full length.
void Message_Record(int16_t record, char *out)
{
    memset(out, 0, MESSAGE_RECORD_SIZE + 1);
    LBX_Load_Data_Static("MESSAGE", 0, (uint8_t *)out, record, 1, MESSAGE_RECORD_SIZE);
}

// Returns how far the next line has to move down: the height of the paragraph plus a gap of 2.
// Set_Font_LF comes first so that printing and measuring work with the same setting.
int16_t Paragraph(int16_t y, char *text)
{
    Set_Font_LF(2);
    Print_Paragraph(RESULT_TEXT_X, y, RESULT_TEXT_WIDTH, text, PARAGRAPH_LEFT);
    return (int16_t)(Get_Paragraph_Max_Height(RESULT_TEXT_WIDTH, text) + 2);
}

// The flight of the computer's side counts as a win here, as it does in Paper_Entry.
bool Razing_Offered(void)
{
    const int16_t code = combat_results_scroll_message;
    return m_city >= 0 && (code == crc_Won || code == crc_Computer_Fled || code == crc_Auto_Won) &&
           _combat_attacker_player == HUMAN_PLAYER_IDX;
}

// In a city battle the conquest paper shows when the attacker prevailed, whichever side the human
// was on: a human defender gets entry 9 with crc_Lost and entry 10 with crc_Won. Away from a city
// a win gives 10 and any other outcome 11. The turn limit is tested first because it gives 11 in
// both places.
int16_t Paper_Entry(void)
{
    const int16_t code = combat_results_scroll_message;
    const bool won = code == crc_Won || code == crc_Computer_Fled || code == crc_Auto_Won;
    const bool human_attacked = _combat_attacker_player == HUMAN_PLAYER_IDX;
    if (code == crc_Turn_Limit) return PAPER_UNDECIDED;
    if (m_city >= 0) {
        if (won) return human_attacked ? PAPER_CONQUEST : PAPER_PLAIN;
        return human_attacked ? PAPER_PLAIN : PAPER_CONQUEST;
    }
    return won ? PAPER_PLAIN : PAPER_UNDECIDED;
}

void Busy_Mouse(void) { Set_Mouse_List(1, mouse_list_hourglass); }

int16_t Treaty_Question(const char *text)
{
    if (!Someone_Answers()) return 0;
    return Confirmation_Box(text);
}

int16_t Fight_On_Screen(int16_t attacker_idx, int16_t defender_idx, int16_t *troops, int16_t troop_count, int16_t wx,
                        int16_t wy, int16_t wp, int16_t *item_count, int16_t *item_list)
{
    Stop_All_Sounds();
    const int16_t result =
        Combat_Screen(attacker_idx, defender_idx, troops, troop_count, wx, wy, wp, item_count, item_list);
    Play_Background_Music();
    return result;
}

// The back page filled here is the one Combat_Results_Scroll_Draw copies on each frame as the
// picture behind the scroll.
void Backdrop(void)
{
    if (!Someone_Answers()) return;
    Set_Page_Off();
    Allocate_Reduced_Map();
    Main_Screen_Draw();
    Copy_Off_To_Back();
}

// The reduced map is set up even when no human took part. The entities in the map window follow
// only after a human's battle, and the redraw only when someone is there to answer.
void World_View_Refresh(int16_t human_took_part)
{
    Allocate_Reduced_Map();
    if (!human_took_part) return;
    Set_Entities_On_Map_Window(_map_x, _map_y, _map_plane);
    if (Someone_Answers()) {
        Full_Draw_Main_Screen();
        Copy_On_To_Off_Page();
    }
}

}  // namespace

int Combat_Results_Scroll_Lines(int16_t city_idx, Combat_Results_Line *lines)
{
    int n = 0;
    // A line beyond COMBAT_RESULTS_LINES_MAX is dropped and a text too long for its field is cut
    // by snprintf, so the code below adds lines without checking for room.
    auto add = [&](int16_t kind, const char *format, auto... values) {
        if (n >= COMBAT_RESULTS_LINES_MAX) return;
        lines[n].kind = kind;
        snprintf(lines[n].text, sizeof lines[n].text, format, values...);
        n++;
    };
    // Empty for an index outside the city table, so the sentences below can use it without a check
    // of their own.
    const char *city = (city_idx >= 0 && city_idx < _cities && city_idx < NUM_CITIES) ? _CITIES[city_idx].name : "";
    char record[MESSAGE_RECORD_SIZE + 1];
    switch (combat_results_scroll_message) {
    case crc_Won:
    // The comma makes Message_Record run first, and add copies the text at once, so one buffer
    // serves all the cases.
    case crc_Auto_Won: Message_Record(5, record), add(crl_Headline, "%s", record); break;
    case crc_Lost:
    case crc_Auto_Lost: Message_Record(6, record), add(crl_Headline, "%s", record); break;
    case crc_Fled:
        Message_Record(7, record), add(crl_Headline, "%s", record);
        if (GUI_NearMsgString[0] != '\0') add(crl_Message, "%s", GUI_NearMsgString);
        break;
    case crc_Turn_Limit: Message_Record(8, record), add(crl_Headline, "%s", record); break;
    case crc_Computer_Fled: Message_Record(9, record), add(crl_Headline, "%s", record); break;
    case crc_City_Conquered: add(crl_Headline, "%.20s has been conquered", city); break;
    default: break;
    }
    if (city_idx >= 0) {
        // _active_battle_unit is read here as a code for what befell the city; a value other than
        // the three tested adds no line.
        if (_active_battle_unit == RAMPAGE_NONE) {
            Message_Record(10, record), add(crl_Paragraph, "%s", record);
        } else if (_active_battle_unit == RAMPAGE_RUINS) {
            add(crl_Paragraph, "%.20s has been reduced to ruins", city);
        } else if (_active_battle_unit == RAMPAGE_RAIDERS) {
            add(crl_Paragraph, "%.20s has fallen to raiders", city);
        }
    }
    if (GUI_Multipurpose_Int != 0) {
        // The sign goes into the word and the size into the number: -3 reads "You have lost 3
        // fame."
        const int magnitude = GUI_Multipurpose_Int < 0 ? -GUI_Multipurpose_Int : GUI_Multipurpose_Int;
        add(crl_Centred, "You have %s%d fame.", GUI_Multipurpose_Int < 0 ? "lost " : "gained ", magnitude);
    }
    if (combat_results_gold > 0) add(crl_Centred, "%d gold pieces were looted.", combat_results_gold);
    // A destroyed city ends the report, leaving out inhabitants and buildings. Razing the city in
    // Combat_Results_Scroll moves the text onto this path.
    if (destroy_combat_city != 0) {
        add(crl_Centred, "%s", "The city has been completly destroyed.");
        return n;
    }
    if (combat_results_population_lost > 0) {
        add(crl_Centred, "%d thousand inhabitants killed.", combat_results_population_lost);
    }
    if (combat_results_buildings_lost > 0) {
        add(crl_Heading, "%s", "Destroyed Buildings");
        const int listed =
            combat_results_buildings_lost > NUM_BUILDINGS ? NUM_BUILDINGS : combat_results_buildings_lost;
        for (int i = 0; i < listed; i++) {
            const int16_t b = combat_results_lost_buildings[i];
            const bool named = b > 0 && b < NUM_BUILDINGS && bldg_data_table != nullptr;
            // A building without a usable name still adds an empty line, so that left and right
            // keep alternating and later names stay in their columns.
            add(i % 2 == 0 ? crl_Left : crl_Right, "%.20s", named ? bldg_data_table[b].name : "");
        }
    }
    return n;
}

// Serves for measuring as well as drawing, since it returns the rows used from m_text_top down.
// The headline has a fixed place at row 25 and the body starts at row 92, so a headline with a
// single centred line gives 92 + 9 = 101.
int16_t Combat_Results_Scroll_Text(void)
{
    static Combat_Results_Line lines[COMBAT_RESULTS_LINES_MAX];
    const int count = Combat_Results_Scroll_Lines(m_city, lines);
    const int16_t top = m_text_top;
    int16_t y = (int16_t)(top + 92);
    bool columns = false;
    for (int i = 0; i < count; i++) {
        Combat_Results_Line &line = lines[i];
        if (columns && line.kind != crl_Left && line.kind != crl_Right) columns = false;
        switch (line.kind) {
        case crl_Headline: Colours(0xF5, 0x2F), Print_Centered(160, (int16_t)(top + 25), line.text); break;
        case crl_Message:
            Colours(0xF7, 0x37);
            Set_Font_LF(2);
            // Only the headline can come before this line, so row 92 is where y still stands; the
            // 94 below is that row plus the gap of 2 that Paragraph also leaves.
            Print_Paragraph(RESULT_TEXT_X, (int16_t)(top + 92), RESULT_TEXT_WIDTH, line.text, PARAGRAPH_LEFT);
            y = (int16_t)(top + 94 + Get_Paragraph_Max_Height(RESULT_TEXT_WIDTH, line.text));
            break;
        case crl_Paragraph: Colours(0xF7, 0x37), y = (int16_t)(y + Paragraph(y, line.text)); break;
        case crl_Centred:
            Colours(0xF7, 0x37), Print_Centered(160, y, line.text);
            y = (int16_t)(y + 9);
            break;
        case crl_Heading:
            Colours(0xF5, 0x2F), Print_Centered(160, y, line.text);
            y = (int16_t)(y + 11);
            columns = true;
            break;
        // The left name leaves y alone, so that the right one lands in the same row and then
        // closes it.
        case crl_Left: Colours(0xF7, 0x37), Print(75, y, line.text); break;
        case crl_Right:
            Colours(0xF7, 0x37), Print(165, y, line.text);
            y = (int16_t)(y + 7);
            break;
        default: break;
        }
    }
    // A building list at the end of the text gets 2 more rows: a heading with one pair of names
    // takes 11 + 7 + 2 = 20.
    if (columns) y = (int16_t)(y + 2);
    return (int16_t)(y - top);
}

void Combat_Results_Scroll_Draw(void)
{
    Copy_Back_To_Off();
    if (m_paper != nullptr) {
        // The window cuts the paper off where the text ends, and the lower edge is then drawn at
        // that row. One paper picture thus serves short and long reports.
        Set_Window(0, 0, 319, (int16_t)(m_text_top + m_text_height));
        Clipped_Draw(SCROLL_X, m_text_top, m_paper);
        Reset_Window();
    }
    if (m_bottom != nullptr) Clipped_Draw(SCROLL_X, (int16_t)(m_text_top + m_text_height), m_bottom);
    Combat_Results_Scroll_Text();
}

void Combat_Results_Scroll(void)
{
    // The paper, the text and the razing offer all depend on m_city, so it is set first. Checking
    // the index against _cities here means that later code need only test for a negative value.
    m_city = (_combat_environ == cenv_City && _combat_environ_idx >= 0 && _combat_environ_idx < _cities)
                 ? _combat_environ_idx
                 : (int16_t)-1;
    // An unattended battle leaves just this log entry: no picture is loaded and no input awaited.
    if (!Someone_Answers()) {
        STU_LOG(SEV_INFO, LC_COMBAT, "Combat results: outcome %d, gold %d, fame %d, population %d, buildings %d",
                combat_results_scroll_message, combat_results_gold, GUI_Multipurpose_Int,
                combat_results_population_lost, combat_results_buildings_lost);
        return;
    }
    SAMB_ptr block = Box_Picture_Block();
    m_paper = LBX_Reload_Picture("SCROLL", Paper_Entry(), block);
    m_bottom = LBX_Reload_Next_Picture("HELP", 1, block);
    Set_Page_Off();
    // A trial print at row 0 measures the text, and the draw that follows covers it with the back
    // page. A height of 92 puts the top at (199 - (92 + 22)) / 2 = 42.
    m_text_top = 0;
    m_text_height = Combat_Results_Scroll_Text();
    m_text_top = (int16_t)((199 - (m_text_height + 22)) / 2);
    Combat_Results_Scroll_Draw();
    PageFlip_FX();
    Assign_Auto_Function(Combat_Results_Scroll_Draw, 1);
    Clear_Fields();
    bool offer = Razing_Offered();
    int16_t r_lower = Add_Hot_Key("r");
    int16_t r_upper = Add_Hot_Key("R");
    const char escape[2] = {(char)KEY_ESCAPE, '\0'};
    int16_t screen_field = Add_Hidden_Field(0, 0, 319, 199, escape, -1);
    int idle = 0;
    // Without a click or Escape the scroll closes by itself after 400 passes.
    for (int pass = 0; pass < SCROLL_PASSES_MAX; pass++) {
        Mark_Time();
        const int16_t input = Get_Input();
        if (input != 0 && input == screen_field) break;
        if (input != 0 && (input == r_lower || input == r_upper)) {
            // The tests run from left to right, so the question appears only while razing is on
            // offer. The prompt answers 0 for razing.
            if (offer && destroy_combat_city == 0 && m_city >= 0 &&
                Raze_City_Prompt("Do you wish to completely destroy this city?") == 0) {
                destroy_combat_city = 1;
                const int16_t loss = (int16_t)(_CITIES[m_city].size + 1);
                // Worked out as an int so that it can fall below 0 and be held there: fame 3 and a
                // city of size 4 mean a loss of 5 and leave fame 0.
                const int fame = (uint16_t)_players[HUMAN_PLAYER_IDX].fame - loss;
                _players[HUMAN_PLAYER_IDX].fame = (int16_t)(uint16_t)(fame < 0 ? 0 : fame);
                GUI_Multipurpose_Int = (int16_t)(GUI_Multipurpose_Int - loss);
                const int16_t value = City_Building_Value(m_city);
                // The sum is an int, so the cap can take effect: 30000 + 5000 is shown as 32767.
                // The cap concerns only the figure on the scroll; Player_Add_Gold gets the value
                // itself.
                combat_results_gold =
                    (int16_t)(combat_results_gold + value > 32767 ? 32767 : combat_results_gold + value);
                Player_Add_Gold(HUMAN_PLAYER_IDX, value);
                // Razing has changed the lines, so the height is measured again. m_text_top stays
                // as it was, which keeps the scroll in place while its lower edge moves.
                m_text_height = Combat_Results_Scroll_Text();
            }
            // The offer ends with the first R, whether the city was razed, spared or not on offer
            // at all.
            offer = false;
            Clear_Fields();
            // The prompt clears the scroll's fields along with its own, so the field that closes
            // the scroll has to be added again. The R keys are not renewed, and -100 replaces
            // their old numbers, one of which the new field might otherwise match.
            screen_field = Add_Hidden_Field(0, 0, 319, 199, escape, -1);
            r_lower = r_upper = -100;
        }
        if (quit_game_flag != 0 || Unattended_Frame_Done(&idle)) break;
        Combat_Results_Scroll_Draw();
        PageFlip_FX();
        Release_Time(1);
    }
    Deactivate_Auto_Function();
    Clear_Fields();
}

// Draws from what Raze_City_Prompt leaves in the module variables and the message box globals, so
// it may run only after these are set.
void Raze_City_Prompt_Draw(void)
{
    const int16_t x = message_box_x, y = message_box_y, h = m_prompt_height;
    Set_Page_Off();
    // The upper part may reach down to y + h + 12 while the lower part starts at y + h + 10 and is
    // drawn later, so it covers the seam.
    Set_Window(0, 0, 319, (int16_t)(y + h + 12));
    if (m_prompt_top) Clipped_Draw(x, y, m_prompt_top);
    Reset_Window();
    if (m_prompt_bottom) Clipped_Draw(x, (int16_t)(y + h + 10), m_prompt_bottom);
    Set_Font_Colors_15(4, COL_ConfirmShadows);
    Set_Font_Style(4, 15, 15, 0);
    // The text is printed three times: twice in the shadow colours one row lower, at the same
    // column and one to the right, then in the text colours. The last print must stay last to lie
    // on top.
    Print_Paragraph((int16_t)(x + 10), (int16_t)(y + 10), 166, message_box_text, PARAGRAPH_CENTERED);
    Print_Paragraph((int16_t)(x + 9), (int16_t)(y + 10), 166, message_box_text, PARAGRAPH_CENTERED);
    Set_Alias_Color(18);
    Set_Font_Colors_15(4, COL_Dialog_Text);
    Set_Font_Style(4, 4, 15, 0);
    Print_Paragraph((int16_t)(x + 9), (int16_t)(y + 9), 166, message_box_text, PARAGRAPH_CENTERED);
}

// Returns 0 to raze the city and 1 to spare it, so 1 is also the answer when nobody is there to
// give one.
int16_t Raze_City_Prompt(const char *text)
{
    if (!Someone_Answers()) return 1;
    Save_Alias_Colors();
    Set_Font_Colors_15(0, COL_Dialog_Text);
    // Has to stay ahead of the loads below: they go into Box_Picture_Block, where the scroll's own
    // paper and lower edge lie. Restore_ScreenSeg is its counterpart at the end.
    Save_ScreenSeg();
    SAMB_ptr block = Box_Picture_Block();
    m_prompt_top = LBX_Reload_Picture("RESOURCE", 0, block);
    m_prompt_bottom = LBX_Reload_Next_Picture("RESOURCE", 1, block);
    uint8_t *no = LBX_Reload_Next_Picture("COMPIX", 81, block);
    uint8_t *raze = LBX_Reload_Next_Picture("COMPIX", 82, block);
    Copy_On_To_Off_Page();
    snprintf(message_box_text, sizeof message_box_text, "%s", text);
    Set_Font_Style(4, 4, 15, 0);
    // The width of 166 and font 4 must match those in Raze_City_Prompt_Draw, because this height
    // places the lower part and both buttons.
    m_prompt_height = Get_Paragraph_Max_Height(166, message_box_text);
    const int16_t h = m_prompt_height;
    message_box_x = (int16_t)(confirmation_box_x_offset + 68);
    // Centres the box in 200 rows: a text 20 rows high gives (200 - 54) / 2 = 73 before the offset
    // is added.
    message_box_y = (int16_t)(confirmation_box_y_offset + (200 - (h + 34)) / 2);
    const int16_t x = message_box_x, y = message_box_y;
    Clear_Fields();
    const int16_t no_field = Add_Button_Field((int16_t)(x + 101), (int16_t)(y + h + 15), "", no, "N", -1);
    const int16_t raze_field = Add_Button_Field((int16_t)(x + 18), (int16_t)(y + h + 15), "", raze, "R", -1);
    // The numbers of this field and the next full-screen one are not kept. Input from them matches
    // neither button, so the prompt is just drawn again and goes on waiting.
    Add_Hidden_Field(x, y, (int16_t)(x + 185), (int16_t)(y + 63), "", -1);
    const char escape[2] = {(char)KEY_ESCAPE, '\0'};
    Add_Hidden_Field(0, 0, 319, 199, escape, -1);
    Assign_Auto_Function(Raze_City_Prompt_Draw, 1);
    int16_t answer = -1;
    int unattended = 0;
    while (answer < 0) {
        Mark_Time();
        const int16_t input = Get_Input();
        // A button counts whichever sign its field number comes back with.
        const int16_t field = (int16_t)(input < 0 ? -input : input);
        if (field != 0 && field == no_field) {
            answer = 1;
        } else if (field != 0 && field == raze_field) {
            answer = 0;
        } else {
            Raze_City_Prompt_Draw();
            PageFlip_FX();
            Release_Time(1);
        }
        // Nobody answers an unattended run: the city stands, as when the prompt is not shown.
        if (answer < 0 && (quit_game_flag != 0 || Unattended_Frame_Done(&unattended))) answer = 1;
    }
    Deactivate_Auto_Function();
    Clear_Fields();
    Restore_Alias_Colors();
    Reset_Window();
    Restore_ScreenSeg();
    return answer;
}

void Combat_Install_Screen_Services(void)
{
    // Starts zeroed, so an entry that is not filled in stays null. Combat_Set_Services comes last,
    // when the table is complete.
    Combat_Services services = {};
    services.treaty_question = Treaty_Question;
    services.raze_city_prompt = Raze_City_Prompt;
    services.results_scroll = Combat_Results_Scroll;
    services.undead_animation = Undead_Animation;
    services.combat_screen = Fight_On_Screen;
    services.main_screen_backdrop = Backdrop;
    services.world_view_refresh = World_View_Refresh;
    services.busy_mouse = Busy_Mouse;
    Combat_Install_Spell_Animations(services);
    Combat_Set_Services(services);
}
