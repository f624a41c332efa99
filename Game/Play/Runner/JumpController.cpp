/*
 * Runs the jump as a small state machine in FixedUpdate, fed by the polled hold touch and by
 * landings reported through OnLanded. jumpCount says how many jumps were used since the last
 * ground contact, and canJump says whether the present touch may still start one. Start must have
 * found the contact tracker, body and touches before a step can do anything useful. Jumped is
 * raised as a jump starts and Released once when its touch ends.
 */
#include "Game/Play/Runner/JumpController.h"

#include "Game/Flow/EventHandlers.h"
#include "Game/GameNames.h"
#include "Game/Play/SceneSetup.h"
#include "ScriptApi/Core/Time.h"

#include <algorithm>
#include <limits>

namespace Game
{
using RadirEngine::Vector2;

void JumpController::Construct()
{
    jumpForce = 10.0f;
    minJumpSpeed = 4.0f;
    forceDecay = 0.5f;
}

// The last argument of CombinedHandler selects adding (true) or removing (false), and the result
// replaces the stored handler.
void JumpController::add_Jumped(IndexHandler* handler)
{
    Jumped = CombinedHandler(Jumped, handler, true);
}
void JumpController::remove_Jumped(IndexHandler* handler)
{
    Jumped = CombinedHandler(Jumped, handler, false);
}
void JumpController::add_Released(Handler* handler)
{
    Released = CombinedHandler(Released, handler, true);
}
void JumpController::remove_Released(Handler* handler)
{
    Released = CombinedHandler(Released, handler, false);
}

void JumpController::Start()
{
    touches = TouchGestures::get_Instance();
    contacts = GetComponent<ContactTracker>();
    body2D = GetComponent<RadirEngine::Rigidbody2D>();
    SceneSetup::Require(touches, this, "TouchGestures");
    SceneSetup::Require(body2D, this, "body2D");
    if (SceneSetup::Require(contacts, this, "contacts"))
        contacts->add_ContactAdded(HandlerOf<ContactTracker::AddedHandler>(this, "OnLanded", 3));
}

void JumpController::OnEnable()
{
    jumpCount = 0;
    isJumping = false;
    canJump = true;
    holdTime = 0.0f;
}

void JumpController::StartJump()
{
    const bool first = jumpCount == 0;
    isJumping = true;
    // Listeners receive the count before it goes up: 0 for the first jump, 1 for the second.
    if (Jumped != nullptr)
        Jumped->Invoke(jumpCount);
    ++jumpCount;
    currentForce = jumpForce;
    // The contact can still be reported just after take-off; without the lock it would set
    // jumpCount back to 0 and give away an extra jump in the air.
    if (first)
        groundLockTimer = kGroundLock;
    if (SceneSetup::IsLive(body2D))
    {
        const Vector2 velocity = body2D->get_velocity();
        // Raises a slow or falling body to the minimum and leaves a faster one alone: with a
        // minimum of 4, a vertical speed of -3 becomes 4 and 6 stays 6.
        body2D->set_velocity(Vector2 {velocity.x, std::max(velocity.y, minJumpSpeed)});
    }
}

void JumpController::FixedUpdate()
{
    const float dt = RadirEngine::Time::get_fixedDeltaTime();
    groundLockTimer = std::max(groundLockTimer - dt, 0.0f);
    if (groundLockTimer == 0.0f && SceneSetup::IsLive(contacts) && contacts->HasContact())
        jumpCount = 0;
    const bool held = SceneSetup::IsLive(touches) && touches->IsHoldTouched();
    holdTime = held ? holdTime + dt : 0.0f;
    if (held && jumpCount <= 2)
    {
        if (jumpCount <= 1 && canJump)
            StartJump();
        else if (SceneSetup::IsLive(body2D))
            body2D->AddForce(Vector2 {0.0f, currentForce}, RadirEngine::ForceMode2D::Force);
        // The starting step applies no force but still decays it, so with the defaults the next
        // held steps push with 5, 2.5, 1.25 and so on.
        currentForce *= forceDecay;
        // Uses up this touch: holding on cannot start a second jump, the touch must end first.
        canJump = false;
        return;
    }
    // canJump is still true when no touch has been used since the last release, so Released is
    // raised once per touch and not on every idle step.
    if (canJump)
        return;
    isJumping = false;
    currentForce = 0.0f;
    canJump = true;
    if (Released != nullptr)
        Released->Invoke();
}

void JumpController::OnLanded(ContactRecord*, int32_t, Vector2)
{
    if (groundLockTimer >= std::numeric_limits<float>::min())
        return;
    // A press made in the air after the second jump has already cleared canJump. If it is younger
    // than the buffer, say 0.1 s, setting canJump again lets the next held step jump without a new
    // touch.
    if (jumpCount == 2 && holdTime < kLandingBuffer)
        canJump = true;
    jumpCount = 0;
}

RADIR_MANAGED_CLASS(JumpController, RadirEngine::MonoBehaviour, kGameNamespace, "JumpController")
{
    RADIR_FIELD(jumpForce);
    RADIR_FIELD(minJumpSpeed);
    RADIR_FIELD(forceDecay);
    RADIR_FIELD(currentForce).Private();
    RADIR_FIELD(groundLockTimer).Private();
    RADIR_FIELD(jumpCount).Private();
    RADIR_FIELD(canJump).Private();
    RADIR_FIELD(isJumping).Private();
    RADIR_FIELD(holdTime).Private();
    RADIR_FIELD(contacts).Private();
    RADIR_FIELD(body2D).Private();
    RADIR_FIELD(touches).Private();
    RADIR_FIELD(Jumped).Private();
    RADIR_FIELD(Released).Private();
    RADIR_CONSTRUCTOR(Construct);
    RADIR_METHOD(JumpCount);
    RADIR_METHOD(IsJumping);
    RADIR_METHOD(add_Jumped);
    RADIR_METHOD(remove_Jumped);
    RADIR_METHOD(add_Released);
    RADIR_METHOD(remove_Released);
    RADIR_METHOD(Start).Private();
    RADIR_METHOD(OnEnable).Private();
    RADIR_METHOD(FixedUpdate).Private();
    RADIR_METHOD(OnLanded).Private();
}
} // namespace Game
