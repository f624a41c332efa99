#include "Platform/AppKit/ScheduledTimer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
class ScheduledTimers : public testing::Test
{
protected:
    void TearDown() override { ScheduledTimer::InvalidateAll(); }

    std::vector<std::string> fired;
};

TEST_F(ScheduledTimers, RepeatingTimersTickUntilTheyInvalidateThemselves)
{
    std::shared_ptr<ScheduledTimer> repeating;
    repeating = ScheduledTimer::Schedule(0.1, true,
        [&]
        {
            fired.push_back("repeat");
            if (repeating->GetFireCount() == 3)
                repeating->Invalidate();
        });
    ScheduledTimer::Schedule(2.0, false, [&] { fired.push_back("once"); });
    ASSERT_EQ(ScheduledTimer::Scheduled().size(), 2u);
    EXPECT_DOUBLE_EQ(ScheduledTimer::Scheduled()[0]->GetInterval(), 0.1);
    EXPECT_TRUE(ScheduledTimer::Scheduled()[0]->Repeats());

    EXPECT_EQ(ScheduledTimer::FireAll(), 2);
    EXPECT_EQ(ScheduledTimer::Scheduled().size(), 1u) << "a one-shot timer leaves after its tick";
    EXPECT_EQ(ScheduledTimer::FireAll(), 1);
    EXPECT_EQ(ScheduledTimer::FireAll(), 1);
    EXPECT_EQ(ScheduledTimer::FireAll(), 0);
    EXPECT_EQ(fired, (std::vector<std::string> {"repeat", "once", "repeat", "repeat"}));
    EXPECT_FALSE(repeating->IsValid());
    EXPECT_TRUE(ScheduledTimer::Scheduled().empty());
    repeating->Fire();
    EXPECT_EQ(fired.size(), 4u) << "an invalid timer never fires";
}

TEST_F(ScheduledTimers, TheRecorderKeepsATimerAliveAndATimerScheduledInATickWaits)
{
    std::weak_ptr<ScheduledTimer> unowned = ScheduledTimer::Schedule(1.0, true,
        [&]
        {
            fired.push_back("outer");
            if (fired.size() == 1)
                ScheduledTimer::Schedule(1.0, false, [&] { fired.push_back("inner"); });
        });
    ASSERT_FALSE(unowned.expired()) << "scheduled and valid, the loop holds it";
    EXPECT_EQ(ScheduledTimer::FireAll(), 1);
    EXPECT_EQ(fired, (std::vector<std::string> {"outer"}));
    EXPECT_EQ(ScheduledTimer::FireAll(), 2);
    EXPECT_EQ(fired, (std::vector<std::string> {"outer", "outer", "inner"}));
    unowned.lock()->Invalidate();
    EXPECT_TRUE(unowned.expired()) << "invalidating lets the recorder's reference go";
}
} // namespace
