/*
 * Counts collisions on the chosen layers, raising one event for each counted enter and another
 * when contact ends. Enter and stay reports reset stepsWithoutReport, which FixedUpdate raises,
 * and exits lower contactCount. Both FixedUpdate and the last exit end the contact through
 * RaiseLeft. The velocity passed with ContactEntered is the one FixedUpdate stored last, not one
 * read during the collision report.
 */
#include "Game/Play/Runner/ContactCounter.h"

#include "Game/Flow/EventHandlers.h"
#include "Game/GameNames.h"
#include "Game/Play/Level/LayerRule.h"
#include "Game/Play/SceneSetup.h"

namespace Game
{
void ContactCounter::Construct()
{
    // Starts in the air, so FixedUpdate raises no Left before a first contact.
    airborne = true;
}

void ContactCounter::add_ContactEntered(EnteredHandler* handler)
{
    ContactEntered = CombinedHandler(ContactEntered, handler, true);
}
void ContactCounter::remove_ContactEntered(EnteredHandler* handler)
{
    ContactEntered = CombinedHandler(ContactEntered, handler, false);
}
void ContactCounter::add_Left(Handler* handler)
{
    Left = CombinedHandler(Left, handler, true);
}
void ContactCounter::remove_Left(Handler* handler)
{
    Left = CombinedHandler(Left, handler, false);
}

void ContactCounter::Start()
{
    body2D = GetComponent<RadirEngine::Rigidbody2D>();
    SceneSetup::Require(body2D, this, "body2D");
}

bool ContactCounter::Counts(RadirEngine::Collision2D* collision)
{
    // Enter, stay and exit share this filter, so an object outside the mask changes no state.
    RadirEngine::GameObject* go = collision != nullptr ? collision->get_gameObject() : nullptr;
    return go != nullptr && LayerRule::IsInLayerMask(layerMask.m_Mask, go->get_layer());
}

void ContactCounter::NoteObject(RadirEngine::GameObject* go)
{
    // The tag is read only when the object changes, so a new tag on the same object goes unseen.
    if (go == lastObject)
        return;
    lastTag = go->get_tag();
    lastObject = go;
}

void ContactCounter::RaiseLeft()
{
    // Keeps FixedUpdate from raising Left again until a new enter clears it.
    airborne = true;
    if (Left != nullptr)
        Left->Invoke();
}

void ContactCounter::FixedUpdate()
{
    if (SceneSetup::IsLive(body2D))
        lastVelocity = body2D->get_velocity();
    // The test precedes the increment: after a report sets 0, three fixed steps pass and the
    // fourth finds 3. The count is zeroed because the missed exits never lowered it.
    if (stepsWithoutReport >= kSilentSteps && !airborne)
    {
        contactCount = 0;
        RaiseLeft();
    }
    ++stepsWithoutReport;
}

void ContactCounter::OnCollisionEnter2D(RadirEngine::Collision2D* collision)
{
    if (!Counts(collision))
        return;
    managed::ArrayOf<RadirEngine::ContactPoint2D>* points = collision->get_contacts();
    // Only the first point is kept; an empty list leaves the previous one in place.
    if (points != nullptr && points->GetLength() > 0)
        lastContact = (*points)[0];
    NoteObject(collision->get_gameObject());
    ++contactCount;
    stepsWithoutReport = 0;
    airborne = false;
    if (ContactEntered != nullptr)
        ContactEntered->Invoke(collision, lastVelocity);
}

void ContactCounter::OnCollisionStay2D(RadirEngine::Collision2D* collision)
{
    if (!Counts(collision))
        return;
    stepsWithoutReport = 0;
    NoteObject(collision->get_gameObject());
}

void ContactCounter::OnCollisionExit2D(RadirEngine::Collision2D* collision)
{
    if (!Counts(collision))
        return;
    // With two objects touched, the first exit takes 2 to 1 silently and the second raises Left.
    if (--contactCount == 0)
        RaiseLeft();
}

RADIR_MANAGED_CLASS(ContactCounter, RadirEngine::MonoBehaviour, kGameNamespace, "ContactCounter")
{
    RADIR_FIELD(layerMask);
    RADIR_FIELD(body2D).Private();
    RADIR_FIELD(lastVelocity).Private();
    RADIR_FIELD(lastContact).Private();
    RADIR_FIELD(lastTag).Private();
    RADIR_FIELD(contactCount).Private();
    RADIR_FIELD(stepsWithoutReport).Private();
    RADIR_FIELD(airborne).Private();
    RADIR_FIELD(lastObject).Private();
    RADIR_FIELD(ContactEntered).Private();
    RADIR_FIELD(Left).Private();
    RADIR_CONSTRUCTOR(Construct);
    RADIR_METHOD(HasContact);
    RADIR_METHOD(LastNormal);
    RADIR_METHOD(LastPoint);
    RADIR_METHOD(LastTag);
    RADIR_METHOD(add_ContactEntered);
    RADIR_METHOD(remove_ContactEntered);
    RADIR_METHOD(add_Left);
    RADIR_METHOD(remove_Left);
    RADIR_METHOD(Start).Private();
    RADIR_METHOD(FixedUpdate).Private();
    RADIR_METHOD(OnCollisionEnter2D).Private();
    RADIR_METHOD(OnCollisionStay2D).Private();
    RADIR_METHOD(OnCollisionExit2D).Private();
}
} // namespace Game
