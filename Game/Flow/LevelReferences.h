#pragma once

#include "Game/Flow/LazySingletonBehaviour.h"
#include "ScriptApi/Core/GameObject.h"
#include "ScriptApi/Physics/Physics2D.h"
#include "ScriptApi/Rendering/Camera.h"

namespace Game
{
struct CameraTargetFollower;
struct FinishCameraSequence;
struct PositionTween;
struct RunnerController;
struct ScreenFader;
struct Shaker;

// The level scene's main objects, wired in the scene, through which the level's parts find each
// other.
struct LevelReferences : LazySingletonBehaviour<LevelReferences>
{
    RunnerController* runner;
    RadirEngine::Rigidbody2D* runnerBody;
    CameraTargetFollower* cameraTarget;
    PositionTween* finishTween;
    RadirEngine::Camera* levelCamera;
    RadirEngine::GameObject* unused;
    ScreenFader* screenFader;
    FinishCameraSequence* finishSequence;
    Shaker* cameraShaker;
    // Destroyed when the game is paused; none when the level has none.
    RadirEngine::GameObject* destroyOnPause;

    RunnerController* get_Runner() const { return runner; }
    RadirEngine::Rigidbody2D* get_RunnerBody() const { return runnerBody; }
    CameraTargetFollower* get_CameraTarget() const { return cameraTarget; }
    PositionTween* get_FinishTween() const { return finishTween; }
    RadirEngine::Camera* get_LevelCamera() const { return levelCamera; }
    RadirEngine::GameObject* get_Unused() const { return unused; }
    ScreenFader* get_ScreenFader() const { return screenFader; }
    FinishCameraSequence* get_FinishSequence() const { return finishSequence; }
    Shaker* get_CameraShaker() const { return cameraShaker; }
    RadirEngine::GameObject* get_DestroyOnPause() const { return destroyOnPause; }
};
RADIR_MANAGED_TYPE(LevelReferences);
} // namespace Game
