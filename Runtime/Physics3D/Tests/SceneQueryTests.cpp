/*
 * Casts rays at kit shapes through the raycast interface and compares the hits with values known
 * in advance. Shape() builds an object with a body and collider and overrides the kit geometry and
 * pose, and Cast() sends one ray and fills a hit record. The tests cover primitive shapes, a
 * cooked triangle mesh, a heightfield, filtering, the order of multiple hits and NaN input. Shapes
 * stay in the scene until their collider is destroyed, so tests either remove them after a case or
 * place them where other rays do not pass. Kit meshes and heightfields are released by the test
 * that made them, after the shape has let go of them.
 */
#include "Runtime/Physics3D/Tests/Physics3DTestSupport.h"

#include "Platform/PhysicsKit/PxExtensions.h"
#include "Platform/PhysicsKit/PxHeightField.h"
#include "Platform/PhysicsKit/PxPhysics.h"
#include "Platform/PhysicsKit/PxRigidActor.h"
#include "Platform/PhysicsKit/PxShape.h"
#include "Runtime/CoreServices/Math/Geometry/Ray.h"
#include "Runtime/ObjectModel/GameObjectUtility.h"
#include "Runtime/Physics3D/Cooking/MemoryStream.h"
#include "Runtime/Physics3D/PhysicsKitStartup.h"
#include "Runtime/Physics3D/Rigidbody.h"
#include "Runtime/Physics3D/Tests/RayCases.h"
#include "Runtime/Physics3D/Tests/TestCollider.h"
#include "Runtime/Player/ModuleInterfaces.h"
#include "Runtime/Player/Modules/IPhysics.h"
#include "Runtime/Player/Modules/IRaycast.h"

#include <cmath>
#include <limits>

namespace
{
// -1 has all 32 bits set, so it accepts layer 31 too.
constexpr int32_t kAllLayers = -1;
const float kInfinity = std::numeric_limits<float>::infinity();

class SceneQueryTest : public Physics3DTest
{
protected:
    // The rotation reaches only the kit actor; the game object is given just the position.
    // Geometry is set on the shape after the collider exists, replacing what it started with. A
    // mesh or heightfield inside the geometry still belongs to the caller.
    TestCollider& Shape(const char* name, const physx::PxGeometryHolder& geometry, const Vector3f& position,
        const physx::PxQuat& rotation = physx::PxQuat())
    {
        Radir::GameObject& gameObject = MakeGameObject(name, position);
        Rigidbody& body = AddBody(gameObject);
        body.m_UseGravity = 0;
        TestCollider& collider = AddCollider(gameObject);
        collider.m_Shape->setGeometry(geometry);
        body.GetActor()->setGlobalPose(physx::PxTransform(physx::PxVec3(position.x, position.y, position.z), rotation));
        return collider;
    }

    // By default the ray is unlimited, takes every layer and leaves triggers to the manager's
    // setting. The direction is passed on as given, and callers use unit vectors so that distances
    // are in world units.
    bool Cast(const Vector3f& origin, const Vector3f& direction, RaycastHit& hit, float distance = kInfinity,
        int32_t mask = kAllLayers, QueryTriggerInteraction interaction = QueryTriggerInteraction::kUseGlobal)
    {
        return GetIRaycast()->Raycast(Ray(origin, direction), mask, interaction, hit, distance);
    }
};

// Compares each component to within 1e-4; a NaN in either vector makes the result false.
bool Near(const Vector3f& a, const Vector3f& b)
{
    return std::fabs(a.x - b.x) < 1e-4f && std::fabs(a.y - b.y) < 1e-4f && std::fabs(a.z - b.z) < 1e-4f;
}
} // namespace

// Expected values worked out by hand.
TEST_F(SceneQueryTest, RaysMeetSpheresBoxesAndCapsulesWhereTheGeometrySays)
{
    // The sine and cosine of 45 degrees, used both for a turned normal and for a quaternion that
    // turns by 90 degrees.
    const float s = std::sqrt(0.5f);
    struct Case
    {
        const char* name;
        physx::PxGeometryHolder geometry;
        physx::PxQuat rotation;
        Vector3f origin, direction;
        float distance;
        Vector3f normal;
    };
    // Off-centre sphere: at y = 0.6 the surface is at x = -sqrt(1 - 0.36) = -0.8, so the distance
    // is 5 - 0.8 = 4.2 and the normal is the hit point itself. Turned box: at y = 0.3 the plane
    // gives x = 0.3 - 1.414 = -1.114, so the distance is 3.886. Capsules lie along x and reach 1 +
    // 0.5 = 1.5 at the cap, which gives 5 - 1.5 = 3.5, or 10 - 1.5 = 8.5 when stood upright.
    const Case cases[] = {
        {"sphere", physx::PxGeometryHolder::sphere(1.0f), {}, {-5, 0, 0}, {1, 0, 0}, 4.0f, {-1, 0, 0}},
        {"sphere off-centre", physx::PxGeometryHolder::sphere(1.0f), {}, {-5, 0.6f, 0}, {1, 0, 0}, 4.2f,
            {-0.8f, 0.6f, 0}},
        {"box face", physx::PxGeometryHolder::box({1, 2, 3}), {}, {0, 10, 0}, {0, -1, 0}, 8.0f, {0, 1, 0}},
        // The face of local +y, turned to (-s, s, 0): its plane is y - x = sqrt(2).
        {"box turned 45 about z", physx::PxGeometryHolder::box({1, 1, 1}),
            {0, 0, std::sin(0.3926991f), std::cos(0.3926991f)}, {-5, 0.3f, 0}, {1, 0, 0}, 5.0f + 0.3f - std::sqrt(2.0f),
            {-s, s, 0}},
        {"capsule side", physx::PxGeometryHolder::capsule(0.5f, 1.0f), {}, {0.5f, 5, 0}, {0, -1, 0}, 4.5f, {0, 1, 0}},
        {"capsule cap", physx::PxGeometryHolder::capsule(0.5f, 1.0f), {}, {5, 0, 0}, {-1, 0, 0}, 3.5f, {1, 0, 0}},
        {"capsule upright (about z)", physx::PxGeometryHolder::capsule(0.5f, 1.0f), {0, 0, s, s}, {0, 10, 0},
            {0, -1, 0}, 8.5f, {0, 1, 0}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        TestCollider& collider = Shape(c.name, c.geometry, Vector3f(0, 0, 0), c.rotation);
        RaycastHit hit {};
        ASSERT_TRUE(Cast(c.origin, c.direction, hit));
        EXPECT_NEAR(hit.distance, c.distance, 1e-4f);
        EXPECT_TRUE(Near(hit.normal, c.normal)) << hit.normal.x << " " << hit.normal.y << " " << hit.normal.z;
        EXPECT_TRUE(Near(hit.point, c.origin + c.direction * c.distance));
        EXPECT_EQ(hit.collider, &collider);
        // Only triangle meshes report a face; other shapes give -1.
        EXPECT_EQ(hit.faceIndex, -1);
        EXPECT_EQ(GetIRaycast()->GetHitGameObject(hit), &collider.GetGameObject());
        // The next case is placed at the same origin, so this collider has to go or it could be
        // hit first.
        DestroyObjectWithChecks(&collider, true);
    }
}

TEST_F(SceneQueryTest, AnOriginInsideABoxMissesItAndInfinityReachesTheLargestFloat)
{
    Shape("around", physx::PxGeometryHolder::box({2, 2, 2}), Vector3f(0, 0, 0));
    RaycastHit hit {};
    // An impossible distance serves as a marker: if a miss wrote to the record, it would no longer
    // be -7.
    hit.distance = -7.0f;
    EXPECT_FALSE(Cast(Vector3f(0, 0, 0), Vector3f(1, 0, 0), hit));
    EXPECT_EQ(hit.distance, -7.0f) << "a miss leaves the record";
    // The near face is at 3e38 - 1e36 = 2.99e38, just under the largest float of about 3.4e38. The
    // infinite ray has to reach it, and the 1e38 limit below has to stop short. The first box is
    // still around the origin and must be ignored again.
    TestCollider& far = Shape("far", physx::PxGeometryHolder::box({1e36f, 1e36f, 1e36f}), Vector3f(3e38f, 0, 0));
    ASSERT_TRUE(Cast(Vector3f(0, 0, 0), Vector3f(1, 0, 0), hit));
    EXPECT_EQ(hit.collider, &far);
    EXPECT_FALSE(Cast(Vector3f(0, 0, 0), Vector3f(1, 0, 0), hit, 1e38f));
}

// Cooking drops the degenerate first triangle, so the kit's faces are one below the source's.
TEST_F(SceneQueryTest, TriangleMeshHitsNameTheSourceTriangleAndItsBarycentricCoordinates)
{
    // The corners of a unit square in the xz plane, in the order (0, 0), (1, 0), (0, 1), (1, 1).
    const float points[] = {0, 0, 0, 1, 0, 0, 0, 0, 1, 1, 0, 1};
    // The first triangle repeats corner 0 and has no area. The other two split the square along
    // the diagonal from corner 1 to corner 2.
    const uint16_t triangles[] = {0, 0, 1, 0, 2, 1, 2, 3, 1};
    physx::PxTriangleMeshDesc desc;
    // Count, stride in bytes and data: a point is three floats or 12 bytes, a triangle three
    // 16-bit indices or 6 bytes. The flag below has to match the index type, or the indices would
    // be read at the wrong width.
    desc.points = {4, 12, points};
    desc.triangles = {3, 6, triangles};
    desc.flags = physx::kPxMesh16BitIndices;
    // Cooking writes the mesh into this stream and createTriangleMesh reads it back from there.
    MemoryStream stream(nullptr, 256);
    ASSERT_TRUE(GetPhysicsCooking()->cookTriangleMesh(desc, stream));
    physx::PxTriangleMesh* mesh = GetPhysicsSDK()->createTriangleMesh(stream);
    ASSERT_NE(mesh, nullptr);
    ASSERT_EQ(mesh->getNbTriangles(), 2u);
    TestCollider& floor = Shape("floor", physx::PxGeometryHolder::triangleMesh(*mesh), Vector3f(0.0f, 1.0f, 0.0f));

    RaycastHit hit;
    ASSERT_TRUE(Cast(Vector3f(0.25f, 5.0f, 0.5f), Vector3f(0.0f, -1.0f, 0.0f), hit));
    EXPECT_EQ(hit.collider, &floor);
    // The hit triangle is number 0 of the two cooked ones but number 1 in the source, and the
    // source number must be reported.
    EXPECT_EQ(hit.faceIndex, 1);
    EXPECT_FLOAT_EQ(hit.distance, 4.0f);
    EXPECT_TRUE(Near(hit.normal, Vector3f(0.0f, 1.0f, 0.0f)));
    // Triangle 1 has corners 0, 2 and 1. From corner 0, the second corner lies along z and the
    // third along x, so the point (0.25, 0.5) in x and z gives u = 0.5 and v = 0.25.
    EXPECT_TRUE(Near(Vector3f(hit.textureCoord.x, hit.textureCoord.y, 0.0f), Vector3f(0.5f, 0.25f, 0.0f)))
        << "u along the second corner, v along the third";
    ASSERT_TRUE(Cast(Vector3f(0.9f, -3.0f, 0.9f), Vector3f(0.0f, 1.0f, 0.0f), hit)) << "from below too";
    EXPECT_EQ(hit.faceIndex, 2);
    // At x + z = 1.8 the ray is beyond the diagonal and meets triangle 2. The normal is turned to
    // face the ray, so it points down here.
    EXPECT_TRUE(Near(hit.normal, Vector3f(0.0f, -1.0f, 0.0f)));
    EXPECT_FALSE(Cast(Vector3f(1.5f, 5.0f, 0.5f), Vector3f(0.0f, -1.0f, 0.0f), hit));

    // The shape is given another geometry first, so that it no longer refers to the mesh when the
    // mesh is released.
    floor.m_Shape->setGeometry(physx::PxGeometryHolder::sphere(0.5f));
    mesh->release();
}

TEST_F(SceneQueryTest, HeightfieldsFromTheModuleAreHitAlongTheirGridWithoutAMeshFace)
{
    // Three rows along x, two columns along z; the middle row stands 10 units high.
    physx::PxHeightFieldSample samples[6];
    // Samples run column by column within a row, so with two columns indices 2 and 3 are the
    // middle row, and getHeight(1, 1) reads index 3.
    samples[2].height = samples[3].height = 10;
    physx::PxHeightFieldDesc desc;
    desc.nbRows = 3;
    desc.nbColumns = 2;
    desc.samples = {6, sizeof(physx::PxHeightFieldSample), samples};
    IPhysics& physics = *GetIPhysics();
    auto* field = static_cast<physx::PxHeightField*>(physics.CreateHeightField(&desc));
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->getHeight(1, 1), 10);
    // The scales turn a stored height of 10 into 10 * 0.1 = 1 and put the three rows at x = 0, 2
    // and 4, with the columns at z = 0 and 1.
    TestCollider& ground = Shape(
        "ground", physx::PxGeometryHolder::heightFieldGeometry(*field, 0.1f, 2.0f, 1.0f), Vector3f(0.0f, 0.0f, 0.0f));

    RaycastHit hit;
    struct Case
    {
        float x, height;
    };
    // On the middle row the height is 1. Halfway up the first slope it is 0.5, and at x = 3.5 it
    // is (4 - 3.5) / 2 = 0.25.
    for (const Case& c : {Case {2.0f, 1.0f}, Case {1.0f, 0.5f}, Case {3.5f, 0.25f}})
    {
        ASSERT_TRUE(Cast(Vector3f(c.x, 5.0f, 0.5f), Vector3f(0.0f, -1.0f, 0.0f), hit)) << c.x;
        EXPECT_EQ(hit.collider, &ground);
        EXPECT_NEAR(hit.point.y, c.height, 1e-5f) << c.x;
        EXPECT_EQ(hit.faceIndex, -1) << "a heightfield is no triangle mesh";
    }
    EXPECT_FALSE(Cast(Vector3f(4.5f, 5.0f, 0.5f), Vector3f(0.0f, -1.0f, 0.0f), hit)) << "past the last row";

    // As with the mesh, the shape drops the heightfield before it is released.
    ground.m_Shape->setGeometry(physx::PxGeometryHolder::sphere(0.5f));
    physics.ReleaseKitObject(field);
    // A grid needs at least two rows to form a cell, so one row is refused with a null result and
    // a logged error.
    desc.nbRows = 1;
    EXPECT_EQ(physics.CreateHeightField(&desc), nullptr);
    EXPECT_TRUE(Logged("createHeightField: the description is invalid"));
}

TEST_F(SceneQueryTest, TriggersLayersAndBodiesThatDetectNothingFilterHits)
{
    TestCollider& trigger = Shape("trigger", physx::PxGeometryHolder::sphere(1.0f), Vector3f(5, 0, 0));
    trigger.m_Shape->setFlags(physx::PxShape::kSceneQueryShape | physx::PxShape::kTriggerShape);
    RaycastHit hit {};
    const Vector3f origin(0, 0, 0);
    const Vector3f along(1, 0, 0);
    EXPECT_TRUE(Cast(origin, along, hit, kInfinity, kAllLayers, QueryTriggerInteraction::kCollide));
    EXPECT_FALSE(Cast(origin, along, hit, kInfinity, kAllLayers, QueryTriggerInteraction::kIgnore));
    // An explicit interaction overrides this setting; casts that leave it at kUseGlobal follow it
    // in both directions.
    Manager().m_QueriesHitTriggers = 1;
    EXPECT_TRUE(Cast(origin, along, hit));
    Manager().m_QueriesHitTriggers = 0;
    EXPECT_FALSE(Cast(origin, along, hit));

    TestCollider& high = Shape("layer 31", physx::PxGeometryHolder::sphere(1.0f), Vector3f(0, 5, 0));
    physx::PxFilterData data = high.m_Shape->getQueryFilterData();
    // The layer sits in the low byte of word0. Only that byte is replaced, so the other bits the
    // collider put there survive.
    data.word0 = (data.word0 & ~0xFFu) | 31u;
    high.m_Shape->setQueryFilterData(data);
    // This mask has every bit except 31 and the next one has bit 31 alone. That one is negative as
    // an int32_t, so the mask has to be treated as bits and not as a number.
    EXPECT_FALSE(Cast(origin, Vector3f(0, 1, 0), hit, kInfinity, 0x7FFFFFFF));
    EXPECT_TRUE(Cast(origin, Vector3f(0, 1, 0), hit, kInfinity, int32_t(0x80000000u)));

    TestCollider& blind = Shape("blind", physx::PxGeometryHolder::sphere(1.0f), Vector3f(0, 0, 5));
    // Switching detection off on the body hides its collider from queries as well, although the
    // shape itself is unchanged.
    blind.GetAttachedRigidbody()->m_DetectCollisions = 0;
    EXPECT_FALSE(Cast(origin, Vector3f(0, 0, 1), hit));
}

TEST_F(SceneQueryTest, AllHitsComeBackInTheKitsOrderPastTheBuffer)
{
    // Added far to near, so the kit's order is not the order of distance.
    const int count = 300;
    // Keeps the colliders in the order of creation, which is the order the hits are compared with:
    // the first hit is the bead at x = 300.
    std::vector<TestCollider*> colliders;
    for (int i = count; i > 0; --i)
        colliders.push_back(&Shape("bead", physx::PxGeometryHolder::sphere(0.25f), Vector3f(float(i), 0, 0)));
    const dynamic_array<RaycastHit>& hits = Manager().RaycastAll(
        Ray(Vector3f(0, 0, 0), Vector3f(1, 0, 0)), kAllLayers, QueryTriggerInteraction::kUseGlobal, kInfinity);
    ASSERT_EQ(hits.size(), size_t(count));
    for (int i = 0; i < count; ++i)
        EXPECT_EQ(hits[i].collider, colliders[i]);
    dynamic_array<RaycastHit> appended(kMemTempAlloc);
    // This call fills an array supplied by the caller. Bead n begins at n - 0.25, so with a limit
    // of 100.5 bead 100 at 99.75 counts and bead 101 at 100.75 does not.
    GetIRaycast()->RaycastAll(
        Ray(Vector3f(0, 0, 0), Vector3f(1, 0, 0)), kAllLayers, QueryTriggerInteraction::kUseGlobal, appended, 100.5f);
    EXPECT_EQ(appended.size(), 100u);
}

TEST_F(SceneQueryTest, NanRaysHitNothing)
{
    Shape("box", physx::PxGeometryHolder::box({1, 1, 1}), Vector3f(5, 0, 0));
    const float nan = std::numeric_limits<float>::quiet_NaN();
    RaycastHit hit {};
    EXPECT_FALSE(Cast(Vector3f(nan, 0, 0), Vector3f(1, 0, 0), hit));
    EXPECT_FALSE(Cast(Vector3f(0, 0, 0), Vector3f(nan, 0, 0), hit));
    // The NaN is on an axis the ray would not otherwise move along, so checking the main axis
    // alone would miss it.
    EXPECT_FALSE(Cast(Vector3f(0, 0, 0), Vector3f(1, nan, 0), hit));
    // A finite ray hits the same box, which shows that the misses above come from the NaN values.
    EXPECT_TRUE(Cast(Vector3f(0, 0, 0), Vector3f(1, 0, 0), hit));
}

TEST_F(SceneQueryTest, RayHitsAgreeWithTheClosedForms)
{
    for (const RayCase& c : kRayCases)
    {
        // Type 0 is a sphere, 2 a capsule and any other value a box, so each case uses only the
        // size fields of its own type.
        const physx::PxGeometryHolder geometry = c.type == 0 ? physx::PxGeometryHolder::sphere(c.radius)
            : c.type == 2                                    ? physx::PxGeometryHolder::capsule(c.radius, c.halfHeight)
                          : physx::PxGeometryHolder::box({c.half[0], c.half[1], c.half[2]});
        const physx::PxQuat rotation(c.rotation[0], c.rotation[1], c.rotation[2], c.rotation[3]);
        const Vector3f position(c.position[0], c.position[1], c.position[2]);
        TestCollider& collider = Shape("case", geometry, position, rotation);
        RaycastHit hit {};
        const Vector3f origin(c.origin[0], c.origin[1], c.origin[2]);
        const Vector3f direction(c.direction[0], c.direction[1], c.direction[2]);
        SCOPED_TRACE(c.type);
        ASSERT_TRUE(Cast(origin, direction, hit));
        EXPECT_NEAR(hit.distance, c.distance, 1e-4f);
        EXPECT_NEAR(hit.normal.x, c.normal[0], 1e-4f);
        EXPECT_NEAR(hit.normal.y, c.normal[1], 1e-4f);
        EXPECT_NEAR(hit.normal.z, c.normal[2], 1e-4f);
        // Removes the shape before the next case, whose ray might otherwise meet this one.
        DestroyObjectWithChecks(&collider, true);
    }
}
