/*
 * Puts one solver circle on the body that the base class picks. BuildShapes maps the centre
 * through the relative matrix but scales the radius separately, because a solver circle cannot
 * become an ellipse. The radius is held to the same range when it is fitted, when it is checked
 * and again after scaling.
 */
#include "Runtime/Physics2D/CircleCollider2D.h"

#include "Runtime/ObjectModel/ClassRegistry.h"
#include "Runtime/ObjectModel/GameObject.h"
#include "Runtime/ObjectModel/Transform.h"
#include "Runtime/Physics2D/Physics2DMath.h"
#include "Runtime/Physics2D/Solver/Collision/b2CircleShape.h"
#include "Runtime/Physics2D/Solver/Dynamics/b2Fixture.h"
#include "Runtime/Serialization/Transfer/TransferInstantiation.h"

#include <algorithm>
#include <cmath>

RADIR_IMPLEMENT_OBJECT_CLASS(CircleCollider2D)
RADIR_IMPLEMENT_RUN_TRANSFER(CircleCollider2D)

namespace
{
constexpr float kCircleRadiusMin = 1e-4f;
constexpr float kCircleRadiusMax = 1e6f;
} // namespace

CircleCollider2D::CircleCollider2D(MemoryLabel label, ObjectCreationMode mode)
    : Collider2D(label, mode)
{
}

CircleCollider2D::~CircleCollider2D() = default;

void CircleCollider2D::Reset()
{
    Super::Reset();
    m_Radius = 0.5f;
}

void CircleCollider2D::ResetAfterAdd()
{
    Super::ResetAfterAdd();
    Vector2f center;
    Vector2f extents;
    if (!GetRendererBoundsToFit(center, extents))
        return;
    // The larger half extent wins: bounds 4 wide and 2 high give extents 2 and 1, hence a radius
    // of 2.
    m_Radius = ClampPhysics2D(std::max(extents.x, extents.y), kCircleRadiusMin, kCircleRadiusMax);
    m_Offset = center;
}

void CircleCollider2D::CheckConsistency()
{
    Super::CheckConsistency();
    m_Radius = ClampPhysics2D(m_Radius, kCircleRadiusMin, kCircleRadiusMax);
}

void CircleCollider2D::BuildShapes(Rigidbody2D* excluded)
{
    if (!IsActiveAndPresent())
        return;
    Matrix4x4f m;
    b2Body* body = FindBodyAndRelativeMatrix(excluded, m);
    const Vector2f o = m_Offset;
    const b2Vec2 center(m.Get(0, 0) * o.x + m.Get(0, 1) * o.y + m.Get(0, 3), m.Get(1, 0) * o.x + m.Get(1, 1) * o.y + m.Get(1, 3));
    const Vector3f scale = GetGameObject().GetTransform()->GetLossyScale();
    // Absolute values keep a mirrored scale from giving a negative radius: scale (-3, 2) with a
    // radius of 0.5 gives 1.5.
    const float factor = std::fabs(scale.x) >= std::fabs(scale.y) ? std::fabs(scale.x) : std::fabs(scale.y);
    float radius = m_Radius * factor;
    // The negated comparison also sends a NaN radius to the minimum. Scaling can leave the range
    // even though m_Radius itself was clamped.
    if (!(radius > kCircleRadiusMin))
        radius = kCircleRadiusMin;
    if (radius > kCircleRadiusMax)
        radius = kCircleRadiusMax;
    b2CircleShape shape;
    shape.m_p = center;
    shape.m_radius = radius;
    b2FixtureDef definition;
    definition.shape = &shape;
    CreateFixtures(m, definition, body);
}
