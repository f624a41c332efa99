/*
 * Tests for pausing a level: what showing the menu stops, hides and moves, how its buttons and
 * goal rows behave, and how resuming gives the game back. The fixture wires the menu to a display,
 * messages panel, backdrop and time control, and sends the menu's events to the shared log by
 * name. Tests then drive it through the menu, the panel's button methods and frames of real time,
 * since game time stands still while paused. The panel is read from the menu, so a test has to
 * show the menu before it presses a button.
 */
#include "Game/Flow/LevelReferences.h"
#include "Game/Flow/LevelUiRoot.h"
#include "Game/Flow/Progress/LevelRecord.h"
#include "Game/Flow/Screens/HudController.h"
#include "Game/Flow/Screens/HudMessages.h"
#include "Game/Play/Effects/PositionTween.h"
#include "Game/Play/Pause/GoalRow.h"
#include "Game/Play/Pause/PauseMenu.h"
#include "Game/Play/Pause/PausePanel.h"
#include "Game/Play/TimeControl.h"
#include "Game/Tests/HudTestSupport.h"
#include "ScriptApi/Core/Time.h"
#include "ScriptApi/Core/Transform.h"
#include "ScriptApi/Widgets/Graphics/Image.h"
#include "ScriptApi/Widgets/Text/Text.h"

#include <string>
#include <vector>

namespace PauseMenuCases
{
using Game::LevelRecord;
using Game::PauseMenu;
using Game::PausePanel;
using GameTests::GameLog;
using GameTests::PlayListener;
using RadirEngine::Time;

// A level scene's pause menu with its panel prefab (three goal rows whose marks and counts sit in
// the canvas), the head-up display, the messages panel, the backdrop tween and the time control,
// found the way the level's parts find each other; level (0, 0) is played.
class PauseMenus : public GameTests::HudTest
{
protected:
    void SetUp() override
    {
        HudTest::SetUp();
        Store();
        m_TimeControl = NewComponent<Game::TimeControl>("time control");
        m_Backdrop = NewComponent<Game::PositionTween>("backdrop");
        // The tween has to move while the menu holds game time at zero, so it runs on unscaled
        // time.
        m_Backdrop->useUnscaledTime = true;
        auto* references = NewComponent<Game::LevelReferences>("references");
        references->finishTween = m_Backdrop;

        m_Hud = NewComponent<Game::HudController>("hud");
        m_Hud->animator = NewAnimator("hud animator");
        m_Hud->resumeRing = Ui<RadirEngine::UI::Image>("resume ring");
        m_Messages = NewComponent<Game::HudMessages>("messages");
        m_Messages->panelAnimator = NewAnimator("messages animator");

        RadirEngine::GameObject* prefab = NewGameObject("pause panel");
        auto* panel = prefab->AddComponent<PausePanel>();
        // Marks 0 to 2 are the achieved marks of rows A to C; mark 3 is the extra mark, shared by
        // all three rows.
        for (GameTests::PooledPiece*& mark : m_Marks)
            mark = NewGameObject("mark")->AddComponent<GameTests::PooledPiece>();
        // Addresses of the panel's own fields, so that the loop can fill each one in with the row
        // it makes.
        Game::GoalRow** rows[] = {&panel->rowA, &panel->rowB, &panel->rowC};
        for (int i = 0; i < 3; ++i)
        {
            RadirEngine::GameObject* row = NewGameObject("row");
            row->get_transform()->SetParent(prefab->get_transform(), false);
            *rows[i] = row->AddComponent<Game::GoalRow>();
            (*rows[i])->achievedMark = m_Marks[i];
            // Marks and counts are made outside the prefab's hierarchy; the tests read them
            // through the fixture's pointers, whichever panel object the menu shows.
            m_Counts[i] = Ui<RadirEngine::UI::Text>("count");
            (*rows[i])->countText = m_Counts[i];
            (*rows[i])->extraMark = m_Marks[3];
        }

        m_Menu = NewComponent<PauseMenu>("pause menu");
        m_Menu->panelPrefab = prefab;
        auto* uiRoot = NewComponent<Game::LevelUiRoot>("ui root");
        uiRoot->pauseMenu = m_Menu;
        uiRoot->hud = m_Hud;
        m_Frames->Frame(); // Start
        for (const char* event : {"Quit", "Restart", "Resume"})
            Listen(event);
        m_Menu->add_ResumeFinished(PlayListener::Handler<PauseMenu::Handler>("finished", "OnEvent", 0));
    }
    // Ties one menu event to a log entry of the same name. A name other than "Quit" or "Restart"
    // is taken as "Resume".
    void Listen(const std::string& event)
    {
        using Handler = PauseMenu::Handler;
        Handler* handler = PlayListener::Handler<Handler>(event.c_str(), "OnEvent", 0);
        if (event == "Quit")
            m_Menu->add_QuitRequested(handler);
        else if (event == "Restart")
            m_Menu->add_RestartRequested(handler);
        else
            m_Menu->add_ResumeRequested(handler);
    }
    // Calls the panel's button method directly, without a pointer or a canvas. The panel is
    // fetched anew at each press and must exist by then.
    void Press(const std::string& button)
    {
        PausePanel* panel = m_Menu->panel;
        if (button == "Quit")
            panel->OnQuitButton();
        else if (button == "Restart")
            panel->OnRestartButton();
        else
            panel->OnResumeButton();
    }
    // Runs whole frames until the given time is reached: 0.4 s at 1/30 s is 12 frames. The small
    // tolerance keeps rounding in the sum from adding a thirteenth.
    void RealSeconds(double seconds)
    {
        for (double passed = 0.0; passed < seconds - 1e-9; passed += kFrame)
            m_Frames->Frame(kFrame);
    }

    static constexpr double kFrame = 1.0 / 30.0;
    Game::TimeControl* m_TimeControl = nullptr;
    Game::PositionTween* m_Backdrop = nullptr;
    Game::HudController* m_Hud = nullptr;
    Game::HudMessages* m_Messages = nullptr;
    GameTests::PooledPiece* m_Marks[4] = {};
    RadirEngine::UI::Text* m_Counts[3] = {};
    PauseMenu* m_Menu = nullptr;
};

// Half a second of real time after the panel shows, while game time is stopped.
TEST_F(PauseMenus, APanelButtonWithinHalfARealSecondDoesNothing)
{
    m_Menu->Show();
    EXPECT_EQ(Time::get_timeScale(), 0.0f);
    for (const char* button : {"Quit", "Restart", "Resume"})
        Press(button);
    // At 0.4 s the presses are still refused; the 0.2 s further down makes 0.6 s, past the half
    // second, and the same presses go through.
    RealSeconds(0.4);
    for (const char* button : {"Quit", "Restart", "Resume"})
        Press(button);
    EXPECT_TRUE(LoggedWith("Quit").empty() && LoggedWith("Restart").empty() && LoggedWith("Resume").empty())
        << testing::PrintToString(GameLog());
    RealSeconds(0.2);
    for (const char* button : {"Quit", "Restart", "Resume"})
        Press(button);
    EXPECT_EQ(LoggedWith("Quit").size() + LoggedWith("Restart").size() + LoggedWith("Resume").size(), 3u);
}

TEST_F(PauseMenus, ShowingPausesHidesAndMovesTheBackdropAndASecondShowChangesNothing)
{
    // The head-up display sets its animator bool by hash and the messages panel by name, so the
    // two are looked up in the log differently.
    const int32_t hiddenHash = GameTests::AnimatorHash(Game::HudController::kHiddenParameter);
    m_Menu->Show();
    PausePanel* panel = m_Menu->panel;
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(m_Menu->IsShown() && panel->IsShown());
    EXPECT_TRUE(m_TimeControl->IsPaused());
    EXPECT_TRUE(m_Hud->IsHidden());
    EXPECT_TRUE(RadirEngine::Vector3::op_Equality(m_Backdrop->get_TargetPosition(), PauseMenu::kBackdropPaused));
    EXPECT_EQ(m_Counts[0]->GetText()->ToUTF8(), "0/0") << "no pickup counters in this level";
    // A copy, not a reference: the log itself goes on growing, and the second Show is compared
    // with this state.
    const std::vector<std::string> first = GameLog();
    EXPECT_EQ(LoggedWith("bool:" + std::to_string(hiddenHash)),
        (std::vector<std::string> {"bool:" + std::to_string(hiddenHash) + ":1"}));
    EXPECT_EQ(LoggedWith("bool:MessagesShown"), (std::vector<std::string> {"bool:MessagesShown:0"}));

    // A marker. Had the second Show filled the rows again, the text would be back at "0/0".
    m_Counts[0]->SetText(managed::String::NewFromUTF8("changed"));
    m_Menu->Show();
    EXPECT_EQ(m_Menu->panel, panel);
    EXPECT_EQ(GameLog(), first);
    EXPECT_EQ(m_Counts[0]->GetText()->ToUTF8(), "changed");
}

// The closing runs 1.2 s of real time without any animator; the game stays stopped until the
// moment ResumeFinished is raised. A second resume during it starts it again.
TEST_F(PauseMenus, GameTimeStaysStoppedThroughTheClosingAndRestartsExactlyAtResumeFinished)
{
    m_Menu->Show();
    RealSeconds(0.6);
    m_Menu->Resume();
    EXPECT_FALSE(m_Menu->panel->IsShown());
    RealSeconds(0.6);
    EXPECT_TRUE(LoggedWith("finished").empty());
    // Comes halfway through the 1.2 s. Had the first closing simply run on, the loop below would
    // end after about 0.6 s and miss the lower bound.
    m_Menu->Resume(); // again from the start
    std::vector<float> fills;
    double closing = 0.0;
    // The 3 s limit ends the loop when the event never comes; the upper bound on the closing time
    // then reports it.
    while (LoggedWith("finished").empty() && closing < 3.0)
    {
        // Checked before each frame, so the frame that raises ResumeFinished is the only one in
        // which game time may start again.
        ASSERT_EQ(Time::get_timeScale(), 0.0f) << "at " << closing << " s of the closing";
        ASSERT_TRUE(m_Hud->IsHidden());
        m_Frames->Frame(kFrame);
        closing += kFrame;
        // The ring's fill is sampled only in frames where it is drawn; the samples must fall
        // strictly, as in a countdown.
        if (m_Hud->resumeRing->get_enabled())
            fills.push_back(m_Hud->resumeRing->GetFillFraction());
    }
    // One frame of leeway either way, since time moves in steps of 1/30 s: from about 1.167 s to
    // 1.233 s is accepted.
    EXPECT_GE(closing, 1.2 - kFrame - 1e-6);
    EXPECT_LE(closing, 1.2 + kFrame + 1e-6);
    EXPECT_EQ(Time::get_timeScale(), 1.0f);
    EXPECT_FALSE(m_TimeControl->IsPaused() || m_Menu->IsShown() || m_Hud->IsHidden());
    EXPECT_FALSE(m_Hud->resumeRing->get_enabled());
    // Needed because the comparison of neighbours below would pass on an empty list. A closing of
    // 1.2 s has about 36 frames.
    ASSERT_GE(fills.size(), 20u);
    for (size_t i = 1; i < fills.size(); ++i)
        EXPECT_LT(fills[i], fills[i - 1]);
    // One event for two resumes: the closing that was started again must not raise its own.
    EXPECT_EQ(LoggedWith("finished").size(), 1u);
    EXPECT_EQ(
        LoggedWith("bool:MessagesShown"), (std::vector<std::string> {"bool:MessagesShown:0", "bool:MessagesShown:1"}));
    EXPECT_TRUE(RadirEngine::Vector3::op_Equality(m_Backdrop->get_TargetPosition(), PauseMenu::kBackdropPlaying));

    m_Menu->Resume();
    // Longer than a full closing, so a resume wrongly accepted here would have raised a second
    // event.
    RealSeconds(1.5);
    EXPECT_EQ(LoggedWith("finished").size(), 1u) << "not shown: a resume does nothing";
}

// Row A achieved, B not: A's mark on and its count untouched, B's count shown, C's extra mark on
// while A and B are not both achieved. A special level fires its trigger; the animator is advanced
// at once although game time is stopped.
TEST_F(PauseMenus, TheRowsShowTheRecordsGoalsAndTheCountsOfThoseNotAchieved)
{
    // The record has to be stored before Show, which fills the rows from it.
    Store()->SetLevelRecord(0, 0, Store()->GetLevelRecord(0, 0)->WithGoalA(true));
    m_Counts[0]->SetText(managed::String::NewFromUTF8("before"));
    m_Menu->Show();
    PausePanel* panel = m_Menu->panel;
    EXPECT_TRUE(m_Marks[0]->get_enabled());
    // The text set above survives, because an achieved goal leaves its row's count alone.
    EXPECT_EQ(m_Counts[0]->GetText()->ToUTF8(), "before");
    EXPECT_FALSE(m_Marks[1]->get_enabled());
    EXPECT_TRUE(m_Counts[1]->get_enabled());
    EXPECT_EQ(m_Counts[1]->GetText()->ToUTF8(), "0/0");
    EXPECT_TRUE(m_Marks[3]->get_enabled()) << "extra mark";
    EXPECT_FALSE(m_Marks[2]->get_enabled());

    // The panel ran without an animator until here; it gets one now so that the next Show can be
    // followed in the log.
    panel->animator = NewAnimator("panel animator");
    // Hidden before the log is cleared, so that the entries compared below come from the second
    // Show alone.
    panel->Hide();
    GameLog().clear();
    Store()->GetLevelDefinition(0, 0)->isSpecial = true;
    // Goal A is already in the stored record, so adding B makes both achieved and the extra mark
    // must go off.
    Store()->SetLevelRecord(0, 0, Store()->GetLevelRecord(0, 0)->WithGoalB(true)->WithCompleted(true));
    panel->Show(0, 0, 2, 5, 1, 3);
    EXPECT_FALSE(m_Marks[3]->get_enabled()) << "A and B achieved";
    // The order matters too: shown bool, special trigger, then the short update that lets the
    // animator take them up while game time is zero.
    EXPECT_EQ(GameLog(), (std::vector<std::string> {"bool:PauseShown:1", "trigger:PauseSpecial", "update:0.01"}));
    // Put back because the flag sits on the store's level definition. The checks above are
    // EXPECTs, which do not leave the test, so this line is reached even when one fails.
    Store()->GetLevelDefinition(0, 0)->isSpecial = false;
}
} // namespace PauseMenuCases
