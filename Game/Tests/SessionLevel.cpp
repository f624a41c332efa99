#include "Game/Tests/SessionLevel.h"

#include "Game/Flow/GameSessionManager.h"
#include "Game/Flow/LevelLauncher.h"
#include "Game/Flow/LevelPlayRequest.h"
#include "Game/Flow/LevelReferences.h"
#include "Game/Flow/LevelUiRoot.h"
#include "Game/Flow/SceneLoader.h"
#include "Game/Flow/ScreenFader.h"
#include "Game/Flow/Screens/HudController.h"
#include "Game/Play/Camera/FinishCameraSequence.h"
#include "Game/Play/Effects/PositionTween.h"
#include "Game/Play/Effects/Shaker.h"
#include "Game/Play/Level/LayerTrigger.h"
#include "Game/Play/Level/LevelLayout.h"
#include "Game/Play/Level/SwapRegistry.h"
#include "Game/Play/Motion/CameraTargetFollower.h"
#include "Game/Play/Pause/PauseMenu.h"
#include "Game/Play/Pause/PausePanel.h"
#include "Game/Play/Pickups/BonusCollectibleCounter.h"
#include "Game/Play/Pickups/BoostPickupCounter.h"
#include "Game/Play/Pickups/CollectibleCounter.h"
#include "Game/Play/Runner/RunnerController.h"
#include "Game/Play/TimeControl.h"
#include "Runtime/Cameras/Camera/Camera.h"
#include "Runtime/ObjectModel/GameObjectUtility.h"
#include "ScriptApi/Animation/AnimationCurve.h"
#include "ScriptApi/Widgets/EventSystem/EventSystem.h"
#include "ScriptApi/Widgets/Graphics/Image.h"

namespace GameTests
{
void SessionLevelTest::SetUp()
{
    ProgressTest::SetUp();
    RegisterEffectRecorders();
    m_Scenes.emplace();
    Game::LevelPlayRequest::Set(kWorld, kLevel);
    Game::SceneLoader::isLoading = false;
}

namespace
{
// A manager kept across loads outlives the test's objects: destroyed here, made afresh next time.
template<class T> void DropManager()
{
    using Base = Game::SingletonBehaviour<T>;
    if (RadirEngine::Object::op_Implicit(Base::instance))
        DestroyObjectWithChecks(static_cast<Radir::GameObject*>(Base::instance->get_gameObject()->cachedPtr), true);
    Base::instance = nullptr;
    Base::shuttingDown = false;
}
} // namespace

void SessionLevelTest::TearDown()
{
    DropManager<Game::SceneLoader>();
    DropManager<Game::LevelLauncher>();
    m_Scenes.reset();
    Game::LevelPlayRequest::Set(0, 0);
    Game::SceneLoader::isLoading = false;
    ProgressTest::TearDown();
}

RadirEngine::AnimationCurve* SessionLevelTest::Constant(float value)
{
    return RadirEngine::AnimationCurve::MakeEaseCurve(0.0f, value, 1.0f, value);
}

RadirEngine::AnimationCurve* SessionLevelTest::Rising()
{
    return RadirEngine::AnimationCurve::MakeEaseCurve(0.0f, 0.0f, 1.0f, 1.0f);
}

RadirEngine::UI::EventSystem* SessionLevelTest::MakeEventSystem()
{
    if (RadirEngine::UI::EventSystem* current = RadirEngine::UI::EventSystem::GetCurrent())
        return current;
    return NewComponent<RadirEngine::UI::EventSystem>("Event system");
}

RadirEngine::UI::Image* SessionLevelTest::MakeImage(const char* name)
{
    return Script<RadirEngine::UI::Image>(UiObject(name));
}

void SessionLevelTest::BuildLevel()
{
    Block("Floor", kSharedTag, 50.0f, 0.0f, 200.0f, 1.0f);
    m_Runner = MakeRunner(kStartX, 0.76f);

    Radir::GameObject& layoutObject = Object("Layout", 0.0f, 0.0f);
    m_Layout = Script<Game::LevelLayout>(layoutObject);
    m_Layout->startPoint = Wrapper<RadirEngine::Transform>(*Object("Start", kStartX, 0.76f).GetTransform());
    m_Layout->finishTrigger = Script<Game::LayerTrigger>(Object("Finish", kFinishX, 1.0f));
    m_Layout->startColourMode = 1;

    Radir::GameObject& counters = Object("Counters", 0.0f, 0.0f);
    m_CounterA = Script<Game::CollectibleCounter>(counters);
    m_CounterB = Script<Game::BonusCollectibleCounter>(counters);
    m_Boosts = Script<Game::BoostPickupCounter>(counters);
    m_Swaps = Script<Game::SwapRegistry>(counters);
    m_Time = Script<Game::TimeControl>(Object("Time", 0.0f, 0.0f));
    Script<Game::LevelPlayRequest>(Object("Play request", 0.0f, 0.0f));

    Radir::GameObject& cameraObject = Object("Camera", kStartX, 1.0f);
    m_Camera = Wrapper<RadirEngine::Camera>(Add<::Camera>(cameraObject, [](::Camera&) {}));
    Radir::GameObject& targetObject = Object("Camera target", kStartX, 1.0f);
    Body(targetObject, 0.0f, true);
    m_Follower = Script<Game::CameraTargetFollower>(targetObject);
    m_Follower->target = Wrapper<RadirEngine::Rigidbody2D>(*m_Runner.body);

    Radir::GameObject& faderRoot = Object("Fader root", 0.0f, 0.0f);
    m_Fader = Script<Game::ScreenFader>(Object("Fader", 0.0f, 0.0f));
    m_Fader->root = Wrapper<RadirEngine::GameObject>(faderRoot);
    m_Fader->root->SetActive(false);
    m_Fader->image = MakeImage("Fader image");
    m_Fader->alphaCurve = Rising();
    m_Fader->timeScaleCurve = Constant(0.25f);

    Radir::GameObject& overlayRoot = Object("Overlay root", 0.0f, 0.0f);
    m_Finish = Script<Game::FinishCameraSequence>(Object("Finish sequence", 0.0f, 0.0f));
    m_Finish->overlayRoot = Wrapper<RadirEngine::GameObject>(overlayRoot);
    m_Finish->overlayRoot->SetActive(false);
    m_Finish->overlay = MakeImage("Overlay");
    m_Finish->alphaCurve = Rising();
    m_Finish->timeScaleCurve = Constant(0.2f);
    m_Finish->fovCurve = Constant(1.5f);
    m_Finish->scaleCurve = Constant(2.0f);
    m_Finish->rollCurve = Constant(0.25f);

    m_Shaker = Script<Game::Shaker>(cameraObject);
    m_Shaker->curve = Constant(1.0f);
    m_FinishTween = Script<Game::PositionTween>(Object("Finish tween", kFinishX, 1.0f));
    Radir::GameObject& hudObject = Object("HUD", 0.0f, 0.0f);
    m_Hud = Script<Game::HudController>(hudObject);
    m_PauseButton = Script<Game::LayerTrigger>(Object("Pause button", 0.0f, 0.0f));
    m_Hud->pauseButton = m_PauseButton;
    Radir::GameObject& panel = Object("Pause panel", 0.0f, 0.0f);
    Script<Game::PausePanel>(panel);
    m_Menu = Script<Game::PauseMenu>(Object("Pause menu", 0.0f, 0.0f));
    m_Menu->panelPrefab = Wrapper<RadirEngine::GameObject>(panel);
    auto* uiRoot = Script<Game::LevelUiRoot>(hudObject);
    uiRoot->hud = m_Hud;
    uiRoot->pauseMenu = m_Menu;

    m_References = Script<Game::LevelReferences>(Object("References", 0.0f, 0.0f));
    m_References->runner = m_Runner.controller;
    m_References->runnerBody = Wrapper<RadirEngine::Rigidbody2D>(*m_Runner.body);
    m_References->cameraTarget = m_Follower;
    m_References->levelCamera = m_Camera;
    m_References->screenFader = m_Fader;
    m_References->finishSequence = m_Finish;
    m_References->finishTween = m_FinishTween;
    m_References->cameraShaker = m_Shaker;
}

Game::GameSessionManager* SessionLevelTest::BuildSession()
{
    m_Session = Script<Game::GameSessionManager>(Object("Session", 0.0f, 0.0f));
    if (m_Session != nullptr)
        m_Session->add_StateChanged(PlayListener::Handler<Game::GameSessionManager::StateHandler>("state", "OnInt", 1));
    Frames(1);
    return m_Session;
}

int SessionLevelTest::FramesUntilLoad(int limit)
{
    const size_t before = m_Scenes->loads.size();
    for (int count = 1; count <= limit; ++count)
    {
        Frames(1);
        if (m_Scenes->loads.size() != before)
            return count;
    }
    return limit + 1;
}
} // namespace GameTests
