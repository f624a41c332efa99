#include "Game/Play/ContactTracker.h"
#include "Game/Play/RunnerColourMode.h"
#include "Game/Play/RunnerController.h"
#include "Game/Tests/PlayLevel.h"

#include <algorithm>

namespace GameTests
{
namespace
{
int Deaths()
{
    return int(std::count(GameLog().begin(), GameLog().end(), "died:RunnerController"));
}
} // namespace

class RunnerRules : public PlayLevelTest
{
};

TEST_F(RunnerRules, RunnerOnItsOwnColourLives)
{
    Block("Floor", kMode2Tag, 0.0f, 0.0f, 20.0f, 1.0f);
    Runner runner = MakeRunner(0.0f, 0.76f);
    Frames(20);
    EXPECT_EQ(runner.contacts->ContactCount(), 1);
    EXPECT_EQ(Deaths(), 0);
    EXPECT_EQ(runner.controller->RunMode(), 1);
}
} // namespace GameTests
