#include <algorithm>

#include "Boxes_Fixture.h"
#include "Dialog_Boxes.h"
#include "Help.h"
#include "Mouse.h"

// A box opened inside another one saves the picture block again before the first copy is put
// back: a right click on a part of the screen that has help, while a yes/no box is up, opens the
// help pop-up over the box. When both have closed the block holds again what the screen had
// loaded there, its used count included, and the box had its own pictures back after the help.
TEST_F(Boxes_Test, HelpOverAYesNoBoxGivesEachItsPictureBlockBack)
{
    SAMB_ptr block = Box_Picture_Block();
    LBX_Reload("HPICS", 1, block);  // the screen's pictures
    LBX_Reload_Next("HPICS", 0, block);
    const Bytes screen(block, block + ((size_t)SAMB_Used(block) + 1) * 16);

    static Help_Entry whole_screen[1] = {{0, 0, 0, 319, 199}};
    Set_Help_List(whole_screen, 1);
    mouse_cancel_disabled = 1;
    Bytes box;
    Then([&] {
        box.assign(block, block + ((size_t)SAMB_Used(block) + 1) * 16);
        Held_Click(5, 5, 2);  // the help pop-up, over the box
    });
    for (int i = 0; i < 6; ++i) Then([] {});
    Then([] { Platform_Set_Synthetic_Mouse_Button(0); });
    Then([] { Key('x', 'x'); });  // closes the help
    Then([&] {
        EXPECT_TRUE(std::equal(box.begin(), box.end(), block)) << "the box's pictures after the help";
        Key('n', 'n');
    });
    EXPECT_EQ(Confirmation_Box("Go on?"), 0);
    Deactivate_Help_List();
    EXPECT_TRUE(Poll_Script().empty());
    ASSERT_FALSE(box.empty()) << "the help pop-up was not shown";
    EXPECT_EQ(SAMB_Used(block), LE_U16(screen.data() + SAMB_WORD_USED * 2));
    EXPECT_TRUE(std::equal(screen.begin(), screen.end(), block)) << "the screen's pictures after the box";
}
