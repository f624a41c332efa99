/*
 * Decides when the runner dies and carries out stopping and respawning. Start finds the sibling
 * components and connects their events; the handlers then either kill at once or start one of two
 * grace timers, which FixedUpdate counts down. Every death passes through Die, which plays the
 * effects and raises Died but leaves stopping or moving the runner to SetRunMode and RespawnAt. A
 * respawn continues in RunnerRespawn, a coroutine that freezes the runner, sets its colour and
 * releases it over several resumptions.
 */
#include "Game/Play/Runner/RunnerController.h"

#include "Game/Flow/DescribeEnumerator.h"
#include "Game/Flow/EventHandlers.h"
#include "Game/Flow/PlaySummary.h"
#include "Game/GameNames.h"
#include "Game/Play/Runner/TouchGestures.h"
#include "Game/Play/SceneSetup.h"
#include "Platform/ScriptingRuntime/ClassLibrary/SystemExceptions.h"
#include "Platform/ScriptingRuntime/Exception.h"
#include "ScriptApi/Core/Time.h"
#include "ScriptApi/Core/YieldInstructions.h"

namespace Game
{
using RadirEngine::Vector2;
using RadirEngine::Vector3;

namespace
{
// A switch on a surface within this angle of the gravity direction (a ceiling) starts no grace.
constexpr float kCeilingAngle = 45.0f;
// Bits of the flags given to OnFlagsChanged. They combine: 5 freezes the acceleration and removes
// gravity while damping stays on.
constexpr int32_t kFreezeAcceleration = 1;
constexpr int32_t kNoDamping = 2;
constexpr int32_t kNoGravity = 4;
} // namespace

void RunnerController::Construct()
{
    // Both are in seconds, counted down in fixed steps.
    contactGrace = 0.09f;
    switchGrace = 0.1f;
}

void RunnerController::add_Died(DiedHandler* handler)
{
    Died = CombinedHandler(Died, handler, true);
}
void RunnerController::remove_Died(DiedHandler* handler)
{
    Died = CombinedHandler(Died, handler, false);
}
void RunnerController::add_Respawned(Handler* handler)
{
    Respawned = CombinedHandler(Respawned, handler, true);
}
void RunnerController::remove_Respawned(Handler* handler)
{
    Respawned = CombinedHandler(Respawned, handler, false);
}
void RunnerController::add_Boosted(Handler* handler)
{
    Boosted = CombinedHandler(Boosted, handler, true);
}
void RunnerController::remove_Boosted(Handler* handler)
{
    Boosted = CombinedHandler(Boosted, handler, false);
}

void RunnerController::FindParts()
{
    colourMode = GetComponent<RunnerColourMode>();
    contacts = GetComponent<ContactTracker>();
    runSpeed = GetComponent<RunSpeedController>();
    jump = GetComponent<JumpController>();
    body2D = GetComponent<RadirEngine::Rigidbody2D>();
    // The boost is optional: it is not among the required parts below, and Connect skips it when
    // it is absent.
    boost = GetComponent<SwitchBoost>();
    cachedTransform = get_transform();
    SceneSetup::Require(colourMode, this, "colourMode");
    SceneSetup::Require(contacts, this, "contacts");
    SceneSetup::Require(runSpeed, this, "runSpeed");
    SceneSetup::Require(jump, this, "jump");
    SceneSetup::Require(body2D, this, "body2D");
    SceneSetup::Require(zoneSensor, this, "zoneSensor");
    SceneSetup::Require(deathBurst, this, "deathBurst");
    SceneSetup::Require(body, this, "body");
}

// Each handler is connected once and never removed: the runner lives as long as its scene.
void RunnerController::Connect()
{
    // The number passed to HandlerOf matches the parameter count of the named method, so a changed
    // signature needs a changed number here.
    TouchGestures* touches = TouchGestures::get_Instance();
    if (SceneSetup::Require(touches, this, "TouchGestures"))
        touches->add_TapEvent(HandlerOf<TouchGestures::Handler>(this, "OnTap", 0));
    if (SceneSetup::IsLive(zoneSensor))
        zoneSensor->add_FlagsChanged(HandlerOf<ZoneFlagSensor::FlagsHandler>(this, "OnFlagsChanged", 1));
    if (SceneSetup::IsLive(colourMode))
        colourMode->add_ModeChanged(HandlerOf<RunnerColourMode::ModeHandler>(this, "OnModeChanged", 2));
    if (SceneSetup::IsLive(contacts))
    {
        contacts->add_ContactAdded(HandlerOf<ContactTracker::AddedHandler>(this, "OnContactAdded", 3));
        contacts->add_ContactsLost(HandlerOf<ContactTracker::Handler>(this, "OnContactsLost", 0));
        contacts->add_MixedContacts(HandlerOf<ContactTracker::Handler>(this, "OnMixedContacts", 0));
    }
    if (SceneSetup::IsLive(boost))
        boost->add_BoostFired(HandlerOf<SwitchBoost::Handler>(this, "OnBoostFired", 0));
}

void RunnerController::Start()
{
    // Connect subscribes to the components that FindParts stores, so this order must stay.
    FindParts();
    Connect();
    // Zones and the respawn freeze set the body's scale to 0, and both restore it from this copy.
    if (SceneSetup::IsLive(body2D))
        gravityScale = body2D->get_gravityScale();
}

void RunnerController::Die(Vector3 normal, const char* rule)
{
    PlaySummary::NoteDeathRule(rule);
    if (SceneSetup::IsLive(deathBurst))
    {
        // The position is read and the effects are played before Died is raised, so a listener
        // that moves the runner cannot shift them away from the place of death.
        const Vector2 at = SceneSetup::IsLive(body2D) ? body2D->get_position() : Vector2::ZeroVector();
        // Mode 0 stands for no known colour here.
        deathBurst->Play(SceneSetup::IsLive(colourMode) ? colourMode->Mode() : 0, Vector3 {at.x, at.y, 0.0f}, normal);
    }
    if (Died != nullptr)
        Died->Invoke(this, nullptr);
    // Holds back the other rules that test it until the next FixedUpdate clears it, so one step
    // does not report the same death under several rules.
    diedThisStep = true;
}

void RunnerController::DieAtContact(const char* rule)
{
    // The effects point along the normal of the latest contact; with no tracker the normal is
    // zero.
    const Vector2 normal = SceneSetup::IsLive(contacts) ? contacts->LastNormal() : Vector2::ZeroVector();
    Die(Vector3 {normal.x, normal.y, 0.0f}, rule);
}

// Order matters: the fall, then the contact grace's expiry, then the switch grace; the contact
// timer runs on below zero every running step until a contact restarts it.
void RunnerController::FixedUpdate()
{
    // Cleared before the run mode test, so the flag cannot stay set from an earlier step.
    diedThisStep = false;
    if (runMode != kRunning)
        return;
    const float dt = RadirEngine::Time::get_fixedDeltaTime();
    // A fall has no surface, so its effects point up, and it excludes the colour rule for this
    // step. The colour rule fires on the one step where the timer crosses zero: with a grace of
    // 0.09 and a step of 0.02 it runs 0.09, 0.07, 0.05, 0.03, 0.01 and the fifth step kills. If
    // the runner has changed to pendingMode by then, nothing happens.
    if (SceneSetup::IsLive(cachedTransform) && cachedTransform->get_position().y < 0.0f)
        Die(Vector3::UpVector(), "fall");
    else if (pendingMode != 0 && SceneSetup::IsLive(colourMode) && pendingMode != colourMode->Mode()
        && contactGraceTimer > 0.0f && contactGraceTimer - dt <= 0.0f)
        DieAtContact("colour");
    // The colour is not tested again at expiry. What ends this grace early is a new matching
    // contact or the loss of all contacts, both of which set the timer to 0.
    if (switchGraceTimer > 0.0f)
    {
        switchGraceTimer -= dt;
        // After another death in the same step the grace still runs out, but without a second
        // Died.
        if (switchGraceTimer <= 0.0f && !diedThisStep)
            DieAtContact("switch");
    }
    contactGraceTimer -= dt;
}

void RunnerController::OnContactAdded(ContactRecord* record, int32_t, Vector2)
{
    if (runMode != kRunning || record == nullptr || !SceneSetup::IsLive(colourMode))
        return;
    // A live object's current tag is preferred; the tag stored in the record serves when the
    // object is gone.
    managed::String* tag = SceneSetup::IsLive(record->gameObject) ? record->gameObject->get_tag() : record->tag;
    if (colourMode->IsTagMatching(tag))
    {
        // Landing on a matching surface forgives an earlier switch to the wrong colour.
        switchGraceTimer = 0.0f;
        return;
    }
    if (colourMode->IsTagUncoloured(tag))
    {
        // An uncoloured surface kills in either mode and without grace, and a null tag falls in
        // this group too.
        if (!diedThisStep)
            DieAtContact("uncoloured");
        return;
    }
    // What remains is a surface of the other colour, so this is 1 or 2, the mode the runner must
    // reach before the grace ends.
    pendingMode = colourMode->ModeOfTag(tag);
    // A running grace is not restarted, so touching several wrong surfaces in a row does not
    // prolong it.
    if (contactGraceTimer <= 0.0f)
        contactGraceTimer = contactGrace;
}

void RunnerController::OnModeChanged(int32_t, bool)
{
    if (runMode != kRunning || !SceneSetup::IsLive(contacts))
        return;
    // Judges the surface already being touched, since a switch brings no new contact and
    // OnContactAdded would not see it. Without a contact, or when the new colour fits, there is
    // nothing to punish.
    managed::String* tag = contacts->LastTag();
    if (tag == nullptr || colourMode->IsTagMatching(tag) || contacts->ContactCount() < 1)
        return;
    // With gravity pointing down, a ceiling's normal also points down and gives 0 degrees, a wall
    // gives 90 and a floor 180, so walls and floors start the grace.
    const bool ceiling
        = Vector2::AngleBetween(contacts->LastNormal(), RadirEngine::Physics2D::get_gravity()) <= kCeilingAngle;
    // Further switches during a running grace do not extend it.
    if (!ceiling && switchGraceTimer <= 0.0f)
        switchGraceTimer = switchGrace;
}

void RunnerController::OnTap()
{
    if (runMode != kRunning || !SceneSetup::IsLive(colourMode))
        return;
    // Set before the toggle, so ModeChanged listeners already see that the player has switched.
    hasSwitched = true;
    colourMode->ToggleMode(false);
}

void RunnerController::OnFlagsChanged(int32_t flags)
{
    if (SceneSetup::IsLive(runSpeed))
    {
        // The flags describe the whole state, not a change: a bit that is absent turns its effect
        // off again, and 0 restores normal running.
        runSpeed->set_FreezeAcceleration((flags & kFreezeAcceleration) != 0);
        runSpeed->set_NoDamping((flags & kNoDamping) != 0);
    }
    if (SceneSetup::IsLive(body2D))
        body2D->set_gravityScale((flags & kNoGravity) != 0 ? 0.0f : gravityScale);
}

void RunnerController::OnContactsLost()
{
    // In the air no surface can conflict with the new colour. The contact grace is left running.
    switchGraceTimer = 0.0f;
}

void RunnerController::OnMixedContacts()
{
    // Touching surfaces with mixed tags kills without grace, whatever the current colour.
    if (!diedThisStep && runMode == kRunning)
        DieAtContact("seam");
}

void RunnerController::OnBoostFired()
{
    if (Boosted != nullptr)
        Boosted->Invoke();
}

void RunnerController::StopRun()
{
    // Disabling ends the fixed steps but not the connected events, so the handlers that kill or
    // switch colour test runMode themselves.
    set_enabled(false);
    RadirEngine::Behaviour* parts[] = {runSpeed, jump, colourMode};
    for (RadirEngine::Behaviour* part : parts)
    {
        if (SceneSetup::IsLive(part))
            part->set_enabled(false);
    }
}

// Only 2 and 3 act; nothing is re-enabled, a new attempt reloads the scene.
void RunnerController::SetRunMode(int32_t mode)
{
    // Setting the same mode again does nothing, so the stopping steps are not repeated.
    if (mode == runMode)
        return;
    if (mode == kDead || mode == kFinished)
        StopRun();
    // Death also takes the body out of the simulation and hides it; a finished run leaves both as
    // they are.
    if (mode == kDead)
    {
        if (SceneSetup::IsLive(body2D))
            body2D->set_simulated(false);
        if (SceneSetup::IsLive(body))
            body->SetActive(false);
    }
    runMode = mode;
}

void RunnerController::SetPosition(Vector3 position)
{
    if (SceneSetup::IsLive(body2D))
        body2D->set_position(Vector2 {position.x, position.y});
}

void RunnerController::SetColourMode(int32_t mode)
{
    if (!SceneSetup::IsLive(colourMode) || colourMode->Mode() == mode)
        return;
    // A toggle reaches the wanted mode because the modes are just 1 and 2 and the equal case has
    // returned above. Passing true marks the switch as not made by the player.
    colourMode->ToggleMode(true);
    // Must follow the toggle, which starts the count at 0.
    colourMode->set_TimeSinceSwitch(-1.0f);
}

// The contact grace of the surfaces left behind ends here: it would kill the runner at the
// checkpoint a few steps after a death by another rule (contacts lost end only the switch grace).
void RunnerController::RespawnAt(int32_t mode, Vector3 position)
{
    pendingMode = 0;
    contactGraceTimer = 0.0f;
    // The body is moved before Respawned is raised, so listeners find it at the new position.
    SetPosition(position);
    if (Respawned != nullptr)
        Respawned->Invoke();
    // A respawn still in progress is stopped first; otherwise its last step could release the
    // runner during the new pause.
    if (respawnRoutine != nullptr)
        StopCoroutine(respawnRoutine);
    auto* routine = managed::New<RunnerRespawn>();
    routine->owner = this;
    routine->mode = mode;
    respawnRoutine = reinterpret_cast<managed::IEnumerator*>(routine);
    StartCoroutine(respawnRoutine);
}

void RunnerController::FreezeForRespawn()
{
    // With the speed controller still enabled, its next fixed step could set the body moving
    // again.
    if (SceneSetup::IsLive(runSpeed))
        runSpeed->set_enabled(false);
    if (SceneSetup::IsLive(body2D))
    {
        body2D->set_gravityScale(0.0f);
        body2D->set_velocity(Vector2::ZeroVector());
    }
}

void RunnerController::MatchRespawnMode(int32_t mode)
{
    // 0 means that the current colour is kept.
    if (mode != 0)
        SetColourMode(mode);
}

void RunnerController::ResumeAfterRespawn()
{
    if (SceneSetup::IsLive(runSpeed))
        runSpeed->set_enabled(true);
    // Undoes the zero scale set by FreezeForRespawn; the velocity stays as it is and builds up
    // again from there.
    if (SceneSetup::IsLive(body2D))
        body2D->set_gravityScale(gravityScale);
}

bool RunnerRespawn::MoveNext()
{
    if (owner == nullptr)
        return false;
    // The switch tests the old state while the field already holds the next one. State 0 freezes
    // and leaves 1, state 1 sets the colour and leaves 2, state 2 releases the runner and ends the
    // coroutine; later calls fall to the default and also return false.
    switch (state++)
    {
    case 0:
        owner->FreezeForRespawn();
        return true;
    case 1:
        owner->MatchRespawnMode(mode);
        return true;
    case 2:
        owner->ResumeAfterRespawn();
        return false;
    default:
        return false;
    }
}

managed::Object* RunnerRespawn::get_Current()
{
    // Read after MoveNext, so the state is already one further: 1 is the wait after the freeze,
    // until the end of the frame, and 2 is the pause after the colour change, before the release.
    if (state == 1)
        return managed::New<RadirEngine::WaitForEndOfFrame>();
    if (state == 2)
    {
        auto* wait = managed::New<RadirEngine::WaitForSeconds>();
        wait->Construct(RunnerController::kRespawnPause);
        return wait;
    }
    return nullptr;
}

void RunnerRespawn::Reset()
{
    // RespawnAt creates a new routine each time, so rewinding is never needed.
    managed::Raise(managed::ClassOf<managed::NotSupportedException>(), "A respawn cannot be restarted.");
}

RADIR_MANAGED_CLASS(RunnerController, RadirEngine::MonoBehaviour, kGameNamespace, "RunnerController")
{
    RADIR_FIELD(deathBurst);
    RADIR_FIELD(zoneSensor);
    RADIR_FIELD(body);
    RADIR_FIELD(contactGrace);
    RADIR_FIELD(switchGrace);
    RADIR_FIELD(colourMode).Private();
    RADIR_FIELD(contacts).Private();
    RADIR_FIELD(runSpeed).Private();
    RADIR_FIELD(jump).Private();
    RADIR_FIELD(body2D).Private();
    RADIR_FIELD(cachedTransform).Private();
    RADIR_FIELD(gravityScale).Private();
    RADIR_FIELD(boost).Private();
    RADIR_FIELD(runMode).Private();
    RADIR_FIELD(pendingMode).Private();
    RADIR_FIELD(contactGraceTimer).Private();
    RADIR_FIELD(switchGraceTimer).Private();
    RADIR_FIELD(diedThisStep).Private();
    RADIR_FIELD(Respawned).Private();
    RADIR_FIELD(Died).Private();
    RADIR_FIELD(Boosted).Private();
    RADIR_FIELD(hasSwitched).Private();
    RADIR_FIELD(respawnRoutine).Private();
    RADIR_CONSTRUCTOR(Construct);
    RADIR_METHOD(RunMode);
    RADIR_METHOD(SetRunMode);
    RADIR_METHOD(get_HasSwitched);
    RADIR_METHOD(set_HasSwitched);
    RADIR_METHOD(SetPosition);
    RADIR_METHOD(SetColourMode);
    RADIR_METHOD(RespawnAt);
    RADIR_METHOD(add_Died);
    RADIR_METHOD(remove_Died);
    RADIR_METHOD(add_Respawned);
    RADIR_METHOD(remove_Respawned);
    RADIR_METHOD(add_Boosted);
    RADIR_METHOD(remove_Boosted);
    RADIR_METHOD(Start).Private();
    RADIR_METHOD(FixedUpdate).Private();
    // Connect refers to these handlers by name as strings, so a rename has to be made here, in
    // Connect and in the method itself.
    RADIR_METHOD(OnTap).Private();
    RADIR_METHOD(OnFlagsChanged).Private();
    RADIR_METHOD(OnModeChanged).Private();
    RADIR_METHOD(OnContactAdded).Private();
    RADIR_METHOD(OnContactsLost).Private();
    RADIR_METHOD(OnMixedContacts).Private();
    RADIR_METHOD(OnBoostFired).Private();
    RADIR_METHOD(FreezeForRespawn).Private();
    RADIR_METHOD(MatchRespawnMode).Private();
    RADIR_METHOD(ResumeAfterRespawn).Private();
}

RADIR_MANAGED_CLASS(RunnerRespawn, managed::Object, kGameNamespace, "RunnerRespawn")
{
    // Adds the shared enumerator description; the fields below are the routine's own state between
    // resumptions.
    DescribeEnumerator(builder);
    RADIR_FIELD(owner).Private();
    RADIR_FIELD(mode).Private();
    RADIR_FIELD(state).Private();
}
} // namespace Game
