/*
 * Checks how ShapeModule gives freshly emitted particles their offsets, directions and rotation
 * axes, how it clamps and upgrades stored fields, and which bounds it reports. The placing tests
 * fill a ParticleStore with known rows, place a seeded module from row 0 and test geometric
 * limits, so they hold whatever numbers the generator draws. Stored fields are read back from
 * bytes written by a small struct whose version number is a template argument. A mesh needs more
 * steps than the other shapes: ResolveMesh, then PrepareEmission, Place and FinishEmission.
 */
#include "Runtime/MeshRendering/Mesh.h"
#include "Runtime/Particles/Modules/ShapeModule.h"
#include "Runtime/Particles/ParticleStore.h"
#include "Runtime/Particles/Tests/ParticlesTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <utility>

namespace
{
// Shape fields as a file of the given version stores them.
template<int Version> struct StoredShape
{
    // These defaults describe a cone that does not scatter, so a test changes only the field or
    // version it is about.
    bool enabled = true;
    int32_t type = ShapeModule::kCone;
    bool randomDirection = false;
    static const char* GetTypeString() { return "ShapeModule"; }
    template<class T> void Transfer(T& transfer)
    {
        // The version is the template argument, so StoredShape<1> and StoredShape<2> write the
        // same fields and differ only in this number.
        transfer.SetVersion(Version);
        transfer.Transfer(enabled, "enabled");
        // A bool takes a single byte, so the stream is padded before the int that follows it.
        transfer.Align();
        transfer.Transfer(type, "type");
        transfer.Transfer(randomDirection, "randomDirection");
        transfer.Align();
    }
};

// n new particles at the origin moving along +x at speed 2.
void NewRows(ParticleStore& store, size_t n)
{
    // Position, velocity and colour are overwritten in each row, so a store that was already
    // placed can be reset by calling this again. The rotation axes are not touched; a test that
    // needs them sets them afterwards.
    store.Resize(n);
    for (size_t i = 0; i < n; ++i)
    {
        store.position[i] = Vector3f();
        store.velocity[i] = Vector3f(2.0f, 0.0f, 0.0f);
        store.color[i] = ColorRGBA32(255, 255, 255, 255);
    }
}

// The fixed seed makes a failing run repeat with the same draws. Fields not set here keep the
// module's defaults, and many expected values rest on them, such as the limit of 1 for the
// distance from the origin.
ShapeModule Shape(int type, uint32_t seed = 7)
{
    ShapeModule shape;
    shape.type = type;
    shape.random.Seed(seed);
    return shape;
}

// Identity matrix and unit scale leave the shape's own offset unchanged. The final true lets Place
// work out the rotation axes; the axis test passes false to keep its own.
void Place(ShapeModule& shape, ParticleStore& store)
{
    shape.Place(Matrix4x4f::identity, Vector3f(1.0f, 1.0f, 1.0f), store, 0, true);
}

class ShapeModuleTransferTests : public LayoutTransferTest
{
};
} // namespace

TEST(ShapeModuleTests, ConsistencyClampsEveryField)
{
    struct Case
    {
        const char* field;
        // A pointer to member lets one loop store, clamp and compare a different field for each
        // row of the table.
        float ShapeModule::*member;
        float stored;
        float read;
    };
    // The radius of 0.5 is already in range and must come back unchanged. NaN has a row of its own
    // because it compares false with every number, so a clamp made of two plain comparisons would
    // let it through.
    const Case cases[] = {
        {"radius", &ShapeModule::radius, 0.0f, 0.01f},
        {"radius", &ShapeModule::radius, 0.5f, 0.5f},
        {"angle", &ShapeModule::angle, 120.0f, 90.0f},
        {"arc", &ShapeModule::arc, -5.0f, 0.0f},
        {"arc", &ShapeModule::arc, 400.0f, 360.0f},
        {"length", &ShapeModule::length, -1.0f, 0.0f},
        {"boxY", &ShapeModule::boxY, NAN, 0.0f},
    };
    for (const Case& c : cases)
    {
        ShapeModule shape;
        shape.*c.member = c.stored;
        shape.CheckConsistency();
        EXPECT_EQ(shape.*c.member, c.read) << c.field << " " << c.stored;
    }
    // The integer fields are clamped too, one from above (7 becomes 2) and one from below (-3
    // becomes 0).
    ShapeModule shape;
    shape.placementMode = 7;
    shape.type = -3;
    shape.CheckConsistency();
    EXPECT_EQ(shape.placementMode, 2);
    EXPECT_EQ(shape.type, 0);
}

TEST_F(ShapeModuleTransferTests, OlderConesAlwaysScatterTheirDirection)
{
    // The bytes say randomDirection is false, so the true expected after reading can only come
    // from the upgrade of version 1.
    StoredShape<1> olderCone;
    ShapeModule read;
    ReadWithTree(read, BuildTree(olderCone), WriteBytes(olderCone));
    EXPECT_TRUE(read.randomDirection);

    // Same version, other type: the upgrade must look at the type and leave a box with its stored
    // false.
    StoredShape<1> olderBox;
    olderBox.type = ShapeModule::kBox;
    ShapeModule box;
    ReadWithTree(box, BuildTree(olderBox), WriteBytes(olderBox));
    EXPECT_FALSE(box.randomDirection);

    StoredShape<2> currentCone;
    ShapeModule current;
    ReadWithTree(current, BuildTree(currentCone), WriteBytes(currentCone));
    EXPECT_FALSE(current.randomDirection) << "a version-2 file keeps its stored value";
}

TEST(ShapeModuleTests, BoxAndLineSendParticlesAlongTheirAxisKeepingTheSpeed)
{
    struct Case
    {
        int type;
        Vector3f direction;
    };
    // Rows start with velocity (2, 0, 0), so the box must give (0, 0, 2) and the line (0, 2, 0): a
    // new direction at the old speed.
    for (const Case& c : {Case {ShapeModule::kBox, Vector3f(0, 0, 1)}, Case {ShapeModule::kLine, Vector3f(0, 1, 0)}})
    {
        ParticleStore store;
        NewRows(store, 50);
        ShapeModule shape = Shape(c.type);
        // A width of 2 centred on the origin puts x between -1 and 1, the limit checked below.
        shape.boxX = 2.0f;
        Place(shape, store);
        for (size_t i = 0; i < store.Count(); ++i)
        {
            EXPECT_EQ(store.velocity[i], c.direction * 2.0f) << c.type;
            EXPECT_LE(std::fabs(store.position[i].x), 1.0f);
            if (c.type == ShapeModule::kLine)
            {
                EXPECT_EQ(store.position[i].y, 0.0f);
            }
        }
    }
}

TEST(ShapeModuleTests, HemispheresStayOnThePositiveSideAndEveryDrawAdvancesTheGenerator)
{
    for (int type : {ShapeModule::kHemisphere, ShapeModule::kHemisphereShell})
    {
        ParticleStore store;
        NewRows(store, 500);
        ShapeModule shape = Shape(type);
        Place(shape, store);
        for (size_t i = 0; i < store.Count(); ++i)
        {
            ASSERT_GE(store.position[i].z, 0.0f) << type;
            // The small tolerance allows for rounding when a point lands on the surface itself.
            EXPECT_LE(Magnitude(store.position[i]), 1.0f + 1e-5f);
        }
    }
    // Two particles of the same shape never share their draws.
    ParticleStore store;
    // Both rows start at the origin, so their positions can differ only if the generator moved on
    // between them.
    NewRows(store, 2);
    ShapeModule sphere = Shape(ShapeModule::kSphere);
    Place(sphere, store);
    EXPECT_NE(store.position[0], store.position[1]);
}

TEST(ShapeModuleTests, PlacementTurnsTheSpeedAndLeavesAStillParticleStill)
{
    // The loop relies on the type numbers from kSphere to kLine being contiguous; a type numbered
    // outside that range is not covered.
    for (int type = ShapeModule::kSphere; type <= ShapeModule::kLine; ++type)
    {
        // A mesh shape has nothing to place on until a mesh is assigned and resolved, which the
        // mesh test does.
        if (type == ShapeModule::kMesh)
            continue;
        ParticleStore store;
        NewRows(store, 20);
        // A zero velocity has no direction to turn. Row 3 must stay exactly zero, while its
        // neighbour, row 4, shows that moving particles still keep their speed of 2.
        store.velocity[3] = Vector3f();
        ShapeModule shape = Shape(type);
        // Even type numbers scatter and odd ones do not, so both paths run within the loop, though
        // each type takes only one of them.
        shape.randomDirection = type % 2 == 0;
        Place(shape, store);
        EXPECT_EQ(store.velocity[3], Vector3f()) << type;
        EXPECT_NEAR(Magnitude(store.velocity[4]), 2.0f, 1e-4f) << type;
    }
}

TEST(ShapeModuleTests, AConeLeavesAlongZAtTheCentreAndAtTheFullAngleAtTheRim)
{
    ParticleStore store;
    NewRows(store, 400);
    ShapeModule cone = Shape(ShapeModule::kCone);
    cone.angle = 30.0f;
    Place(cone, store);
    // The tangent of 30 degrees is about 0.577, so a particle halfway to the rim should lean by
    // about 0.289.
    const float tanAngle = std::tan(30.0f / 180.0f * 3.14159265f);
    for (size_t i = 0; i < store.Count(); ++i)
    {
        // Without scattering the direction leans out in proportion to the distance from the axis.
        const Vector3f& v = store.velocity[i];
        // Sideways speed over speed along z is the tangent of the angle to the axis, and the
        // particle's speed cancels out.
        const float lean = std::hypot(v.x, v.y) / v.z;
        // With a rim at distance 1, the distance from the origin is also the fraction of the full
        // lean.
        EXPECT_NEAR(lean, tanAngle * Magnitude(store.position[i]), 2e-3f);
    }

    // Scattered, the direction stays inside the cone whatever the position.
    ShapeModule scattered = Shape(ShapeModule::kCone);
    scattered.angle = 30.0f;
    scattered.randomDirection = true;
    // Place adds its offset to the position already in the row, so the rows go back to the origin
    // before the second cone uses them.
    NewRows(store, 400);
    Place(scattered, store);
    for (size_t i = 0; i < store.Count(); ++i)
        EXPECT_LE(std::hypot(store.velocity[i].x, store.velocity[i].y) / store.velocity[i].z, tanAngle + 1e-4f);
}

TEST(ShapeModuleTests, TheEmitterMatrixTurnsAndScalesTheOffsetButNeverMovesIt)
{
    ParticleStore store;
    NewRows(store, 1);
    // Starting away from the origin shows that the offset is added to the particle's position and
    // does not replace it.
    store.position[0] = Vector3f(10.0f, 0.0f, 0.0f);
    ShapeModule line = Shape(ShapeModule::kLine);
    Matrix4x4f matrix;
    matrix.SetTranslate(Vector3f(100.0f, 100.0f, 100.0f));
    // The line reaches 1 to each side and the scale makes that 3, so x must end between 7 and 13.
    // Applying the matrix's translation would push x past 100 and y to 100.
    line.Place(matrix, Vector3f(3.0f, 1.0f, 1.0f), store, 0, true);
    EXPECT_EQ(store.position[0].y, 0.0f);
    EXPECT_LE(std::fabs(store.position[0].x - 10.0f), 3.0f) << "scaled by the shape scale, not translated";
}

TEST(ShapeModuleTests, AxesComeFromTheDirectionUnlessTheCallerGaveThem)
{
    ParticleStore store;
    NewRows(store, 2);
    store.EnableAxisOfRotation();
    ShapeModule box = Shape(ShapeModule::kBox);
    Place(box, store);
    // Along +z the direction gives no axis; the offset's turn about z does, else +y.
    for (size_t i = 0; i < 2; ++i)
        EXPECT_NEAR(Magnitude(store.axisOfRotation[i]), 1.0f, 1e-5f);

    ParticleStore kept;
    NewRows(kept, 1);
    kept.EnableAxisOfRotation();
    // This axis differs from what the other test rows hold and must come back exactly, since the
    // false passed to Place says that the caller has supplied it.
    kept.axisOfRotation[0] = Vector3f(1.0f, 0.0f, 0.0f);
    ShapeModule sphere = Shape(ShapeModule::kSphere);
    sphere.Place(Matrix4x4f::identity, Vector3f(1, 1, 1), kept, 0, false);
    EXPECT_EQ(kept.axisOfRotation[0], Vector3f(1.0f, 0.0f, 0.0f));
}

TEST(ShapeModuleTests, BoundsGrowByTheShapeAndItsDirections)
{
    ShapeModule box = Shape(ShapeModule::kBox);
    box.boxX = 2.0f;
    Vector3f low, high;
    // The box spans 1 to each side in x and 0.5 in y and z. The travel of 5 is added only on the
    // side its direction points to, so the upper z is 0.5 + 5 = 5.5 and the lower stays -0.5.
    box.GetBounds(low, high, Vector3f(1, 1, 1), 0.0f, 5.0f);
    EXPECT_EQ(low, Vector3f(-1.0f, -0.5f, -0.5f));
    EXPECT_EQ(high, Vector3f(1.0f, 0.5f, 5.5f)) << "only +z travel";

    ShapeModule line = Shape(ShapeModule::kLine);
    // The scale of 2 stretches the line to 2 on each side, and y and z get a margin of 0.1. Its
    // travel of 1 goes along +y, giving 0.1 + 1 = 1.1.
    line.GetBounds(low, high, Vector3f(2, 1, 1), 0.0f, 1.0f);
    EXPECT_EQ(low, Vector3f(-2.0f, -0.1f, -0.1f));
    EXPECT_EQ(high, Vector3f(2.0f, 1.1f, 0.1f));
}

TEST(ShapeModuleTests, AMeshWithAnUnsupportedTopologyPlacesNothing)
{
    Mesh& mesh = *static_cast<Mesh*>(Object::CreateByClassID(Mesh::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    const Vector3f positions[4] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}};
    mesh.SetVertices(positions, 4);
    const uint32_t lines[4] = {0, 1, 2, 3};
    // The indices themselves are accepted; it is the shape module that has no use for lines.
    ASSERT_TRUE(mesh.SetIndices(lines, 4, 0, kMeshTopologyLines, 0));
    ShapeModule shape = Shape(ShapeModule::kMesh);
    shape.m_Mesh = &mesh;
    shape.ResolveMesh();
    shape.PrepareEmission(Matrix4x4f::identity);
    ParticleStore store;
    NewRows(store, 3);
    Place(shape, store);
    shape.FinishEmission();
    EXPECT_EQ(shape.cachedMesh, nullptr);
    EXPECT_EQ(store.position[0], Vector3f());
    EXPECT_EQ(store.velocity[0], Vector3f(2.0f, 0.0f, 0.0f)) << "keeps what the initial module gave it";

    // Triangles place on the mesh, and three submeshes clamp a material index of 9 to 2.
    mesh.SetSubMeshCount(3);
    const uint32_t triangle[3] = {0, 1, 2};
    for (uint32_t i = 0; i < 3; ++i)
        ASSERT_TRUE(mesh.SetTriangles(triangle, 3, i));
    shape.m_MeshMaterialIndex = 9;
    // The mesh has changed since the first call, so it must be resolved again before its triangles
    // can be used.
    shape.ResolveMesh();
    EXPECT_EQ(shape.m_MeshMaterialIndex, 2);
    EXPECT_EQ(shape.triangles.size(), 3u);
    EXPECT_FLOAT_EQ(shape.totalTriangleArea, 1.5f);
    shape.placementMode = ShapeModule::kTriangle;
    shape.PrepareEmission(Matrix4x4f::identity);
    // The first attempt placed nothing, so the rows are still at the origin and need no reset.
    Place(shape, store);
    shape.FinishEmission();
    for (size_t i = 0; i < store.Count(); ++i)
    {
        EXPECT_EQ(store.position[i].z, 0.0f);
        // The corners are (0, 0), (1, 0) and (0, 1), so the slanted edge is the line x + y = 1.
        EXPECT_LE(store.position[i].x + store.position[i].y, 1.0f + 1e-5f) << "inside the triangle";
    }
    // The shape outlives the mesh by a few lines, so its reference is cleared before the mesh is
    // destroyed.
    shape.m_Mesh = PPtr<Mesh>();
    DestroyObjectNow(&mesh);
}

// 10^5 seeded placements of the sphere, the cone's base disc and the circle. The test checks that
// each lands inside its shape; with RADIR_SHAPE_SAMPLES set it also prints them, one "shape x y z"
// line each, for ShapeDistributions.py, which tests their distributions with scipy.stats.kstest.
TEST(ShapeModuleTests, SeededSamplesStayInsideTheirShapes)
{
    constexpr size_t kSamples = 100000;
    // Only the presence of the variable counts; its value is not read.
    const bool print = std::getenv("RADIR_SHAPE_SAMPLES") != nullptr;
    const std::pair<const char*, int> shapes[]
        = {{"sphere", ShapeModule::kSphere}, {"cone", ShapeModule::kCone}, {"circle", ShapeModule::kCircle}};
    for (const auto& [name, type] : shapes)
    {
        ParticleStore store;
        NewRows(store, kSamples);
        // A fixed seed keeps the printed samples the same from run to run, so the distribution
        // test sees stable input.
        ShapeModule shape = Shape(type, 20261218u);
        Place(shape, store);
        for (size_t i = 0; i < store.Count(); ++i)
        {
            const Vector3f& p = store.position[i];
            ASSERT_LE(Magnitude(p), 1.0f + 1e-5f) << name;
            if (type != ShapeModule::kSphere)
            {
                // The cone emits from its base disc and the circle is flat, so z must be exactly
                // zero, without a tolerance.
                ASSERT_EQ(p.z, 0.0f) << name;
            }
            // Nine significant digits are enough to recover each float exactly.
            if (print)
                std::printf("%s %.9g %.9g %.9g\n", name, double(p.x), double(p.y), double(p.z));
        }
    }
}
