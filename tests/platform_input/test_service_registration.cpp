// Start-up fills the program's members of Platform_Services one call at a time: each call sets its
// own members and keeps the rest of the installed table, the engine's pointer among them.
#include <gtest/gtest.h>

#include "Platform_Services.h"
#include "Replay.h"
#include "sdl2_PFL.h"

namespace {

int16_t m_pointer_x = 0;
// Quit and the functions below serve as recognisable addresses: the test compares pointers to them
// and calls none of them itself.
void Quit(void) {}
void Frame(void) {}
uint32_t Get_Seed(void) { return 7; }
void Set_Seed(uint32_t) {}
void Field_Log(char *, size_t, int, int) {}

// One row per registration call, with the two checks the test needs. The lambdas in the rows
// capture nothing, which is what lets them convert to plain function pointers.
struct Registration {
    const char *call;
    void (*make)(void);
    bool (*own_members_set)(const Platform_Services &services);
    // True when the row's members are all null. It is asked about the other rows after a call, so
    // for the seed pair a single stray member is enough to fail.
    bool (*own_members_empty)(const Platform_Services &services);
};

const Registration REGISTRATIONS[] = {
    {"Platform_Register_Frame_Callback", [] { Platform_Register_Frame_Callback(Frame); },
     [](const Platform_Services &s) { return s.frame == Frame; },
     [](const Platform_Services &s) { return s.frame == nullptr; }},
    {"Platform_Replay_Register_Random_Seed_Callbacks",
     [] { Platform_Replay_Register_Random_Seed_Callbacks(Get_Seed, Set_Seed); },
     [](const Platform_Services &s) { return s.get_random_seed == Get_Seed && s.set_random_seed == Set_Seed; },
     [](const Platform_Services &s) { return s.get_random_seed == nullptr && s.set_random_seed == nullptr; }},
    {"Platform_Replay_Register_Field_Log_Callback", [] { Platform_Replay_Register_Field_Log_Callback(Field_Log); },
     [](const Platform_Services &s) { return s.field_log == Field_Log; },
     [](const Platform_Services &s) { return s.field_log == nullptr; }},
};

// A table already in place before the calls. It must not fill a member that a row of REGISTRATIONS
// owns, or own_members_empty would fail for that row.
Platform_Services Installed_By_Others(void)
{
    Platform_Services services = {};
    services.pointer_x = &m_pointer_x;
    services.quit_requested = Quit;
    return services;
}

}  // namespace

TEST(Platform_Service_Registration, EachCallSetsOnlyItsOwnMembers)
{
    for (const Registration &r : REGISTRATIONS) {
        // A fresh table for every pass: with frame left over from the first row, the second row's
        // check that frame is null would fail.
        Platform_Set_Services(Installed_By_Others());
        r.make();
        EXPECT_TRUE(r.own_members_set(platform_services)) << r.call;
        EXPECT_EQ(platform_services.pointer_x, &m_pointer_x) << r.call;
        EXPECT_EQ(platform_services.quit_requested, Quit) << r.call;
        for (const Registration &other : REGISTRATIONS) {
            if (&other != &r) {
                EXPECT_TRUE(other.own_members_empty(platform_services)) << r.call << " set " << other.call;
            }
        }
    }

    // Start-up makes them all in turn: none undoes another.
    Platform_Set_Services(Installed_By_Others());
    for (const Registration &r : REGISTRATIONS) r.make();
    for (const Registration &r : REGISTRATIONS) EXPECT_TRUE(r.own_members_set(platform_services)) << r.call;
    EXPECT_EQ(platform_services.pointer_x, &m_pointer_x);
    Platform_Set_Services({});
}
