#include "Runtime/Player/ApplicationPause.h"

#include "Runtime/CoreServices/Callbacks/GlobalCallbacks.h"
#include "Runtime/ObjectModel/GameManagerTable.h"
#include "Runtime/Player/BuildSettings.h"
#include "Runtime/Player/InputManager.h"
#include "Runtime/Player/ModuleInterfaces.h"
#include "Runtime/Player/PlayerLoopServices.h"
#include "Runtime/Player/PlayerSettings.h"
#include "Runtime/Player/Tests/SettingsTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
std::vector<std::string> gEvents;
bool gQuitFlagSeenByAudio;

void RecordPause(bool paused)
{
    gEvents.push_back(paused ? "callback:paused" : "callback:resumed");
}

class RecordingAudio : public IAudio
{
public:
    void SetPausedByPlayer(bool paused) override { gEvents.push_back(paused ? "audio:paused" : "audio:running"); }
    void NotifyHook4() override
    {
        gEvents.push_back("audio:stop");
        gQuitFlagSeenByAudio = GetInputManager().IsQuitRequested();
    }
};

class ApplicationPauseTest : public testing::Test
{
protected:
    void SetUp() override
    {
        gEvents.clear();
        SetPauseStateWithoutNotification(kPlayerRunning);
        SetGameManager(kBuildSettingsSlot, build.object);
        SetIAudio(&audio);
        GetGlobalCallbacks().playerPauseChanged.Register(&RecordPause);
        PlayerLoopServices services;
        services.clearCursorFlags = [] { gEvents.push_back("clearCursorFlags"); };
        services.finishLoadingForQuit = [] { gEvents.push_back("finishLoading"); };
        SetPlayerLoopServices(services);
    }

    void TearDown() override
    {
        GetGlobalCallbacks().playerPauseChanged.Unregister(&RecordPause);
        SetIAudio(nullptr);
        SetPlayerLoopServices({});
        SetPauseStateWithoutNotification(kPlayerRunning);
        SetGameManager(kInputManagerSlot, nullptr);
    }

    ScopedManager<BuildSettings> build;
    RecordingAudio audio;
};

TEST_F(ApplicationPauseTest, PausingTwiceTellsEveryoneOnce)
{
    ChangePauseState(kPlayerPaused, true);
    ChangePauseState(kPlayerPaused, true);
    EXPECT_EQ(CurrentPauseState(), kPlayerPaused);
    EXPECT_EQ(gEvents, (std::vector<std::string> {"audio:paused", "clearCursorFlags", "callback:paused"}));

    gEvents.clear();
    ChangePauseState(kPlayerRunning, true);
    ChangePauseState(kPlayerRunning, true);
    EXPECT_EQ(gEvents, (std::vector<std::string> {"audio:running", "callback:resumed"}));
}

TEST_F(ApplicationPauseTest, TransitionsBetweenTheThreeStates)
{
    struct Case
    {
        int from;
        int to;
        bool notify;
        int expectedState;
        std::vector<std::string> expectedEvents;
    };
    const Case cases[] = {
        {kPlayerRunning, kPlayerRunning, true, kPlayerRunning, {}}, // resuming when not paused
        {kPlayerPaused, kPlayerPausedSoft, true, kPlayerPaused, {}}, // a soft pause cannot override a full one
        {kPlayerRunning, kPlayerPausedSoft, true, kPlayerPausedSoft, {"audio:paused"}}, // no callbacks for 1
        {kPlayerPausedSoft, kPlayerPaused, true, kPlayerPaused,
            {"audio:paused", "clearCursorFlags", "callback:paused"}},
        {kPlayerPausedSoft, kPlayerRunning, true, kPlayerRunning, {"audio:running", "callback:resumed"}},
        {kPlayerRunning, kPlayerPaused, false, kPlayerPaused, {"audio:paused", "clearCursorFlags"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.from) + " -> " + std::to_string(c.to) + (c.notify ? "" : " quietly"));
        SetPauseStateWithoutNotification(c.from);
        gEvents.clear();
        ChangePauseState(c.to, c.notify);
        EXPECT_EQ(CurrentPauseState(), c.expectedState);
        EXPECT_EQ(gEvents, c.expectedEvents);
    }
}

TEST_F(ApplicationPauseTest, NothingChangesBeforeTheGlobalManagersAreLoaded)
{
    SetGameManager(kBuildSettingsSlot, nullptr);
    ChangePauseState(kPlayerPaused, true);
    NotifyApplicationFocus(false);
    EXPECT_EQ(CurrentPauseState(), kPlayerRunning);
    EXPECT_TRUE(gEvents.empty());
}

TEST_F(ApplicationPauseTest, QuitSetsTheFlagBeforeAnythingIsToldAndFinishesLoading)
{
    ScopedManager<PlayerSettings> player;
    InputManager input {kMemBaseObject, kCreateObjectDefault};
    SetGameManager(kPlayerSettingsSlot, player.object);
    SetGameManager(kInputManagerSlot, &input);
    gQuitFlagSeenByAudio = false;

    EXPECT_TRUE(RequestApplicationQuit(false));
    EXPECT_TRUE(input.IsQuitRequested());
    EXPECT_TRUE(gQuitFlagSeenByAudio) << "everything after the flag sees it set";
    EXPECT_EQ(gEvents, (std::vector<std::string> {"audio:stop", "clearCursorFlags", "finishLoading"}));
    EXPECT_TRUE(RequestApplicationQuit(true));
    EXPECT_TRUE(input.IsQuitRequested()) << "the flag is never cleared";
}

TEST_F(ApplicationPauseTest, QuitBeforePlayerSettingsAreLoadedSucceedsWithoutSideEffects)
{
    InputManager input {kMemBaseObject, kCreateObjectDefault};
    SetGameManager(kInputManagerSlot, &input);
    EXPECT_TRUE(RequestApplicationQuit(false));
    EXPECT_FALSE(input.IsQuitRequested());
    EXPECT_TRUE(gEvents.empty());
}
} // namespace
