#pragma once

#include "Game/Play/Motion/SpeedBoost.h"
#include "Game/Play/Runner/ContactTracker.h"
#include "Game/Play/Runner/JumpController.h"
#include "ScriptApi/Animation/Animator.h"
#include "ScriptApi/Core/GameObject.h"

#include <cstdint>

namespace Game
{
// Feeds the character's animator from its contacts and velocity: lean, ground and upside-down
// flags, a slope blend that drifts toward the ground's slant, the run speed, the boost flag, and a
// state that a jump in the air changes.
struct CharacterAnimatorDriver : RadirEngine::MonoBehaviour
{
    static constexpr int32_t kParameterCount = 8;
    enum Parameter : int32_t
    {
        kLean = 0,
        kOnSlope = 1,
        kBoosting = 2,
        kUpsideDown = 3,
        kSlopeBlend = 4,
        kEnterState1 = 5,
        kEnterState2 = 6,
        kRunSpeed = 7,
    };
    // The character's animator controller declares these, in the order above.
    static constexpr const char* kParameterNames[kParameterCount]
        = {"Lean", "OnSlope", "Boosting", "UpsideDown", "SlopeBlend", "EnterAirState", "EnterBoostState", "RunSpeed"};
    static constexpr float kWalkableDegrees = 46.0f;
    static constexpr float kUpsideDownDegrees = 120.0f;
    static constexpr float kSlopeRate = 6.0f;

    ContactTracker* contacts;
    JumpController* jumps;
    RadirEngine::Rigidbody2D* body2D;
    SpeedBoost* speedBoost;
    float leanFactor;
    float leanSmoothing;
    float speedScale;
    RadirEngine::GameObject* stateObject;
    RadirEngine::Animator* animator;
    managed::ArrayOf<int32_t>* parameterIds;
    float smoothedVerticalSpeed;
    float slopeBlend;
    int32_t state;
    JumpController::IndexHandler* onJumped;
    SpeedBoost::Handler* onBoostStarted;
    SpeedBoost::Handler* onBoostEnded;

    void Construct();
    void SetState(int32_t value);
    void SetState1() { SetState(1); }
    void SetState2() { SetState(2); }
    void SetBoostFlag() { SetBool(kBoosting, true); }
    void ClearBoostFlag() { SetBool(kBoosting, false); }

    void Awake();
    void OnEnable();
    void OnDisable();
    void Update();

    // The blend a contact normal pulls toward: 0.5 on flat ground, above it for a normal leaning
    // left (uphill to the right), below for one leaning right.
    static float SlopeTarget(RadirEngine::Vector2 normal, float degreesFromUp);

private:
    bool HasAnimator();
    void SetBool(int32_t parameter, bool value);
    void SetFloat(int32_t parameter, float value);
    void SetTrigger(int32_t parameter);
};
RADIR_MANAGED_TYPE(CharacterAnimatorDriver);
} // namespace Game
