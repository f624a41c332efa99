#pragma once

#include "ScriptApi/Animation/Animator.h"
#include "ScriptApi/Core/MonoBehaviour.h"

#include <cstdint>

namespace Game
{
// The first scene's start: the frame rate, the long-lived managers, the splash for a fixed time,
// then the first real scene: the first level on the very first start, the menu on every later
// one. Start modes 1 and 2 go straight to one of two fixed scenes.
struct BootSequence : RadirEngine::MonoBehaviour
{
    static constexpr int32_t kNormalStart = 0;
    static constexpr float kSplashSeconds = 2.0f;
    static constexpr float kFirstSplashSeconds = 2.3f;
    static constexpr const char* kFirstRunKey = "FirstRunDone";
    static constexpr const char* kFirstStartParameter = "FirstStart";

    int32_t startMode;
    RadirEngine::Animator* animator;

    int32_t get_StartMode() const { return startMode; }
    void Start();

    // The sequence's two steps: before the splash wait (its seconds), and after it.
    float Prepare();
    // The managers that live across scenes and must be there before any screen asks: the game
    // service signs in and the recorder learns its readiness while the first scene plays. A run
    // started in a level (no boot scene) makes them too.
    static void EnsureServices();
    void LoadFirstScene();
};
RADIR_MANAGED_TYPE(BootSequence);

struct BootRun : managed::Object
{
    BootSequence* owner;
    float wait;
    int32_t step;

    bool MoveNext();
    managed::Object* get_Current();
    void Reset();
};
RADIR_MANAGED_TYPE(BootRun);
} // namespace Game
