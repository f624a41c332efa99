/*
 * Turns the solver's contact callbacks into enter, stay and exit messages for game objects. The
 * callbacks just update one record per collider pair in m_Pairs. ReportCollisions later copies the
 * records that are due into m_Pending, advances or erases the originals, and has Deliver send each
 * copy to its targets. Handlers can disable or remove objects along the way, so the methods for
 * state changes and removal act on the records and the pending copies alike.
 */
#include "Runtime/Physics2D/Contacts/CollisionListener2D.h"

#include "Runtime/ObjectModel/GameObject.h"
#include "Runtime/ObjectModel/MessageDispatchTable.h"
#include "Runtime/ObjectModel/NativeMessages.h"
#include "Runtime/Physics2D/Collider2D.h"
#include "Runtime/Physics2D/Physics2DContext.h"
#include "Runtime/Physics2D/Physics2DSettings.h"
#include "Runtime/Physics2D/Rigidbody2D.h"
#include "Runtime/Physics2D/Solver/Dynamics/Contacts/b2Contact.h"

namespace
{
Collider2D* ColliderOfFixture(const b2Fixture* fixture)
{
    return static_cast<Collider2D*>(fixture->GetUserData());
}

bool ColliderIsLive(const Collider2D* collider)
{
    return collider != nullptr && collider->GetGameObjectPtr() != nullptr
        && collider->GetGameObject().IsActiveInHierarchy() && collider->GetEnabled();
}

const b2Body& BodyForVelocity(const Rigidbody2D* rigidbody)
{
    // Without a solver body the static ground body stands in, so that side contributes no
    // velocity.
    if (rigidbody != nullptr && rigidbody->GetBody() != nullptr)
        return *rigidbody->GetBody();
    return *GetGroundBody();
}

b2Vec2 PointVelocity(const b2Body& body, const b2Vec2& point)
{
    // Linear velocity plus spin times the arm from the centre of mass: a spin of 2 with an arm of
    // (3, 0) adds (0, 6).
    return body.GetLinearVelocity() + b2Cross(body.GetAngularVelocity(), point - body.GetWorldCenter());
}

// A rigid body without a body counts as awake; a null one does not count.
bool CountsAsAwake(const Rigidbody2D* rigidbody)
{
    return rigidbody != nullptr && (rigidbody->GetBody() == nullptr || rigidbody->GetBody()->IsAwake());
}

// Compares addresses only, so it also works for an object that is being taken down. The void
// pointer lets KillPending take this function and the rigid body one alike.
bool RecordNamesCollider(const ContactRecord2D& record, const void* collider)
{
    return record.colliderA == collider || record.colliderB == collider;
}

bool RecordNamesRigidbody(const ContactRecord2D& record, const void* rigidbody)
{
    return record.rigidbodyA == rigidbody || record.rigidbodyB == rigidbody;
}

// Copies enter m_Pending as Enter, Stay or Exit, so None here means that a change made by a
// handler has struck this pair.
bool StopsCallbacks(const ContactRecord2D& pending)
{
    const Physics2DSettings* settings = GetPhysics2DSettingsPtr();
    return settings != nullptr && settings->m_ChangeStopsCallbacks
        && (pending.state == ContactState2D::None || pending.state == ContactState2D::ExitPending);
}
} // namespace

CollisionListener2D::CollisionListener2D()
    : m_Pairs(kMemPhysics2D)
    , m_Pending(kMemPhysics2D)
{
}

CollisionListener2D::~CollisionListener2D() = default;

ContactRecord2D* CollisionListener2D::FindRecordOf(b2Contact* contact)
{
    return m_Pairs.Find(ColliderOfFixture(contact->GetFixtureA()), ColliderOfFixture(contact->GetFixtureB()));
}

void CollisionListener2D::BeginContact(b2Contact* contact)
{
    Collider2D* colliderA = ColliderOfFixture(contact->GetFixtureA());
    Collider2D* colliderB = ColliderOfFixture(contact->GetFixtureB());
    if (colliderA == nullptr || colliderB == nullptr)
        return;
    ContactRecord2D& record = m_Pairs.FindOrInsert(colliderA, colliderB);
    const uint8_t enabled = contact->IsEnabled() ? 1 : 0;
    // The pair already touches through another contact. It is only counted, so that the exit waits
    // for the last contact to end.
    if (record.state == ContactState2D::Enter || record.state == ContactState2D::Stay)
    {
        record.enabled = enabled;
        ++record.touchingCount;
        return;
    }
    // A collider rebuilt while touching leaves its pair in ExitPending. If the new fixture touches
    // before the next report, the pair goes on as Stay, with no exit and second enter, and keeps
    // its entered flag.
    const bool resumed = record.state == ContactState2D::ExitPending;
    if (!resumed)
        record.entered = 0;
    record.enabled = enabled;
    record.touchingCount = 1;
    record.colliderA = colliderA;
    record.colliderB = colliderB;
    record.rigidbodyA = colliderA->GetAttachedRigidbody(false);
    record.rigidbodyB = colliderB->GetAttachedRigidbody(false);
    record.flipped = 0;
    record.state = resumed ? ContactState2D::Stay : ContactState2D::Enter;
    record.trigger = contact->GetFixtureA()->IsSensor() || contact->GetFixtureB()->IsSensor() ? 1 : 0;
    // Points and velocity are filled in by PreSolve, which Box2D does not call for sensors, so
    // trigger records keep these zeros.
    record.pointCount = 0;
    record.relativeVelocity = Vector2f(0.0f, 0.0f);
}

void CollisionListener2D::PreSolve(b2Contact* contact, const b2Manifold* /*oldManifold*/)
{
    ContactRecord2D* record = FindRecordOf(contact);
    if (record == nullptr)
        return;
    record->enabled = contact->IsEnabled() ? 1 : 0;
    if (record->state != ContactState2D::Enter && record->state != ContactState2D::Stay
        && record->state != ContactState2D::ExitPending)
        return;
    const b2Fixture& fixtureA = *contact->GetFixtureA();
    const b2Fixture& fixtureB = *contact->GetFixtureB();
    b2WorldManifold world;
    world.Initialize(contact->GetManifold(), fixtureA.GetBody()->GetTransform(), fixtureA.GetShape()->m_radius,
        fixtureB.GetBody()->GetTransform(), fixtureB.GetShape()->m_radius);
    record->pointCount = contact->GetManifold()->pointCount;
    record->normal = Vector2f(world.normal.x, world.normal.y);
    for (int i = 0; i < 2; ++i)
    {
        record->points[i] = Vector2f(world.points[i].x, world.points[i].y);
        record->separations[i] = world.separations[i];
    }
    // A and B of the contact are the record's when this contact (re)started it; otherwise the
    // colliders tell which body is which.
    const Rigidbody2D* rigidbodyA = ColliderOfFixture(&fixtureA)->GetAttachedRigidbody(false);
    const Rigidbody2D* rigidbodyB = ColliderOfFixture(&fixtureB)->GetAttachedRigidbody(false);
    const b2Vec2 point = world.points[0];
    // The velocity of B as seen from A at the first contact point: with A moving at (3, 0) and B
    // at rest it is (-3, 0).
    const b2Vec2 relative = PointVelocity(BodyForVelocity(rigidbodyB), point) - PointVelocity(BodyForVelocity(rigidbodyA), point);
    record->relativeVelocity = Vector2f(relative.x, relative.y);
}

void CollisionListener2D::EndContact(b2Contact* contact)
{
    contact->SetEnabled(true);
    ContactRecord2D* record = FindRecordOf(contact);
    // Other contacts may still hold the pair together; only the last one to end decides the state.
    if (record == nullptr || --record->touchingCount != 0)
        return;
    if (!ColliderIsLive(record->colliderA) || !ColliderIsLive(record->colliderB))
    {
        record->state = ContactState2D::None;
        return;
    }
    // SetColliderState has already settled these records, and the end of their contacts during
    // fixture destruction must not overrule it.
    if (record->state == ContactState2D::None || record->state == ContactState2D::ExitPending)
        return;
    // The entered flag is set by ReportCollisions. While it is zero no enter message has gone out,
    // so the pair still owes both an enter and an exit.
    record->state = record->entered ? ContactState2D::Exit : ContactState2D::EnterExit;
}

void CollisionListener2D::KillPending(bool (*names)(const ContactRecord2D&, const void*), const void* what)
{
    for (ContactRecord2D& pending : m_Pending)
    {
        if (names(pending, what))
            pending.state = ContactState2D::None;
    }
}

void CollisionListener2D::SetColliderState(Collider2D* collider, ContactState2D state)
{
    for (size_t i = 0; i < m_Pairs.GetSlotCount(); ++i)
    {
        if (!m_Pairs.IsUsed(i))
            continue;
        auto& slot = m_Pairs.GetSlot(i);
        // A record already at None stays there, so an exit that was cancelled cannot be brought
        // back by a later call.
        if ((slot.first == collider || slot.second == collider) && slot.value.state != ContactState2D::None)
            slot.value.state = state;
    }
    KillPending(&RecordNamesCollider, collider);
}

void CollisionListener2D::RemoveCollider(Collider2D* collider)
{
    for (size_t i = 0; i < m_Pairs.GetSlotCount(); ++i)
    {
        if (m_Pairs.IsUsed(i) && (m_Pairs.GetSlot(i).first == collider || m_Pairs.GetSlot(i).second == collider))
            m_Pairs.EraseSlot(i);
    }
    KillPending(&RecordNamesCollider, collider);
}

void CollisionListener2D::RemoveRigidbody(Rigidbody2D* rigidbody)
{
    for (size_t i = 0; i < m_Pairs.GetSlotCount(); ++i)
    {
        // The slot keys name only colliders, so the rigid body is looked for in the record itself.
        if (m_Pairs.IsUsed(i) && RecordNamesRigidbody(m_Pairs.GetSlot(i).value, rigidbody))
            m_Pairs.EraseSlot(i);
    }
    KillPending(&RecordNamesRigidbody, rigidbody);
}

// The table is settled completely before the first message goes out. A handler may rebuild
// fixtures and insert pairs, which can reallocate the slots, so delivery works from copies.
void CollisionListener2D::ReportCollisions()
{
    for (size_t i = 0; i < m_Pairs.GetSlotCount(); ++i)
    {
        if (!m_Pairs.IsUsed(i))
            continue;
        ContactRecord2D& record = m_Pairs.GetSlot(i).value;
        switch (record.state)
        {
            // The touch began and ended between two reports. Two copies are queued, so that
            // receivers get the enter before its exit.
            case ContactState2D::EnterExit:
                record.state = ContactState2D::Enter;
                m_Pending.push_back(record);
                record.state = ContactState2D::Exit;
                m_Pending.push_back(record);
                m_Pairs.EraseSlot(i);
                break;
            case ContactState2D::ExitPending:
                record.state = ContactState2D::Exit;
                m_Pending.push_back(record);
                m_Pairs.EraseSlot(i);
                break;
            case ContactState2D::Exit:
                m_Pending.push_back(record);
                m_Pairs.EraseSlot(i);
                break;
            case ContactState2D::None:
                m_Pairs.EraseSlot(i);
                break;
            default:
                // Enter and Stay arrive here. Enter is queued in any case, Stay only while one of
                // the rigid bodies is awake: a sleeping crate on ground without a rigid body sends
                // nothing.
                record.entered = 1;
                if (record.state != ContactState2D::Stay || CountsAsAwake(record.rigidbodyA)
                    || CountsAsAwake(record.rigidbodyB))
                    m_Pending.push_back(record);
                // Set after the copy is queued, so that the copy still says Enter while the record
                // moves on.
                record.state = ContactState2D::Stay;
                break;
        }
    }
    // Handlers may mark pending copies (never add any), so the walk is by index.
    for (size_t i = 0; i < m_Pending.size(); ++i)
        Deliver(m_Pending[i]);
    m_Pending.clear();
    m_Pending.shrink_to_fit();
}

void CollisionListener2D::Deliver(ContactRecord2D& pending)
{
    const NativeMessage* message = &kCollisionStay2D;
    if (pending.state == ContactState2D::Enter)
        message = pending.trigger ? &kTriggerEnter2D : &kCollisionEnter2D;
    else if (pending.state == ContactState2D::Exit)
        message = pending.trigger ? &kTriggerExit2D : &kCollisionExit2D;
    else if (pending.trigger)
        message = &kTriggerStay2D;

    // A collider on its rigid body's game object hears the message through the rigid body's send.
    auto ownTarget = [](Rigidbody2D* rigidbody, Collider2D* collider) -> Radir::Component*
    {
        if (collider == nullptr || (rigidbody != nullptr && rigidbody->GetGameObjectPtr() == collider->GetGameObjectPtr()))
            return nullptr;
        return collider;
    };
    // Side A comes before side B, and on each side the rigid body before the collider. A collider
    // on a child of its rigid body's object therefore gives two sends for that side.
    Radir::Component* const targets[4]
        = {pending.rigidbodyA, ownTarget(pending.rigidbodyA, pending.colliderA), pending.rigidbodyB,
            ownTarget(pending.rigidbodyB, pending.colliderB)};
    for (int i = 0; i < 4; ++i)
    {
        // Checked again between sends, because the previous handler may have disabled or removed
        // what the remaining targets refer to.
        if (i > 0 && StopsCallbacks(pending))
            return;
        if (targets[i] == nullptr)
            continue;
        const bool sideA = i < 2;
        MessageArgument argument;
        // A trigger message carries the collider of the other side, not the record.
        if (pending.trigger)
            argument = MessageArgument::Pointer(Collider2D::kClassID, sideA ? pending.colliderB : pending.colliderA);
        else
        {
            // Both sides share one record, so the flag is set anew before each send to tell which
            // side is receiving. The argument points into m_Pending and holds only until
            // ReportCollisions clears that array.
            pending.flipped = sideA ? 1 : 0;
            argument = MessageArgument::Pointer(kMessageParameterCollision2D, &pending);
        }
        targets[i]->DispatchMessage(*message, argument);
    }
}
