/*
 * Drives the menu screens frame by frame through the Menus fixture and checks what they show, save
 * and load. A test sets progress or settings first, builds its screen, often on an inactive object
 * so that the fields are wired before it awakes, and then advances time while calling the handlers
 * that buttons would call. Results are read from the components' fields, from the game log that
 * the test animators write to, and from the probe that records scene loads. Progress lives in the
 * store and not in the screen, so closing one screen and opening another within a test stands for
 * a second visit.
 */
#include "Game/Flow/GameSettings.h"
#include "Game/Flow/IntroRequest.h"
#include "Game/Flow/Panels/PopupDialog.h"
#include "Game/Flow/Progress/LevelResult.h"
#include "Game/Flow/SceneLoader.h"
#include "Game/Flow/Screens/ColouredWords.h"
#include "Game/Flow/Screens/EffectsSlider.h"
#include "Game/Flow/Screens/EffectsToggle.h"
#include "Game/Flow/Screens/GoalCounter.h"
#include "Game/Flow/Screens/GoalIntroScreen.h"
#include "Game/Flow/Screens/MenuRunnerPose.h"
#include "Game/Flow/Screens/MenuSceneButton.h"
#include "Game/Flow/Screens/MenuServices.h"
#include "Game/Flow/Screens/SettingsScreen.h"
#include "Game/Flow/Screens/WorldSelectScreen.h"
#include "Game/Tests/MenuTestSupport.h"
#include "Game/Tests/SceneLoadProbe.h"
#include "ScriptApi/Widgets/Controls/Slider.h"
#include "ScriptApi/Widgets/Controls/Toggle.h"

#include <filesystem>
#include <string>
#include <vector>

namespace MenuScreenCases
{
using Game::LevelRecord;
using Game::WorldSelectScreen;

class Menus : public GameTests::MenuTest
{
protected:
    // Three worlds of three levels.
    void ThreeWorlds()
    {
        // The level specs are default ones. What matters is the count: the last level of each
        // world has index 2, and completing it is what earns the next world.
        Store()->catalog = MakeCatalog({std::vector<GameTests::LevelSpec>(3), std::vector<GameTests::LevelSpec>(3),
            std::vector<GameTests::LevelSpec>(3)});
    }
    // Writes the record straight into the store, without playing the level. Only the first flag is
    // set, which get_Completed() reads back later.
    void Complete(int32_t world, int32_t level)
    {
        Store()->SetLevelRecord(world, level, LevelRecord::New(true, false, false, false, 1.0f, 30.0f));
    }
    // The world select with one button per world (or `buttons`); its first frame awakes and starts it.
    WorldSelectScreen* OpenWorlds(int32_t buttons)
    {
        // The result is not used. The call has the store in place before any screen object is
        // built, also for a test that has set no progress of its own.
        Store();
        RadirEngine::GameObject* lock = NewPrefab("lock");
        // This behaviour is what LinkAnimators later wraps as the lock's animator. It starts
        // disabled, so a copied lock shows a still animator until the unlock enables it.
        lock->AddComponent<Game::EmptyBehaviour>()->set_enabled(false);
        lock->AddComponent<Game::LockOverlay>();
        RadirEngine::GameObject* holder = NewGameObject("world select");
        // Inactive while the fields are filled: the screen must not awake before its buttons,
        // popup and animator are assigned.
        holder->SetActive(false);
        auto* screen = holder->AddComponent<WorldSelectScreen>();
        screen->animator = AnimatorOn(holder);
        screen->inputBlocker = NewComponent<Game::EmptyBehaviour>("raycaster");
        screen->goalCounter = NewComponent<Game::GoalCounter>("goals");
        screen->goalsPopup = NewComponent<Game::PopupDialog>("goals popup");
        screen->worldButtons = managed::ArrayOf<Game::WorldButton*>::New(buttons);
        for (int32_t w = 0; w < buttons; ++w)
        {
            auto* button = NewComponent<Game::WorldButton>("world");
            button->lockPrefab = lock;
            // The lock copy is placed under its own button, which is why linking animators from
            // the button's object downwards reaches it.
            button->lockParent = button->get_transform();
            screen->worldButtons->Data()[w] = button;
        }
        // Drops what the setup itself logged, so a test sees entries from the screen's opening
        // onwards.
        GameTests::GameLog().clear();
        holder->SetActive(true);
        m_Frames->Frame(kFrame);
        // The lock copies exist only once the screen has run, and they arrive without an animator.
        // They need one before the intro ends, because the unlock then enables it.
        for (int32_t w = 0; w < buttons; ++w)
            LinkAnimators(screen->worldButtons->Data()[w]->get_gameObject());
        return screen;
    }
    // The index is not checked, so w must be below the count given to OpenWorlds.
    static Game::WorldButton* Button(WorldSelectScreen* screen, int32_t w) { return screen->worldButtons->Data()[w]; }
    void Close(RadirEngine::MonoBehaviour* screen)
    {
        // Destroys at once and then flushes whatever was queued for destruction, so nothing of the
        // old screen runs beside the next one.
        RadirEngine::Object::DestroyNow(screen->get_gameObject());
        FlushDestroy();
    }
};

// The first visit after finishing world 0: world 1's lock shows at once, plays its unlock after
// the intro, and input stays blocked until the unlock's closing event.
TEST_F(Menus, AnEarnedWorldUnlocksOnceWithInputBlockedUntilItsAnimationEnds)
{
    // This test keeps the store's own catalog, in which completing level index 11 of world 0 is
    // enough to earn world 1.
    Complete(0, 11);
    WorldSelectScreen* screen = OpenWorlds(2);
    Game::WorldButton* world1 = Button(screen, 1);
    ASSERT_TRUE(world1->IsLocked());
    ASSERT_NE(world1->lockInstance, nullptr);
    // The prefab was named in lower case, so the capital letter shows that the copy is given a
    // name of its own.
    EXPECT_EQ(world1->lockInstance->get_gameObject()->get_name()->ToUTF8(), "Lock");
    // The field reads backwards: enabled means that input gets through, disabled means that it is
    // blocked.
    EXPECT_FALSE(screen->inputBlocker->get_enabled());
    EXPECT_FALSE(Enabled(world1->lockInstance->animator));
    // At 1/60 s a frame this runs 21 frames, enough for the intro to end and the unlock to begin.
    Seconds(0.35);
    EXPECT_FALSE(world1->IsLocked());
    EXPECT_TRUE(Enabled(world1->lockInstance->animator)) << "the unlock plays";
    EXPECT_FALSE(screen->inputBlocker->get_enabled()) << "until it has finished";
    // The record is marked when the unlock starts, not when it ends: the closing event has not
    // been raised yet at this point.
    EXPECT_TRUE(Store()->GetWorldRecord(1)->UnlockShown());
    // Keeps the pointer for the liveness check below. The test raises the closing event itself by
    // calling OnUnlockFinished.
    Game::LockOverlay* lock = world1->lockInstance;
    lock->OnUnlockFinished();
    EXPECT_TRUE(screen->inputBlocker->get_enabled());
    // The lock's destruction is queued, so it has to be flushed before the lock counts as gone.
    FlushDestroy();
    EXPECT_FALSE(IsLive(lock)) << "the lock is gone";

    Close(screen);
    screen = OpenWorlds(2);
    EXPECT_FALSE(Button(screen, 1)->IsLocked()) << "shown once";
    Seconds(0.35);
    // With no unlock to wait for, input opens after the intro without a closing event.
    EXPECT_TRUE(screen->inputBlocker->get_enabled());
}

// Two worlds earned at once: the lower unlocks on this visit, the other on the next.
TEST_F(Menus, OnlyTheLowerOfTwoEarnedWorldsUnlocksPerVisit)
{
    ThreeWorlds();
    // Index 2 is the last of three levels, so finishing it in worlds 0 and 1 earns worlds 1 and 2
    // together.
    Complete(0, 2);
    Complete(1, 2);
    WorldSelectScreen* screen = OpenWorlds(3);
    EXPECT_TRUE(Button(screen, 1)->IsLocked());
    EXPECT_TRUE(Button(screen, 2)->IsLocked());
    Seconds(0.35);
    EXPECT_FALSE(Button(screen, 1)->IsLocked());
    EXPECT_TRUE(Button(screen, 2)->IsLocked()) << "next visit";
    // Ends the first unlock before the screen closes. World 2 stays locked even then, since a
    // visit plays one unlock.
    Button(screen, 1)->lockInstance->OnUnlockFinished();

    Close(screen);
    screen = OpenWorlds(3);
    EXPECT_FALSE(Button(screen, 1)->IsLocked());
    Seconds(0.35);
    EXPECT_FALSE(Button(screen, 2)->IsLocked());
    // The postponed unlock blocks input just as the first one did, until its own closing event.
    EXPECT_FALSE(screen->inputBlocker->get_enabled());
    Button(screen, 2)->lockInstance->OnUnlockFinished();
    EXPECT_TRUE(screen->inputBlocker->get_enabled());
}

// A world already played in never shows a lock, whatever the world before it; a locked world
// ignores its button.
TEST_F(Menus, AWorldWhoseFirstLevelIsCompletedNeverShowsALock)
{
    ThreeWorlds();
    // World 0 has no completed level, so world 1 is not earned, while the completed first level of
    // world 2 opens that world by itself.
    Complete(2, 0);
    WorldSelectScreen* screen = OpenWorlds(3);
    EXPECT_TRUE(Button(screen, 1)->IsLocked());
    EXPECT_FALSE(Button(screen, 2)->IsLocked());
    Seconds(0.35);
    EXPECT_TRUE(screen->inputBlocker->get_enabled()) << "nothing to unlock";
    // Index 1 is a locked world and index 7 lies beyond the three buttons; both presses must be
    // ignored.
    screen->OnWorldPressed(1);
    screen->OnWorldPressed(7);
    // Half a second is 30 frames, so a load that was merely delayed would have reached the probe
    // by now.
    Seconds(0.5);
    EXPECT_TRUE(m_Probe->loads.empty());

    // The stored level counts because the world pressed is the one last played: pressing 2 after
    // SetLastPlayed(2, 1) requests level 1.
    Store()->SetLastPlayed(2, 1);
    screen->OnWorldPressed(2);
    // The request is already filled when the press returns, so it is checked before any further
    // frame runs.
    EXPECT_EQ(Game::MenuRequest::mode, 2);
    EXPECT_EQ(Game::MenuRequest::world, 2);
    EXPECT_EQ(Game::MenuRequest::level, 1) << "the last played level of the last played world";
    Seconds(0.5);
    EXPECT_EQ(m_Probe->loads, std::vector<std::string> {"LevelSelect single async"});
}

// World 0 has no world before it, so there is nothing to earn and no unlock holds input back after
// the intro.
TEST_F(Menus, WithOneWorldNothingIsLockedAndBackLeavesOnce)
{
    WorldSelectScreen* screen = OpenWorlds(1);
    Seconds(0.35);
    EXPECT_TRUE(screen->inputBlocker->get_enabled());
    screen->OnWorldPressed(0);
    EXPECT_EQ(Game::MenuRequest::level, 0);
    // Comes while the change to the level list is under way. Had it been taken, the probe would
    // hold a second load.
    screen->OnBackPressed();
    Seconds(0.5);
    EXPECT_EQ(m_Probe->loads, std::vector<std::string> {"LevelSelect single async"}) << "back while leaving: nothing";
}

// Any effects volume above 0 shows on without being rewritten; off writes 0, on writes full.
TEST_F(Menus, TheEffectsToggleShowsOnAboveZeroAndWritesZeroOrOne)
{
    // A value that is neither 0 nor 1 makes any rewrite visible, both on opening and when the
    // toggle is switched on again.
    Game::GameSettings::set_EffectsVolume(0.25f);
    auto* toggle = Ui<RadirEngine::UI::Toggle>("effects");
    // Starts the toggle off, so finding it on after activation can only come from the stored
    // volume.
    toggle->ChangeOnState(false, false);
    RadirEngine::GameObject* holder = NewGameObject("effects toggle");
    holder->SetActive(false);
    auto* effects = holder->AddComponent<Game::EffectsToggle>();
    effects->toggle = toggle;
    holder->SetActive(true);
    EXPECT_TRUE(toggle->GetOnState());
    EXPECT_FLOAT_EQ(Game::GameSettings::get_EffectsVolume(), 0.25f) << "opening the screen changes nothing";
    // SetOnState reaches the listener that EffectsToggle put on the toggle, so the setting follows
    // at once without a frame.
    toggle->SetOnState(false);
    EXPECT_FLOAT_EQ(Game::GameSettings::get_EffectsVolume(), 0.0f);
    toggle->SetOnState(true);
    EXPECT_FLOAT_EQ(Game::GameSettings::get_EffectsVolume(), 1.0f) << "not 0.25";
    holder->SetActive(false);
    // A listener left behind would write 0 here, and the volume would no longer be 1.
    toggle->SetOnState(false);
    EXPECT_FLOAT_EQ(Game::GameSettings::get_EffectsVolume(), 1.0f) << "disabled: no longer listening";
}

// Stands in for the news client and only counts the requests, so the test can tell that the screen
// reached the client that was set.
class RecordingNews : public Game::NewsClient
{
public:
    void ShowMoreGames() override { ++shown; }
    int shown = 0;
};

// Home twice quickly changes scenes once; the reset asks first; more games goes to the news
// client.
TEST_F(Menus, TheSettingsScreenLeavesOnceResetsOnlyWhenConfirmedAndAsksForMoreGames)
{
    auto* settings = NewComponent<Game::SettingsScreen>("settings");
    settings->animator = AnimatorOn(settings->get_gameObject());
    m_Frames->Frame(kFrame);
    GameTests::GameLog().clear();
    // Both presses fall before the next frame, so it is the change already begun, and not a
    // finished load, that stops the second.
    settings->OnHomePressed();
    settings->OnHomePressed();
    Seconds(0.5);
    EXPECT_EQ(m_Probe->loads, std::vector<std::string> {"MainMenu single async"});
    EXPECT_EQ(LoggedWith("trigger:"), std::vector<std::string> {"trigger:Exit"});

    // A real save file must exist first, or its absence after the reset would prove nothing.
    Complete(0, 0);
    Store()->SaveProgress();
    ASSERT_TRUE(std::filesystem::exists(SavePath()));
    GameTests::GameLog().clear();
    settings->OnResetPressed();
    // False is the answer no: the question is hidden again and the record stays as it was.
    settings->OnResetAnswered(false);
    EXPECT_EQ(LoggedWith("bool:"), (std::vector<std::string> {"bool:ConfirmShown:1", "bool:ConfirmShown:0"}));
    EXPECT_TRUE(Store()->GetLevelRecord(0, 0)->get_Completed()) << "no: only hidden";
    settings->OnResetPressed();
    // Yes clears both places, the file on disk and the records in memory. The record is fetched
    // again afterwards instead of being held across the reset.
    settings->OnResetAnswered(true);
    EXPECT_FALSE(std::filesystem::exists(SavePath()));
    EXPECT_FALSE(Store()->GetLevelRecord(0, 0)->get_Completed());

    RecordingNews news;
    Game::SetNewsClient(&news);
    settings->OnMoreGamesPressed();
    // The client is registered by pointer and lives on this test's stack, so it must be unset
    // before the test ends. After null, GetNewsClient still returns a client, one that counts the
    // requests.
    Game::SetNewsClient(nullptr);
    EXPECT_EQ(news.shown, 1);
    // Compared with a count taken just before, so requests made earlier do not matter.
    const int before = Game::GetNewsClient().MoreGamesRequests();
    settings->OnMoreGamesPressed();
    EXPECT_EQ(Game::GetNewsClient().MoreGamesRequests(), before + 1) << "recorded until the client exists";
}

// The test sets no scene, so WorldSelect is what the button loads as created. Two presses in a row
// give one trigger and one load.
TEST_F(Menus, AMenuSceneButtonDoesNothingWhileAChangeIsPending)
{
    auto* button = NewComponent<Game::MenuSceneButton>("play");
    button->animator = AnimatorOn(button->get_gameObject());
    m_Frames->Frame(kFrame);
    GameTests::GameLog().clear();
    button->OnPressed();
    button->OnPressed();
    Seconds(0.5);
    EXPECT_EQ(m_Probe->loads, std::vector<std::string> {"WorldSelect single async"});
    EXPECT_EQ(LoggedWith("trigger:").size(), 1u);
}
// The intro shows the panel of its mode (none for 0) and, on the first tap only, loads the level
// scene the request names; a test mode on the request's component stands in for a request.
TEST_F(Menus, TheGoalIntroShowsItsModesPanelAndLoadsTheLevelOnce)
{
    for (int32_t mode : {0, 1, 2})
    {
        SCOPED_TRACE(mode);
        // A new probe starts with an empty list of loads. The loading flag is class-wide and is
        // cleared by hand, so the load of the previous pass cannot hold back this one.
        m_Probe.emplace();
        Game::SceneLoader::isLoading = false;
        // The request is set before the component and the screen exist, as it would be by the
        // scene left behind.
        Game::IntroRequest::Set(mode, managed::String::NewFromUTF8("Level 1-3"));
        auto* request = NewComponent<Game::IntroRequest>("intro request");
        RadirEngine::GameObject* holder = NewGameObject("intro");
        holder->SetActive(false);
        auto* intro = holder->AddComponent<Game::GoalIntroScreen>();
        intro->animator = AnimatorOn(holder);
        intro->firstGoalPanel = NewGameObject("first goal");
        intro->allGoalsPanel = NewGameObject("all goals");
        // Both panels start hidden, so one found active was shown by the intro. For mode 0 both
        // must stay hidden.
        intro->firstGoalPanel->SetActive(false);
        intro->allGoalsPanel->SetActive(false);
        GameTests::GameLog().clear();
        holder->SetActive(true);
        m_Frames->Frame(kFrame);
        EXPECT_EQ(intro->firstGoalPanel->get_activeSelf(), mode == 1);
        EXPECT_EQ(intro->allGoalsPanel->get_activeSelf(), mode == 2);
        // Opening steps the animator exactly once, by 0.01, with the first frame included.
        EXPECT_EQ(LoggedWith("update:"), std::vector<std::string> {"update:0.01"});
        // The second tap must neither trigger the animator nor load again. The level is loaded
        // synchronously, while the menu scenes above load asynchronously.
        intro->OnContinuePressed();
        intro->OnContinuePressed();
        Seconds(0.5);
        EXPECT_EQ(m_Probe->loads, std::vector<std::string> {"Level 1-3 single sync"});
        EXPECT_EQ(LoggedWith("trigger:"), std::vector<std::string> {"trigger:LevelStart"});
        // Removes the screen and its request component, so the next mode does not find those of
        // this one.
        Close(intro);
        Close(request);
    }

    BindingTests::LogEntries log;
    RadirEngine::GameObject* holder = NewGameObject("request");
    // The test mode has to be in place before the component awakes, which is why the object is
    // activated only afterwards.
    holder->SetActive(false);
    holder->AddComponent<Game::IntroRequest>()->testMode = 2;
    holder->SetActive(true);
    EXPECT_TRUE(log.Contains(Game::IntroRequest::kTestModeWarning));
    EXPECT_EQ(Game::IntroRequest::get_IntroMode(), 2);
    EXPECT_EQ(Game::IntroRequest::get_LevelScene()->ToUTF8(), "");
    // The request is class-wide, and MenuTest's own TearDown resets only LevelPlayRequest and
    // MenuRequest, so it is cleared here.
    Game::IntroRequest::Set(0, nullptr);
}

// The menu's character always shows colour mode 1; one already in it is left untouched.
TEST_F(Menus, TheMenuCharacterShowsColourModeOne)
{
    for (int32_t mode : {2, 1})
    {
        RadirEngine::GameObject* holder = NewGameObject("runner");
        holder->SetActive(false);
        auto* colours = holder->AddComponent<Game::RunnerColourMode>();
        // Set directly on the field while the object is inactive, so this is the starting mode and
        // not a switch.
        colours->mode = mode;
        holder->AddComponent<Game::MenuRunnerPose>()->colourMode = colours;
        holder->SetActive(true);
        m_Frames->Frame(kFrame);
        EXPECT_EQ(colours->mode, 1);
        // Only the pass that begins in mode 2 has to switch, so only there is the time since the
        // switch looked at.
        if (mode == 2)
        {
            EXPECT_FLOAT_EQ(colours->get_TimeSinceSwitch(), -1.0f) << "a switch that does not count";
        }
    }
}
} // namespace MenuScreenCases

namespace MenuScreenCases
{
// An empty world earns the next one nothing; nothing is thrown.
TEST_F(Menus, AnEmptyWorldUnlocksNothing)
{
    // World 0 has no levels, hence no last level whose completion could earn world 1, which has
    // two.
    Store()->catalog = MakeCatalog({{}, std::vector<GameTests::LevelSpec>(2)});
    WorldSelectScreen* screen = OpenWorlds(2);
    Seconds(0.35);
    EXPECT_TRUE(Button(screen, 1)->IsLocked());
    // With nothing earned there is no unlock to wait for, so input must open although a lock is
    // showing.
    EXPECT_TRUE(screen->inputBlocker->get_enabled());
}
} // namespace MenuScreenCases

namespace MenuScreenCases
{
// Dragging for 1 s samples the sound about every 0.3 s; the samples stop 0.4 s after the slider
// does. The value taken when the slider is enabled never counts as a drag.
TEST_F(Menus, TheEffectsSliderSamplesWhileDraggedAndStopsAfterwards)
{
    Game::GameSettings::set_EffectsVolume(0.5f);
    auto* slider = Ui<RadirEngine::UI::Slider>("effects slider");
    // Differs from the stored 0.5, so reading 0.5 after activation shows that the slider took the
    // setting and not the reverse.
    slider->SetValue(0.1f, false);
    RadirEngine::GameObject* holder = NewGameObject("effects");
    holder->SetActive(false);
    auto* effects = holder->AddComponent<Game::EffectsSlider>();
    effects->slider = slider;
    holder->SetActive(true);
    EXPECT_FLOAT_EQ(slider->get_value(), 0.5f);
    // Taking the setting is counted as the first change, so a drag can only begin with a later
    // one.
    EXPECT_EQ(effects->changeCount, 1) << "taking the setting";
    int samples = 0;
    float last = effects->lastSampleTime;
    // Runs one frame and counts a sample whenever lastSampleTime has moved, so at most one is
    // counted per frame.
    auto frame = [&]
    {
        m_Frames->Frame(kFrame);
        if (effects->lastSampleTime != last)
            ++samples;
        last = effects->lastSampleTime;
    };
    for (int i = 1; i <= 60; ++i)
    {
        // The value differs in each frame, so the drag never pauses. It climbs from 0.504 to 0.5 +
        // 0.004 x 60 = 0.74, the volume expected below.
        slider->set_value(0.5f + 0.004f * float(i));
        frame();
    }
    // One second holds three intervals of 0.3 s, which gives three samples, or four if the first
    // comes at the start of the drag.
    EXPECT_GE(samples, 3);
    EXPECT_LE(samples, 4);
    EXPECT_FLOAT_EQ(Game::GameSettings::get_EffectsVolume(), 0.74f);
    const int whileDragging = samples;
    for (int i = 0; i < 60; ++i)
        frame();
    EXPECT_LE(samples - whileDragging, 1) << "at most one more within 0.4 s";
    const int settled = samples;
    // A further second with the slider at rest: the count must not move at all any more.
    for (int i = 0; i < 60; ++i)
        frame();
    EXPECT_EQ(samples, settled);
}
} // namespace MenuScreenCases
