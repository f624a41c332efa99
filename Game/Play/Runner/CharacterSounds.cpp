/*
 * Plays sounds in answer to events from the jump, contact, colour mode, runner, boost and pickup
 * components. Start subscribes the handlers, and from then on each acts when its event is raised.
 * Some play a cue at once; the jump whoosh and the boost loop last longer, so several handlers
 * share the work of starting and ending them. boostActive remembers a running boost while the
 * runner is in the air and the loop is silent.
 */
#include "Game/Play/Runner/CharacterSounds.h"

#include "Game/Flow/EventHandlers.h"
#include "Game/GameNames.h"
#include "Game/Play/Pickups/BonusCollectibleCounter.h"
#include "Game/Play/Pickups/BoostPickupCounter.h"
#include "Game/Play/Pickups/CollectibleCounter.h"
#include "Game/Play/SceneSetup.h"

#include <algorithm>
#include <cmath>

namespace Game
{
using RadirEngine::Vector2;

void CharacterSounds::Start()
{
    using Handler = RadirEngine::Events::EventAction<>;
    soundBoard = SoundBoard::get_Instance();
    // The string names the handler and the number is its parameter count; both must be kept in
    // step with the method, which is registered at the end of the file.
    SceneSetup::Present(jump)->add_Jumped(HandlerOf<JumpController::IndexHandler>(this, "OnJumped", 1));
    jump->add_Released(HandlerOf<Handler>(this, "OnReleased", 0));
    SceneSetup::Present(stepRelay)->add_Fired(HandlerOf<Handler>(this, "OnStep", 0));
    SceneSetup::Present(contacts)->add_ContactAdded(HandlerOf<ContactTracker::AddedHandler>(this, "OnContactAdded", 3));
    contacts->add_ContactsLost(HandlerOf<Handler>(this, "OnContactsLost", 0));
    SceneSetup::Present(colourMode)
        ->add_ModeChanged(HandlerOf<RunnerColourMode::ModeHandler>(this, "OnModeChanged", 2));
    // The counters are optional: where none is live, its event is left unsubscribed.
    if (CollectibleCounter* counter = CollectibleCounter::get_Instance(); SceneSetup::IsLive(counter))
        counter->add_Changed(HandlerOf<Handler>(this, "OnCollectibleChanged", 0));
    if (BonusCollectibleCounter* counter = BonusCollectibleCounter::get_Instance(); SceneSetup::IsLive(counter))
        counter->add_Changed(HandlerOf<Handler>(this, "OnBonusChanged", 0));
    SceneSetup::Present(runner)->add_Boosted(HandlerOf<Handler>(this, "OnBoosted", 0));
    runner->add_Died(HandlerOf<RunnerController::DiedHandler>(this, "OnDied", 2));
    if (BoostPickupCounter* counter = BoostPickupCounter::get_Instance(); SceneSetup::IsLive(counter))
        counter->add_Collected(HandlerOf<BoostPickup::ValueHandler>(this, "OnBoostPickup", 1));
    SceneSetup::Present(speedBoost)->add_BoostStarted(HandlerOf<Handler>(this, "OnBoostStarted", 0));
    speedBoost->add_BoostEnded(HandlerOf<Handler>(this, "OnBoostEnded", 0));
}

void CharacterSounds::OnJumped(int32_t index)
{
    SoundBoard* board = SceneSetup::Present(soundBoard);
    // Index 0 is the jump that can start from the ground; without contact it has a sound of its
    // own. The whoosh follows in all three cases and is released by letting go, by a new contact
    // or by death.
    if (index != 0)
        board->PlayAirJump();
    else if (SceneSetup::Present(contacts)->HasContact())
        board->PlayJump();
    else
        board->PlayUngroundedJump();
    board->StartJumpWhoosh();
}

void CharacterSounds::OnReleased()
{
    SceneSetup::Present(soundBoard)->ReleaseJumpWhoosh();
}

void CharacterSounds::OnStep()
{
    if (SceneSetup::Present(contacts)->HasContact())
        SceneSetup::Present(soundBoard)->PlayVariation1();
}

float CharacterSounds::LandingStrength(Vector2 normal, Vector2 impactVelocity, bool& wall)
{
    // An angle of exactly 80 is a wall. With normal (0, 1) and velocity (5, -3) the normal speed
    // is 3, so a floor gives (3 - 2) * 0.6 = 0.6, squared 0.36.
    const float angle = Vector2::AngleBetween(normal, Vector2 {0.0f, 1.0f});
    const float speed = std::fabs(Vector2::DotProduct(normal, impactVelocity));
    wall = !(angle < kFloorAngle);
    // The clamp must precede the square: a floor speed of 1 gives -0.6, which would otherwise
    // square to 0.36 and be heard.
    const float s = std::clamp(wall ? speed * 0.6f : (speed - 2.0f) * 0.6f, 0.0f, 1.0f);
    return s * s;
}

void CharacterSounds::OnContactAdded(ContactRecord*, int32_t, Vector2 impactVelocity)
{
    SoundBoard* board = SceneSetup::Present(soundBoard);
    bool wall = false;
    // LastNormal prefers the normal of the tracker's downward cast, so it can differ from the new
    // contact's own.
    const float strength = LandingStrength(SceneSetup::Present(contacts)->LastNormal(), impactVelocity, wall);
    if (wall)
        board->PlayWallHit(strength);
    else if (strength > 0.0f)
        board->PlayLanding(strength);
    board->ReleaseJumpWhoosh();
    // OnContactsLost stops the loop but leaves boostActive set, so a new contact resumes it here.
    if (boostActive)
        board->StartBoostLoop();
}

void CharacterSounds::OnContactsLost()
{
    SceneSetup::Present(soundBoard)->StopBoostLoop();
}

// A programmatic change (a respawn forcing the mode) is silent.
void CharacterSounds::OnModeChanged(int32_t mode, bool programmatic)
{
    if (programmatic)
        return;
    if (mode == 2)
        SceneSetup::Present(soundBoard)->PlayModeSwitchTo2();
    else
        SceneSetup::Present(soundBoard)->PlayModeSwitchToOther();
}

void CharacterSounds::OnCollectibleChanged()
{
    SceneSetup::Present(soundBoard)->PlayVariation4();
}

void CharacterSounds::OnBonusChanged()
{
    SceneSetup::Present(soundBoard)->PlayVariation2();
}

void CharacterSounds::OnBoosted()
{
    SceneSetup::Present(soundBoard)->PlayStep();
}

void CharacterSounds::OnDied(managed::Object*, managed::Object*)
{
    SoundBoard* board = SceneSetup::Present(soundBoard);
    // Both lasting sounds are ended here, without waiting for a release or a lost contact.
    board->ReleaseJumpWhoosh();
    board->StopBoostLoop();
    board->PlayDeath();
}

void CharacterSounds::OnBoostPickup(int32_t value)
{
    // Values other than 1 and 2 are silent.
    if (value == 2)
        SceneSetup::Present(soundBoard)->PlayBoostTrigger();
    else if (value == 1)
        SceneSetup::Present(soundBoard)->PlayBoostPickup();
}

void CharacterSounds::OnBoostStarted()
{
    // Set even in the air, where nothing is played yet and OnContactAdded starts the loop later.
    boostActive = true;
    if (SceneSetup::Present(contacts)->HasContact())
        SceneSetup::Present(soundBoard)->StartBoostLoop();
}

void CharacterSounds::OnBoostEnded()
{
    // Cleared so that a later contact does not start the loop again.
    boostActive = false;
    SceneSetup::Present(soundBoard)->StopBoostLoop();
}

RADIR_MANAGED_CLASS(CharacterSounds, RadirEngine::MonoBehaviour, kGameNamespace, "CharacterSounds")
{
    RADIR_FIELD(jump);
    RADIR_FIELD(stepRelay);
    RADIR_FIELD(contacts);
    RADIR_FIELD(colourMode);
    RADIR_FIELD(runner);
    RADIR_FIELD(speedBoost);
    RADIR_FIELD(soundBoard).Private();
    RADIR_FIELD(boostActive).Private();
    RADIR_METHOD(Start).Private();
    RADIR_METHOD(OnJumped).Private();
    RADIR_METHOD(OnReleased).Private();
    RADIR_METHOD(OnStep).Private();
    RADIR_METHOD(OnContactAdded).Private();
    RADIR_METHOD(OnContactsLost).Private();
    RADIR_METHOD(OnModeChanged).Private();
    RADIR_METHOD(OnCollectibleChanged).Private();
    RADIR_METHOD(OnBonusChanged).Private();
    RADIR_METHOD(OnBoosted).Private();
    RADIR_METHOD(OnDied).Private();
    RADIR_METHOD(OnBoostPickup).Private();
    RADIR_METHOD(OnBoostStarted).Private();
    RADIR_METHOD(OnBoostEnded).Private();
}
} // namespace Game
