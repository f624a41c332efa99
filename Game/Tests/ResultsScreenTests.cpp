/*
 * Checks the results flow from the formatting of times and names to the end-of-level sequence, the
 * leaderboard panel and the screen's buttons. RecordingServices takes the analytics, recording and
 * leaderboard calls and notes them in one list, so their order across the three can be compared.
 * In the sequence tests a result is laid down first, then NewScreen builds an inactive screen and
 * RunSequence steps the sequence by hand, collecting its waits instead of serving them.
 * Leaderboard answers are held in pending until the test gives them. Much of the state is static,
 * so the fixture sets and clears it around each test.
 */
#include "Game/Flow/GameSettings.h"
#include "Game/Flow/Localization.h"
#include "Game/Flow/Progress/LevelResult.h"
#include "Game/Flow/Results/LeaderboardPanel.h"
#include "Game/Flow/Results/LeaderboardText.h"
#include "Game/Flow/Results/ResultsScreen.h"
#include "Game/Flow/Results/ResultsServices.h"
#include "Game/Flow/Review/ReviewPromptScene.h"
#include "Game/Flow/Review/ReviewPromptStore.h"
#include "Game/Flow/SceneLoader.h"
#include "Game/Flow/Sound/UiSoundPlayer.h"
#include "Game/Tests/HudTestSupport.h"
#include "Game/Tests/SceneLoadProbe.h"
#include "ScriptApi/Core/YieldInstructions.h"
#include "ScriptApi/Tests/ScriptApiTestEnvironment.h"
#include "ScriptApi/Widgets/Controls/Button.h"

#include <string>
#include <vector>

namespace ResultsCases
{
using Game::LeaderboardText;
using Game::ResultsScreen;

// The magnitude is rounded to whole milliseconds before it is split, so a carry runs through all
// the fields: 59.9999 s becomes 60000 ms and then 1 min 0 s 0 ms. The fields themselves carry no
// sign; FormatTime adds it.
TEST(ResultsTime, FieldsAreRoundedOnTheWholeValueAndFormattedWithTheirSign)
{
    const struct
    {
        // Asks for a plus on positive times. A negative time gets its minus either way, as the -61
        // case shows.
        bool signedPrefix;
        float seconds;
        int32_t minutes, wholeSeconds, milliseconds;
        const char* text;
    } cases[] = {
        {false, 75.25f, 1, 15, 250, "1:15.250"},
        {false, 0.0f, 0, 0, 0, "0:00.000"},
        // Rounding the fraction alone gave 12 s and 1000 ms.
        {false, 12.9996f, 0, 13, 0, "0:13.000"},
        {false, 59.9999f, 1, 0, 0, "1:00.000"},
        {true, 1.5f, 0, 1, 500, "+0:01.500"},
        {false, 1.5f, 0, 1, 500, "0:01.500"},
        {true, -2.25f, 0, 2, 250, "-0:02.250"},
        {false, -61.0f, 1, 1, 0, "-1:01.000"},
        {false, 600.125f, 10, 0, 125, "10:00.125"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.seconds);
        // No case expects -1, so a field that SplitTime left unwritten would fail the comparison.
        int32_t minutes = -1, wholeSeconds = -1, milliseconds = -1;
        ResultsScreen::SplitTime(c.seconds, minutes, wholeSeconds, milliseconds);
        EXPECT_EQ(minutes, c.minutes);
        EXPECT_EQ(wholeSeconds, c.wholeSeconds);
        EXPECT_EQ(milliseconds, c.milliseconds);
        EXPECT_EQ(ResultsScreen::FormatTime(c.signedPrefix, c.seconds)->ToUTF8(), c.text);
    }
}

// Other players' names are pasted into rich-text patterns: their markup is removed, lone
// surrogates are replaced and the name is cut at 22 code points, never inside a pair.
TEST(LeaderboardNames, MarkupIsStrippedAndNamesAreCutAtCodePoints)
{
    const std::u16string pair = u"\U0001F600"; // one code point, two units
    // Stripping comes before counting, and the count is in code points: 21 letters and one pair
    // are 22 points in 23 units, so the pair is kept whole and the "yz" after it is cut.
    const struct
    {
        const char* label;
        std::u16string name;
        std::u16string shown;
    } cases[] = {
        {"30 characters", u"abcdefghijklmnopqrstuvwxyz0123", u"abcdefghijklmnopqrstuv"},
        {"short", u"Ann", u"Ann"},
        {"markup", u"<color=red>Eve</color> <b>x</b>", u"Eve x"},
        {"tag left open: the \"<\" alone goes", u"Bob<size=90", u"Bobsize=90"},
        {"closing only", u"Al</color>ice", u"Alice"},
        {"lone high surrogate", std::u16string(u"a") + char16_t(0xD83D) + u"b", u"a\uFFFDb"},
        {"lone low surrogate", std::u16string(u"a") + char16_t(0xDE00), u"a\uFFFD"},
        {"pair at the cut", std::u16string(21, u'x') + pair + u"yz", std::u16string(21, u'x') + pair},
        {"pairs count once", pair + pair + u"a", pair + pair + u"a"},
        {"markup does not count", u"<b>" + std::u16string(22, u'q') + u"</b>tail", std::u16string(22, u'q')},
    };
    for (const auto& c : cases)
    {
        // AppendSafeName adds to the string it is given, so each case starts from an empty one.
        std::u16string shown;
        LeaderboardText::AppendSafeName(shown, c.name);
        // EXPECT_TRUE does not print the two strings, so the label is what identifies a failing
        // case.
        EXPECT_TRUE(shown == c.shown) << c.label;
    }
}

// The number before a name is the entry's own rank and not its place in the array: the third entry
// shows as 7. Names and scores are built as two texts with the same line breaks and colours, so
// the lines stay level when shown side by side.
TEST(LeaderboardNames, ListsColourTheFirstAndTheLocalPlayerLines)
{
    auto* entries = managed::ArrayOf<Game::LeaderboardEntry*>::New(3);
    const auto s = [](const char* text) { return managed::String::NewFromUTF8(text); };
    entries->Data()[0] = Game::LeaderboardEntry::New(1, s("<i>Top</i>"), s("0:40.000"), false);
    entries->Data()[1] = Game::LeaderboardEntry::New(2, s("Other"), s("0:41.000"), false);
    entries->Data()[2] = Game::LeaderboardEntry::New(7, s("Me"), s("0:45.500"), true);
    std::u16string names;
    std::u16string scores;
    LeaderboardText::Build(entries, names, scores);
    EXPECT_TRUE(names == u"<color=#ffffff>1. Top</color>\n2. Other\n<color=#ffd24a>7. Me</color>");
    EXPECT_TRUE(scores == u"<color=#ffffff>0:40.000</color>\n0:41.000\n<color=#ffd24a>0:45.500</color>");
}

// Every call the results make to the platform, noted in order.
class RecordingServices : public Game::UsageAnalytics, public Game::GameplayRecording, public Game::LeaderboardSource
{
public:
    // One line per event, with the parameters appended in the order their container yields them.
    void LogEvent(const std::string& name, const Parameters& parameters) override
    {
        std::string line = "event " + name;
        for (const auto& [key, value] : parameters)
            line += " " + key + "=" + value;
        calls.push_back(line);
    }
    bool HasRecording() const override { return recording; }
    void SetMetadata(const std::string& key, const std::string& value) override
    {
        calls.push_back("meta " + key + "=" + value);
    }
    // std::to_string writes a double with six decimals, which is why the expected metadata reads
    // "time=25.000000".
    void SetMetadata(const std::string& key, double value) override
    {
        calls.push_back("meta " + key + "=" + std::to_string(value));
    }
    void PlayLastRecording() override { calls.push_back("replay"); }
    // Keeps the callback instead of answering. A second Load replaces the first callback, so a
    // test that needs both must move the first one out before loading again.
    void Load(const std::string& id, std::function<void(Game::LeaderboardLists)> done) override
    {
        calls.push_back("leaderboard " + id);
        pending = std::move(done);
    }

    // The answer HasRecording gives. It is false by default, so a test that expects recording
    // metadata has to set it.
    bool recording = false;
    std::vector<std::string> calls;
    std::function<void(Game::LeaderboardLists)> pending;
};

// Fixture for the results screen and the leaderboard panel, with m_Services installed behind all
// three service interfaces.
class Results : public GameTests::HudTest
{
protected:
    void SetUp() override
    {
        HudTest::SetUp();
        // The game keeps plain pointers to m_Services, which dies with the fixture, so TearDown
        // has to set them back to null.
        Game::SetUsageAnalytics(&m_Services);
        Game::SetGameplayRecording(&m_Services);
        Game::SetLeaderboardSource(&m_Services);
        Game::UiSoundPlayer::shuttingDown = false;
        Game::UiSoundPlayer::instance = nullptr;
        Game::ReviewPromptScene::returnScene = nullptr;
        using Texts = managed::Dictionary<managed::String*, managed::String*>;
        // The table holds a single text. Complete gives the level the name key "forest", which the
        // screen looks up as "level.name.forest".
        Game::Localization::texts = Texts::New();
        Game::Localization::texts->set_Item(
            managed::String::NewFromUTF8("level.name.forest"), managed::String::NewFromUTF8("The Forest"));
    }
    void TearDown() override
    {
        Game::Localization::texts = nullptr;
        Game::SetUsageAnalytics(nullptr);
        Game::SetGameplayRecording(nullptr);
        Game::SetLeaderboardSource(nullptr);
        // The result, the sound player, the return scene and the loading flag are static, and
        // without these resets the next test would start from this one's values.
        Game::LevelResult::Clear();
        Game::LevelResult::previousRecord = nullptr;
        Game::UiSoundPlayer::instance = nullptr;
        Game::ReviewPromptScene::returnScene = nullptr;
        Game::SceneLoader::isLoading = false;
        HudTest::TearDown();
    }

    // A results screen with every part, not yet started (its object is inactive).
    ResultsScreen* NewScreen()
    {
        RadirEngine::GameObject* holder = NewGameObject("Results");
        holder->SetActive(false);
        auto* screen = holder->AddComponent<ResultsScreen>();
        screen->animator = NewAnimator("ResultsAnimator");
        // Walks the addresses of the screen's text fields, so that each field gets a Text of its
        // own.
        for (RadirEngine::UI::Text** text : {&screen->timeText, &screen->differenceText, &screen->levelNameText,
                 &screen->levelNumberText, &screen->targetTimeText, &screen->bestTimeText})
            *text = Ui<RadirEngine::UI::Text>("Text");
        screen->goalRows = managed::ArrayOf<Game::ResultsGoalRow*>::New(3);
        for (int32_t i = 0; i < 3; ++i)
        {
            auto* row = NewComponent<Game::ResultsGoalRow>("Row");
            row->animator = NewAnimator(("Row" + std::to_string(i)).c_str());
            screen->goalRows->Data()[i] = row;
        }
        screen->newBestBanner = NewGameObject("Banner");
        // Hidden from the start, so that a banner found active after the sequence was shown by the
        // sequence.
        screen->newBestBanner->SetActive(false);
        screen->targetPanel = NewGameObject("Target");
        screen->leaderboard = NewComponent<Game::LeaderboardPanel>("Leaderboard");
        return screen;
    }
    // Level (1, 1) of the test catalog (gold 30, silver 45) completed now in `time`, after the
    // previous record; the store holds the merged record, as the scoring leaves it.
    void Complete(float time, Game::LevelRecord* previous, bool goalA, bool goalB)
    {
        Store()->GetLevelDefinition(1, 1)->nameKey = managed::String::NewFromUTF8("forest");
        // The third goal is false in the new record; a test that wants it held passes it in
        // through the previous record.
        Game::LevelRecord* now = Game::LevelRecord::New(true, goalA, goalB, false, 1.0f, time);
        Store()->SetLevelRecord(1, 1, Game::LevelRecord::Merge(previous, now));
        // The counts follow the goals: 5 of 5 or 2 of 5 for the first, 3 of 3 or 1 of 3 for the
        // second. The result gets the unmerged previous record, because the screen needs it to
        // tell goals held before from goals earned now and to work out the time difference.
        Game::LevelResult::Set(1, 1, goalA ? 5 : 2, 5, goalB ? 3 : 1, 3, previous, time);
    }
    // Runs the sequence by hand: the seconds of each wait, in order.
    std::vector<float> RunSequence(ResultsScreen* screen)
    {
        // The screen has not been started, so the sound player that the sequence uses is set by
        // hand.
        screen->uiSounds = Game::UiSoundPlayer::get_Instance();
        Track(screen->uiSounds->get_gameObject());
        auto* sequence = Game::ResultsSequence::New(screen);
        std::vector<float> waits;
        // A managed exception raised inside the sequence is caught and reported by its class name,
        // so it fails the test with a message.
        const auto raised = ScriptApiTests::CatchManaged(
            [&]
            {
                // Each yielded object is read as a WaitForSeconds without a check, so this helper
                // suits a sequence that yields nothing else. No time passes between the steps.
                while (sequence->MoveNext())
                    waits.push_back(static_cast<RadirEngine::WaitForSeconds*>(sequence->get_Current())->m_Seconds);
            });
        EXPECT_EQ(raised.className, "(nothing raised)") << raised.message;
        return waits;
    }
    static std::string TextOf(RadirEngine::UI::Text* text) { return text->GetText()->ToUTF8(); }
    // Picks the row triggers out of the shared log in the order they were fired, leaving out
    // others such as NewBest and End. The log does not tell here which row fired which.
    std::vector<std::string> RowTriggers(ResultsScreen* screen)
    {
        std::vector<std::string> shown;
        for (const std::string& trigger : LoggedWith("trigger:"))
        {
            for (const char* name : {"HeldBefore", "EarnedNow", "Locked", "Unlocked"})
            {
                if (trigger == std::string("trigger:") + name)
                    shown.push_back(name);
            }
        }
        (void)screen;
        return shown;
    }

    RecordingServices m_Services;
};

TEST_F(Results, AFirstCompletionWithBothKindsShowsAAndBEarnedCLockedThenUnlockedAndTheBanner)
{
    Complete(40.0f, Game::LevelRecord::New(), true, true);
    ResultsScreen* screen = NewScreen();
    // Cleared after the screen is built, so that the log holds just what the sequence does.
    GameTests::GameLog().clear();
    const std::vector<float> waits = RunSequence(screen);
    // The last three waits belong to what is new in this run; the slower run below earns nothing
    // new and ends after 0.5 and 1.1.
    EXPECT_EQ(waits, (std::vector<float> {0.5f, 1.1f, 0.5f, 0.5f, 1.0f})) << "no leaderboard: goals were not all held";
    EXPECT_EQ(RowTriggers(screen), (std::vector<std::string> {"Locked", "EarnedNow", "EarnedNow", "Unlocked"}));
    EXPECT_TRUE(screen->newBestBanner->get_activeSelf());
    EXPECT_EQ(TextOf(screen->timeText), "0:40.000");
    EXPECT_EQ(TextOf(screen->differenceText), "") << "never completed before";
    // World and level count from zero and are shown from one, the world in Roman numerals: (1, 1)
    // reads "II-2".
    EXPECT_EQ(TextOf(screen->levelNumberText), "II-2");
    EXPECT_EQ(TextOf(screen->levelNameText), "The Forest");
    // 40 s is within silver's 45 but not gold's 30, so gold's time is the one still to beat.
    EXPECT_EQ(TextOf(screen->targetTimeText), "0:30.000") << "gold is next";
    EXPECT_EQ(m_Services.calls, (std::vector<std::string> {"event level_complete level=1"}));
    const std::vector<std::string> triggers = LoggedWith("trigger:");
    EXPECT_EQ(std::count(triggers.begin(), triggers.end(), "trigger:NewBest"), 1);
    EXPECT_EQ(std::count(triggers.begin(), triggers.end(), "trigger:End"), 1);
}

TEST_F(Results, ASlowerRunShowsAPositiveDifferenceAndNoBanner)
{
    // The previous record holds the first goal and a time of 35 s. The run takes 37.5 s, so the
    // difference is +2.5 s and the merged record keeps 35 s as the best time.
    Game::LevelRecord* previous = Game::LevelRecord::New(true, true, false, false, 1.0f, 35.0f);
    Complete(37.5f, previous, true, false);
    ResultsScreen* screen = NewScreen();
    GameTests::GameLog().clear();
    const std::vector<float> waits = RunSequence(screen);
    EXPECT_EQ(waits, (std::vector<float> {0.5f, 1.1f}));
    EXPECT_EQ(TextOf(screen->differenceText), "(+0:02.500)");
    EXPECT_EQ(TextOf(screen->bestTimeText), "0:35.000");
    EXPECT_FALSE(screen->newBestBanner->get_activeSelf());
    EXPECT_EQ(RowTriggers(screen), (std::vector<std::string> {"Locked", "HeldBefore"}));
}

// All goals held before: the leaderboard follows 2.0 s after the end, its loading flag cleared
// when the answer comes; a run beating gold hides the target panel; a recording gets its metadata.
TEST_F(Results, WithAllGoalsHeldTheLeaderboardLoadsAfterTheEnd)
{
    Game::LevelRecord* previous = Game::LevelRecord::New(true, true, true, true, 1.0f, 50.0f);
    Complete(25.0f, previous, true, true);
    m_Services.recording = true;
    Game::GameSettings::set_IsRecordingEnabled(true);
    ResultsScreen* screen = NewScreen();
    GameTests::GameLog().clear();
    const std::vector<float> waits = RunSequence(screen);
    // No goal is new, so the waits for earned goals are missing and the 2.0 s before the
    // leaderboard follows at once.
    EXPECT_EQ(waits, (std::vector<float> {0.5f, 1.1f, 2.0f}));
    EXPECT_FALSE(screen->targetPanel->get_activeSelf()) << "gold held: no next target";
    // The order matters as well as the content: the metadata is written before the leaderboard is
    // asked for. It carries the raw name key and the zero-based numbers, not the "The Forest" and
    // "II-2" that the player sees.
    EXPECT_EQ(m_Services.calls,
        (std::vector<std::string> {"event level_complete level=1", "meta time=25.000000", "meta level_name=forest",
            "meta level=1.000000", "meta world=1.000000", "leaderboard board.1.1"}));
    // Calling an empty std::function throws, so the test stops here if no leaderboard was asked
    // for.
    ASSERT_TRUE(m_Services.pending);
    m_Services.pending(Game::LeaderboardLists {std::in_place,
        std::vector<Game::LeaderboardLine> {{1, u"<b>Best</b>", u"0:20.000", false}},
        std::vector<Game::LeaderboardLine> {{1, u"Me", u"0:25.000", true}}});
    // The last two flags are logged once the answer is in: loading ends first, and then the goals
    // give way to the board.
    const std::vector<std::string> flags = LoggedWith("bool:");
    EXPECT_EQ(flags,
        (std::vector<std::string> {
            "bool:GoalsShown:1", "bool:LeaderboardLoading:1", "bool:LeaderboardLoading:0", "bool:GoalsShown:0"}));
    EXPECT_EQ(screen->leaderboard->firstNames->ToUTF8(), "<color=#ffffff>1. Best</color>");
}

// The menu button: up to world 0, level 5 always the level list; beyond it through the
// interstitial while the prompt is due, remembering the level list as its return scene.
TEST_F(Results, TheInterstitialComesOnlyBeyondWorldZeroLevelFive)
{
    // The limit compares world * 100 + level with 5: (0, 5) gives 5 and stays below the prompt,
    // (0, 6) gives 6 and (1, 0) gives 100, and both lie beyond it.
    const struct
    {
        int32_t world, level;
        bool due;
        const char* scene;
    } cases[] = {
        {0, 5, true, "LevelSelect single async"},
        {0, 6, true, "ReviewPrompt single async"},
        {1, 0, true, "ReviewPrompt single async"},
        {1, 0, false, "LevelSelect single async"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.world << ":" << c.level << (c.due ? " due" : ""));
        // A new probe for each case, so the count of one load below covers this case alone.
        GameTests::SceneLoadProbe scenes;
        Game::SceneLoader::isLoading = false;
        Game::ReviewPromptScene::returnScene = nullptr;
        // Settled 0 means the prompt is still due, 1 that it is done with.
        Game::ReviewPromptStore::SetSettled(c.due ? 0 : 1);
        // Not asked yet today, whatever an earlier test of the program asked.
        Game::ReviewPromptStore::SetLastAsked(0.0f);
        Game::LevelResult::world = c.world;
        Game::LevelResult::level = c.level;
        ResultsScreen* screen = NewScreen();
        screen->OnMenu();
        // The load is not immediate, so frames have to run before the probe is read.
        Frames(25);
        ASSERT_EQ(scenes.loads.size(), 1u);
        // Compares the scene name up to the first space and leaves the loading mode out.
        EXPECT_EQ(scenes.loads[0].substr(0, scenes.loads[0].find(' ')),
            std::string(c.scene).substr(0, std::string(c.scene).find(' ')));
        // The menu request is the same in every case, so the level list still opens when the
        // prompt comes in between.
        EXPECT_EQ(Game::MenuRequest::mode, 2);
        EXPECT_EQ(Game::ReviewPromptScene::returnScene != nullptr, c.due && c.world * 100 + c.level > 5);
    }
    // The store outlives the test, and the last case left the prompt settled.
    Game::ReviewPromptStore::SetSettled(0);
}
} // namespace ResultsCases

namespace ResultsCases
{
// A special level: the reveal delay only; the banner and jingle when it was never completed.
TEST_F(Results, ASpecialLevelRevealsItsNameAndShowsTheBannerOnlyTheFirstTime)
{
    // Progress 0.4 stands for a level tried but not completed, so this run is the first completion
    // and brings the banner; 1.0 was completed before and brings none.
    for (float previousProgress : {0.4f, 1.0f})
    {
        SCOPED_TRACE(previousProgress);
        Game::LevelResult::Set(0, 0, 0, 0, 0, 0,
            Game::LevelRecord::New(previousProgress >= 1.0f, false, false, false, previousProgress, 20.0f), 20.0f);
        ResultsScreen* screen = NewScreen();
        GameTests::GameLog().clear();
        EXPECT_EQ(RunSequence(screen), std::vector<float> {1.1f});
        EXPECT_EQ(screen->newBestBanner->get_activeSelf(), previousProgress < 1.0f);
        EXPECT_EQ(LoggedWith("trigger:"), (std::vector<std::string> {"trigger:Special", "trigger:End"}));
        EXPECT_EQ(TextOf(screen->levelNumberText), "I-1");
        EXPECT_TRUE(m_Services.calls.empty()) << "no analytics event for a special level";
    }
}

// The tabs follow the option setting: the chosen list's texts, the other tab faded to 0.3.
TEST_F(Results, TheLeaderboardTabsShowTheChosenListAndFadeTheOther)
{
    Game::GameSettings::set_OptionChoice(0);
    RadirEngine::GameObject* holder = NewUiObject("Board");
    // Inactive while the texts and tabs are assigned, so that the panel finds them when it is
    // enabled.
    holder->SetActive(false);
    auto* panel = holder->AddComponent<Game::LeaderboardPanel>();
    panel->namesText = Ui<RadirEngine::UI::Text>("Names");
    panel->scoresText = Ui<RadirEngine::UI::Text>("Scores");
    panel->firstTab = Ui<RadirEngine::UI::Button>("All");
    panel->secondTab = Ui<RadirEngine::UI::Button>("Friends");
    holder->SetActive(true);
    panel->Load(managed::String::NewFromUTF8("board.1.1"), nullptr);
    ASSERT_TRUE(m_Services.pending);
    m_Services.pending(
        Game::LeaderboardLists {std::in_place, std::vector<Game::LeaderboardLine> {{1, u"Ann", u"0:20.000", false}},
            std::vector<Game::LeaderboardLine> {{3, u"Me", u"0:25.000", true}}});
    EXPECT_EQ(TextOf(panel->namesText), "<color=#ffffff>1. Ann</color>");
    // The three colour checks sample different button states, because the fade has to cover the
    // tab in each state and not just at rest.
    EXPECT_FLOAT_EQ(panel->secondTab->GetStateColors().m_NormalColor.a, 0.3f);
    EXPECT_FLOAT_EQ(panel->firstTab->GetStateColors().m_PressedColor.a, 1.0f);
    // No second answer is delivered, so the other list must come from what the panel kept of the
    // first.
    panel->SelectSecond();
    // The local player's colour wins over the white of the first line: this entry is the only one
    // in its list and is still gold.
    EXPECT_EQ(TextOf(panel->namesText), "<color=#ffd24a>3. Me</color>");
    EXPECT_EQ(TextOf(panel->scoresText), "<color=#ffd24a>0:25.000</color>");
    EXPECT_FLOAT_EQ(panel->firstTab->GetStateColors().m_HighlightedColor.a, 0.3f);
    EXPECT_FLOAT_EQ(panel->secondTab->GetStateColors().m_NormalColor.a, 1.0f);
    Game::GameSettings::set_OptionChoice(0);
}

// Answers for another board, and answers after the panel is gone, change nothing.
TEST_F(Results, LateOrForeignLeaderboardAnswersAreIgnored)
{
    auto* panel = NewComponent<Game::LeaderboardPanel>("Board");
    panel->Load(managed::String::NewFromUTF8("board.0.1"), nullptr);
    // Taken out before the second Load, which would overwrite it, so that the older answer can
    // arrive late.
    auto first = std::move(m_Services.pending);
    panel->Load(managed::String::NewFromUTF8("board.0.2"), nullptr);
    const Game::LeaderboardLists lists {std::in_place, std::vector<Game::LeaderboardLine> {{1, u"Old", u"1", false}},
        std::vector<Game::LeaderboardLine> {}};
    // The panel now waits for board.0.2, so the answer to board.0.1 must not fill its lists, even
    // though it comes first.
    first(lists);
    EXPECT_EQ(panel->firstNames, nullptr) << "an answer for the board asked before";
    auto second = std::move(m_Services.pending);
    // The callback outlives the panel, so it has to notice that the panel is gone before it writes
    // anything. The test passes by getting through the call.
    RadirEngine::Object::DestroyImmediateNoAssets(panel);
    second(lists); // after the panel is gone: nothing to touch
}

TEST_F(Results, ReplayAsksForTheLastRecordingAndRetryLaunchesTheLevelAgain)
{
    GameTests::SceneLoadProbe scenes;
    Game::LevelResult::Set(1, 2, 0, 0, 0, 0, Game::LevelRecord::New(), 30.0f);
    ResultsScreen* screen = NewScreen();
    // Shown by hand, so that the check after OnRetry proves that the retry hides it.
    screen->newBestBanner->SetActive(true);
    screen->OnReplay();
    EXPECT_EQ(m_Services.calls, std::vector<std::string> {"replay"});
    GameTests::GameLog().clear();
    screen->OnRetry();
    EXPECT_FALSE(screen->newBestBanner->get_activeSelf());
    EXPECT_EQ(LoggedWith("trigger:"), std::vector<std::string> {"trigger:Retry"});
    // Retry hides the banner and fires its trigger at once but launches later, so the frames must
    // run before the loads are counted.
    Frames(40);
    EXPECT_EQ(scenes.loads.size(), 1u) << "the level launched after 0.7 s";
}
} // namespace ResultsCases
