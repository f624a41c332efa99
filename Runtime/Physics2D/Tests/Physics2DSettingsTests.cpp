/*
 * Checks how the 2D settings are clamped, converted for the solver, read from an older layout and
 * used by bodies and colliders. The tests write fields of the shared Settings object and then call
 * the method that carries them on: CheckConsistency for ranges, ApplySolverSettings for the
 * solver's table, SetWorldGravity for the world. Setting a field alone is not enough for these, so
 * the call has to follow the write. The default material works in the same way: an existing
 * collider shows it after Recreate.
 */
#include "Runtime/Physics2D/Tests/Physics2DTestSupport.h"

#include "Runtime/ObjectModel/GameObject.h"
#include "Runtime/Physics2D/BoxCollider2D.h"
#include "Runtime/Physics2D/Rigidbody2D.h"
#include "Runtime/Physics2D/Solver/Common/Box2DTunables.h"
#include "Runtime/Physics2D/Solver/Dynamics/b2Fixture.h"

#include <cmath>
#include <limits>

namespace
{
// Version 1 of the settings, as far as the renamed query flags go.
struct SettingsVersion1
{
    static const char* GetTypeString() { return "Physics2DSettings"; }
    template<class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.SetVersion(1);
        transfer.Transfer(raycastsHitTriggers, "m_RaycastsHitTriggers");
        transfer.Transfer(raycastsStartInColliders, "m_RaycastsStartInColliders");
        // The padding after the two flags is part of the stored layout, so it has to stay in step
        // with what the reader expects.
        transfer.Align();
    }
    // The query tests meet triggers without setting that flag first, so storing false lets a value
    // that was really read be told from one left at its default.
    bool raycastsHitTriggers = false;
    bool raycastsStartInColliders = false;
};

struct SettingsClampCase
{
    const char* name;
    // A pointer to member lets one loop write, clamp and read back a different field for each row.
    float Physics2DSettings::*field;
    float stored;
    float expected;
};
} // namespace

TEST_F(Physics2DTest, SettingsCheckKeepsIterationCountsAndLimitsInRange)
{
    // 0 and -5 are raised to the minimum of 1, and 1 shows that the bound itself is kept.
    for (int stored : {0, -5, 1})
    {
        Settings().m_VelocityIterations = stored;
        Settings().m_PositionIterations = stored;
        Settings().CheckConsistency();
        EXPECT_EQ(Settings().m_VelocityIterations, 1) << stored;
        EXPECT_EQ(Settings().m_PositionIterations, 1) << stored;
    }
    // The rows cover values above, below and inside the ranges: a penalty of 5 drops to 1, one of
    // 0 rises to 0.0001, and the sleep time of 0.5 is unchanged.
    const SettingsClampCase cases[] = {
        {"penalty above one", &Physics2DSettings::m_MinPenetrationForPenalty, 5.0f, 1.0f},
        {"penalty below floor", &Physics2DSettings::m_MinPenetrationForPenalty, 0.0f, 0.0001f},
        {"threshold negative", &Physics2DSettings::m_VelocityThreshold, -3.0f, 0.0001f},
        {"translation huge", &Physics2DSettings::m_MaxTranslationSpeed, 1e9f, 1000000.0f},
        {"sleep time kept", &Physics2DSettings::m_TimeToSleep, 0.5f, 0.5f},
        {"angular tolerance huge", &Physics2DSettings::m_AngularSleepTolerance, 3e6f, 1000000.0f},
    };
    for (const SettingsClampCase& c : cases)
    {
        Settings().*c.field = c.stored;
        Settings().CheckConsistency();
        EXPECT_EQ(Settings().*c.field, c.expected) << c.name;
    }
}

TEST_F(Physics2DTest, SolverSettingsAreWrittenInOrderWithRadians)
{
    Settings().m_MinPenetrationForPenalty = 0.02f;
    Settings().m_VelocityThreshold = 2.0f;
    Settings().m_MaxLinearCorrection = 0.3f;
    Settings().m_MaxAngularCorrection = 90.0f;
    Settings().m_MaxTranslationSpeed = 4.0f;
    Settings().m_MaxRotationSpeed = 360.0f;
    Settings().m_BaumgarteScale = 0.5f;
    Settings().m_BaumgarteTimeOfImpactScale = 0.6f;
    Settings().m_TimeToSleep = 1.5f;
    Settings().m_LinearSleepTolerance = 0.05f;
    Settings().m_AngularSleepTolerance = 180.0f;
    Settings().ApplySolverSettings();

    // The order is that of the solver's table. Each speed is followed by its square, 4 by 16 and 2
    // pi by about 39.478, and angles are in radians, so 360 degrees becomes 6.2831855 before it is
    // squared.
    const float expected[Box2DTunables::kCount] = {0.02f, 2.0f, 0.3f, 90.0f * 0.017453292f, 4.0f, 16.0f, 6.2831855f,
        39.47842f, 0.5f, 0.6f, 1.5f, 0.05f, 180.0f * 0.017453292f};
    for (int i = 0; i < Box2DTunables::kCount; ++i)
        EXPECT_FLOAT_EQ(g_Box2DTunables[i], expected[i]) << "tunable " << i;
}

TEST_F(Physics2DTest, IgnoreLayerCollisionReadsTheMatrixAndRejectsLayersOutOfRange)
{
    // Pairing a with 31 - a visits each row and each column of the matrix once.
    for (int a = 0; a < 32; ++a)
        EXPECT_FALSE(Settings().GetIgnoreLayerCollision(a, 31 - a)) << a;
    // A set bit means that the layers collide, so clearing bit 9 in row 3 makes that pair ignored.
    // Row 9 is untouched, and the lookup does not mirror the change.
    Settings().m_LayerCollisionMatrix[3] &= ~(1u << 9);
    EXPECT_TRUE(Settings().GetIgnoreLayerCollision(3, 9));
    EXPECT_FALSE(Settings().GetIgnoreLayerCollision(9, 3)) << "rows are read as stored";
    EXPECT_TRUE(Messages().empty());

    for (auto [a, b] : {std::pair {3, 32}, std::pair {-1, 0}, std::pair {0, 40}})
    {
        // Clearing the log first ties the message to this call. The false result alone would look
        // the same as a valid pair that collides.
        Messages().clear();
        EXPECT_FALSE(Settings().GetIgnoreLayerCollision(a, b));
        EXPECT_TRUE(Logged("Failed GetIgnoreLayerCollision : layer numbers must be between 0 and 31")) << a << "," << b;
    }
}

TEST_F(Physics2DTest, NonZeroGravityWakesSleepingBodiesThatGravityMoves)
{
    Radir::GameObject& a = MakeGameObject("a", Vector3f(0.0f, 5.0f, 0.0f));
    Radir::GameObject& b = MakeGameObject("b", Vector3f(3.0f, 5.0f, 0.0f));
    Rigidbody2D& moved = Add<Rigidbody2D>(a);
    Rigidbody2D& floating = Add<Rigidbody2D>(b, [](Rigidbody2D& body) { body.m_GravityScale = 0.0f; });
    moved.Sleep();
    floating.Sleep();

    Settings().m_Gravity = Vector2f(0.0f, 0.0f);
    // Zero gravity gives a sleeping body no reason to move, so this call must not wake it.
    Settings().SetWorldGravity();
    EXPECT_TRUE(moved.IsSleeping());

    Settings().m_Gravity = Vector2f(0.0f, -20.0f);
    Settings().SetWorldGravity();
    EXPECT_FALSE(moved.IsSleeping());
    // With a gravity scale of 0 the new gravity has no effect on this body, so it may sleep on.
    EXPECT_TRUE(floating.IsSleeping());
}

TEST_F(Physics2DTest, VersionOneQueryFlagsReadIntoTheirNewNames)
{
    SettingsVersion1 stored;
    ReadStoredLayout(Settings(), stored);
    EXPECT_EQ(Settings().m_QueriesHitTriggers, 0);
    EXPECT_EQ(Settings().m_QueriesStartInColliders, 0);
}

TEST_F(Physics2DTest, ColliderMaterialFallsBackToTheDefaultMaterialThenToBuiltInValues)
{
    Radir::GameObject& ground = MakeGameObject("ground");
    BoxCollider2D& plain = Add<BoxCollider2D>(ground);
    ASSERT_EQ(plain.GetFixtures().size(), 1u);
    EXPECT_FLOAT_EQ(plain.GetFixtures()[0]->m_friction, 0.4f);
    EXPECT_FLOAT_EQ(plain.GetFixtures()[0]->m_restitution, 0.0f);

    PhysicsMaterial2D& material
        = *static_cast<PhysicsMaterial2D*>(Object::CreateByClassID(PhysicsMaterial2D::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    material.Reset();
    material.friction = -2.0f;
    material.bounciness = 3e5f;
    // The friction of -2 is raised to 0 and the bounciness of 300000 is cut to 100000. The values
    // used for the collider are set only after this check.
    material.CheckConsistency();
    EXPECT_EQ(material.friction, 0.0f);
    EXPECT_EQ(material.bounciness, 100000.0f);
    material.friction = 0.9f;
    material.bounciness = 0.25f;
    Settings().m_DefaultMaterial = &material;
    // The fixture was built before the default material was set, so it has to be made again to
    // take up the new friction and bounciness.
    plain.Recreate(false, nullptr);
    ASSERT_EQ(plain.GetFixtures().size(), 1u);
    EXPECT_FLOAT_EQ(plain.GetFixtures()[0]->m_friction, 0.9f);
    EXPECT_FLOAT_EQ(plain.GetFixtures()[0]->m_restitution, 0.25f);
    // The setting and the fixtures let go of the material before it is destroyed. In the reverse
    // order the settings would still refer to a dead object.
    Settings().m_DefaultMaterial = PPtr<PhysicsMaterial2D>();
    plain.DestroyFixtures(false);
    DestroyObjectNow(&material);
}
