#pragma once

#include "Game/Play/Runner/ContactTracker.h"
#include "Game/Play/Runner/TouchGestures.h"
#include "ScriptApi/Core/MonoBehaviour.h"
#include "ScriptApi/Events/EventAction.h"
#include "ScriptApi/Physics/Physics2D.h"

#include <cstdint>

namespace Game
{
// Turns the held jump touch into a jump, one more in the air, and an upward force that halves
// each held step, so a longer press jumps higher. Ground contact resets the count except during
// the short lock after a first jump.
struct JumpController : RadirEngine::MonoBehaviour
{
    static constexpr float kGroundLock = 0.05f;
    // A touch that began this long before landing after a double jump jumps again at once.
    static constexpr float kLandingBuffer = 0.2f;

    using IndexHandler = RadirEngine::Events::EventAction<int32_t>;
    using Handler = RadirEngine::Events::EventAction<>;

    float jumpForce;
    float minJumpSpeed;
    float forceDecay;
    float currentForce;
    float groundLockTimer;
    int32_t jumpCount;
    bool canJump;
    bool isJumping;
    float holdTime;
    ContactTracker* contacts;
    RadirEngine::Rigidbody2D* body2D;
    TouchGestures* touches;
    IndexHandler* Jumped;
    Handler* Released;

    void Construct();
    int32_t JumpCount() const { return jumpCount; }
    bool IsJumping() const { return isJumping; }
    void add_Jumped(IndexHandler* handler);
    void remove_Jumped(IndexHandler* handler);
    void add_Released(Handler* handler);
    void remove_Released(Handler* handler);

    void Start();
    void OnEnable();
    void FixedUpdate();
    void OnLanded(ContactRecord* record, int32_t count, RadirEngine::Vector2 velocity);

private:
    void StartJump();
};
RADIR_MANAGED_TYPE(JumpController);
} // namespace Game
