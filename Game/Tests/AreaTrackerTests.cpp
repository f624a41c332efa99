/*
 * Runs the area tracker in a small level and checks that the game's time scale and the hint
 * message follow the runner from area to area. The fixture builds the level, the tests move the
 * runner by hand and step frames of 1/60 second, and the checks read the time control and the
 * message label. A separate test looks at the managed field types of two scene reference classes.
 */
#include "Game/Flow/LevelReferences.h"
#include "Game/Flow/LevelUiRoot.h"
#include "Game/Flow/Localization.h"
#include "Game/Flow/ScreenFader.h"
#include "Game/Flow/Screens/AreaTracker.h"
#include "Game/Flow/Screens/FadingLabel.h"
#include "Game/Flow/Screens/HudController.h"
#include "Game/Flow/Screens/HudMessages.h"
#include "Game/Play/Areas/AreaList.h"
#include "Game/Play/Areas/HintArea.h"
#include "Game/Play/Camera/FinishCameraSequence.h"
#include "Game/Play/Effects/PositionTween.h"
#include "Game/Play/Effects/Shaker.h"
#include "Game/Play/Motion/CameraTargetFollower.h"
#include "Game/Play/Pause/PauseMenu.h"
#include "Game/Play/Runner/RunnerController.h"
#include "Game/Play/TimeControl.h"
#include "Game/Tests/HudTestSupport.h"
#include "Runtime/ObjectModel/Transform.h"
#include "ScriptApi/Core/Time.h"
#include "ScriptApi/Core/Transform.h"
#include "ScriptApi/Rendering/CanvasGroup.h"
#include "ScriptApi/Widgets/Text/Text.h"

#include <string>
#include <utility>

namespace AreaTrackerCases
{
using Game::AreaTracker;
using RadirEngine::Time;

// A level with a slow hint area over (0, 10) at scale 0.5 and a plain area over (10, 20) at 0.8,
// the runner, the messages panel, the head-up display and the time control, all found the way the
// level's parts find each other.
class AreaTrackers : public GameTests::HudTest
{
protected:
    void SetUp() override
    {
        // The base fixture is set up first and, in TearDown, torn down last, so its services are
        // there for everything built and cleared here.
        HudTest::SetUp();
        auto* texts = managed::Dictionary<managed::String*, managed::String*>::New();
        texts->Add(managed::String::NewFromUTF8("hint.slow"), managed::String::NewFromUTF8("Slow down"));
        Game::Localization::texts = texts;

        Radir::GameObject& root = Object("Areas", 0.0f, 0.0f);
        Radir::GameObject& slow = Object("Slow", 0.0f, 0.0f);
        slow.GetTransform()->SetParent(root.GetTransform());
        m_Hint = Script<Game::HintArea>(slow);
        m_Hint->width = 10.0f;
        m_Hint->timeScale = 0.5f;
        m_Hint->hintKey = managed::String::NewFromUTF8("hint.slow");
        Radir::GameObject& plain = Object("Plain", 10.0f, 0.0f);
        plain.GetTransform()->SetParent(root.GetTransform());
        m_Plain = Script<Game::AreaZone>(plain);
        m_Plain->width = 10.0f;
        m_Plain->timeScale = 0.8f;
        // Added once both areas are children of the root, as the list takes its areas from there.
        m_Areas = Script<Game::AreaList>(root);

        // The tracker only follows the runner's transform: its controller stays switched off.
        m_Runner = Script<Game::RunnerController>(Object("Runner", -5.0f, 0.0f));
        m_Runner->set_enabled(false);
        auto* references = Script<Game::LevelReferences>(Object("References", 0.0f, 0.0f));
        references->runner = m_Runner;
        m_TimeControl = Script<Game::TimeControl>(Object("Time", 0.0f, 0.0f));

        m_Hud = NewComponent<Game::HudController>("hud");
        m_Hud->timer = NewComponent<Game::TimerDisplay>("timer");
        auto* uiRoot = Script<Game::LevelUiRoot>(Object("Ui", 0.0f, 0.0f));
        uiRoot->hud = m_Hud;

        m_Messages = NewComponent<Game::HudMessages>("messages");
        m_Messages->message = NewComponent<Game::FadingLabel>("message");
        m_Messages->message->label = Ui<RadirEngine::UI::Text>("message text");
        m_Messages->message->group = Ui<RadirEngine::CanvasGroup>("message group");
        // The message starts invisible, so an alpha of 1 later proves that the tracker had it
        // shown.
        m_Messages->message->group->set_alpha(0.0f);
    }
    void TearDown() override
    {
        // The texts are static and would outlast this test's objects.
        Game::Localization::texts = nullptr;
        HudTest::TearDown();
    }
    // Creates a tracker of the given class, so a derived one runs through the same steps. It is
    // returned only after one frame, with its Start done.
    template<class T> AreaTracker* Tracker()
    {
        auto* tracker = NewComponent<T>("tracker");
        tracker->areas = m_Areas;
        m_Frames->Frame(kFrame); // Start
        return tracker;
    }
    void MoveRunner(float x) { m_Runner->get_transform()->set_position({x, 0.0f, 0.0f}); }
    // Real seconds from now until the tracker holds the area (frames of 1/60 s), or -1.
    double SecondsUntilIn(AreaTracker* tracker, Game::AreaZone* area)
    {
        // Gives up after 60 frames, one real second. The -1 then fails the callers' check for a
        // result above zero. A change seen on the sixth frame returns 6 / 60 = 0.1.
        for (int frames = 1; frames <= 60; ++frames)
        {
            m_Frames->Frame(kFrame);
            if (tracker->currentArea == area)
                return frames * kFrame;
        }
        return -1.0;
    }
    std::string Message() { return m_Messages->message->label->GetText()->ToUTF8(); }

    static constexpr double kFrame = 1.0 / 60.0;
    Game::HintArea* m_Hint = nullptr;
    Game::AreaZone* m_Plain = nullptr;
    Game::AreaList* m_Areas = nullptr;
    Game::RunnerController* m_Runner = nullptr;
    Game::TimeControl* m_TimeControl = nullptr;
    Game::HudController* m_Hud = nullptr;
    Game::HudMessages* m_Messages = nullptr;
};

// Noticed within 0.1 s of real time and a frame, however slowly the game runs; each area ramps
// the scale to its own and shows its hint, a plain area fades the hint out, and outside every area
// the scale ramps back to 1.
TEST_F(AreaTrackers, AnAreaChangeIsNoticedWithinATenthOfARealSecondAlsoInSlowMotion)
{
    AreaTracker* tracker = Tracker<AreaTracker>();
    m_Frames->Frame(0.2);
    // At this scale 0.1 seconds of game time take 0.5 real seconds, or 30 frames. A tracker that
    // counted game time would therefore miss the limit below.
    m_TimeControl->SetTimeScale(0.2f);
    MoveRunner(5.0f);
    const double first = SecondsUntilIn(tracker, m_Hint);
    EXPECT_GT(first, 0.0);
    // The limit is 0.1 + 1/60, about 0.117 seconds or seven frames; the small extra term absorbs
    // rounding in the sum.
    EXPECT_LE(first, 0.1 + kFrame + 1e-6);
    EXPECT_LT(m_TimeControl->TimeScale(), 0.5f + 1e-6f) << "ramping up toward the area's 0.5";
    // One real second lets the ramp and the message's fade finish, so the values below can be
    // compared exactly.
    for (int i = 0; i < 60; ++i)
        m_Frames->Frame(kFrame);
    EXPECT_EQ(m_TimeControl->TimeScale(), 0.5f);
    EXPECT_EQ(Message(), "Slow down");
    EXPECT_EQ(m_Messages->message->group->get_alpha(), 1.0f);

    // 15 lies inside the plain area, which covers 10 to 20.
    MoveRunner(15.0f);
    const double second = SecondsUntilIn(tracker, m_Plain);
    EXPECT_GT(second, 0.0);
    EXPECT_LE(second, 0.1 + kFrame + 1e-6);
    for (int i = 0; i < 60; ++i)
        m_Frames->Frame(kFrame);
    EXPECT_EQ(m_TimeControl->TimeScale(), 0.8f);
    // Once the fade is over the label is switched off, not merely transparent.
    EXPECT_FALSE(m_Messages->message->label->get_enabled()) << "a plain area fades the hint out";

    // 25 is past the end of both areas, so the tracker has to drop its current area, which the
    // helper waits for as null.
    MoveRunner(25.0f);
    const double third = SecondsUntilIn(tracker, nullptr);
    EXPECT_GT(third, 0.0);
    EXPECT_LE(third, 0.1 + kFrame + 1e-6);
    for (int i = 0; i < 60; ++i)
        m_Frames->Frame(kFrame);
    EXPECT_EQ(m_TimeControl->TimeScale(), 1.0f) << "outside every area";
    // The engine's own scale is checked too, since it is what the game really runs at.
    EXPECT_EQ(Time::get_timeScale(), 1.0f);
}

TEST_F(AreaTrackers, ATimerlessTrackerHidesTheTimerAndStillFollowsTheAreas)
{
    AreaTracker* tracker = Tracker<Game::TimerlessAreaTracker>();
    // No area has been entered yet, so hiding the timer depends only on the tracker having
    // started.
    EXPECT_TRUE(m_Hud->timer->IsHidden());
    MoveRunner(15.0f);
    // A positive time means the area was found within the helper's one second; the tighter limit
    // is left to the test above.
    EXPECT_GT(SecondsUntilIn(tracker, m_Plain), 0.0);
}
} // namespace AreaTrackerCases

namespace
{
// The scene's references are stored as the referenced components' own classes, so a scene that
// wires another component there loads none.
TEST(LevelSceneReferences, FieldsHoldTheReferencedComponentsClasses)
{
    // Pairs each field name with the exact class its declared type must have; a base class would
    // not match.
    const std::pair<const char*, managed::Class*> references[] = {
        {"runner", managed::ClassOf<Game::RunnerController>()},
        {"cameraTarget", managed::ClassOf<Game::CameraTargetFollower>()},
        {"finishTween", managed::ClassOf<Game::PositionTween>()},
        {"screenFader", managed::ClassOf<Game::ScreenFader>()},
        {"finishSequence", managed::ClassOf<Game::FinishCameraSequence>()},
        {"cameraShaker", managed::ClassOf<Game::Shaker>()},
    };
    for (const auto& [name, klass] : references)
    {
        const managed::Field* field = managed::ClassOf<Game::LevelReferences>()->FindField(name);
        // Stops the test when a field is not found, since the next line reads through the pointer.
        ASSERT_NE(field, nullptr) << name;
        EXPECT_EQ(field->GetType()->GetClass(), klass) << name;
    }
    EXPECT_EQ(managed::ClassOf<Game::LevelUiRoot>()->FindField("pauseMenu")->GetType()->GetClass(),
        managed::ClassOf<Game::PauseMenu>());
    EXPECT_EQ(managed::ClassOf<Game::LevelUiRoot>()->FindField("hud")->GetType()->GetClass(),
        managed::ClassOf<Game::HudController>());
}
} // namespace
