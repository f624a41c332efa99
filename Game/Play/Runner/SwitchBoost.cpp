/*
 * Turns colour switches and landings into forward kicks of the runner. Start subscribes to the
 * contact tracker and the colour mode; a switch is tested at once against the last contact, and a
 * new contact is tested against the time since the switch. Both paths end in Kick, and they share
 * the kicked flag, which limits each switch to one kick.
 */
#include "Game/Play/Runner/SwitchBoost.h"

#include "Game/Flow/EventHandlers.h"
#include "Game/GameNames.h"
#include "Game/Play/SceneSetup.h"

namespace Game
{
using RadirEngine::Vector2;

void SwitchBoost::Construct()
{
    kickSpeed = 1.7f;
    landingWindow = 0.15f;
}

void SwitchBoost::add_BoostFired(Handler* handler)
{
    BoostFired = CombinedHandler(BoostFired, handler, true);
}

void SwitchBoost::remove_BoostFired(Handler* handler)
{
    BoostFired = CombinedHandler(BoostFired, handler, false);
}

bool SwitchBoost::FacesAgainstGravity(Vector2 normal)
{
    // With gravity straight down, a floor normal is at 180 degrees and passes, while an upright
    // wall at exactly 90 does not. With gravity turned upwards, ceilings pass instead.
    return Vector2::AngleBetween(normal, RadirEngine::Physics2D::get_gravity()) > 90.0f;
}

void SwitchBoost::Start()
{
    // Every reference is checked, so that each missing one is reported.
    const bool hasContacts = SceneSetup::Require(contacts, this, "contacts");
    const bool hasRunSpeed = SceneSetup::Require(runSpeed, this, "runSpeed");
    const bool hasColourMode = SceneSetup::Require(colourMode, this, "colourMode");
    const bool ready = hasContacts && hasRunSpeed && hasColourMode;
    // Nothing is subscribed unless all three references were live here, which is why the handlers
    // use them without checks.
    if (!ready)
        return;
    contacts->add_ContactAdded(HandlerOf<ContactTracker::AddedHandler>(this, "OnContactAdded", 3));
    colourMode->add_ModeChanged(HandlerOf<RunnerColourMode::ModeHandler>(this, "OnModeChanged", 2));
}

void SwitchBoost::Kick(float speed)
{
    runSpeed->AddVelocity(Vector2 {speed, 0.0f});
    kicked = true;
    if (BoostFired != nullptr)
        BoostFired->Invoke();
}

// Every switch re-arms the kick, the game's own ones too.
void SwitchBoost::OnModeChanged(int32_t, bool)
{
    // Cleared before the test, because Kick sets it again; clearing it afterwards would let a
    // landing kick a second time for the same switch.
    kicked = false;
    if (contacts->HasContact() && colourMode->IsTagMatching(contacts->LastTag())
        && FacesAgainstGravity(contacts->LastNormal()))
        Kick(kickSpeed);
}

void SwitchBoost::OnContactAdded(ContactRecord* record, int32_t, Vector2)
{
    const float t = colourMode->get_TimeSinceSwitch();
    if (t < 0.0f || t > landingWindow || kicked)
        return;
    managed::String* tag = record != nullptr ? record->tag : nullptr;
    if (!FacesAgainstGravity(contacts->LastNormal()) || !colourMode->IsTagMatching(tag))
        return;
    // The loss grows with the square of the delay: at 0.075 s of a 0.15 s window, late is 0.5 and
    // a kick speed of 1.7 becomes 1.275.
    const float late = t / landingWindow;
    Kick(kickSpeed * (1.0f - late * late));
}

RADIR_MANAGED_CLASS(SwitchBoost, RadirEngine::MonoBehaviour, kGameNamespace, "SwitchBoost")
{
    RADIR_FIELD(contacts);
    RADIR_FIELD(runSpeed);
    RADIR_FIELD(colourMode);
    RADIR_FIELD(kickSpeed);
    RADIR_FIELD(landingWindow);
    RADIR_FIELD(kicked).Private();
    RADIR_FIELD(BoostFired).Private();
    RADIR_CONSTRUCTOR(Construct);
    RADIR_METHOD(add_BoostFired);
    RADIR_METHOD(remove_BoostFired);
    RADIR_METHOD(Start).Private();
    RADIR_METHOD(OnModeChanged).Private();
    RADIR_METHOD(OnContactAdded).Private();
    RADIR_METHOD(FacesAgainstGravity);
}
} // namespace Game
