// The physics manager's step reports: copied from the kit inside fetchResults, delivered as
// messages after the write-back, and the trigger pairs remembered between steps.
#include "Platform/PhysicsKit/PxRigidActor.h"
#include "Platform/PhysicsKit/PxShape.h"
#include "Platform/PhysicsKit/PxSimulationEvents.h"
#include "Runtime/ObjectModel/GameObject.h"
#include "Runtime/ObjectModel/GameObjectUtility.h"
#include "Runtime/ObjectModel/NativeMessages.h"
#include "Runtime/Physics3D/Collider.h"
#include "Runtime/Physics3D/KitJointOwner.h"
#include "Runtime/Physics3D/PhysicsManager.h"
#include "Runtime/Physics3D/PhysicsMath3D.h"
#include "Runtime/Physics3D/Rigidbody.h"

#include <cmath>

namespace
{
constexpr uint32_t kMessageInterestTriggerStay = 0x200;
// Size of the stack buffer OnContact hands to extractContacts, so a record holds at most 16 points
// and its total impulse sums only those.
constexpr int kMaxContactPointsPerPair = 16;

Radir::Component& BodyOrCollider(Collider& collider)
{
    Rigidbody* body = collider.GetAttachedRigidbody();
    return body != nullptr ? static_cast<Radir::Component&>(*body) : collider;
}

void Send(Radir::Component& to, const NativeMessage& message, Collider& argumentCollider)
{
    if (to.GetGameObjectPtr() == nullptr)
        return;
    MessageArgument argument = MessageArgument::Pointer(Collider::kClassID, &argumentCollider);
    to.GetGameObject().DispatchMessage(message, argument);
}

// The trigger side, the other side's body, the other collider itself when its body lives elsewhere
// and asks for it, and the trigger's body when it lives elsewhere.
void SendTriggerMessage(Collider& a, Collider& b, const NativeMessage& message)
{
    Radir::Component& rb = BodyOrCollider(b);
    Radir::Component& ra = BodyOrCollider(a);
    Send(a, message, b);
    Send(rb, message, a);
    // With the body on a parent object and the collider on a child, the parent has been served
    // through rb, and the child is served too only if SecondQuery agrees. When both sit on one
    // object, this test keeps it from getting the message twice.
    if (rb.GetGameObjectPtr() != b.GetGameObjectPtr() && b.SecondQuery())
        Send(b, message, a);
    if (ra.GetGameObjectPtr() != a.GetGameObjectPtr())
        Send(ra, message, b);
}

// Asks the same four components that SendTriggerMessage may address; one interested game object is
// enough to put the pair into m_StayPairs.
bool WantsTriggerStay(Collider& a, Collider& b)
{
    for (Radir::Component* component : {static_cast<Radir::Component*>(&a), static_cast<Radir::Component*>(&b),
             &BodyOrCollider(b), &BodyOrCollider(a)})
    {
        if (component->GetGameObjectPtr() != nullptr
            && (component->GetGameObject().GetMessageInterest() & kMessageInterestTriggerStay) != 0)
            return true;
    }
    return false;
}

Vector3f VelocityOf(const physx::PxRigidActor* actor)
{
    if (actor == nullptr || actor->getType() != physx::PxActorType::kRigidDynamic)
        return Vector3f(0.0f, 0.0f, 0.0f);
    return ToVector3f(static_cast<const physx::PxRigidDynamic*>(actor)->getLinearVelocity());
}

void SendToSide(ContactPairRecord& record, bool flipped, const NativeMessage& message)
{
    // The receiver gets a pointer to the record, not a copy, so flipped has to be set before each
    // dispatch to show which side is being addressed.
    record.flipped = flipped;
    Radir::Component* to = flipped ? static_cast<Radir::Component*>(record.body1) : record.body0;
    if (to == nullptr)
        to = flipped ? record.collider1 : record.collider0;
    if (to == nullptr || to->GetGameObjectPtr() == nullptr)
        return;
    MessageArgument argument = MessageArgument::Pointer(kMessageParameterCollision, &record);
    to->GetGameObject().DispatchMessage(message, argument);
}
} // namespace

void ContactPairRecord::AppendPoint(ContactPointRecord* point)
{
    // Appending A and then B leaves A.previous null, A.next at B, B.previous at A and lastPoint at
    // B. The record takes over the heap-allocated point, and FreePoints deletes it.
    point->previous = lastPoint;
    point->next = nullptr;
    (lastPoint != nullptr ? lastPoint->next : firstPoint) = point;
    lastPoint = point;
    ++pointCount;
}

void ContactPairRecord::FreePoints()
{
    for (ContactPointRecord* point = firstPoint; point != nullptr;)
    {
        ContactPointRecord* next = point->next;
        delete point;
        point = next;
    }
    firstPoint = lastPoint = nullptr;
    pointCount = 0;
}

// Retires a pair without erasing it: the entry is flagged and its key queued for
// PurgeTriggerPairs. An unknown or already retired pair changes nothing, so a key is not queued
// twice for one removal and found keeps its earlier content.
void PhysicsManager::MarkRemoved(
    TriggerPairSet& set, dynamic_array<TriggerPairKey>& eraseList, const TriggerPairKey& key, TriggerPairEntry* found)
{
    auto it = set.find(key);
    if (it == set.end() || it->second.removed)
        return;
    if (found != nullptr)
        *found = it->second;
    it->second.removed = true;
    eraseList.push_back(key);
}

void PhysicsManager::OnTrigger(const physx::PxTriggerPair* pairs, uint32_t count)
{
    for (uint32_t i = 0; i < count; ++i)
    {
        const physx::PxTriggerPair& pair = pairs[i];
        if ((pair.flags & (physx::PxTriggerPair::kRemovedTriggerShape | physx::PxTriggerPair::kRemovedOtherShape)) == 0)
        {
            m_TriggerEvents.push_back({pair.status, static_cast<Collider*>(pair.triggerShape->userData),
                static_cast<Collider*>(pair.otherShape->userData)});
            continue;
        }
        // A removed shape's user data may be gone: only a known pair yields its colliders.
        const TriggerPairKey key {pair.triggerShape, pair.otherShape};
        TriggerPairEntry known;
        MarkRemoved(m_StayPairs, m_StayEraseList, key, &known);
        MarkRemoved(m_QuietPairs, m_QuietEraseList, key, &known);
        // Without a live entry in either set there is no trigger here, and the report is dropped
        // because no colliders can be named for it.
        if (known.trigger != nullptr)
            m_TriggerEvents.push_back({pair.status, known.trigger, known.other});
    }
}

void PhysicsManager::OnContact(
    const physx::PxContactPairHeader& header, const physx::PxContactPair* pairs, uint32_t count)
{
    // A removed actor drops the whole report, while a removed shape below drops just its own pair.
    if (count == 0
        || (header.flags & (physx::PxContactPairHeader::kRemovedActor0 | physx::PxContactPairHeader::kRemovedActor1))
            != 0)
        return;
    for (uint32_t i = 0; i < count; ++i)
    {
        const physx::PxContactPair& pair = pairs[i];
        if ((pair.flags & (physx::PxContactPair::kRemovedShape0 | physx::PxContactPair::kRemovedShape1)) != 0)
            continue;
        ContactPairRecord& record = m_ContactRecords.emplace_back();
        record.events = pair.events;
        record.body0 = header.actors[0] != nullptr ? static_cast<Rigidbody*>(header.actors[0]->userData) : nullptr;
        record.body1 = header.actors[1] != nullptr ? static_cast<Rigidbody*>(header.actors[1]->userData) : nullptr;
        record.collider0 = static_cast<Collider*>(pair.shapes[0]->userData);
        record.collider1 = static_cast<Collider*>(pair.shapes[1]->userData);
        physx::PxContactPairPoint points[kMaxContactPointsPerPair];
        const uint32_t taken = pair.contactCount != 0 ? pair.extractContacts(points, kMaxContactPointsPerPair) : 0;
        for (uint32_t p = 0; p < taken; ++p)
        {
            auto* point = new ContactPointRecord;
            point->collider0 = record.collider0;
            point->collider1 = record.collider1;
            point->point = ToVector3f(points[p].position);
            point->normal = ToVector3f(points[p].normal);
            record.AppendPoint(point);
            record.totalImpulse += ToVector3f(points[p].impulse);
        }
        // Velocity of side 0 relative to side 1, where a null or non-dynamic actor counts as zero:
        // (3, 0, 0) against a static actor stays (3, 0, 0), and against a body moving at (1, 0, 0)
        // it becomes (2, 0, 0).
        record.relativeVelocity = VelocityOf(header.actors[0]) - VelocityOf(header.actors[1]);
    }
}

void PhysicsManager::OnConstraintBreak(const physx::PxConstraintInfo* constraints, uint32_t count)
{
    for (uint32_t i = 0; i < count; ++i)
    {
        const physx::PxJoint* joint = constraints[i].externalReference;
        auto* component = joint != nullptr ? static_cast<Object*>(joint->userData) : nullptr;
        const InstanceID id = component != nullptr ? component->GetInstanceID() : 0;
        // The instance ID is kept rather than the pointer, because the component may be destroyed
        // before ProcessJointBreaks looks it up.
        if (id != 0 && Object::IDToPointer(id) != nullptr)
            m_BrokenJoints.push_back(id);
    }
}

void PhysicsManager::DeliverStepReports()
{
    // Handlers run with immediate destruction forbidden, so that objects named by the queued
    // reports stay in place during delivery. The previous setting is put back at the end, since a
    // caller may already have forbidden it.
    const int forbidden = IsImmediateDestroyForbidden();
    SetImmediateDestroyForbidden(1);
    ProcessTriggerEvents();
    // Stay follows the trigger events, so a pair that has just entered and wants Stay gets both
    // messages in this delivery, while one that has just left is already flagged and gets Exit
    // alone.
    SendTriggerStay();
    SendCollisionMessages();
    ProcessJointBreaks();
    SetImmediateDestroyForbidden(forbidden);
    PurgeTriggerPairs();
}

void PhysicsManager::ProcessTriggerEvents()
{
    // Handlers may destroy colliders (deferred) but a forgotten collider empties this vector.
    for (size_t i = 0; i < m_TriggerEvents.size(); ++i)
    {
        // Copied because a handler may shrink m_TriggerEvents through ForgetCollider, which would
        // invalidate a reference into it.
        const TriggerEventRecord event = m_TriggerEvents[i];
        if (event.trigger == nullptr || event.other == nullptr || event.trigger->m_Shape == nullptr
            || event.other->m_Shape == nullptr)
            continue;
        const TriggerPairKey key {event.trigger->m_Shape, event.other->m_Shape};
        if (event.status == physx::kPxPairNotifyTouchLost)
        {
            // The pair may sit in either set, or in both after PromoteTriggerPairsForStay, so both
            // are tried.
            MarkRemoved(m_StayPairs, m_StayEraseList, key, nullptr);
            MarkRemoved(m_QuietPairs, m_QuietEraseList, key, nullptr);
            SendTriggerMessage(*event.trigger, *event.other, kTriggerExit);
        }
        else if (event.status == physx::kPxPairNotifyTouchFound)
        {
            TriggerPairSet& set = WantsTriggerStay(*event.trigger, *event.other) ? m_StayPairs : m_QuietPairs;
            // Overwriting the entry also clears its removed flag. If a pair leaves and enters the
            // same set again within one step, Exit sets removed to true and queues the key, this
            // line sets it back to false, and PurgeTriggerPairs then finds the key but keeps the
            // entry.
            set[key] = {false, event.trigger, event.other};
            SendTriggerMessage(*event.trigger, *event.other, kTriggerEnter);
        }
    }
    m_TriggerEvents.clear();
}

void PhysicsManager::SendTriggerStay()
{
    for (auto& [key, entry] : m_StayPairs)
    {
        // Tested first, because the collider pointers of a retired entry may no longer be valid
        // after ForgetCollider.
        if (entry.removed)
            continue;
        // If a collider has changed its shape since the pair entered, the key no longer describes
        // it; the pair is retired and gets no Stay.
        if (entry.trigger->m_Shape == key.trigger && entry.other->m_Shape == key.other && key.trigger != nullptr
            && key.other != nullptr)
            SendTriggerMessage(*entry.trigger, *entry.other, kTriggerStay);
        else
        {
            entry.removed = true;
            m_StayEraseList.push_back(key);
        }
    }
}

void PhysicsManager::SendCollisionMessages()
{
    for (size_t i = 0; i < m_ContactRecords.size(); ++i)
    {
        // A record can carry several event bits. It is then delivered as Enter, Exit and Stay in
        // this order, each to side 0 before side 1.
        const std::pair<int32_t, const NativeMessage*> order[] = {{physx::kPxPairNotifyTouchFound, &kCollisionEnter},
            {physx::kPxPairNotifyTouchLost, &kCollisionExit}, {physx::kPxPairNotifyTouchPersists, &kCollisionStay}};
        for (auto [bit, message] : order)
        {
            if ((m_ContactRecords[i].events & bit) == 0)
                continue;
            SendToSide(m_ContactRecords[i], false, *message);
            SendToSide(m_ContactRecords[i], true, *message);
        }
    }
    // Handlers receive pointers to the records and can reach the points through them, so points
    // are freed only after all messages have gone out.
    for (ContactPairRecord& record : m_ContactRecords)
        record.FreePoints();
    m_ContactRecords.clear();
}

void PhysicsManager::ProcessJointBreaks()
{
    for (size_t i = 0; i < m_BrokenJoints.size(); ++i)
    {
        const InstanceID id = m_BrokenJoints[i];
        auto* component = dynamic_cast<Radir::Component*>(Object::IDToPointer(id));
        // A component destroyed since the break gives null here. One on an inactive object gets no
        // message but is still destroyed below.
        if (component != nullptr && component->GetGameObjectPtr() != nullptr
            && component->GetGameObject().IsActiveInHierarchy())
        {
            physx::PxVec3 linear;
            physx::PxVec3 angular;
            if (const auto* owner = dynamic_cast<const KitJointOwner*>(component);
                owner != nullptr && owner->GetKitJoint() != nullptr)
                owner->GetKitJoint()->getConstraintForce(linear, angular);
            // Only the linear part is reported: a force of (3, 0, 4) arrives as 5.
            MessageArgument argument = MessageArgument::Float(std::sqrt(linear.magnitudeSquared()));
            component->GetGameObject().DispatchMessage(kJointBreak, argument);
        }
        // Looked up again, because the handler may have destroyed the component.
        component = dynamic_cast<Radir::Component*>(Object::IDToPointer(id));
        if (component != nullptr && component->GetGameObjectPtr() != nullptr)
        {
            // DeliverStepReports has forbidden immediate destruction, so it is allowed for this
            // one call and then forbidden again before the next message.
            const int forbidden = IsImmediateDestroyForbidden();
            SetImmediateDestroyForbidden(0);
            DestroyObjectWithChecks(component, true);
            SetImmediateDestroyForbidden(forbidden);
        }
    }
    m_BrokenJoints.clear();
}

void PhysicsManager::PurgeTriggerPairs()
{
    for (auto [set, eraseList] :
        {std::pair {&m_StayPairs, &m_StayEraseList}, std::pair {&m_QuietPairs, &m_QuietEraseList}})
    {
        for (const TriggerPairKey& key : *eraseList)
        {
            auto it = set->find(key);
            if (it != set->end() && it->second.removed)
                set->erase(it);
        }
        eraseList->clear();
    }
}

// The set is chosen only when a pair enters, so a body that starts to need Stay later has its
// quiet pairs copied into m_StayPairs here. The quiet entry remains, and a later exit retires
// both.
void PhysicsManager::PromoteTriggerPairsForStay(const Rigidbody& body)
{
    for (const auto& [key, entry] : m_QuietPairs)
    {
        if (entry.removed || entry.trigger == nullptr || entry.other == nullptr)
            continue;
        if (entry.trigger->GetAttachedRigidbody() != &body && entry.other->GetAttachedRigidbody() != &body)
            continue;
        m_StayPairs[{entry.trigger->m_Shape, entry.other->m_Shape}] = {false, entry.trigger, entry.other};
    }
}

// Flags and queues instead of erasing, so the set keeps its iterators if a handler causes this
// call while SendTriggerStay is walking it. Retired entries are skipped before matches runs, which
// keeps the predicate from following their collider pointers.
void PhysicsManager::ForgetPairsWhere(TriggerPairSet& set, dynamic_array<TriggerPairKey>& eraseList,
    const std::function<bool(const TriggerPairEntry&)>& matches)
{
    for (auto& [key, entry] : set)
    {
        if (entry.removed || !matches(entry))
            continue;
        entry.removed = true;
        eraseList.push_back(key);
    }
}

// No Exit is sent for the dropped pairs, and events already queued stay in m_TriggerEvents.
void PhysicsManager::ForgetTriggerPairs(const Rigidbody& body)
{
    auto attached = [&body](const TriggerPairEntry& entry)
    { return entry.trigger->GetAttachedRigidbody() == &body || entry.other->GetAttachedRigidbody() == &body; };
    ForgetPairsWhere(m_QuietPairs, m_QuietEraseList, attached);
    ForgetPairsWhere(m_StayPairs, m_StayEraseList, attached);
}

// Compares addresses without following the stored pointers. Pairs are only flagged, while queued
// events and contact records are erased at once.
void PhysicsManager::ForgetCollider(const Collider& collider)
{
    auto involves
        = [&collider](const TriggerPairEntry& entry) { return entry.trigger == &collider || entry.other == &collider; };
    ForgetPairsWhere(m_QuietPairs, m_QuietEraseList, involves);
    ForgetPairsWhere(m_StayPairs, m_StayEraseList, involves);
    std::erase_if(m_TriggerEvents,
        [&collider](const TriggerEventRecord& event)
        { return event.trigger == &collider || event.other == &collider; });
    // A contact record outlives neither side; its points name the same two colliders.
    std::erase_if(m_ContactRecords,
        [&collider](ContactPairRecord& record)
        {
            if (record.collider0 != &collider && record.collider1 != &collider)
                return false;
            // The points are separate allocations and have to be freed before erase_if drops the
            // record that leads to them.
            record.FreePoints();
            return true;
        });
}

// Empties the sets directly and sends no Exit, so it must not run while SendTriggerStay is
// iterating. Queued trigger events and contact records are untouched.
void PhysicsManager::ClearTriggerPairs()
{
    m_StayPairs.clear();
    m_QuietPairs.clear();
    m_StayEraseList.clear();
    m_QuietEraseList.clear();
}
