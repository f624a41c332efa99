/*
 * Checks the table that ties fixed slots to manager objects: which class id a slot resolves to,
 * how slots give up a destroyed manager, and what happens to indices beyond the ends. The tests
 * share one table, so those that pass a manager to it destroy that manager before they end. The
 * last test leaves the slots alone and looks at the manager classes themselves.
 */
#include "Runtime/ObjectModel/GameManagerTable.h"
#include "Runtime/ObjectModel/Tests/ObjectModelTestSupport.h"
#include "Runtime/ObjectModel/Tests/StandInClasses.h"

#include <gtest/gtest.h>

namespace
{
TEST(GameManagerTable, SlotsLearnTheClassIdsOfTheirNames)
{
    const GameManagerTable& table = GetGameManagerTable();
    // Valid slots run from 0 to 26, so the 27 in the name lookup below is the first index past the
    // end.
    static_assert(sizeof(table.managers) / sizeof(table.managers[0]) == 27);
    EXPECT_EQ(table.classIDs[kTimeManagerSlot], 5);
    EXPECT_EQ(table.classIDs[kInputManagerSlot], 13);
    EXPECT_EQ(table.classIDs[kTagManagerSlot], 78);
    EXPECT_EQ(table.classIDs[kRenderSettingsSlot], 104);
    // Names that no class of the engine has, and classes the test registry leaves out.
    for (int slot : {15, 17, 18, 20, 21, 22, 23, 26, 0})
        EXPECT_EQ(table.classIDs[slot], -1) << slot;
    EXPECT_STREQ(GetGameManagerSlotClassName(kNavMeshAreasSlot), "NavMeshAreas");
    EXPECT_STREQ(GetGameManagerSlotClassName(27), "");
    EXPECT_TRUE(IsPlayModeActive());
}

TEST(GameManagerTable, DestroyingAManagerEmptiesEverySlotHoldingIt)
{
    stand_in::TagManager* tags = CreateTestObject<stand_in::TagManager>();
    SetGameManager(kTagManagerSlot, tags);
    // One object now sits in two slots. Clearing only the first match on destruction would leave
    // this one holding a dead pointer.
    SetGameManager(kSceneSettingsSlot, tags);
    ASSERT_TRUE(IsGameManagerSet(kTagManagerSlot));
    EXPECT_EQ(GetGameManager(kTagManagerSlot), tags);

    DestroyObjectNow(tags);
    EXPECT_FALSE(IsGameManagerSet(kTagManagerSlot));
    EXPECT_EQ(FindGameManager(kSceneSettingsSlot), nullptr);
}

TEST(GameManagerTable, SlotsOutsideTheTableAreEmptyAndIgnoreWrites)
{
    stand_in::TimeManager* time = CreateTestObject<stand_in::TimeManager>();
    SetGameManager(-1, time);
    // Together with -1 this covers both ends of the range check.
    SetGameManager(kManagerSlotCount, time);
    EXPECT_EQ(GetGameManagerPtr(-1), nullptr);
    EXPECT_FALSE(IsGameManagerSet(kManagerSlotCount));
    DestroyObjectNow(time);
}

TEST(GameManagers, AreNamedAfterTheirClass)
{
    stand_in::TimeManager* time = CreateTestObject<stand_in::TimeManager>();
    stand_in::RenderSettings* render = CreateTestObject<stand_in::RenderSettings>();
    EXPECT_STREQ(time->GetName(), "TimeManager");
    EXPECT_STREQ(render->GetName(), "RenderSettings");
    EXPECT_TRUE(time->IsGameManager());
    EXPECT_TRUE(Object::IsDerivedFromClassID(time->GetClassID(), 6));
    EXPECT_TRUE(Object::IsDerivedFromClassID(render->GetClassID(), 3));
    EXPECT_EQ(Object::CreateByClassID(9, 0, kMemBaseObject, kCreateObjectDefault), nullptr);
    // Class 6 is a base of the time manager above, yet asking for an instance of it yields null.
    EXPECT_EQ(Object::CreateByClassID(6, 0, kMemBaseObject, kCreateObjectDefault), nullptr);
    DestroyObjectNow(time);
    DestroyObjectNow(render);
}
} // namespace
