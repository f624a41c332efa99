#pragma once

#include "Game/Flow/LazySingletonBehaviour.h"
#include "ScriptApi/Core/GameObject.h"
#include "ScriptApi/Physics/Physics2D.h"
#include "ScriptApi/Rendering/Camera.h"

namespace Game
{
// The level scene's main objects, wired in the scene, through which the level's parts find each
// other. The components whose classes come with the game's later parts are held by their script
// component base until then.
struct LevelReferences : LazySingletonBehaviour<LevelReferences>
{
    RadirEngine::MonoBehaviour* runner;
    RadirEngine::Rigidbody2D* runnerBody;
    RadirEngine::MonoBehaviour* cameraTarget;
    RadirEngine::MonoBehaviour* finishTween;
    RadirEngine::Camera* levelCamera;
    RadirEngine::GameObject* unused;
    RadirEngine::MonoBehaviour* screenFader;
    RadirEngine::MonoBehaviour* finishSequence;
    RadirEngine::MonoBehaviour* cameraShaker;
    // Destroyed when the game is paused; none when the level has none.
    RadirEngine::GameObject* destroyOnPause;

    RadirEngine::MonoBehaviour* get_Runner() const { return runner; }
    RadirEngine::Rigidbody2D* get_RunnerBody() const { return runnerBody; }
    RadirEngine::MonoBehaviour* get_CameraTarget() const { return cameraTarget; }
    RadirEngine::MonoBehaviour* get_FinishTween() const { return finishTween; }
    RadirEngine::Camera* get_LevelCamera() const { return levelCamera; }
    RadirEngine::GameObject* get_Unused() const { return unused; }
    RadirEngine::MonoBehaviour* get_ScreenFader() const { return screenFader; }
    RadirEngine::MonoBehaviour* get_FinishSequence() const { return finishSequence; }
    RadirEngine::MonoBehaviour* get_CameraShaker() const { return cameraShaker; }
    RadirEngine::GameObject* get_DestroyOnPause() const { return destroyOnPause; }
};
RADIR_MANAGED_TYPE(LevelReferences);
} // namespace Game
