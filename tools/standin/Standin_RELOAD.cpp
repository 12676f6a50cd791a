#include "Animation.h"
#include "Pictures.h"
#include "STU_LE.h"
#include "Standin.h"
#include "Standin_Text.h"

// Pictures of the occasional screens: 0/1 the historian and astrologer backgrounds, 2 the
// cartographer's, 3-7 the banner flags and 8 the neutral flag, 9-19 the site pictures, 20 the
// treasure picture, 21 the city list background (with colours of its own), 22 its OK button,
// 23/24 the level-up popup and its bottom, 25 a filler and 26 the foreign city view. The three
// backgrounds carry no words over what their screens print; the cartographer's shows its two
// buttons where they answer: the other plane and close.
namespace {

// A picture with its word in the ink that stands out on its body.
Bytes Labelled(int width, int height, uint8_t body, const std::string &word)
{
    return Standin_Picture({Standin_Label(width, height, body, 17, word, Standin_Ink_On(body), 4)});
}

// A button drawn into a background, over the area that answers to it (corners inclusive).
void Put_Button(Standin_Frame &frame, int x1, int y1, int x2, int y2, const std::string &word)
{
    frame.Put(x1, y1, Standin_Label(x2 - x1 + 1, y2 - y1 + 1, 46, 15, word, 1, 1));
}

}  // namespace

void Write_RELOAD_LBX(const std::string &folder)
{
    std::vector<Bytes> entries(27);
    // The historian's and the astrologer's bodies are a dark grey, on which the names in their
    // banners' colours and the gold titles stand out: on the mid greys the blue banner's name stood
    // at 3.0:1 and the astrologer's title at 3.7:1. The red banner's colour, 124, is too dark for
    // any body (2.6:1 here): the historian's background, whose colours the screen takes, makes it a
    // light red, at 5.0:1 (the main screen's Spells button brings the dark red back).
    {
        Bytes historian = Standin_With_Palette(Standin_Packed_Picture({Standin_Label(320, 200, 18, 17, "", 15, 4)}),
                                               STANDIN_RED_BANNER_INK, 1);
        Standin_Set_Palette_Colour(historian, STANDIN_RED_BANNER_INK, standin_historian_red_ink);
        entries[0] = historian;
    }
    entries[1] = Labelled(280, 180, 18, "");
    {
        Standin_Frame map = Standin_Label(320, 200, 22, 17, "", 15);
        Put_Button(map, 285, 180, 314, 199, "Plane");
        Put_Button(map, 265, 143, 299, 169, "Close");
        entries[2] = Standin_Picture({map});
    }
    // Each flag is filled with the colour the cartographer's map draws its owner's cities with
    // (banners 0 to 4, then the neutral player's), so the legend matches a city to its owner; the
    // legend prints the owner's name beside the flag.
    static const uint8_t flag_colours[6] = {172, 216, 123, 201, 179, 16};
    for (int flag = 0; flag < 6; ++flag) entries[(size_t)(3 + flag)] = Standin_Thing(8, 8, flag_colours[flag], "");
    // The sites' pictures fit the corner of the entry box (57 by 45), each with its site's word, and
    // the treasure picture with its word, in the ink that stands out on the body: white stood below
    // 4.5:1 on ten of the twelve, at 1.0:1 on the palest.
    static const char *const sites[11] = {"Tower",  "Chaos", "Nature", "Sorcery", "Cave",  "Dungeon",
                                          "Temple", "Keep",  "Lair",   "Ruins",   "Fallen"};
    for (int site = 0; site < 11; ++site) {
        const uint8_t body = Standin_Clear_Of_Name_Bands(60 + 9 * site);
        entries[(size_t)(9 + site)] = Labelled(50, 40, body, sites[site]);
    }
    constexpr uint8_t TREASURE_BODY = 14;
    entries[20] = Labelled(44, 40, TREASURE_BODY, "Loot");
    {
        Standin_Frame list(320, 200, 20);
        list.Fill_Rect(26, 24, 293, 152, 18);  // the rows
        list.Fill_Rect(40, 160, 93, 196, 22);  // the reduced map
        // Its colours are the built-in palette's but for the tan of an enchantment nobody owns (the
        // reduced map's hills take it too).
        Bytes picture = Standin_With_Palette(Standin_Packed_Picture({list}), 0, 224);
        Standin_Set_Palette_Colour(picture, STANDIN_NOBODY_INK, standin_list_nobody_ink);
        entries[21] = picture;
    }
    entries[22] = Standin_Word_Button(40, 14, 46, "OK", 3);
    entries[23] = Labelled(250, 120, 22, "Level Up");
    entries[24] = Labelled(250, 20, 24, "");
    entries[25] = Standin_Picture({Standin_Frame(4, 4, 8)});
    {
        // The garrison's box carries the view's yellow words ("No Report") over their dark grey
        // shadow: a grey between the shadow and the words, far below the words. The enchantments'
        // box carries their lines in the owner's banner colour over a deep brown shadow: a grey
        // just above the shadow, far enough below the darkest banner colours and the pale ink of
        // nobody's enchantment.
        Standin_Frame view(261, 200, 20);
        view.Fill_Rect(4, 50, 136, 110, 21);
        view.Fill_Rect(138, 50, 256, 110, 19);
        view.Fill_Rect(4, 114, 256, 196, 23);
        Standin_Print(view, 8, 120, "Enemy City", 4, 15);
        entries[26] = Standin_With_Pale_Nobody_Ink(Standin_Picture({view}));
    }
    Standin_Archive archive{"RELOAD", {}, {}};
    for (const Bytes &entry : entries) archive.Add(entry);
    Standin_Write_Archive(folder, archive);
}
