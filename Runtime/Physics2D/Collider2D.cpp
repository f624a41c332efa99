/*
 * Keeps a collider's solver fixtures in step with its game object. AddToManager and Recreate lead
 * into the derived BuildShapes, which asks FindBodyAndRelativeMatrix for a body and a frame and
 * ends in CreateFixtures. The matrix and body scale stored there are what OnTransformChanged
 * compares against to skip needless rebuilds. Destruction settles the collision listener's records
 * before it touches the fixtures, because ending their contacts calls back into that listener.
 */
#include "Runtime/Physics2D/Collider2D.h"

#include "Runtime/ObjectModel/ClassRegistry.h"
#include "Runtime/MeshRendering/Renderer.h"
#include "Runtime/ObjectModel/GameObject.h"
#include "Runtime/ObjectModel/MessageDispatchTable.h"
#include "Runtime/ObjectModel/NativeMessages.h"
#include "Runtime/ObjectModel/Transform.h"
#include "Runtime/Physics2D/Physics2DContext.h"
#include "Runtime/Physics2D/Physics2DManager.h"
#include "Runtime/Physics2D/Physics2DMath.h"
#include "Runtime/Physics2D/Physics2DSettings.h"
#include "Runtime/Physics2D/Physics2DWake.h"
#include "Runtime/Physics2D/Rigidbody2D.h"
#include "Runtime/Physics2D/Solver/Dynamics/Contacts/b2Contact.h"
#include "Runtime/Physics2D/Solver/Dynamics/b2Fixture.h"
#include "Runtime/Serialization/Transfer/TransferInstantiation.h"

#include <cmath>

RADIR_IMPLEMENT_ABSTRACT_OBJECT_CLASS(Collider2D)
RADIR_IMPLEMENT_RUN_TRANSFER(Collider2D)

namespace
{
// An absolute limit on each matrix element, and on the length of the change in body scale.
constexpr float kColliderRebuildTolerance = 1e-5f;

void ColliderTransformChanged(Object* receiver, int /*messageID*/, MessageArgument& argument)
{
    // The cast relies on InitializeClass registering this callback for the collider class; the
    // integer is the mask of transform changes.
    static_cast<Collider2D*>(receiver)->OnTransformChanged(argument.value.intValue);
}

void ColliderLayersChanged(Object* receiver, int /*messageID*/, MessageArgument& /*argument*/)
{
    static_cast<Collider2D*>(receiver)->Refilter();
}

// The rotation by angle about z, as a matrix.
Matrix4x4f ZRotationMatrix(float angle)
{
    Matrix4x4f matrix;
    matrix.SetTR(Vector3f(0.0f, 0.0f, 0.0f), RotationAboutZ(angle));
    return matrix;
}

Rigidbody2D* RigidbodyOf(const Radir::GameObject& gameObject)
{
    return static_cast<Rigidbody2D*>(gameObject.GetComponentExactClass(Rigidbody2D::kClassID));
}

// A rigid body that is excluded, inactive or without a solver body is passed over, so the search
// goes on to the next ancestor instead of leaving the collider without a body.
bool CanCarryColliders(const Rigidbody2D* body, const Rigidbody2D* excluded)
{
    return body != nullptr && body != excluded && body->GetGameObject().IsActiveInHierarchy()
        && body->GetBody() != nullptr;
}
} // namespace

Collider2D::Collider2D(MemoryLabel label, ObjectCreationMode mode)
    : Behaviour(label, mode)
{
    m_RelativeMatrix.SetIdentity();
}

Collider2D::~Collider2D() = default;

// Destroyed without being deactivated: no fixture or contact record may keep pointing here. Done
// before the delete, on the main thread: the delete itself may run on the batch-delete thread.
void Collider2D::CleanupBeforeDestroy()
{
    if (!m_Fixtures.empty())
        DestroyFixtures(false);
    // Comes after the fixtures are destroyed, since the end-contact callbacks of that destruction
    // still look these records up.
    if (CollisionListener2D* listener = GetCollisionListener2D())
        listener->RemoveCollider(this);
    Super::CleanupBeforeDestroy();
}

void Collider2D::InitializeClass()
{
    RegisterMessageCallback(kClassID, kTransformChanged, &ColliderTransformChanged, kMessageParameterInt);
    RegisterMessageCallback(kClassID, kLayersChanged, &ColliderLayersChanged, kMessageParameterNone);
}

void Collider2D::Reset()
{
    Super::Reset();
    m_Density = 1.0f;
    m_Material = PPtr<PhysicsMaterial2D>();
    m_Offset = Vector2f(0.0f, 0.0f);
    m_IsTrigger = 0;
    m_UsedByEffector = 0;
}

void Collider2D::CheckConsistency()
{
    Super::CheckConsistency();
    m_Density = ClampPhysics2D(m_Density, 0.0f, 1e6f);
    if (!std::isfinite(m_Offset.x) || !std::isfinite(m_Offset.y))
        m_Offset = Vector2f(0.0f, 0.0f);
}

bool Collider2D::IsActiveAndPresent() const
{
    return GetGameObjectPtr() != nullptr && GetGameObject().IsActiveInHierarchy();
}

bool Collider2D::GetRendererBoundsToFit(Vector2f& center, Vector2f& extents) const
{
    AABB bounds;
    // On false the outputs are left unwritten, so callers must return before using them.
    if (GetGameObjectPtr() == nullptr || !CalculateRendererBoundsInLocalSpace(GetGameObject(), bounds))
        return false;
    center = Vector2f(bounds.m_Center.x, bounds.m_Center.y);
    extents = Vector2f(bounds.m_Extent.x, bounds.m_Extent.y);
    return true;
}

void Collider2D::OnAfterLoad(AwakeFromLoadMode mode)
{
    Super::OnAfterLoad(mode);
    if (!IsActiveAndPresent())
        return;
    if (mode == 0 || (mode & (4 | 16)) != 0)
    {
        Recreate(true, nullptr);
        // Fetched after Recreate, which may have put the fixtures on another body or left none at
        // all.
        b2Body* body = GetBody();
        if (body != nullptr && body->GetType() != b2_staticBody)
            WakeBody2D(*body);
    }
}

void Collider2D::AddToManager()
{
    // OnAfterLoad may already have built the fixtures. A second build would forget the first ones
    // while they stay on the body, because CreateFixtures clears the list before it stores the new
    // fixture.
    if (m_Fixtures.empty())
        BuildShapes(nullptr);
}

void Collider2D::RemoveFromManager()
{
    // Disabling ends the contacts without exit messages.
    DestroyFixtures(false);
}

void Collider2D::Deactivate(Radir::DeactivateOperation operation)
{
    Super::Deactivate(operation);
    DestroyFixtures(false);
    // Disabling just marks the records and lets ReportCollisions erase them. Deactivation drops
    // them at once, together with the ignored pairs, so that neither keeps naming this collider.
    if (CollisionListener2D* listener = GetCollisionListener2D())
        listener->RemoveCollider(this);
    if (Physics2DManager* manager = GetPhysics2DManager())
        manager->RemoveIgnoredPairs(this);
}

// ---- Fixtures ----------------------------------------------------------------------------------

void Collider2D::CreateFixtures(const Matrix4x4f& relativeMatrix, b2FixtureDef& definition, b2Body* body)
{
    // The enabled test belongs here because the box and circle BuildShapes check only for an
    // active game object.
    if (!IsActiveAndPresent() || !GetEnabled() || body == nullptr)
        return;
    // These values apply when there is neither an own material nor a default one in the settings;
    // the collider's own material comes first.
    float friction = 0.4f;
    float bounciness = 0.0f;
    const Physics2DSettings* settings = GetPhysics2DSettingsPtr();
    if (const PhysicsMaterial2D* material = m_Material)
    {
        friction = material->friction;
        bounciness = material->bounciness;
    }
    else if (const PhysicsMaterial2D* fallback = settings != nullptr ? settings->GetDefaultMaterial() : nullptr)
    {
        friction = fallback->friction;
        bounciness = fallback->bounciness;
    }
    definition.friction = friction;
    definition.restitution = bounciness;
    // Null user data means that no rigid body owns this body; the density is then 1 and the stored
    // body scale is one on each axis. With an owner, m_Density counts only if it uses automatic
    // mass.
    const Rigidbody2D* owner = static_cast<const Rigidbody2D*>(body->GetUserData());
    definition.density = owner != nullptr && owner->m_UseAutoMass ? m_Density : 1.0f;
    // The collision listener casts this pointer straight back to Collider2D to find the collider
    // of a contact.
    definition.userData = this;
    definition.isSensor = m_IsTrigger != 0;
    b2Fixture* fixture = body->CreateFixture(&definition, true);
    if (fixture == nullptr)
        return;
    m_Fixtures.clear();
    m_Fixtures.push_back(fixture);
    body->ResetMassData();
    // Taken only once a fixture exists: this is the state that OnTransformChanged measures later
    // changes against.
    m_RelativeMatrix = relativeMatrix;
    m_BodyScale = owner != nullptr ? owner->GetGameObject().GetTransform()->GetLocalScale() : Vector3f(1.0f, 1.0f, 1.0f);
}

void Collider2D::DestroyFixtures(bool sendExits)
{
    if (!m_Fixtures.empty())
    {
        // Marked first, so the end-contact events of the destruction find the records decided.
        if (CollisionListener2D* listener = GetCollisionListener2D())
            listener->SetColliderState(this, sendExits ? ContactState2D::ExitPending : ContactState2D::None);
        // Read before the loop, as the fixtures can no longer be asked once they are destroyed.
        // One body carries all of a collider's fixtures.
        b2Body* body = m_Fixtures[0]->GetBody();
        // Holds for kinematic bodies as well, since only the static type is ruled out.
        const bool dynamicOwner = body->GetType() != b2_staticBody;
        for (b2Fixture* fixture : m_Fixtures)
            body->DestroyFixture(fixture, false);
        if (dynamicOwner)
            body->ResetMassData();
    }
    // Runs even without fixtures: a rejected shape leaves none, yet its invalid flag still has to
    // be cleared before the next build.
    m_Fixtures.clear();
    m_Fixtures.shrink_to_fit();
    m_ShapeInvalid = 0;
    m_RelativeMatrix.SetIdentity();
}

void Collider2D::Recreate(bool sendExits, Rigidbody2D* excluded)
{
    // Must come first, because the contacts are reached through the present fixtures. Without it,
    // a sleeping body that rests on this collider could stay asleep after its support has changed.
    WakeTouchingBodies();
    if (!IsActiveAndPresent())
    {
        DestroyFixtures(false);
        return;
    }
    // A disabled collider ends its contacts silently even when the caller asks for exits.
    DestroyFixtures(sendExits && GetEnabled());
    if (GetEnabled())
        BuildShapes(excluded);
}

b2Body* Collider2D::GetBody() const
{
    return m_Fixtures.empty() ? nullptr : m_Fixtures[0]->GetBody();
}

void Collider2D::WakeTouchingBodies()
{
    b2Body* body = GetBody();
    if (body == nullptr)
        return;
    // The list belongs to the whole body, so contacts of other colliders on the same body wake
    // their partners too.
    for (b2ContactEdge* edge = body->GetContactList(); edge != nullptr; edge = edge->next)
    {
        WakeBody2D(*edge->contact->GetFixtureA()->GetBody());
        WakeBody2D(*edge->contact->GetFixtureB()->GetBody());
    }
}

void Collider2D::Refilter()
{
    if (m_Fixtures.empty())
        return;
    for (b2Fixture* fixture : m_Fixtures)
        fixture->Refilter();
    WakeBody2D(*m_Fixtures[0]->GetBody());
}

// The point is in world space. A disabled collider, or one whose shape was rejected, has no
// fixtures and overlaps nothing.
bool Collider2D::OverlapPoint(const Vector2f& point) const
{
    if (!IsActiveAndPresent())
        return false;
    for (const b2Fixture* fixture : m_Fixtures)
    {
        if (fixture->GetShape()->TestPoint(fixture->GetBody()->GetTransform(), b2Vec2(point.x, point.y)))
            return true;
    }
    return false;
}

// ---- The body and the frame --------------------------------------------------------------------

Rigidbody2D* Collider2D::GetAttachedRigidbody(bool searchHierarchy) const
{
    // The body that really carries the fixtures answers first. The search up the hierarchy is a
    // fallback for a collider without fixtures or on a static body, and it also accepts rigid
    // bodies that cannot carry colliders at present.
    const b2Body* body = GetBody();
    if (body != nullptr && body->GetType() != b2_staticBody)
        return static_cast<Rigidbody2D*>(body->GetUserData());
    if (!searchHierarchy || GetGameObjectPtr() == nullptr)
        return nullptr;
    for (const Transform* transform = GetGameObject().GetTransform(); transform != nullptr;
         transform = transform->GetParent())
    {
        if (Rigidbody2D* rigidbody = RigidbodyOf(*transform->GetGameObjectPtr()))
            return rigidbody;
    }
    return nullptr;
}

//   own rigid body:   body frame = (T's position, T's z angle); M = Rz(-angle) x L without translation
//   ancestor's:       body frame = (P, angle) of the parent; M = Rz(-angle) x Translate(-P) x L
//   none:             the ground body at the origin; M = L
// Scale never enters a body's frame, so it reaches the shape only through M.
b2Body* Collider2D::FindBodyAndRelativeMatrix(Rigidbody2D* excluded, Matrix4x4f& relativeMatrix) const
{
    const Transform& transform = *GetGameObject().GetTransform();
    Matrix4x4f local;
    transform.CalculateTransformMatrix(local);

    Rigidbody2D* own = RigidbodyOf(GetGameObject());
    if (CanCarryColliders(own, excluded))
    {
        // The body's origin is this object's own position, so the translation must not reach the
        // shape a second time. An unparented object at (5, 3), turned 30 degrees about z and
        // scaled by 2, ends up with just the scale: the turn by -30 degrees cancels its rotation.
        local.Get(0, 3) = 0.0f;
        local.Get(1, 3) = 0.0f;
        local.Get(2, 3) = 0.0f;
        MultiplyMatrices4x4(ZRotationMatrix(-ZAngleOfRotation(transform.GetRotation())), local, relativeMatrix);
        return own->GetBody();
    }
    for (const Transform* parent = transform.GetParent(); parent != nullptr; parent = parent->GetParent())
    {
        Rigidbody2D* rigidbody = RigidbodyOf(*parent->GetGameObjectPtr());
        if (!CanCarryColliders(rigidbody, excluded))
            continue;
        Vector3f position;
        Quaternionf rotation;
        parent->GetPositionAndRotation(position, rotation);
        Matrix4x4f translate;
        translate.SetTranslate(Vector3f(-position.x, -position.y, -position.z));
        Matrix4x4f moved;
        // The shift has to come before the turn, as the turn is about the parent's position. With
        // the parent at (10, 0) turned 90 degrees and the collider at (10, 2), the shift gives (0,
        // 2) and the turn by -90 degrees gives (2, 0).
        MultiplyMatrices4x4(translate, local, moved);
        MultiplyMatrices4x4(ZRotationMatrix(-ZAngleOfRotation(rotation)), moved, relativeMatrix);
        return rigidbody->GetBody();
    }
    relativeMatrix = local;
    return GetGroundBody();
}

void Collider2D::OnTransformChanged(int mask)
{
    const Physics2DManager* manager = GetPhysics2DManager();
    if (!IsAddedToManager() || manager == nullptr || !manager->GetColliderTransformMessages())
        return;
    if (mask & kParentChanged)
    {
        const b2Body* body = GetBody();
        const Rigidbody2D* holder
            = body != nullptr && body->GetType() != b2_staticBody ? static_cast<Rigidbody2D*>(body->GetUserData()) : nullptr;
        // A new parent can mean another rigid body even where the relative matrix would come out
        // the same, so the owners are compared before the matrices.
        if (holder != Rigidbody2D::FindRigidbodyInHierarchy(GetGameObjectPtr(), nullptr))
        {
            Recreate(true, nullptr);
            return;
        }
    }
    Matrix4x4f relative;
    // When the rigid body's own object moves, its frame moves along and the matrix stays equal, so
    // nothing is rebuilt. On the ground body the matrix is the world transform, so each move
    // beyond the tolerance shows up here.
    const b2Body* body = FindBodyAndRelativeMatrix(nullptr, relative);
    const Rigidbody2D* owner = body != nullptr ? static_cast<const Rigidbody2D*>(body->GetUserData()) : nullptr;
    const Vector3f scale = owner != nullptr ? owner->GetGameObject().GetTransform()->GetLocalScale() : Vector3f(1.0f, 1.0f, 1.0f);
    const Vector3f scaleDelta = scale - m_BodyScale;
    bool same = Dot(scaleDelta, scaleDelta) <= kColliderRebuildTolerance * kColliderRebuildTolerance;
    // A NaN element fails the comparison and therefore counts as a change.
    for (int i = 0; same && i < 16; ++i)
        same = std::fabs(relative[i] - m_RelativeMatrix[i]) <= kColliderRebuildTolerance;
    if (same)
        return;
    if (mask & (kPositionChanged | kRotationChanged | kScaleChanged))
        Recreate(true, nullptr);
}
