/*
 * Checks a Roman numeral converter, then the rules deciding when a review prompt appears and what
 * its answers do. The prompt tests share static state: the stored time of the last ask, the
 * settled mark, the scene to return to and the loader's busy flag. The fixture resets these around
 * each test, and the answer test repeats part of the reset for each answer because one test body
 * runs all three. Results are read from the store, the log of animator triggers, the recorded
 * native calls and the probed scene loads.
 */
#include "Game/Flow/Review/ReviewPrompt.h"
#include "Game/Flow/Review/ReviewPromptScene.h"
#include "Game/Flow/Review/ReviewPromptStore.h"
#include "Game/Flow/SceneLoader.h"
#include "Game/Flow/Screens/RomanNumerals.h"
#include "Game/Tests/HudTestSupport.h"
#include "Game/Tests/SceneLoadProbe.h"
#include "ScriptApi/Tests/RecordingNatives.h"
#include "ScriptApi/Tests/ScriptApiTestEnvironment.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace ReviewPromptCases
{
using Game::ReviewPromptStore;

TEST(RomanNumerals, StandardSymbolsLargestFirstAndOutOfRangeRaises)
{
    // 1994 splits as 1000 + 900 + 90 + 4, giving M, CM, XC, IV. Zero is accepted and gives an
    // empty string, and 3999 is the largest number tried that converts.
    const struct
    {
        int32_t number;
        const char* roman;
    } cases[] = {{1994, "MCMXCIV"}, {4, "IV"}, {3, "III"}, {0, ""}, {1, "I"}, {9, "IX"}, {40, "XL"},
        {3999, "MMMCMXCIX"}, {2024, "MMXXIV"}};
    for (const auto& c : cases)
        EXPECT_EQ(Game::RomanNumerals::ToRoman(c.number)->ToUTF8(), c.roman) << c.number;
    // The nearest integers outside the accepted 0 to 3999 on either side.
    for (int32_t bad : {4000, -1})
    {
        const auto raised = ScriptApiTests::CatchManaged([&] { Game::RomanNumerals::ToRoman(bad); });
        EXPECT_EQ(raised.className, "System.ArgumentOutOfRangeException") << bad;
    }
}

class Review : public GameTests::HudTest
{
protected:
    void SetUp() override
    {
        HudTest::SetUp();
        // Static fields outlive a test, so a prompt scene left by an earlier one would still be
        // seen here.
        Game::ReviewPromptScene::instance = nullptr;
        Game::ReviewPromptScene::returnScene = managed::String::NewFromUTF8("Results");
        // The prompt's record in the preferences starts as on a first run, whatever an earlier
        // test asked or answered.
        ReviewPromptStore::SetLastAsked(0.0f);
        ReviewPromptStore::SetSettled(0);
    }
    void TearDown() override
    {
        Game::ReviewPromptScene::instance = nullptr;
        Game::ReviewPromptScene::returnScene = nullptr;
        Game::SceneLoader::isLoading = false;
        HudTest::TearDown();
    }
    // Narrowed to float like the stored stamp, so both sides of a comparison carry similar
    // rounding.
    static float Now() { return static_cast<float>(ReviewPromptStore::NowSeconds()); }
};

// First run asks; once shown at T it waits until T + 86400 s (a float stamp, so margins are wider
// than its two-minute resolution); rate or never settles it for good.
TEST_F(Review, AskedOnceADayUntilSettled)
{
    EXPECT_EQ(ReviewPromptStore::LastAsked(), 0.0f);
    EXPECT_TRUE(ReviewPromptStore::ShouldAsk()) << "first run";
    ReviewPromptStore::MarkAsked();
    // Floats between 2^30 and 2^31 lie 128 s apart, so 256 allows two such steps.
    EXPECT_NEAR(ReviewPromptStore::LastAsked(), Now(), 256.0f);
    EXPECT_FALSE(ReviewPromptStore::ShouldAsk());
    const struct
    {
        // Seconds since the last showing: 85376 still waits and 87424 asks. Exactly 86400 is left
        // out, since rounding could tip it either way.
        float shownAgo;
        bool ask;
    } cases[] = {{3600.0f, false}, {86400.0f - 1024.0f, false}, {86400.0f + 1024.0f, true}, {3 * 86400.0f, true}};
    for (const auto& c : cases)
    {
        ReviewPromptStore::SetLastAsked(Now() - c.shownAgo);
        EXPECT_EQ(ReviewPromptStore::ShouldAsk(), c.ask) << c.shownAgo;
    }
    ReviewPromptStore::MarkSettled();
    EXPECT_TRUE(ReviewPromptStore::IsSettled());
    // A zero stamp alone would make the prompt due, as on the first run, so the refusal below can
    // come only from the settled mark.
    ReviewPromptStore::SetLastAsked(0.0f);
    EXPECT_FALSE(ReviewPromptStore::ShouldAsk()) << "settled: never again";
}

// Each answer hides the panel and goes back to the return scene after 0.4 s; rate opens the
// store's page and settles, never settles, later only waits for the next day.
TEST_F(Review, EachAnswerHidesThePanelAndReturns)
{
    const struct
    {
        const char* answer;
        std::function<void(Game::ReviewPrompt*)> press;
        bool settles;
        long urls;
    } answers[] = {
        {"rate", [](Game::ReviewPrompt* prompt) { prompt->OnRate(); }, true, 1},
        {"later", [](Game::ReviewPrompt* prompt) { prompt->OnLater(); }, false, 0},
        {"never", [](Game::ReviewPrompt* prompt) { prompt->OnNever(); }, true, 0},
    };
    for (const auto& answer : answers)
    {
        SCOPED_TRACE(answer.answer);
        GameTests::SceneLoadProbe scenes;
        GameTests::GameLog().clear();
        ReviewPromptStore::SetSettled(0);
        ReviewPromptStore::SetLastAsked(0.0f);
        Game::SceneLoader::isLoading = false;
        NewComponent<Game::ReviewPromptScene>("PromptScene");
        auto* prompt = NewComponent<Game::ReviewPrompt>("Prompt");
        prompt->animator = NewAnimator("PromptPanel");
        // The first frame shows the prompt, which stamps the ask and fires the Show trigger.
        Frames(1);
        EXPECT_FALSE(ReviewPromptStore::ShouldAsk()) << "shown: asked now";
        EXPECT_EQ(LoggedWith("trigger:"), std::vector<std::string> {"trigger:Show"});
        answer.press(prompt);
        // No frame has run since the press, so settling, opening the page and hiding happen within
        // the handler; only the scene load is delayed.
        EXPECT_EQ(ReviewPromptStore::IsSettled(), answer.settles);
        const std::string opened = std::string("Application::OpenURL(\"") + Game::ReviewPrompt::kReviewUrl + "\")";
        EXPECT_EQ(std::count(ScriptApiTests::RecordedCalls().begin(), ScriptApiTests::RecordedCalls().end(), opened),
            answer.urls);
        // Emptied so that the page opened by "rate" is not counted again for the next answer.
        ScriptApiTests::RecordedCalls().clear();
        EXPECT_EQ(LoggedWith("trigger:"), (std::vector<std::string> {"trigger:Show", "trigger:Hide"}));
        // At 0.02 s a frame, 19 frames make 0.38 s, just short of the delay; two more reach 0.42
        // s.
        Frames(19);
        EXPECT_TRUE(scenes.loads.empty()) << "waits 0.4 s";
        Frames(2);
        // Comparing the whole list also proves that the answer loads the scene only once.
        EXPECT_EQ(scenes.loads, std::vector<std::string> {"Results single sync"});
    }
}
} // namespace ReviewPromptCases
