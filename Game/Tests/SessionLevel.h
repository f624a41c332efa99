#pragma once

#include "Game/Tests/ProgressTestSupport.h"
#include "Game/Tests/SceneLoadProbe.h"

#include <optional>

namespace RadirEngine
{
struct AnimationCurve;
struct Camera;
namespace UI
{
struct EventSystem;
struct Image;
} // namespace UI
} // namespace RadirEngine

namespace Game
{
struct BonusCollectibleCounter;
struct BoostPickupCounter;
struct CameraTargetFollower;
struct CheckpointTracker;
struct CollectibleCounter;
struct FinishCameraSequence;
struct GameSessionManager;
struct HudController;
struct PauseMenu;
struct PositionTween;
struct Shaker;
struct LayerTrigger;
struct LevelLayout;
struct LevelReferences;
struct ScreenFader;
struct SwapRegistry;
struct TimeControl;
} // namespace Game

namespace GameTests
{
// A level scene as the session runs it, on the progress test's catalog and store: the runner on
// a floor from the start point at x 5 toward the finish at x 105, the camera target and camera,
// the timer, the pickup counters, the swap registry, the screen fader, the finishing sequence and
// the references; scene loads go to the probe. `BuildSession` adds the manager (it wires itself
// as it awakes) and runs the frame in which it starts. State changes are noted "state:<n>".
class SessionLevelTest : public ProgressTest
{
protected:
    static constexpr float kStartX = 5.0f;
    static constexpr float kFinishX = 105.0f;
    static constexpr int32_t kWorld = 1;
    static constexpr int32_t kLevel = 0;

    void SetUp() override;
    void TearDown() override;

    // Every part but the manager; the level played is (kWorld, kLevel).
    void BuildLevel();
    Game::GameSessionManager* BuildSession();
    // The current UI event system, made on demand.
    RadirEngine::UI::EventSystem* MakeEventSystem();
    RadirEngine::UI::Image* MakeImage(const char* name);
    static RadirEngine::AnimationCurve* Constant(float value);
    static RadirEngine::AnimationCurve* Rising();
    // Frames of 0.02 s until the probe notes a load; the count run, or `limit` + 1 without one.
    int FramesUntilLoad(int limit);

    Runner m_Runner;
    std::optional<SceneLoadProbe> m_Scenes;
    Game::LevelLayout* m_Layout = nullptr;
    Game::LevelReferences* m_References = nullptr;
    Game::TimeControl* m_Time = nullptr;
    Game::CameraTargetFollower* m_Follower = nullptr;
    RadirEngine::Camera* m_Camera = nullptr;
    Game::CollectibleCounter* m_CounterA = nullptr;
    Game::BonusCollectibleCounter* m_CounterB = nullptr;
    Game::BoostPickupCounter* m_Boosts = nullptr;
    Game::SwapRegistry* m_Swaps = nullptr;
    Game::ScreenFader* m_Fader = nullptr;
    Game::FinishCameraSequence* m_Finish = nullptr;
    Game::GameSessionManager* m_Session = nullptr;
    Game::HudController* m_Hud = nullptr;
    // Enabled while the HUD's pause button may be pressed.
    Game::LayerTrigger* m_PauseButton = nullptr;
    Game::PauseMenu* m_Menu = nullptr;
    Game::PositionTween* m_FinishTween = nullptr;
    Game::Shaker* m_Shaker = nullptr;
};
} // namespace GameTests
