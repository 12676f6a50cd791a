// A cleared world holding a battle as Build_Battle() sets it up; the battle tables are cleared
// again after each test.
#pragma once

#include <gtest/gtest.h>

#include "Battle_Builder.h"
#include "World_Fixture.h"

class Combat_Test : public World_Test {
protected:
    void SetUp() override
    {
        World_Test::SetUp();
        Build_Battle();
    }
    void TearDown() override
    {
        Battlefield_Clear();
        World_Test::TearDown();
    }
};
