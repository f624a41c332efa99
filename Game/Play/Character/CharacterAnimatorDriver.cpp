/*
 * Turns the runner's contacts, velocity, jumps and boosts into animator parameters. OnEnable
 * subscribes to the jump and boost events, which call SetState and the boost flag methods; Update
 * recomputes slope, lean and run speed each frame from whichever sources are live. SetBool,
 * SetFloat and SetTrigger do nothing until HasAnimator finds an animator and has the name hashes
 * ready.
 */
#include "Game/Play/Character/CharacterAnimatorDriver.h"

#include "Game/Flow/EventHandlers.h"
#include "Game/GameNames.h"
#include "Game/Play/SceneSetup.h"
#include "ScriptApi/Core/Time.h"
#include "ScriptApi/Math/Mathf.h"

namespace Game
{
using RadirEngine::Mathf;
using RadirEngine::Vector2;

void CharacterAnimatorDriver::Construct()
{
    leanFactor = 0.2f;
    leanSmoothing = 2.0f;
    speedScale = 4.0f;
}

// Flat ground gives 0.5, and the sign of normal.x picks the side: 18 degrees gives 0.7 for a
// negative x and 0.3 otherwise. From 45 degrees on the result stays at 1 or 0.
float CharacterAnimatorDriver::SlopeTarget(Vector2 normal, float degreesFromUp)
{
    return Mathf::ClampUnit(degreesFromUp / (normal.x < 0.0f ? 90.0f : -90.0f) + 0.5f);
}

void CharacterAnimatorDriver::SetState(int32_t value)
{
    // A repeated value must not fire its trigger again or touch stateObject.
    if (value == state)
        return;
    const bool live = SceneSetup::IsLive(stateObject);
    if (value == 2)
    {
        if (live)
            stateObject->SetActive(true);
        SetTrigger(kEnterState2);
    }
    else if (value == 1)
    {
        if (live)
            stateObject->SetActive(false);
        SetTrigger(kEnterState1);
    }
    // A value other than 1 or 2 is only recorded, which lets the next 1 or 2 trigger again.
    state = value;
}

void CharacterAnimatorDriver::Awake()
{
    animator = GetComponent<RadirEngine::Animator>();
    // Starts at the level-ground value so that the first frames do not blend in from a full tilt.
    slopeBlend = 0.5f;
    HasAnimator();
}

// The hash is the animator module's: the names are hashed once there is an animator to set.
bool CharacterAnimatorDriver::HasAnimator()
{
    if (!SceneSetup::IsLive(animator))
        return false;
    if (parameterIds == nullptr)
    {
        parameterIds = managed::ArrayOf<int32_t>::New(kParameterCount);
        for (int32_t i = 0; i < kParameterCount; ++i)
            parameterIds->Data()[i]
                = RadirEngine::Animator::StringToHash(managed::String::NewFromUTF8(kParameterNames[i]));
    }
    return true;
}

void CharacterAnimatorDriver::OnEnable()
{
    if (SceneSetup::Require(jumps, this, "jumps"))
    {
        // Handlers are made once and reused, so each enable adds, and each disable removes, the
        // same objects.
        if (onJumped == nullptr)
            onJumped = HandlerOf<JumpController::IndexHandler>(this, "SetState", 1);
        jumps->add_Jumped(onJumped);
    }
    if (SceneSetup::Require(speedBoost, this, "speedBoost"))
    {
        if (onBoostStarted == nullptr)
        {
            onBoostStarted = HandlerOf<SpeedBoost::Handler>(this, "SetBoostFlag", 0);
            onBoostEnded = HandlerOf<SpeedBoost::Handler>(this, "ClearBoostFlag", 0);
        }
        speedBoost->add_BoostStarted(onBoostStarted);
        speedBoost->add_BoostEnded(onBoostEnded);
    }
}

void CharacterAnimatorDriver::OnDisable()
{
    if (SceneSetup::IsLive(jumps) && onJumped != nullptr)
        jumps->remove_Jumped(onJumped);
    // The started and ended handlers are created together, so one null check covers both.
    if (SceneSetup::IsLive(speedBoost) && onBoostStarted != nullptr)
    {
        speedBoost->remove_BoostStarted(onBoostStarted);
        speedBoost->remove_BoostEnded(onBoostEnded);
    }
}

void CharacterAnimatorDriver::Update()
{
    const float dt = RadirEngine::Time::get_deltaTime();
    // Both flags fall back to false in each frame without contact.
    bool upsideDown = false;
    bool onSlope = false;
    if (SceneSetup::IsLive(contacts) && contacts->HasContact())
    {
        const Vector2 normal = contacts->LastNormal();
        const float degrees = Vector2::AngleBetween(normal, Vector2::UpVector());
        upsideDown = degrees > kUpsideDownDegrees;
        // A steeper contact leaves slopeBlend as it was; without contact it eases back to 0.5.
        if (degrees < kWalkableDegrees)
        {
            onSlope = true;
            slopeBlend = Mathf::Interpolate(slopeBlend, SlopeTarget(normal, degrees), dt * kSlopeRate);
        }
    }
    else
        slopeBlend = Mathf::Interpolate(slopeBlend, 0.5f, dt * kSlopeRate);
    SetFloat(kSlopeBlend, slopeBlend);
    SetBool(kUpsideDown, upsideDown);
    SetBool(kOnSlope, onSlope);

    const Vector2 velocity = SceneSetup::IsLive(body2D) ? body2D->get_velocity() : Vector2::ZeroVector();
    smoothedVerticalSpeed = Mathf::Interpolate(smoothedVerticalSpeed, velocity.y, dt * leanSmoothing);
    // Rising lowers the value and falling raises it: with leanFactor 0.2 a smoothed speed of 1
    // gives 0.3, and the ends 0 and 1 come at 2.5 and -2.5.
    SetFloat(kLean, Mathf::ClampUnit(0.5f - smoothedVerticalSpeed * leanFactor));
    // At speedScale 4, speed 4 gives 1 and anything from 6 up gives 1.5; the floor of 0.05 keeps
    // the value above zero at rest or when moving backwards.
    SetFloat(kRunSpeed, Mathf::ClampFloat(velocity.x / speedScale, 0.05f, 1.5f));
}

void CharacterAnimatorDriver::SetBool(int32_t parameter, bool value)
{
    if (HasAnimator())
        animator->SetBool(parameterIds->Data()[parameter], value);
}

void CharacterAnimatorDriver::SetFloat(int32_t parameter, float value)
{
    if (HasAnimator())
        animator->SetFloat(parameterIds->Data()[parameter], value);
}

void CharacterAnimatorDriver::SetTrigger(int32_t parameter)
{
    if (HasAnimator())
        animator->SetTrigger(parameterIds->Data()[parameter]);
}

RADIR_MANAGED_CLASS(CharacterAnimatorDriver, RadirEngine::MonoBehaviour, kGameNamespace, "CharacterAnimatorDriver")
{
    RADIR_FIELD(contacts);
    RADIR_FIELD(jumps);
    RADIR_FIELD(body2D);
    RADIR_FIELD(speedBoost);
    RADIR_FIELD(leanFactor);
    RADIR_FIELD(leanSmoothing);
    RADIR_FIELD(speedScale);
    RADIR_FIELD(stateObject);
    RADIR_FIELD(animator).Private();
    RADIR_FIELD(parameterIds).Private();
    RADIR_FIELD(smoothedVerticalSpeed).Private();
    RADIR_FIELD(slopeBlend).Private();
    RADIR_FIELD(state).Private();
    RADIR_FIELD(onJumped).Private();
    RADIR_FIELD(onBoostStarted).Private();
    RADIR_FIELD(onBoostEnded).Private();
    RADIR_CONSTRUCTOR(Construct);
    RADIR_METHOD(SetState);
    RADIR_METHOD(SetState1);
    RADIR_METHOD(SetState2);
    RADIR_METHOD(SetBoostFlag);
    RADIR_METHOD(ClearBoostFlag);
    RADIR_METHOD(Awake).Private();
    RADIR_METHOD(OnEnable).Private();
    RADIR_METHOD(OnDisable).Private();
    RADIR_METHOD(Update).Private();
}
} // namespace Game
