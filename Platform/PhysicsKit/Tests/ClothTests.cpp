/*
 * Runs the cloth solver in a live scene on small square grids and compares the particles with
 * values that can be worked out by hand. Grid builds the mesh and describes it; the fixture cooks
 * that into a fabric, adds a cloth made from it to the scene, and releases both before the base
 * teardown counts live allocations. The solver tests set constraints, step the scene and read the
 * particles back in the cloth's own frame, not the world's. The last test calls the default filter
 * shader directly, without a scene.
 */
#include "Platform/PhysicsKit/PxCloth.h"
#include "Platform/PhysicsKit/PxExtensions.h"
#include "Platform/PhysicsKit/Tests/PhysicsKitFixture.h"

#include <cmath>
#include <cstring>

namespace physx_test
{
namespace
{
// A square grid of n x n particles `spacing` apart in the x-y plane, the top row (largest y)
// fixed when `fixTop`; two triangles a cell.
struct Grid
{
    // Particles are numbered row by row, so a particle's index is row * n + column, and row 0 is
    // the top because y falls as the row grows. The triangle indices are 16-bit, so n * n must not
    // pass 65536.
    Grid(uint32_t n, float spacing, bool fixTop)
    {
        for (uint32_t row = 0; row < n; ++row)
        {
            for (uint32_t column = 0; column < n; ++column)
            {
                PxClothParticle particle;
                particle.pos = PxVec3(float(column) * spacing, -float(row) * spacing, 0.0f);
                // An inverse weight of 0 means infinite mass, so the solver leaves the particle
                // where it is.
                particle.invWeight = fixTop && row == 0 ? 0.0f : 1.0f;
                particles.push_back(particle);
            }
        }
        // There is one cell fewer than particles in each direction. Writing the test as row + 1 <
        // n also keeps n = 0 from wrapping around, as n - 1 would.
        for (uint32_t row = 0; row + 1 < n; ++row)
        {
            for (uint32_t column = 0; column + 1 < n; ++column)
            {
                // Corners a and b are the upper pair, c and d the pair below. The cell is cut
                // along b-c, which makes that the edge its two triangles share. For n = 2 the
                // triangles are 0 2 1 and 1 2 3.
                const uint16_t a = uint16_t(row * n + column);
                const uint16_t b = uint16_t(a + 1);
                const uint16_t c = uint16_t(a + n);
                const uint16_t d = uint16_t(c + 1);
                triangles.insert(triangles.end(), {a, c, b, b, c, d});
            }
        }
    }
    // The descriptor borrows the grid's vectors and copies nothing, so it holds only while the
    // grid lives and neither vector reallocates.
    PxClothMeshDesc Desc() const
    {
        PxClothMeshDesc desc;
        desc.points = &particles[0].pos;
        // Positions and inverse weights sit interleaved in one array, so both strides are the size
        // of a whole particle.
        desc.pointStride = sizeof(PxClothParticle);
        desc.pointCount = uint32_t(particles.size());
        desc.invMasses = &particles[0].invWeight;
        desc.invMassStride = sizeof(PxClothParticle);
        desc.triangles = triangles.data();
        desc.triangleStride = 3 * sizeof(uint16_t);
        desc.triangleCount = uint32_t(triangles.size() / 3);
        desc.sixteenBitIndices = true;
        return desc;
    }
    std::vector<PxClothParticle> particles;
    std::vector<uint16_t> triangles;
};

float Distance(const PxVec3& a, const PxVec3& b)
{
    return std::sqrt((a - b).magnitudeSquared());
}

// Owns the cloths a test makes. Each one gets a fabric of its own, so teardown can release one
// fabric per cloth without releasing any twice.
class PhysicsKitCloth : public PhysicsKit
{
protected:
    void TearDown() override
    {
        for (PxCloth* cloth : cloths)
        {
            // The fabric must be fetched while the cloth still exists, and it is released second
            // because the cloth is built on it.
            PxClothFabric* fabric = cloth->getFabric();
            cloth->release();
            fabric->release();
        }
        // The base teardown comes last: it releases the scene and the SDK and then expects no live
        // allocations, so a cloth still held here would fail the test.
        PhysicsKit::TearDown();
    }
    PxCloth& MakeCloth(const Grid& grid, const PxTransform& pose = PxTransform())
    {
        // The cooking direction equals the scene's gravity, so the edges sorted as vertical are
        // the ones that run along the real pull.
        PxClothFabric* fabric = PxClothFabricCreate(*physics, grid.Desc(), PxVec3(0.0f, -10.0f, 0.0f), true);
        EXPECT_NE(fabric, nullptr);
        PxCloth* cloth = physics->createCloth(pose, *fabric, grid.particles.data(), 0);
        scene->addActor(*cloth);
        cloths.push_back(cloth);
        return *cloth;
    }
    static const PxClothParticle* Particles(PxCloth& cloth) { return cloth.lockParticleData()->particles; }

    std::vector<PxCloth*> cloths;
};
} // namespace

TEST_F(PhysicsKitCloth, FabricSplitsEdgesByGravityAndBendsAcrossSharedEdges)
{
    // Four particles: 0 and 1 on top, 2 and 3 below. The two triangles have five distinct edges,
    // 0-2, 1-3, 1-2, 0-1 and 2-3, which gives the 3 + 2 split checked below.
    const Grid grid(2, 1.0f, true);
    PxClothFabric* fabric = PxClothFabricCreate(*physics, grid.Desc(), PxVec3(0.0f, -10.0f, 0.0f), true);
    ASSERT_NE(fabric, nullptr);
    ASSERT_EQ(fabric->getNbPhases(), 3u);
    // Two upright edges and the 45-degree diagonal run along gravity, the two level ones across.
    EXPECT_EQ(fabric->getPhase(0).type, PxClothFabricPhaseType::eVERTICAL);
    EXPECT_EQ(fabric->getPhase(0).constraints.size(), 3u);
    EXPECT_EQ(fabric->getPhase(1).type, PxClothFabricPhaseType::eHORIZONTAL);
    EXPECT_EQ(fabric->getPhase(1).constraints.size(), 2u);
    ASSERT_EQ(fabric->getPhase(2).constraints.size(), 1u);
    // The bend joins the corners opposite the shared edge 1-2, which are 0 and 3. They lie one
    // unit apart in both x and y, hence the rest length sqrt(2). The order within the pair is left
    // open, so the checks use min and max.
    const PxClothFabric::Constraint bend = fabric->getPhase(2).constraints[0];
    EXPECT_EQ(std::min(bend.first, bend.second), 0u);
    EXPECT_EQ(std::max(bend.first, bend.second), 3u);
    EXPECT_FLOAT_EQ(bend.restLength, std::sqrt(2.0f));
    // Particles 2 and 3 hang from the fixed top row: each from the one straight above.
    EXPECT_EQ(fabric->getTetherAnchor(0), PxClothFabric::kNoTether);
    EXPECT_EQ(fabric->getTetherAnchor(2), 0u);
    EXPECT_EQ(fabric->getTetherAnchor(3), 1u);
    EXPECT_FLOAT_EQ(fabric->getTetherLength(3), 1.0f);
    fabric->release();
}

TEST_F(PhysicsKitCloth, FabricCookingRefusesIndicesPastThePointsAndEmptyMeshes)
{
    Grid grid(2, 1.0f, true);
    // Entry 4 is a corner of the second triangle. With four points the last usable index is 3, so
    // 4 is the smallest index that must be refused.
    grid.triangles[4] = 4;
    EXPECT_EQ(PxClothFabricCreate(*physics, grid.Desc(), PxVec3(), true), nullptr);
    PxClothMeshDesc empty = Grid(2, 1.0f, true).Desc();
    empty.triangleCount = 0;
    EXPECT_EQ(PxClothFabricCreate(*physics, empty, PxVec3(), true), nullptr);
}

TEST_F(PhysicsKitCloth, HangingClothKeepsItsFixedRowAndItsEdgeLengthsAndRepeatsExactly)
{
    const Grid grid(5, 0.25f, true);
    // Two cloths with identical input in the same scene let one run show that the solver's result
    // depends on nothing but its input.
    PxCloth& first = MakeCloth(grid);
    PxCloth& second = MakeCloth(grid);
    EXPECT_EQ(scene->getNbActors(kPxActorTypeCloth), 2u);
    EXPECT_EQ(scene->getNbActors(3), 0u);
    for (PxCloth* cloth : {&first, &second})
        cloth->setTetherConfig({1.0f, 1.0f});
    const int before = dispatcher.submitted;
    for (int i = 0; i < 60; ++i)
        Step(1.0f / 60.0f);
    EXPECT_EQ(dispatcher.submitted - before, 60 * 3) << "one task a cloth a step, and the completion task";

    const PxClothParticle* a = Particles(first);
    const PxClothParticle* b = Particles(second);
    // A byte comparison is stricter than comparing floats with a tolerance: a difference in the
    // last bit of a position or weight fails it.
    EXPECT_EQ(std::memcmp(a, b, grid.particles.size() * sizeof(PxClothParticle)), 0) << "the solver is deterministic";
    for (uint32_t i = 0; i < 5; ++i)
        EXPECT_TRUE(a[i].pos == grid.particles[i].pos) << "fixed particle " << i;
    // Only phases 0 and 1 are held to their lengths. Phase 2 spans a fold, and its ends may come
    // closer as the sheet bends.
    const PxClothFabric& fabric = *first.getFabric();
    for (uint32_t p = 0; p < 2; ++p)
    {
        for (const PxClothFabric::Constraint& edge : fabric.getPhase(p).constraints)
            EXPECT_NEAR(Distance(a[edge.first].pos, a[edge.second].pos), edge.restLength, 0.05f * edge.restLength);
    }
    // Tethers at limit 1 keep every particle within its rest distance of its anchor.
    for (uint32_t i = 5; i < 25; ++i)
        EXPECT_LE(Distance(a[i].pos, a[fabric.getTetherAnchor(i)].pos), fabric.getTetherLength(i) * 1.0001f);
}

TEST_F(PhysicsKitCloth, StretchStiffnessZeroLetsTheClothFallApartButTethersHoldIt)
{
    const Grid grid(3, 0.5f, true);
    PxCloth& loose = MakeCloth(grid);
    PxCloth& tied = MakeCloth(grid);
    // With stiffness 0 in the three phases nothing holds neighbouring particles together, so the
    // tether setting is the only difference between the two cloths.
    for (PxCloth* cloth : {&loose, &tied})
    {
        for (PxClothFabricPhaseType type :
            {PxClothFabricPhaseType::eVERTICAL, PxClothFabricPhaseType::eHORIZONTAL, PxClothFabricPhaseType::eBENDING})
            cloth->setStretchConfig(type, {0.0f, 1.0f, 1.0f, 1.0f});
    }
    loose.setTetherConfig({0.0f, 1.0f});
    tied.setTetherConfig({1.0f, 1.0f});
    EXPECT_FLOAT_EQ(loose.getStretchConfig(PxClothFabricPhaseType::eBENDING).stiffness, 0.0f);
    // Thirty steps make one second. Under a gravity of 10 an undamped fall covers about 5, so
    // particle 7 (row 2, column 1) would go from -1 to about -6, well past the -3 tested for the
    // loose cloth.
    for (int i = 0; i < 30; ++i)
        Step(1.0f / 30.0f);
    // A bottom particle 1 below its anchor: free fall takes it far, the tether keeps it at 1.
    EXPECT_LT(Particles(loose)[7].pos.y, -3.0f);
    EXPECT_NEAR(Particles(tied)[7].pos.y, -1.0f, 1e-4f);
}

TEST_F(PhysicsKitCloth, MotionAndSeparationConstraintsBoundTheParticles)
{
    const Grid grid(2, 1.0f, false);
    PxCloth& cloth = MakeCloth(grid);
    // The setters take a bare pointer and no count, so both arrays need one entry for each of the
    // cloth's four particles.
    std::vector<PxClothParticleMotionConstraint> motion(4);
    // The centres are the starting positions. Nothing in this grid is fixed, so these spheres are
    // what stops the cloth from falling.
    for (uint32_t i = 0; i < 4; ++i)
        motion[i] = {grid.particles[i].pos, i == 3 ? 0.0f : 0.1f};
    cloth.setMotionConstraints(motion.data());
    // Particle 0 must also keep 0.05 from a point 0.01 beside where it starts.
    std::vector<PxClothParticleSeparationConstraint> separation(4, {PxVec3(100.0f, 0.0f, 0.0f), 0.0f});
    // Particle 0 starts 0.01 below this point and has to be 0.05 away. Moving down by 0.04
    // satisfies that and still stays inside its motion radius of 0.1, so both limits can hold at
    // once. The other entries have radius 0 and lie far off, so they push nothing.
    separation[0] = {PxVec3(0.0f, 0.01f, 0.0f), 0.05f};
    cloth.setSeparationConstraints(separation.data());
    for (int i = 0; i < 20; ++i)
        Step(1.0f / 30.0f);
    const PxClothParticle* particles = Particles(cloth);
    EXPECT_TRUE(particles[3].pos == grid.particles[3].pos) << "radius 0 pins the particle to the centre";
    for (uint32_t i = 0; i < 3; ++i)
        EXPECT_LE(Distance(particles[i].pos, grid.particles[i].pos), 0.1f + 1e-5f);
    EXPECT_GE(Distance(particles[0].pos, separation[0].pos), 0.05f - 1e-5f);
    // Null removes the constraints, which the count then shows as 0.
    cloth.setMotionConstraints(nullptr);
    EXPECT_EQ(cloth.getNbMotionConstraints(), 0u);
}

TEST_F(PhysicsKitCloth, FallingClothRestsOnSpheresAndCapsules)
{
    struct Case
    {
        const char* name;
        std::vector<PxClothCollisionSphere> spheres;
        bool capsule;
    };
    // The top of the sphere is at -2 + 0.6 = -1.4 and that of the capsule at -2 + 0.3 = -1.7. Both
    // shapes are centred at x 0.5, z -0.5, below particle 4 of the sheet.
    const Case cases[] = {
        {"sphere", {{PxVec3(0.5f, -2.0f, -0.5f), 0.6f}}, false},
        {"capsule", {{PxVec3(0.0f, -2.0f, -0.5f), 0.3f}, {PxVec3(1.0f, -2.0f, -0.5f), 0.3f}}, true},
    };
    for (const Case& c : cases)
    {
        // A level sheet over the shape: rows run along z.
        Grid grid(3, 0.5f, false);
        // The right side is evaluated before the assignment, so the old y becomes the new z. Rows
        // then lie at z 0, -0.5 and -1, all at height -1.
        for (PxClothParticle& particle : grid.particles)
            particle.pos = PxVec3(particle.pos.x, -1.0f, particle.pos.y);
        PxCloth& cloth = MakeCloth(grid);
        cloth.setCollisionSpheres(c.spheres.data(), uint32_t(c.spheres.size()));
        if (c.capsule)
        {
            // A capsule names two spheres by index. Only spheres 0 and 1 exist, so index 2 is
            // refused.
            EXPECT_FALSE(cloth.addCollisionCapsule(0, 2));
            EXPECT_TRUE(cloth.addCollisionCapsule(0, 1));
        }
        // Forty steps are two thirds of a second, in which a free fall covers over 2 units. The
        // gap to the shapes is at most 0.7, so the sheet has time to land and settle.
        for (int i = 0; i < 40; ++i)
            Step(1.0f / 60.0f);
        const PxClothParticle* particles = Particles(cloth);
        // The particle over the middle of the shape lies on it (the sheet around it sags a little).
        const PxVec3 middle = particles[4].pos;
        EXPECT_NEAR(middle.y, -2.0f + c.spheres[0].radius, 0.05f) << c.name;
        // This covers the spheres alone, which for the capsule are its two ends. Its straight part
        // is covered by the height of the middle particle above.
        for (uint32_t i = 0; i < 9; ++i)
        {
            for (const PxClothCollisionSphere& sphere : c.spheres)
                EXPECT_GE(Distance(particles[i].pos, sphere.pos), sphere.radius - 1e-4f) << c.name << " " << i;
        }
    }
}

TEST_F(PhysicsKitCloth, GravityFlagSleepAndTargetPose)
{
    const Grid grid(2, 1.0f, false);
    PxCloth& weightless = MakeCloth(grid);
    weightless.setActorFlag(PxCloth::kActorDisableGravity, true);
    PxCloth& sleepy = MakeCloth(grid);
    // With so high a threshold the speed gained in one step still counts as rest, so the cloth
    // falls asleep at once although gravity acts on it.
    sleepy.setSleepLinearVelocity(1000.0f);
    Step(0.1f);
    EXPECT_TRUE(Particles(weightless)[0].pos == grid.particles[0].pos);
    EXPECT_TRUE(sleepy.isSleeping());
    const PxVec3 asleep = Particles(sleepy)[0].pos;
    Step(0.1f);
    EXPECT_TRUE(Particles(sleepy)[0].pos == asleep) << "a sleeping cloth is not stepped";

    // The frame moves to the target; with no inertia the particles ride along unchanged.
    weightless.setLinearInertiaScale(PxVec3(0.0f, 0.0f, 0.0f));
    weightless.setTargetPose(PxTransform(PxVec3(5.0f, 0.0f, 0.0f), PxQuat()));
    Step(0.1f);
    EXPECT_FLOAT_EQ(weightless.getGlobalPose().p.x, 5.0f);
    EXPECT_TRUE(Particles(weightless)[1].pos == grid.particles[1].pos);
    // The particles span x 0 to 1 and y -1 to 0 in the cloth's frame. The frame now stands at x 5,
    // which makes the world range 5 to 6.
    const PxBounds3 bounds = weightless.getWorldBounds(1.0f);
    EXPECT_FLOAT_EQ(bounds.minimum.x, 5.0f);
    EXPECT_FLOAT_EQ(bounds.maximum.x, 6.0f);
    EXPECT_FLOAT_EQ(bounds.minimum.y, -1.0f);
    // The factor scales the box about its centre: centre 5.5 and half width 0.5 * 2 = 1 put the
    // upper end at 6.5.
    const PxBounds3 inflated = weightless.getWorldBounds(2.0f);
    EXPECT_FLOAT_EQ(inflated.maximum.x, 6.5f);
}

TEST_F(PhysicsKitCloth, VirtualParticlesKeepATriangleOffASphereBetweenItsCorners)
{
    // The first triangle has corners (0, 0, 0), (0, 0, -2) and (2, 0, 0). Each is more than 0.9
    // from the sphere's centre, so the real particles never touch its radius of 0.2 and only a
    // virtual one can.
    Grid grid(2, 2.0f, false);
    for (PxClothParticle& particle : grid.particles)
        particle.pos = PxVec3(particle.pos.x, 0.0f, particle.pos.y);
    PxCloth& cloth = MakeCloth(grid);
    cloth.setActorFlag(PxCloth::kActorDisableGravity, true);
    // A small sphere under the first triangle's centre, rising into it.
    const PxVec3 centre(2.0f / 3.0f, -0.05f, -2.0f / 3.0f);
    const PxClothCollisionSphere sphere {centre, 0.2f};
    cloth.setCollisionSpheres(&sphere, 1);
    // Each virtual particle takes four numbers: three particle indices and the index of its
    // weights. The second entry names particle 9 of a cloth that has four.
    const uint32_t indices[] = {0, 2, 1, 0, 9, 9, 9, 0};
    const PxVec3 weights(1.0f / 3.0f, 1.0f / 3.0f, 1.0f / 3.0f);
    cloth.setVirtualParticles(2, indices, 1, &weights);
    EXPECT_EQ(cloth.getNbVirtualParticles(), 1u) << "an entry naming missing particles is left out";
    Step(1.0f / 60.0f);
    const PxClothParticle* p = Particles(cloth);
    // Equal weights make the virtual particle the triangle's centroid. It starts 0.05 above the
    // sphere's centre and has to be pushed out to 0.2, which the solver can do only by moving the
    // three corners.
    const PxVec3 point = (p[0].pos + p[2].pos + p[1].pos) * (1.0f / 3.0f);
    EXPECT_NEAR(Distance(point, centre), 0.2f, 1e-3f);
}
} // namespace physx_test

namespace physx_test
{
TEST(PhysicsKitDefaultFilter, TriggersReportTouchesPairsWithoutCommonWordsAreSuppressed)
{
    struct Case
    {
        PxFilterObjectAttributes attributes;
        PxFilterData a;
        PxFilterData b;
        uint16_t answer;
        uint16_t pairFlags;
    };
    // In the second and third cases the value 1 stands in one object's word0 and the other's
    // word1, once each way round, and the answer is the same. In the last case 1 meets only 2, so
    // the pair gets the answer 2.
    const Case cases[] = {
        {kPxFilterObjectTrigger, {}, {}, 0, 0x14},
        {0, {1, 0, 0, 0}, {0, 1, 0, 0}, 0, 0x401},
        {0, {0, 1, 0, 0}, {1, 0, 0, 0}, 0, 0x401},
        {0, {1, 1, 0, 0}, {2, 2, 0, 0}, 2, 0xFFFF},
    };
    for (const Case& c : cases)
    {
        // Starting from a value with every bit set shows whether the shader wrote the flags: the
        // last case expects them untouched.
        uint16_t flags = 0xFFFF;
        EXPECT_EQ(PxDefaultSimulationFilterShader(c.attributes, c.a, 0, c.b, flags, nullptr, 0), c.answer);
        EXPECT_EQ(flags, c.pairFlags);
    }
}
} // namespace physx_test
