// Stretched, horizontal and vertical billboards, bent normals and the billboard's alignment, on
// one particle at (0, 0, -10) in front of an unrotated camera.
#include "Runtime/CoreServices/Math/Quaternionf.h"
#include "Runtime/Particles/Rendering/ParticleSystemRenderer.h"
#include "Runtime/Particles/Tests/ParticlesTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
void ExpectNear(const Vector3f& actual, const Vector3f& expected, const char* what, int corner)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-5f) << what << " " << corner;
    EXPECT_NEAR(actual.y, expected.y, 1e-5f) << what << " " << corner;
    EXPECT_NEAR(actual.z, expected.z, 1e-5f) << what << " " << corner;
}

void Move(BillboardCase& c, const Vector3f& velocity)
{
    c.store.velocity[0] = velocity;
    c.store.animatedVelocity[0] = Vector3f(0.0f, 0.0f, 0.0f);
}
} // namespace

// Speed 3 along x with velocity scale 0 and length scale 2: the streak is twice the size long and
// runs from the head back along the velocity; corners 0 and 3 sit at the head.
TEST(ParticleBillboardModes, AStretchedBillboardTrailsBehindItsVelocity)
{
    BillboardCase c;
    c.parameters.m_RenderMode = ParticleRenderParameters::kStretchedBillboard;
    c.parameters.m_VelocityScale = 0.0f;
    c.parameters.m_LengthScale = 2.0f;
    c.parameters.m_NormalDirection = 0.0f;
    Move(c, Vector3f(3.0f, 0.0f, 0.0f));
    c.Write();
    const Vector3f corners[4]
        = {{0.0f, -0.5f, -10.0f}, {-2.0f, -0.5f, -10.0f}, {-2.0f, 0.5f, -10.0f}, {0.0f, 0.5f, -10.0f}};
    for (int k = 0; k < 4; ++k)
    {
        ExpectNear(c.v[k].position, corners[k], "corner", k);
        // Fully bent: the side direction for corners 0 and 1, its negation for 2 and 3.
        ExpectNear(c.v[k].normal, Vector3f(0.0f, k < 2 ? -1.0f : 1.0f, 0.0f), "normal", k);
    }

    // Velocity scale 1 adds the speed itself: 3 + 2.
    BillboardCase faster;
    faster.parameters.m_RenderMode = ParticleRenderParameters::kStretchedBillboard;
    faster.parameters.m_VelocityScale = 1.0f;
    Move(faster, Vector3f(3.0f, 0.0f, 0.0f));
    faster.Write();
    EXPECT_NEAR(faster.v[0].position.x - faster.v[1].position.x, 5.0f, 1e-5f);

    // A still particle: the tail is the head and the quad has no area.
    BillboardCase still;
    still.parameters.m_RenderMode = ParticleRenderParameters::kStretchedBillboard;
    Move(still, Vector3f(0.0f, 0.0f, 0.0f));
    still.Write();
    for (int k = 0; k < 4; ++k)
        ExpectNear(still.v[k].position, Vector3f(0.0f, 0.0f, -10.0f), "still corner", k);
}

// Horizontal quads lie in the world's x-z plane, vertical ones contain the world's up axis; both
// keep their corners h from the centre (a side of h x 1.4142) and face along their plane's normal.
TEST(ParticleBillboardModes, HorizontalAndVerticalQuadsKeepTheirPlanes)
{
    const float d = 0.5f * std::sqrt(0.5f);
    const struct
    {
        uint16_t mode;
        Vector3f corner0, corner1, flatNormal;
    } cases[] = {
        {ParticleRenderParameters::kHorizontalBillboard, {-d, 0.0f, d}, {d, 0.0f, d}, {0.0f, 1.0f, 0.0f}},
        {ParticleRenderParameters::kVerticalBillboard, {d, d, 0.0f}, {-d, d, 0.0f}, {0.0f, 0.0f, 1.0f}},
    };
    for (const auto& k : cases)
    {
        BillboardCase c;
        c.parameters.m_RenderMode = k.mode;
        c.Write();
        const Vector3f centre(0.0f, 0.0f, -10.0f);
        ExpectNear(c.v[0].position - centre, k.corner0, "corner", 0);
        ExpectNear(c.v[1].position - centre, k.corner1, "corner", 1);
        ExpectNear(c.v[2].position - centre, -k.corner0, "corner", 2);
        ExpectNear(c.v[3].position - centre, -k.corner1, "corner", 3);
        for (int corner = 0; corner < 4; ++corner)
            ExpectNear(c.v[corner].normal, k.flatNormal, "flat normal", corner);
    }

    // A vertical quad seen by a camera turned a quarter about y still stands upright.
    BillboardCase turned;
    turned.parameters.m_RenderMode = ParticleRenderParameters::kVerticalBillboard;
    turned.context.worldToCamera.SetTR(
        Vector3f(0.0f, 0.0f, 0.0f), AxisAngleToQuaternion(Vector3f(0, 1, 0), 1.5707964f));
    turned.Write();
    EXPECT_NEAR(turned.v[0].position.y - turned.v[3].position.y, 2.0f * d, 1e-5f);
    EXPECT_NEAR(turned.v[0].position.y + turned.v[2].position.y, 0.0f, 1e-5f);
}

// The normal direction mixes the flat normal (sin) with the corner directions (cos, times
// 0.70710677 in billboard mode).
TEST(ParticleBillboardModes, NormalsBendTowardsTheCornersAsTheDirectionFalls)
{
    const float half = std::sqrt(0.5f);
    const struct
    {
        float direction;
        Vector3f corner0;
    } cases[] = {
        {1.0f, {0.0f, 0.0f, 1.0f}},
        {0.0f, {-0.5f, 0.5f, 0.0f}},
        {0.5f, {-0.5f * half, 0.5f * half, half}},
    };
    for (const auto& k : cases)
    {
        BillboardCase c;
        c.parameters.m_NormalDirection = k.direction;
        c.Write();
        ExpectNear(c.v[0].normal, k.corner0, "corner 0 at direction", int(k.direction * 10));
        const Vector3f flat(0.0f, 0.0f, k.corner0.z);
        ExpectNear(c.v[2].normal - flat, -(k.corner0 - flat), "corner 2 mirrors corner 0", int(k.direction * 10));
    }
}

// Alignment 0 faces the camera, 1 keeps the world's axes, 2 turns with the system.
TEST(ParticleBillboardModes, TheAlignmentPicksTheBasis)
{
    const Quaternionf quarterAboutY = AxisAngleToQuaternion(Vector3f(0, 1, 0), 1.5707964f);
    const Quaternionf quarterAboutX = AxisAngleToQuaternion(Vector3f(1, 0, 0), 1.5707964f);
    const struct
    {
        int alignment;
        Vector3f corner0;
    } cases[] = {
        {0, {0.0f, 0.5f, -0.5f}},
        {1, {-0.5f, 0.5f, 0.0f}},
        {2, {-0.5f, 0.0f, 0.5f}},
    };
    for (const auto& k : cases)
    {
        BillboardCase c;
        c.parameters.m_RenderAlignment = k.alignment;
        c.context.worldToCamera.SetTR(Vector3f(0.0f, 0.0f, 0.0f), quarterAboutY);
        c.context.systemRotation.SetTR(Vector3f(0.0f, 0.0f, 0.0f), quarterAboutX);
        c.Write();
        ExpectNear(c.v[0].position - Vector3f(0.0f, 0.0f, -10.0f), k.corner0, "alignment", k.alignment);
    }
}
