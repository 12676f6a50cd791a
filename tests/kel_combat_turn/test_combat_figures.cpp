/*
 * Checks the values behind the battle picture: figure places, facings, entity order, blood
 * counters and missile frames. Most cases set up units and globals, then call a drawing helper or
 * Combat_Grid_Entities, which rebuilds the list combat_grid_entities from the units, trees,
 * vortexes and missiles. The array combat_grid_entities_draw_order holds indices into that list,
 * back to front. Rebuilding is not free of side effects: it refreshes each unit's Figure_Effect
 * and moves the blood counters on, so the number of calls matters. The units and lists are
 * globals, so a case has to reset whatever it reads.
 */
#include <cstring>
#include <string>
#include <vector>

#include "Pictures.h"
#include "Turn_Fixture.h"
#include "combat/Combat_Map_Generation.h"
#include "combat/Combat_Setup.h"
#include "combat/screens/Combat_Figures.h"
#include "combat/screens/Combat_Map_Draw.h"
#include "combat/screens/Combat_Pictures.h"
#include "shell/Graphics_Cache.h"

using CombatDraw = Turn_Test;
using CombatEntities = Turn_Test;
using CombatWindows = Turn_Test;
using AttackAnimation = Turn_Test;

// The layout is chosen by the first argument, not by how many figures are still alive. With two of
// eight left the second figure stays at (6, 6); asking for the two-figure layout would move it to
// x 7.
TEST_F(CombatDraw, AUnitWithTwoOfEightFiguresLeftDrawsTheFirstTwoPlacesOfTheEightFigureLayout)
{
    int16_t x = 0, y = 0;
    Combat_Map_Figure_Offset(8, 0, &x, &y);
    EXPECT_EQ(x, 1);
    EXPECT_EQ(y, 4);
    Combat_Map_Figure_Offset(8, 1, &x, &y);
    EXPECT_EQ(x, 6);
    EXPECT_EQ(y, 6);
    Combat_Map_Figure_Offset(2, 1, &x, &y);
    EXPECT_EQ(x, 7) << "the two-figure layout differs";
    // Counts outside the layouts, here 0 and 9, give (0, 0), and a figure number past the count
    // still gives a place: figure 5 of 1 lands on (1, 8). Places are not numbered as on the map:
    // figure 3 of 4 is at (-7, 8) here, while the entity test below expects figure 1 of 4 there.
    struct Case {
        int16_t n, k, x, y;
    } cases[] = {{0, 0, 0, 0}, {9, 3, 0, 0}, {1, 5, 1, 8}, {8, 7, 3, 9}, {4, 3, -7, 8}};
    for (const Case &c : cases) {
        Battle_Unit_Figure_Position(c.n, c.k, &x, &y);
        EXPECT_EQ(x, c.x) << c.n << "/" << c.k;
        EXPECT_EQ(y, c.y) << c.n << "/" << c.k;
    }
}

TEST_F(CombatDraw, AFigureFacesItsTargetCellAndAnInvisibleUnitHasNoOutline)
{
    // Facings run around the unit at (5, 5) in steps of one eighth, from 0 at (4, 4) through 1 at
    // (5, 4) and on to 7 at (4, 5). A target on the unit's own cell has no direction and falls
    // back to 2, the same as (6, 4).
    struct Case {
        int16_t tx, ty, facing;
    } cases[] = {{4, 4, 0}, {5, 4, 1}, {6, 4, 2}, {6, 5, 3}, {6, 6, 4}, {5, 6, 5}, {4, 6, 6}, {4, 5, 7}, {5, 5, 2}};
    for (const Case &c : cases) EXPECT_EQ(Combat_Figure_Facing(5, 5, c.tx, c.ty), c.facing) << c.tx << "," << c.ty;
    Battle_Unit_Record &bu = Build_Battle_Unit(0, 0);
    bu.Combat_Enchantments = UE_FLIGHT | UE_REGENERATE;
    EXPECT_EQ(Set_Combat_Enchantment_Outline(&bu), 3) << "Regenerate comes first";
    // Both enchantments are still set here, so -1 shows that invisibility overrides an outline the
    // unit would otherwise have.
    bu.Abilities = UA_INVISIBILITY;
    EXPECT_EQ(Set_Combat_Enchantment_Outline(&bu), -1);
}

TEST_F(CombatDraw, FiguresStandOnTheirCellByTheLayoutCurseMarksOnItsCornerAndOnlyVortexesDropEightPixels)
{
    // A 2 by 2 picture is enough, since only positions and order are checked. It fills the three
    // picture slots that the curse mark, the vortex and the tree are given in this test.
    uint8_t dot[PICTURE_BITMAP_HEADER + 4];
    Create_Picture(2, 2, dot);
    uint8_t *const kept[3] = {gfx_chriver_seg[16], gfx_cmbmagic_seg[120], _combat_tree_pict_segs[0]};
    gfx_chriver_seg[16] = gfx_cmbmagic_seg[120] = _combat_tree_pict_segs[0] = dot;
    // For figures params[0] is the figure's number and picks one out of the unit. For the other
    // kinds the first entity found is returned whatever k is, so the scene holds one of each.
    auto entity = [](int16_t kind, int16_t k) -> const Combat_Grid_Entity * {
        for (int i = 0; i < combat_grid_entity_count; i++) {
            const Combat_Grid_Entity &e = combat_grid_entities[i];
            if (e.kind == kind && (kind != cek_Figure || e.params[0] == k)) return &e;
        }
        return nullptr;
    };
    // Position in the draw order, found by address, so the pointer has to come from the current
    // list. A smaller result is painted earlier and can be covered by a larger one; -1 means the
    // entity is not in the order.
    auto place = [](const Combat_Grid_Entity *e) {
        for (int i = 0; i < combat_grid_entity_count; i++) {
            if (&combat_grid_entities[combat_grid_entities_draw_order[i]] == e) return i;
        }
        return -1;
    };
    int16_t cx = 0, cy = 0, nx = 0, ny = 0;
    Combat_Grid_Screen_Coordinates(8, 10, 0, 0, &cx, &cy);
    Combat_Grid_Screen_Coordinates(9, 10, 0, 0, &nx, &ny);
    // The point three eighths of the way from (8, 10) to (9, 10). Multiplying before dividing
    // matters: 3 / 8 on its own is 0 in integers and would leave the point on the first cell.
    const int16_t mx = (int16_t)(cx + (nx - cx) * 3 / 8), my = (int16_t)(cy + (ny - cy) * 3 / 8);
    // A tree on the cell in front of (8, 10), as the battlefield scatters them.
    int16_t tx = 0, ty = 0;
    Combat_Grid_Screen_Coordinates(9, 10, 2, 2, &tx, &ty);
    battlefield->tree_count = 1;
    battlefield->tree_x[0] = (int16_t)(tx - 5), battlefield->tree_y[0] = ty, battlefield->tree_picture[0] = 0;
    // A figure's anchor is the cell's point plus its layout offset, while the curse mark takes the
    // point alone. For the last of eight on the move that is (mx + 1, my + 11) against (mx, my).
    struct Case {
        int16_t figures, k, moving;
        int16_t x, y;            // the figure's anchor
        int16_t mark_x, mark_y;  // the curse mark's
        const char *what;
    } cases[] = {
        {1, 0, 0, (int16_t)(cx + 1), (int16_t)(cy + 8), cx, cy, "a lone figure on its cell"},
        {4, 1, 0, (int16_t)(cx - 7), (int16_t)(cy + 8), cx, cy, "the second of four"},
        {8, 7, 1, (int16_t)(mx + 1), (int16_t)(my + 11), mx, my, "the last of eight, three eighths of a step on"},
    };
    for (const Case &c : cases) {
        Battle_Unit_Record &bu = Build_Battle_Unit(0, 0, {.figures = c.figures});
        // Target cell and step are filled in for the still units too, so those cases also prove
        // that both are ignored while Moving is 0.
        bu.Grid_X = 8, bu.Grid_Y = 10, bu.Target_X = 9, bu.Target_Y = 10;
        bu.Moving = c.moving, bu.Move_Step = 3;
        bu.Curses = BUC_VERTIGO;
        _vortex_count = 1;
        // The vortex has the same cell, next cell and step as the unit, so it is expected at (mx,
        // my + 8) in every case, whether or not the unit moves.
        _vortexes[0] = {8, 10, 9, 10, 3, 0};
        Combat_Grid_Entities();
        const Combat_Grid_Entity *figure = entity(cek_Figure, c.k);
        const Combat_Grid_Entity *mark = entity(cek_Curse, 0);
        const Combat_Grid_Entity *vortex = entity(cek_Picture, 0);
        ASSERT_TRUE(figure != nullptr && mark != nullptr && vortex != nullptr) << c.what;
        EXPECT_EQ(figure->x, c.x) << c.what;
        EXPECT_EQ(figure->y, c.y) << c.what;
        EXPECT_EQ(mark->x, c.mark_x) << c.what;
        EXPECT_EQ(mark->y, c.mark_y) << c.what;
        EXPECT_EQ(vortex->x, mx) << c.what;
        EXPECT_EQ(vortex->y, my + 8) << c.what;
        if (c.moving == 0) {
            EXPECT_LT(place(figure), place(entity(cek_Terrain, 0))) << c.what << ": the tree in front hides it";
        }
    }
    _vortex_count = 0;
    gfx_chriver_seg[16] = kept[0], gfx_cmbmagic_seg[120] = kept[1], _combat_tree_pict_segs[0] = kept[2];
}

TEST_F(CombatDraw, AnInvisibleUnitIsFadedWhenSeenAShimmerWhenNotAndShownAgainOnceDispelled)
{
    // A figure entity carries its unit's index in picture, so this counts how many figures of one
    // unit were put on the map.
    auto figures_of = [](int16_t idx) {
        int n = 0;
        for (int i = 0; i < combat_grid_entity_count; i++)
            n += combat_grid_entities[i].kind == cek_Figure && combat_grid_entities[i].picture == idx;
        return n;
    };
    Battle_Unit_Record &own = Build_Battle_Unit(0, 0);
    own.Grid_X = 3, own.Grid_Y = 10;
    own.Combat_Enchantments = UE_INVISIBILITY;
    Battle_Unit_Record &enemy = Build_Battle_Unit(1, 1);
    enemy.Grid_X = 15, enemy.Grid_Y = 10;
    enemy.Combat_Enchantments = UE_INVISIBILITY;
    _active_battle_unit = 0;
    Combat_Grid_Entities();
    EXPECT_EQ(own.Figure_Effect, 4) << "the human sees his own invisible unit, faded";
    EXPECT_EQ(figures_of(0), 4);
    EXPECT_EQ(figures_of(1), 4) << "the enemy's is drawn, though only its colours above 228 show";
    EXPECT_EQ(enemy.Figure_Effect, 5);
    // The action map is indexed by row first: [10][15] is the enemy at Grid_X 15, Grid_Y 10. The
    // value 1 marks a cell that can be attacked, which an unseen enemy must not have.
    Assign_Combat_Grids();
    EXPECT_NE(g_combat_grid_action_map[10][15], 1);

    enemy.Combat_Enchantments = 0;  // dispelled
    // Clearing the enchantment does not update what was derived from it. The entities are rebuilt
    // to bring Figure_Effect back to 0, and the grids are assigned again to make the cell a
    // target.
    Combat_Grid_Entities();
    EXPECT_EQ(figures_of(1), 4);
    EXPECT_EQ(enemy.Figure_Effect, 0);
    Assign_Combat_Grids();
    EXPECT_EQ(g_combat_grid_action_map[10][15], 1) << "it can be attacked again";
}

TEST_F(CombatDraw, TheShimmerOfAnUnseenUnitKeepsOnlyItsColoursAbove228)
{
    // The values sit on both sides of the limit: 228 is wiped to 0 and 229 is kept. Colour 232 is
    // an exception, wiped although it is above 228, while 231 and 240 survive.
    const uint8_t colours[] = {5, 200, 228, 229, 231, 232, 240, 0};
    uint8_t bitmap[PICTURE_BITMAP_HEADER + sizeof colours];
    Create_Picture((int16_t)sizeof colours, 1, bitmap);
    memcpy(bitmap + PICTURE_BITMAP_HEADER, colours, sizeof colours);
    Combat_Figure_Effect(bitmap, 5);
    const std::vector<uint8_t> kept(bitmap + PICTURE_BITMAP_HEADER, bitmap + sizeof bitmap);
    EXPECT_EQ(kept, (std::vector<uint8_t>{0, 0, 0, 229, 231, 0, 240, 0}));
}

TEST_F(CombatEntities, EntitiesAreDrawnByDepthAndEqualKeysNewestFirst)
{
    Clear_Combat_Grid_Entities();
    int16_t x = 0, y = 0;
    Combat_Grid_Screen_Coordinates(10, 10, 0, 0, &x, &y);
    int16_t nx = 0, ny = 0;
    Combat_Grid_Screen_Coordinates(3, 3, 0, 0, &nx, &ny);
    // Three entities share one point and a fourth lies on a cell further back. The smaller depth
    // key goes first, so 102 leads; among equals the newest goes first, giving 103, 101, 100, and
    // the oldest is painted on top.
    Combat_Grid_Entity_Create(x, y, 100, 0, 0, 0, cek_Picture, nullptr);
    Combat_Grid_Entity_Create(x, y, 101, 0, 0, 0, cek_Picture, nullptr);
    Combat_Grid_Entity_Create(nx, ny, 102, 0, 0, 0, cek_Picture, nullptr);
    Combat_Grid_Entity_Create(x, y, 103, 0, 0, 0, cek_Picture, nullptr);
    std::vector<int16_t> order;
    for (int i = 0; i < combat_grid_entity_count; i++)
        order.push_back(combat_grid_entities[combat_grid_entities_draw_order[i]].picture);
    EXPECT_EQ(order, (std::vector<int16_t>{102, 103, 101, 100}));
    // For cell (10, 10) the key is 80000 + 3200 = 83200.
    EXPECT_EQ(Combat_Entity_Depth_Key(x, y), 10u * 8000 + 10u * 320);
}

TEST_F(CombatEntities, TheEntityPastTheLastPlaceIsDroppedAndTheFrameGoesOn)
{
    Clear_Combat_Grid_Entities();
    // Every entity gets the same point, hence the same key, so the order is purely newest first
    // and the two ends of the list show which ones were kept.
    for (int i = 0; i < COMBAT_ENTITIES_MAX; i++)
        Combat_Grid_Entity_Create(160, 60, (int16_t)i, 0, 0, 0, cek_Picture, nullptr);
    EXPECT_EQ(Combat_Grid_Entity_Create(160, 60, 999, 0, 0, 0, cek_Picture, nullptr), COMBAT_ENTITIES_MAX);
    // The last one kept comes first among its equals; the dropped one is nowhere.
    EXPECT_EQ(combat_grid_entities[combat_grid_entities_draw_order[0]].picture, COMBAT_ENTITIES_MAX - 1);
    EXPECT_EQ(combat_grid_entities[combat_grid_entities_draw_order[COMBAT_ENTITIES_MAX - 1]].picture, 0);
}

TEST_F(CombatWindows, TheStrengthBarAndTheRangeOfTheWizardsCasting)
{
    Battle_Unit_Record &bu = Build_Battle_Unit(0, 0, {.melee = 3, .defense = 2, .hits = 2, .figures = 8});
    bu.Cur_Figures = 4;
    // The expected lengths fit 20 * figures left / full figures - 1: 4 of 8 gives 9 and 8 of 8
    // gives 19. No figures gives -1, so 0 does not mean an empty bar.
    EXPECT_EQ(Combat_Damage_Bar_Length(&bu), 9) << "4 of 8 figures at full health";
    bu.Cur_Figures = 8;
    EXPECT_EQ(Combat_Damage_Bar_Length(&bu), 19);
    bu.Cur_Figures = 0;
    EXPECT_EQ(Combat_Damage_Bar_Length(&bu), -1);
    // The multiplier is kept in tenths, and the decimal is written only when there is one: 35
    // becomes 3.5x but 20 becomes 2x.
    struct Case {
        int16_t tenths;
        const char *text;
    } cases[] = {{5, "0.5x"}, {10, "1x"}, {15, "1.5x"}, {20, "2x"}, {35, "3.5x"}};
    for (const Case &c : cases) {
        char text[12];
        Combat_Multiplier_Text(c.tenths, text, sizeof text);
        EXPECT_STREQ(text, c.text);
    }
}

TEST_F(AttackAnimation, LossesShownFollowTheDamageAndTheFiguresLeft)
{
    // The number of bleeding figures is the damage divided by the hits of one figure, rounded up,
    // and no more than the figures left. 7 damage at 3 hits gives 3, 1 damage at 2 hits gives 1,
    // and 50 damage on two figures gives 2. With no figures left none bleed, yet a loss level is
    // still set.
    struct Case {
        int figures, hits, damage;
        int16_t level, hit_figures;
    } cases[] = {{4, 3, 7, 1, 3}, {0, 3, 5, 3, 0}, {4, 3, 0, 0, 0}, {2, 1, 50, 5, 2}, {8, 2, 1, 1, 1}};
    for (const Case &c : cases) {
        Build_Battle_Unit(0, 0, {.melee = 3, .defense = 2, .hits = c.hits, .figures = c.figures}).Cur_Figures =
            (uint8_t)c.figures;
        Set_Gibs(0, (int16_t)c.damage);
        EXPECT_EQ(combat_unit_animation[0].loss_level, c.level) << c.figures << " figures, " << c.damage << " damage";
        EXPECT_EQ(battle_units[0].Blood_Figures, c.hit_figures) << c.figures << " figures, " << c.damage;
        // The starting counters are only held to the range 0 to 3, not to exact values.
        for (int16_t frame : m_gibs_frames) EXPECT_TRUE(frame >= 0 && frame <= 3);
    }
    Clear_Gibs(0);
    EXPECT_EQ(combat_unit_animation[0].loss_level, 0);
    EXPECT_EQ(battle_units[0].Blood_Figures, 0);
}

TEST_F(AttackAnimation, TheFirstFiguresBleedFrameByFrameUntilAllButTheLastOfThemAreGone)
{
    Battle_Unit_Record &bu = Build_Battle_Unit(0, 0, {.melee = 3, .defense = 2, .hits = 3, .figures = 4});
    bu.Grid_X = 8, bu.Grid_Y = 10;
    bu.Cur_Figures = 4;
    bu.Blood_Figures = 3;
    combat_unit_animation[0] = {0, 2};
    // Reads the blood drawn on one figure of unit 0: params[4] is the blood frame and params[5]
    // the blood picture, which follows the unit's loss_level.
    auto blood_of = [](int16_t k, int16_t *frame, int16_t *picture) {
        for (int i = 0; i < combat_grid_entity_count; i++) {
            const Combat_Grid_Entity &e = combat_grid_entities[i];
            if (e.kind == cek_Figure && e.picture == 0 && e.params[0] == k) {
                *frame = e.params[4], *picture = e.params[5];
                return true;
            }
        }
        return false;
    };
    // The frame shown is the counter less 2, and each rebuild adds one to the counter: 3 shows
    // frame 1, then 2. Frame 3 means the figure is gone. The last bloodied figure, number 2 of
    // three here, is held at frame 2, so a counter of 5 shows 2 twice.
    struct Case {
        int16_t state, counter, k;
        int16_t first_frame, second_frame, picture;
        const char *what;
    } cases[] = {
        {0, 0, 0, -2, -1, 2, "a fresh counter shows no blood yet"},
        {0, 3, 1, 1, 2, 2, "a counter under way"},
        {0, 4, 0, 2, 3, 2, "a figure that is not the last bloodied one goes"},
        {0, 5, 2, 2, 2, 2, "the last bloodied figure stays"},
        {0, 2, 3, 0, 0, 0, "a figure past the count shows none"},
        {2, 4, 1, 2, 3, 2, "a struck unit counts in its own bank"},
    };
    for (const Case &c : cases) {
        for (int16_t &counter : m_gibs_frames) counter = 0;
        combat_unit_animation[0].state = c.state;
        // The counters form two banks of ten, one slot per figure: a unit in state 2 uses slots 10
        // and up, other states here the first ten. All were zeroed above, so a write to the wrong
        // bank shows up in the last check.
        m_gibs_frames[(c.state == 2 ? 10 : 0) + c.k] = c.counter;
        int16_t frame = -9, picture = -9;
        Combat_Grid_Entities();
        ASSERT_TRUE(blood_of(c.k, &frame, &picture)) << c.what;
        EXPECT_EQ(frame, c.first_frame) << c.what;
        EXPECT_EQ(picture, c.picture) << c.what;
        // The second rebuild stands for the next drawn frame; nothing else moves the counter
        // between the two readings.
        Combat_Grid_Entities();
        ASSERT_TRUE(blood_of(c.k, &frame, &picture)) << c.what;
        EXPECT_EQ(frame, c.second_frame) << c.what;
        EXPECT_EQ(m_gibs_frames[(c.state == 2 ? 0 : 10) + c.k], 0) << c.what << ": the other bank is untouched";
    }
    combat_unit_animation[0] = {0, 0};
}

TEST_F(AttackAnimation, MissilesFlyInEightDirectionsAndShareTheTargetsFigures)
{
    // Angles are in degrees, and the pairs straddle each boundary between sectors of about 45
    // degrees: 21 is still direction 2, 22 is already 3. Direction 2 wraps through zero, from 338
    // up to 21.
    struct Case {
        int16_t angle, direction;
    } cases[] = {{0, 2},   {21, 2},  {22, 3},  {68, 3},  {69, 4},  {111, 4}, {112, 5}, {157, 5}, {158, 6},
                 {201, 6}, {202, 7}, {247, 7}, {248, 0}, {291, 0}, {292, 1}, {337, 1}, {338, 2}};
    for (const Case &c : cases) EXPECT_EQ(Combat_Missile_Direction(c.angle), c.direction) << c.angle;
    // Six missiles share two target figures in turn: 0, 2 and 4 go to the first, 1, 3 and 5 to the
    // second.
    Make_Missiles(6, 2, 3, 3, 8, 8, 1);
    ASSERT_EQ(m_missile_count, 6);
    for (int i = 0; i < 6; i++) {
        EXPECT_EQ(_missiles[i].to_x, _missiles[i % 2].to_x) << "figure " << i;
        EXPECT_EQ(_missiles[i].progress, 10);
    }
    EXPECT_NE(_missiles[0].to_x, _missiles[1].to_x);
}

namespace {

struct Flight_Step {
    int16_t frame;         // the missiles' frame
    int16_t entity_frame;  // the frame the missile entities are drawn at
    int16_t loss_level;    // the target's losses shown
};
// Global because the flight callback takes no argument and returns nothing, so it has no other way
// to hand its steps to the test.
std::vector<Flight_Step> g_flight;

// Called once per step of the flight. It rebuilds the entities first, so that the frame recorded
// is the one this step would draw; -1 would mean that no missile entity was made.
void Record_Flight_Step(void)
{
    Combat_Grid_Entities();
    int16_t entity_frame = -1;
    for (int i = 0; i < combat_grid_entity_count; i++) {
        if (combat_grid_entities[i].kind == cek_Missile) entity_frame = combat_grid_entities[i].frame;
    }
    g_flight.push_back({projectile_anim_frame, entity_frame, combat_unit_animation[1].loss_level});
}

}  // namespace

TEST_F(AttackAnimation, MissilesStepThroughThreeFramesInFlightAndShowTheFifthOnImpact)
{
    Build_Battle_Unit(0, 0, {.melee = 3, .defense = 2, .hits = 3, .figures = 4}).Grid_X = 14;
    Battle_Unit_Record &target = Build_Battle_Unit(1, 1, {.melee = 3, .defense = 2, .hits = 3, .figures = 4});
    target.Grid_X = 8, target.Grid_Y = 10;
    // A lower speed takes more steps: 49 needs three, 33 four and 20 five. Frames cycle 0, 1, 2 in
    // flight, and the last step is always 4, even for a shot at a cell, where target is -1.
    struct Case {
        int16_t speed, target;
        std::vector<int16_t> frames;
        const char *what;
    } cases[] = {
        {49, 1, {0, 1, 4}, "a short shot: three steps, the third the impact"},
        {33, 1, {0, 1, 2, 4}, "a long shot"},
        {20, 1, {0, 1, 2, 0, 4}, "the flight frames wrap after the third"},
        {49, -1, {0, 1, 4}, "a shot at a cell"},
    };
    for (const Case &c : cases) {
        // A leftover frame is planted so that the next check proves Make_Missiles starts the
        // animation over.
        projectile_anim_frame = 3;
        Make_Missiles(4, 4, 14, 10, 8, 10, 4);
        EXPECT_EQ(projectile_anim_frame, 0) << c.what;
        g_flight.clear();
        // The damage of 7 against figures of 3 hits gives loss level 1, as in the losses test
        // above.
        Combat_Missiles_Fly(c.speed, c.target, 7, Record_Flight_Step);
        std::vector<int16_t> frames;
        for (size_t i = 0; i < g_flight.size(); i++) {
            const Flight_Step &s = g_flight[i];
            frames.push_back(s.frame);
            EXPECT_EQ(s.entity_frame, s.frame) << c.what << ", step " << i;
            // Only the final step of a shot at a unit may show losses; a shot at a cell has no
            // unit to show them on.
            const bool impact = i + 1 == g_flight.size() && c.target >= 0;
            EXPECT_EQ(s.loss_level, impact ? 1 : 0) << c.what << ", step " << i << ": losses show on impact only";
        }
        EXPECT_EQ(frames, c.frames) << c.what;
        // The flight cleans up after itself: no missiles remain and the target's losses are
        // cleared, which lets the next case start from nothing.
        EXPECT_EQ(m_missile_count, 0) << c.what;
        EXPECT_EQ(combat_unit_animation[1].loss_level, 0) << c.what;
    }
}
