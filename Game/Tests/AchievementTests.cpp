/*
 * Checks which achievements the tracker reports for given level records, using a recording service
 * and a small level catalog. Tests write records with Complete, run the tracker with Check and
 * compare the service's call log, or read the earned conditions directly as bits.
 */
#include "Game/Flow/Progress/AchievementTracker.h"
#include "Game/Tests/ProgressTestSupport.h"

#include <filesystem>

namespace GameTests
{
using Game::AchievementTracker;
using Game::LevelRecord;

class Achievements : public ProgressTest
{
protected:
    void Complete(int32_t world, int32_t level, float time, bool a = false, bool b = false, bool c = false)
    {
        // The three flags are the level's goals and default to not reached, so a plain call
        // records only a completion and its time.
        Store()->SetLevelRecord(world, level, LevelRecord::New(true, a, b, c, 1.0f, time));
    }
    void Check()
    {
        // Clearing first means the log holds the calls of this check alone.
        m_Service.reports.clear();
        AchievementTracker::CheckAll(Store()->get_Data()->CurrentSet(), m_Catalog);
    }
    static std::string Reported(int index)
    {
        return std::string("achievement ") + AchievementTracker::kIdentifiers[index] + " 100";
    }
};

// Twelve levels in world 0 (the first special), three in world 1.
TEST_F(Achievements, HalfOfTheFirstWorldIsEarnedOnceByCompletionsInAnyWorld)
{
    // Four completions here and one in world 1 make five, which is not enough. The sixth, also in
    // world 1, earns the achievement at index 4.
    for (int32_t level = 1; level <= 4; ++level)
        Complete(0, level, 50.0f);
    Complete(1, 0, 50.0f);
    Check();
    // A check logs "load" even when nothing is earned, so this list means that no achievement was
    // reported.
    EXPECT_EQ(m_Service.reports, (std::vector<std::string> {"load"}));
    Complete(1, 1, 50.0f);
    Check();
    EXPECT_EQ(m_Service.reports, (std::vector<std::string> {Reported(4), "load"}));
    Check();
    EXPECT_EQ(m_Service.reports, (std::vector<std::string> {"load"})) << "the local copy remembers it";
    EXPECT_TRUE(std::filesystem::exists(Documents() + "/achievements.dat"));
}

TEST_F(Achievements, TheServicesListOverwritesTheLocalCopyBeforeTheChecks)
{
    Complete(0, 3, 30.0f);
    Check();
    EXPECT_EQ(m_Service.reports, (std::vector<std::string> {Reported(12), "load"})) << "exactly at the gold time";
    // The local copy already has this achievement as reported. The service now claims 50 percent,
    // and only if that value replaces the local one does the next check report it again.
    m_Service.loaded = std::vector<Game::AchievementProgress> {{AchievementTracker::kIdentifiers[12], 50.0f}};
    Check();
    EXPECT_EQ(m_Service.reports, (std::vector<std::string> {Reported(12), "load"})) << "reported again";
    AchievementTracker::ResetAll();
    EXPECT_FALSE(std::filesystem::exists(Documents() + "/achievements.dat"));
    EXPECT_EQ(m_Service.reports.back(), "reset");
}

TEST_F(Achievements, ConditionsFollowTheRecordsOfEachWorld)
{
    const uint32_t none = AchievementTracker::EarnedConditions(Store()->get_Data()->CurrentSet(), m_Catalog);
    EXPECT_EQ(none, 0u);
    // World 1 complete with every goal, all in gold: its four conditions, the perfect and the gold
    // firsts; worlds 1 and 2 are not all done.
    for (int32_t level = 0; level < 3; ++level)
        Complete(1, level, 20.0f, true, true, true);
    const uint32_t bits = AchievementTracker::EarnedConditions(Store()->get_Data()->CurrentSet(), m_Catalog);
    // Bits 6 to 9 are the world's four conditions, 11 the first perfect level and 12 the first
    // gold. Comparing the whole value also proves that no other bit is set.
    EXPECT_EQ(bits, (1u << 6) | (1u << 7) | (1u << 8) | (1u << 9) | (1u << 11) | (1u << 12));
    // A world of special levels only passes its goal, collector and gold checks at once.
    std::vector<LevelSpec> specials(2);
    specials[0].special = specials[1].special = true;
    MakeCatalog({std::vector<LevelSpec>(1), specials});
    const uint32_t special = AchievementTracker::EarnedConditions(Store()->get_Data()->CurrentSet(), m_Catalog);
    // The mask covers bits 6 to 9: 64 + 128 + 256 + 512 = 960, or 0x3c0.
    EXPECT_EQ(special & 0x3c0u, 0x3c0u);
    EXPECT_EQ(special & (1u << 11), 0u) << "a special level never counts as the first perfect one";
}
} // namespace GameTests
