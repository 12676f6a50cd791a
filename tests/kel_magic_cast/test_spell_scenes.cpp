// Where the spell scenes take their pictures and sounds, and how long the square scene runs.
#include <string>

#include "Cast_Fixture.h"
#include "magic/Spell_Animations.h"
#include "world/Player_Record.h"
#include "world/Spell_Data_Record.h"
#include "world/Unit_Type_Record.h"

namespace {

// Checks the lookups that choose a scene's archive, entry, music, caption and length from a spell
// number, without playing a scene. Each lookup mixes fixed choices for certain spells with a
// general rule that reads spell_data_table, so the tests fill in just the fields that matter and
// pair special spells with ordinary ones. The summoning caption also depends on what the wizard is
// casting at that moment.
class SpellScenes : public Cast_Test {};

TEST_F(SpellScenes, PicturesComeFromTheSpellsOwnEntryTheSummoningPictureOrTheRealm)
{
    // Spells 43 and 44 get identical records, so only the spell number can explain why 43 shows
    // its realm and 44 the summoning picture. A realm picture's entry equals the realm number, as
    // 43 and 120 show.
    spell_data_table[43].type = 0;  // a summoning that still shows its realm
    spell_data_table[43].magic_realm = 1;
    spell_data_table[44].type = 0;
    spell_data_table[44].magic_realm = 1;
    spell_data_table[120].type = 1;
    spell_data_table[120].magic_realm = 2;
    struct Case {
        int16_t spell;
        const char *archive;
        int16_t entry, large;
    };
    const Case cases[] = {
        {1, "CMBTFX", 14, 1},   {187, "SPECFX", 14, 1}, {58, "SPECFX", 40, 0},
        {109, "CMBTFX", 33, 0}, {43, "SPECFX", 1, 1},   {44, "CMBTFX", 22, 0},
        {137, "CMBTFX", 22, 0}, {120, "SPECFX", 2, 1},  {202, "SPECFX", 13, 0},
    };
    for (const Case &c : cases) {
        const Spell_Picture_Source source = Spell_Animation_Picture(c.spell);
        EXPECT_EQ(std::string(source.archive), c.archive) << c.spell;
        EXPECT_EQ(source.entry, c.entry) << c.spell;
        EXPECT_EQ(source.large, c.large) << c.spell;
    }
}

TEST_F(SpellScenes, ASignedSoundByteChoosesNewsoundAndAShortPictureStillRunsTwelveFrames)
{
    const char *archive = nullptr;
    // The low byte is read as signed: 0xFE is -2, and the minus sign selects the other archive
    // with entry 2.
    spell_data_table[7].Sound = 0x00FE;
    EXPECT_EQ(Spell_Sound_Source(7, &archive), 2);
    EXPECT_EQ(std::string(archive), "NEWSOUND");
    spell_data_table[7].Sound = 0x1205;  // only the low byte counts
    EXPECT_EQ(Spell_Sound_Source(7, &archive), 5);
    EXPECT_EQ(std::string(archive), "SOUNDFX");
    EXPECT_EQ(Spell_Sound_Source(0, &archive), -1);
    // The scene runs three passes more than the picture has frames, counting at least 12 frames:
    // 12 + 3 is 15 and 20 + 3 is 23.
    EXPECT_EQ(Spell_Square_Scene_Passes(5), 15);
    EXPECT_EQ(Spell_Square_Scene_Passes(20), 23);
}

TEST_F(SpellScenes, TheSummoningSceneRunsShorterWithoutAnimationsAndOnlyTheHumansSubjectRises)
{
    EXPECT_EQ(Summon_Scene_Frames(1), 130);
    EXPECT_EQ(Summon_Scene_Frames(0), 40);
    // The subject climbs 3 pixels a frame, 152 - 3 * 29 being 65. Another step would give 62, but
    // from frame 30 the resting height of 60 takes over.
    EXPECT_EQ(Summon_Subject_Y(0, 1), 152);
    EXPECT_EQ(Summon_Subject_Y(29, 1), 65);
    EXPECT_EQ(Summon_Subject_Y(30, 1), 60);
    EXPECT_EQ(Summon_Subject_Y(0, 0), 60) << "animations off or a computer wizard's summoning";

    // Creature figures count from this unit type: 154 gives 0 and 197 gives 43. Types below it, or
    // too far above it like 202, give -1, while negative subjects have fixed figures after the
    // creatures.
    spell_data_table[201].Param_Words[0] = 154;
    struct Case {
        int16_t subject, figure;
    };
    const Case figures[] = {{-1, 46}, {-2, 45},  {-20, 45}, {-3, 44}, {-30, 44},
                            {154, 0}, {197, 43}, {153, -1}, {202, -1}};
    for (const Case &c : figures) EXPECT_EQ(Summon_Subject_Figure(c.subject), c.figure) << c.subject;
}

TEST_F(SpellScenes, TheSummoningCaptionNamesWhatCameAndTheCreatureOfTheSpellBeingCast)
{
    char text[64];
    Summon_Caption(text, sizeof text, -1, 0);
    EXPECT_STREQ(text, "Item Enchanted");
    // Subjects -30 and -3 share figure 44, so the caption is what sets a champion apart from a
    // hero.
    Summon_Caption(text, sizeof text, -30, 0);
    EXPECT_STREQ(text, "Champion Summoned");
    Summon_Caption(text, sizeof text, -3, 0);
    EXPECT_STREQ(text, "Hero Summoned");
    spell_data_table[44].type = 0;
    spell_data_table[44].Param_Words[0] = 160;
    // While a summoning is in progress its own parameter names the creature, so 160 wins over the
    // 170 passed in.
    _players[2].casting_spell_idx = 44;
    Summon_Caption(text, sizeof text, 170, 2);
    EXPECT_EQ(std::string(text), std::string(_unit_type_names[160]) + " Summoned");
    _players[2].casting_spell_idx = 0;
    Summon_Caption(text, sizeof text, 170, 2);
    EXPECT_EQ(std::string(text), std::string(_unit_type_names[170]) + " Summoned") << "nothing in progress";
}

TEST_F(SpellScenes, CityAndWorldWideScenesTakeTheirBuildingPictureAndMusicBySpell)
{
    struct Building {
        int16_t spell, building;
    };
    const Building buildings[] = {{28, 104},  {37, 101},  {146, 106}, {148, 102},
                                  {153, 103}, {163, 105}, {203, 100}, {26, 0}};
    for (const Building &b : buildings) EXPECT_EQ(City_Scene_Magic_Building(b.spell), b.building) << b.spell;

    // Indexed by realm, this gives the music entry. The second argument is added on top, so realm
    // 2 plays entry 1 normally and 7 as a curse.
    const uint8_t realm_offsets[6] = {4, 5, 1, 3, 2, 0};
    for (uint8_t realm = 0; realm < 6; realm++) {
        spell_data_table[30].magic_realm = realm;
        EXPECT_EQ(City_Enchantment_Music_Entry(30, 0), realm_offsets[realm]) << (int)realm;
        EXPECT_EQ(City_Enchantment_Music_Entry(30, 6), 6 + realm_offsets[realm]) << "a curse, realm " << (int)realm;
    }

    spell_data_table[70].Param_Words[0] = 5;
    spell_data_table[209].Param_Words[0] = 3;
    spell_data_table[210].Param_Words[0] = 22;
    struct Global {
        int16_t spell, picture, music;
    };
    // Spells 70 and 210 use their parameter as the picture entry. Spell 209 shows 41 although its
    // parameter is 3.
    const Global globals[] = {{70, 5, 24}, {199, 23, 40}, {75, 24, 40}, {209, 41, 22}, {210, 22, 40}};
    for (const Global &g : globals) {
        EXPECT_EQ(Global_Scene_Picture(g.spell), g.picture) << g.spell;
        EXPECT_EQ(Global_Scene_Music_Entry(g.spell), g.music) << g.spell;
    }
}

}  // namespace
