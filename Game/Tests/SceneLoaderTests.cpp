#include "Game/Flow/IntroRequest.h"
#include "Game/Flow/LevelLauncher.h"
#include "Game/Flow/LevelPlayRequest.h"
#include "Game/Flow/SceneLoader.h"
#include "Game/Flow/SceneNames.h"
#include "Game/Tests/SessionLevel.h"
#include "ScriptApi/Core/Time.h"
#include "ScriptApi/Widgets/EventSystem/EventSystem.h"

#include <string>
#include <vector>

namespace GameTests
{
using Game::SceneLoader;

class SceneChanges : public SessionLevelTest
{
protected:
    void SetUp() override
    {
        SessionLevelTest::SetUp();
        SetDeviceGeneration(kModernDevice);
        m_Events = MakeEventSystem();
    }
    void TearDown() override
    {
        SetDeviceGeneration(0);
        SessionLevelTest::TearDown();
    }
    static managed::String* Name(const char* text) { return managed::String::NewFromUTF8(text); }
    bool EventsOn() { return m_Events->get_enabled(); }

    static constexpr int32_t kModernDevice = 25;
    RadirEngine::UI::EventSystem* m_Events = nullptr;
};

// Frames of 0.02 s: the change waits its delay in game time and at least one frame.
TEST_F(SceneChanges, APlainChangeBlocksUiInputForItsDelayInGameTime)
{
    struct Case
    {
        float delay;
        float timeScale;
        int frames;
    };
    const Case cases[] = {{0.4f, 1.0f, 20}, {0.0f, 1.0f, 1}, {0.4f, 0.5f, 40}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.delay << " at " << c.timeScale);
        m_Scenes->loads.clear();
        RadirEngine::Time::set_timeScale(c.timeScale);
        SceneLoader::LoadSceneDelayedPlain(Name("Menu"), c.delay);
        EXPECT_TRUE(SceneLoader::get_IsLoading());
        EXPECT_FALSE(EventsOn());
        EXPECT_TRUE(m_Scenes->loads.empty());
        const int frames = FramesUntilLoad(100);
        EXPECT_GE(frames, c.frames);
        EXPECT_LE(frames, c.frames + 1);
        EXPECT_EQ(m_Scenes->loads, std::vector<std::string> {"Menu single sync"});
        EXPECT_FALSE(SceneLoader::get_IsLoading());
        EXPECT_TRUE(EventsOn());
    }
}

TEST_F(SceneChanges, ASecondDelayedChangeWhileOneIsPendingIsDropped)
{
    SceneLoader::LoadSceneDelayedPlain(Name("First"), 0.1f);
    SceneLoader::LoadSceneDelayed(Name("Second"), 0.0f);
    SceneLoader::LoadSceneDelayedPlain(Name("Third"), 0.0f);
    Frames(20);
    EXPECT_EQ(m_Scenes->loads, std::vector<std::string> {"First single sync"});
    // The immediate load ignores the flag.
    SceneLoader::LoadSceneDelayedPlain(Name("Fourth"), 0.1f);
    SceneLoader::LoadScene(Name("Now"));
    EXPECT_EQ(m_Scenes->loads.back(), "Now single sync");
}

// The background change starts the load at once, holds its activation at the highest priority,
// and lets it activate once the delay is over; old devices take the plain change.
TEST_F(SceneChanges, TheDeviceChoosesBetweenTheBackgroundAndThePlainChange)
{
    struct Case
    {
        int32_t generation;
        bool background;
    };
    const Case cases[] = {{8, false}, {11, false}, {10, true}, {25, true}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.generation);
        m_Scenes->loads.clear();
        SetDeviceGeneration(c.generation);
        SceneLoader::LoadSceneDelayed(Name("Menu"), 0.2f);
        EXPECT_FALSE(EventsOn());
        if (c.background)
        {
            ASSERT_EQ(m_Scenes->loads, std::vector<std::string> {"Menu single async"});
            EXPECT_FALSE(m_Scenes->operation->allowActivation);
            EXPECT_EQ(m_Scenes->operation->priority, 2147483647);
        }
        else
            EXPECT_TRUE(m_Scenes->loads.empty());
        Frames(5);
        EXPECT_TRUE(SceneLoader::get_IsLoading());
        if (c.background)
        {
            EXPECT_FALSE(m_Scenes->operation->allowActivation);
        }
        Frames(10);
        EXPECT_FALSE(SceneLoader::get_IsLoading());
        EXPECT_TRUE(EventsOn());
        if (c.background)
        {
            EXPECT_EQ(m_Scenes->loads.size(), 1u);
            EXPECT_TRUE(m_Scenes->operation->allowActivation);
        }
        else
            EXPECT_EQ(m_Scenes->loads, std::vector<std::string> {"Menu single sync"});
    }
}

// A load that cannot start (a scene outside the build) must not leave UI input off and the flag
// set, which would drop every later scene change.
TEST_F(SceneChanges, ABackgroundLoadThatCannotStartGivesInputAndTheFlagBack)
{
    m_Scenes->refuse = true;
    SceneLoader::LoadSceneDelayed(Name("Nowhere"), 0.2f);
    EXPECT_FALSE(SceneLoader::get_IsLoading());
    EXPECT_TRUE(EventsOn());
    Frames(20);
    EXPECT_EQ(m_Scenes->loads, std::vector<std::string> {"Nowhere single async"});

    m_Scenes->refuse = false;
    SceneLoader::LoadSceneDelayedPlain(Name("Menu"), 0.1f);
    Frames(10);
    EXPECT_EQ(m_Scenes->loads.back(), "Menu single sync");
}

TEST_F(SceneChanges, WithoutAnEventSystemTheChangeStillRuns)
{
    DestroyObjectWithChecks(static_cast<Radir::GameObject*>(m_Events->get_gameObject()->cachedPtr), true);
    ASSERT_EQ(RadirEngine::UI::EventSystem::GetCurrent(), nullptr);
    SceneLoader::LoadSceneDelayed(Name("Menu"), 0.0f);
    Frames(2);
    EXPECT_FALSE(SceneLoader::get_IsLoading());
    EXPECT_TRUE(m_Scenes->operation->allowActivation);
}

// A level whose record has goals opens through the goal intro the first time an intro is due
// (the first-goal one before the all-goals one), and directly once each was seen; a special
// level never shows one.
TEST_F(SceneChanges, LaunchLevelShowsEachGoalIntroOnceBeforeTheLevel)
{
    for (size_t w = 0; w < 2; ++w)
    {
        for (int32_t l = 0; l < 3; ++l)
        {
            const std::string scene = "Level " + std::to_string(w) + "-" + std::to_string(l);
            m_Catalog->worlds->Data()[w]->levels->Data()[l]->sceneName = Name(scene.c_str());
        }
    }
    Store()->SetLevelRecord(0, 0, Game::LevelRecord::New(true, true, true, true, 1.0f, 10.0f));
    Store()->SetLevelRecord(1, 1, Game::LevelRecord::New(true, true, true, true, 1.0f, 10.0f));
    Store()->SetLevelRecord(1, 2, Game::LevelRecord::New(true, true, false, false, 1.0f, 10.0f));
    struct Case
    {
        int32_t world, level;
        std::string load;
        int32_t introMode;
    };
    const std::string intro = std::string(Game::kGoalIntroSceneName) + " single async";
    const Case cases[] = {
        {0, 0, "Level 0-0 single sync", 0},
        {1, 0, "Level 1-0 single sync", 0},
        {1, 2, intro, 1},
        {1, 2, "Level 1-2 single sync", 0},
        {1, 1, intro, 2},
        {1, 1, "Level 1-1 single sync", 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.world << "-" << c.level);
        m_Scenes->loads.clear();
        Game::IntroRequest::Set(0, nullptr);
        Game::LevelLauncher::LaunchLevel(c.world, c.level, 0.4f);
        EXPECT_EQ(Game::LevelPlayRequest::World(), c.world);
        EXPECT_EQ(Game::LevelPlayRequest::Level(), c.level);
        Frames(21);
        EXPECT_EQ(m_Scenes->loads, std::vector<std::string> {c.load});
        EXPECT_EQ(Game::IntroRequest::get_IntroMode(), c.introMode);
        if (c.introMode != 0)
        {
            EXPECT_EQ(Game::IntroRequest::get_LevelScene()->ToUTF8(), "Level 1-" + std::to_string(c.level));
        }
    }
    Game::IntroRequest::Set(0, nullptr);
}
} // namespace GameTests
