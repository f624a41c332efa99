/*
 * Holds the two anchors of a joint and turns them into the body-local points the solver needs. The
 * stored anchors are unscaled; ConfigureAnchors applies the Transform scales when a derived joint
 * fills its definition. Setting an anchor stores it and, if a solver joint exists, rebuilds that
 * joint, otherwise the value waits for the next creation.
 */
#include "Runtime/Physics2D/Joints/AnchoredJoint2D.h"

#include "Runtime/ObjectModel/ClassRegistry.h"
#include "Runtime/ObjectModel/GameObject.h"
#include "Runtime/ObjectModel/Transform.h"
#include "Runtime/Physics2D/Rigidbody2D.h"
#include "Runtime/Physics2D/Solver/Dynamics/b2Body.h"
#include "Runtime/Serialization/Transfer/TransferInstantiation.h"

#include <cmath>

RADIR_IMPLEMENT_ABSTRACT_OBJECT_CLASS(AnchoredJoint2D)
RADIR_IMPLEMENT_RUN_TRANSFER(AnchoredJoint2D)

AnchoredJoint2D::AnchoredJoint2D(MemoryLabel label, ObjectCreationMode mode)
    : Joint2D(label, mode)
{
}

AnchoredJoint2D::~AnchoredJoint2D() = default;

void AnchoredJoint2D::Reset()
{
    Super::Reset();
    m_Anchor = Vector2f(0.0f, 0.0f);
    m_ConnectedAnchor = Vector2f(0.0f, 0.0f);
    m_AutoConfigureConnectedAnchor = 1;
}

// One bad component resets the whole anchor, so (NaN, 3) becomes (0, 0), not (0, 3).
void AnchoredJoint2D::CheckConsistency()
{
    Super::CheckConsistency();
    for (Vector2f* anchor : {&m_Anchor, &m_ConnectedAnchor})
    {
        if (!std::isfinite(anchor->x) || !std::isfinite(anchor->y))
            *anchor = Vector2f(0.0f, 0.0f);
    }
}

void AnchoredJoint2D::SetAnchor(const Vector2f& anchor)
{
    m_Anchor = anchor;
    if (GetJoint() != nullptr)
        Recreate(false);
}

void AnchoredJoint2D::SetConnectedAnchor(const Vector2f& anchor)
{
    m_ConnectedAnchor = anchor;
    if (GetJoint() != nullptr)
        Recreate(false);
}

// Besides filling both outputs, this overwrites m_ConnectedAnchor when the anchor is derived from
// the poses.
void AnchoredJoint2D::ConfigureAnchors(b2Vec2& localAnchorA, b2Vec2& localAnchorB)
{
    const Vector3f scaleA = GetGameObject().GetTransform()->GetLossyScale();
    localAnchorA = b2Vec2(m_Anchor.x * scaleA.x, m_Anchor.y * scaleA.y);
    Rigidbody2D* connected = GetConnectedRigidbody();
    Vector3f scaleB(1.0f, 1.0f, 1.0f);
    if (connected != nullptr && connected->GetGameObjectPtr() != nullptr)
        scaleB = connected->GetGameObject().GetTransform()->GetLossyScale();
    if (!m_AutoConfigureConnectedAnchor || m_AnchorConfigured)
    {
        localAnchorB = b2Vec2(m_ConnectedAnchor.x * scaleB.x, m_ConnectedAnchor.y * scaleB.y);
        return;
    }
    b2Body* own = GetOwnBody();
    const b2Vec2 world = own != nullptr ? own->GetWorldPoint(localAnchorA) : localAnchorA;
    if (connected != nullptr)
    {
        b2Body* connectedBody = GetConnectedBody();
        // Takes the world point into the connected body's frame, then divides by its scale so that
        // the multiplication above gives the same point next time. With the world point at (2, 0),
        // an unrotated body at (5, 0) and scale 2, the local anchor is (-3, 0) and (-1.5, 0) is
        // stored.
        localAnchorB = b2MulT(connectedBody->GetTransform().q, world - connectedBody->GetPosition());
        m_ConnectedAnchor = Vector2f(localAnchorB.x / scaleB.x, localAnchorB.y / scaleB.y);
        return;
    }
    // The ground body sits at the origin: its local anchor is the world point.
    m_ConnectedAnchor = Vector2f(world.x, world.y);
    localAnchorB = world;
}

float AnchoredJoint2D::GetWorldAnchorDistance(const b2Vec2& localAnchorA, const b2Vec2& localAnchorB)
{
    b2Body* own = GetOwnBody();
    b2Body* connected = GetConnectedBody();
    // Without a body, the local anchor is taken as a world point, as for the ground.
    const b2Vec2 a = own != nullptr ? own->GetWorldPoint(localAnchorA) : localAnchorA;
    const b2Vec2 b = connected != nullptr ? connected->GetWorldPoint(localAnchorB) : localAnchorB;
    return (b - a).Length();
}
