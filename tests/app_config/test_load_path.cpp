// The saved game --load names is opened under its whole name up to the longest path; a bare name is
// one of the current folder.
#include <gtest/gtest.h>

#include <string>

#include "STU_GRAF.h"
#include "Test_Temp_Dir.h"
#include "Tolva.h"

TEST(Load_Path, WholeUpToTheLongestPathOrRefused)
{
    const std::string folder = Long_Folder("/tmp/saves", 320);
    // The longest name that fits with "./" before it, and a path of exactly the longest length.
    const std::string bare = std::string(GRAF_PATH_MAX - 3, 'S');
    const std::string longest = Long_Folder("/tmp/saves", GRAF_PATH_MAX - 1);
    struct Case {
        std::string name, path;  // path: "" when refused
    };
    const Case cases[] = {
        {"SAVE1.GAM", "./SAVE1.GAM"},
        {"saves/SAVE1.GAM", "saves/SAVE1.GAM"},
        {folder + "/SAVE1.GAM", folder + "/SAVE1.GAM"},
        {bare, "./" + bare},
        {bare + "S", ""},
        {longest, longest},
        {longest + "d", ""},
    };
    for (const Case &c : cases) {
        char out[sizeof tolva_load_file] = "left over";
        EXPECT_EQ(Tolva_Load_Path(c.name.c_str(), out, sizeof out), c.path.empty() ? 0 : 1) << c.name.size();
        EXPECT_EQ(out, c.path) << c.name.size();
    }
}
