/*
 * Checks how box and circle colliders turn their stored values and transforms into solver
 * fixtures, and when those fixtures are rebuilt, moved to another body or dropped. The tests build
 * game objects through the fixture class, add components, change a transform or field, then read
 * the result straight from the solver's shapes. Small helpers reach the shape behind a collider's
 * first fixture, so a fixture count is asserted before the shape is read. Two stand-alone structs
 * imitate stored data of different versions to test how an old field is carried over.
 */
#include "Runtime/Physics2D/Tests/Physics2DTestSupport.h"

#include "Runtime/CoreServices/Math/Quaternionf.h"
#include "Runtime/MeshRendering/Sprite.h"
#include "Runtime/MeshRendering/SpriteRenderer.h"
#include "Runtime/ObjectModel/GameObjectUtility.h"
#include "Runtime/Physics2D/BoxCollider2D.h"
#include "Runtime/Physics2D/CircleCollider2D.h"
#include "Runtime/Physics2D/Physics2DContext.h"
#include "Runtime/Physics2D/Rigidbody2D.h"
#include "Runtime/Physics2D/Solver/Collision/b2CircleShape.h"
#include "Runtime/Physics2D/Solver/Collision/b2PolygonShape.h"
#include "Runtime/Physics2D/Solver/Dynamics/b2Fixture.h"

#include <cmath>
#include <limits>

namespace
{
// The cast is unchecked and the index assumes a fixture exists, so the caller must pass a box and
// first assert that it has one. The reference points into the fixture, so fetch it again after
// anything that may rebuild the collider.
const b2PolygonShape& PolygonOf(const Collider2D& collider)
{
    return *static_cast<const b2PolygonShape*>(collider.GetFixtures()[0]->GetShape());
}

const b2CircleShape& CircleOf(const Collider2D& collider)
{
    return *static_cast<const b2CircleShape*>(collider.GetFixtures()[0]->GetShape());
}

// Gives the width for axis 0 and the height for any other value. The result doesn't depend on the
// vertex order or the starting corner, so mirrored boxes can be measured too. A polygon with no
// vertices would give a huge negative extent, because the start values are never replaced.
float PolygonExtent(const b2PolygonShape& polygon, int axis)
{
    float low = 1e30f, high = -1e30f;
    for (int i = 0; i < polygon.m_count; ++i)
    {
        const float value = axis == 0 ? polygon.m_vertices[i].x : polygon.m_vertices[i].y;
        low = std::fmin(low, value);
        high = std::fmax(high, value);
    }
    return high - low;
}

// Version 1 of a box: its centre was "m_Center".
struct BoxVersion1
{
    static const char* GetTypeString() { return "BoxCollider2D"; }
    template<class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.SetVersion(1);
        Vector2fTransferProxy centerProxy {center};
        transfer.Transfer(centerProxy, "m_Center");
    }
    Vector2f center;
};

// Differs from BoxVersion1 in the version number alone: same type string, same field name. A
// different result on reading must therefore come from the version, not from whether the field is
// present.
struct BoxVersion2WithCenter
{
    static const char* GetTypeString() { return "BoxCollider2D"; }
    template<class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.SetVersion(2);
        Vector2fTransferProxy centerProxy {center};
        transfer.Transfer(centerProxy, "m_Center");
    }
    Vector2f center;
};
} // namespace

// The object stands at (4, 2), yet the corners are expected around the origin: body and collider
// share the object, so its position belongs to the body and not to the shape.
TEST_F(Physics2DTest, DefaultBoxOnItsRigidbodyIsTheUnitSquareInBodySpace)
{
    Radir::GameObject& object = MakeGameObject("box", Vector3f(4.0f, 2.0f, 0.0f));
    Rigidbody2D& body = Add<Rigidbody2D>(object);
    BoxCollider2D& box = Add<BoxCollider2D>(object);
    ASSERT_EQ(box.GetFixtures().size(), 1u);
    EXPECT_EQ(box.GetBody(), body.GetBody());
    const b2PolygonShape& polygon = PolygonOf(box);
    ASSERT_EQ(polygon.m_count, 4);
    // The solver's hull may start at another corner; the corners are what count.
    const b2Vec2 expected[4] = {{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
    // Four vertices and four distinct corners, each found exactly once, prove the two sets equal
    // in any order. Exact comparison works because 0.5 has an exact float value.
    for (const b2Vec2& corner : expected)
    {
        int found = 0;
        for (int i = 0; i < 4; ++i)
            found += polygon.m_vertices[i].x == corner.x && polygon.m_vertices[i].y == corner.y;
        EXPECT_EQ(found, 1) << corner.x << "," << corner.y;
    }
    // Elements 12 and 13 hold the x and y translation of the collider within its body, zero here
    // as both sit on one object.
    EXPECT_EQ(box.GetRelativeMatrix()[12], 0.0f);
    EXPECT_EQ(box.GetRelativeMatrix()[13], 0.0f);
}

// Each size is the unit box times the absolute scale, so a scale of -2 gives width 2. The edge-on
// case turns 90 degrees about y: the box's x axis then points along z and its width in the
// simulation plane vanishes. Invalid shapes keep their component but have no fixture.
TEST_F(Physics2DTest, BoxCornersFollowScaleAndRotationOrGiveNoFixture)
{
    struct Case
    {
        const char* name;
        Vector3f scale;
        Quaternionf rotation;
        bool valid;
        float width, height;
    };
    const Case cases[] = {
        {"mirrored x", {-2.0f, 1.0f, 1.0f}, Quaternionf::identity, true, 2.0f, 1.0f},
        {"mirrored both", {-1.0f, -3.0f, 1.0f}, Quaternionf::identity, true, 1.0f, 3.0f},
        {"width below weld", {0.002f, 1.0f, 1.0f}, Quaternionf::identity, false, 0, 0},
        {"zero scale", {0.0f, 1.0f, 1.0f}, Quaternionf::identity, false, 0, 0},
        {"turned edge-on about y", {1.0f, 1.0f, 1.0f}, Quaternionf(0.0f, std::sqrt(0.5f), 0.0f, std::sqrt(0.5f)), false, 0, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Radir::GameObject& object = MakeGameObject(c.name);
        object.GetTransform()->SetLocalScale(c.scale);
        object.GetTransform()->SetLocalRotation(c.rotation);
        BoxCollider2D& box = Add<BoxCollider2D>(object);
        EXPECT_EQ(box.IsShapeInvalid(), !c.valid);
        // Must stop the test on failure, since the extents below read fixture 0.
        ASSERT_EQ(box.GetFixtures().size(), c.valid ? 1u : 0u);
        if (!c.valid)
            continue;
        // With no rigidbody on the object, the fixture hangs on the shared ground body.
        EXPECT_EQ(box.GetBody(), GetGroundBody());
        EXPECT_NEAR(PolygonExtent(PolygonOf(box), 0), c.width, 1e-5f);
        EXPECT_NEAR(PolygonExtent(PolygonOf(box), 1), c.height, 1e-5f);
    }
}

// Covers both windings, too few and too many points, and outlines that collapse. In the welded
// case, points 0.001 apart merge, leaving two points and thus a segment. Comparisons with NaN are
// false, so a check that rejects on "less than" alone would let NaN through. The coordinates of
// 1e38 are themselves finite, but their products overflow a float to infinity.
TEST_F(Physics2DTest, PolygonCheckWeldsWrapsAndRequiresArea)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case
    {
        const char* name;
        std::vector<Vector2f> points;
        bool valid;
    };
    const Case cases[] = {
        {"square", {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, true},
        {"clockwise square", {{0, 1}, {1, 1}, {1, 0}, {0, 0}}, true},
        {"triangle", {{0, 0}, {1, 0}, {0, 1}}, true},
        {"two points", {{0, 0}, {1, 0}}, false},
        {"nine points", {{0, 0}, {1, 0}, {2, 0}, {3, 1}, {3, 2}, {2, 3}, {1, 3}, {0, 2}, {-1, 1}}, false},
        {"welded to a segment", {{0, 0}, {0.001f, 0}, {1, 0}, {1.001f, 0}}, false},
        {"collinear", {{0, 0}, {1, 0}, {2, 0}}, false},
        {"tiny area", {{0, 0}, {0.003f, 0}, {0.003f, 0.00003f}, {0, 0.00003f}}, false},
        {"not a number", {{nan, nan}, {nan, 0}, {1, nan}, {nan, 1}}, false},
        {"infinite", {{0, 0}, {1e38f, 0}, {1e38f, 1e38f}, {0, 1e38f}}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(BoxCollider2D::IsValidPolygon(c.points.data(), int(c.points.size())), c.valid) << c.name;
}

// The unscaled radius is 0.5, so scale (2, 0.5) gives 2 x 0.5 = 1 and scale -3 gives 1.5 by its
// absolute value. Zero scale yields the floor of 1e-4 and still a fixture, whereas a box with zero
// width gets none.
TEST_F(Physics2DTest, CircleRadiusTakesTheLargerLossyScale)
{
    struct Case
    {
        Vector3f scale;
        float radius;
    };
    for (const Case& c : {Case {{2.0f, 0.5f, 1.0f}, 1.0f}, Case {{-3.0f, 1.0f, 1.0f}, 1.5f}, Case {{0.0f, 0.0f, 1.0f}, 1e-4f}})
    {
        Radir::GameObject& object = MakeGameObject("circle");
        object.GetTransform()->SetLocalScale(c.scale);
        CircleCollider2D& circle = Add<CircleCollider2D>(object);
        ASSERT_EQ(circle.GetFixtures().size(), 1u);
        EXPECT_FLOAT_EQ(CircleOf(circle).m_radius, c.radius) << c.scale.x << "," << c.scale.y;
    }
}

TEST_F(Physics2DTest, CircleOnARotatedChildHasItsCentreInTheParentBodyFrame)
{
    Radir::GameObject& parent = MakeGameObject("parent", Vector3f(1.0f, 1.0f, 0.0f));
    Rigidbody2D& body = Add<Rigidbody2D>(parent);
    Radir::GameObject& child = MakeGameObject("child", Vector3f(1.0f, 3.0f, 0.0f), parent.GetTransform());
    // A quarter turn about z, which takes the offset (1, 0) to (0, 1). The child at (1, 3) is (0,
    // 2) from the parent at (1, 1), so the centre lands at (0, 3) in the parent's body.
    child.GetTransform()->SetLocalRotation(Quaternionf(0.0f, 0.0f, std::sqrt(0.5f), std::sqrt(0.5f)));
    CircleCollider2D& circle = Add<CircleCollider2D>(child, [](CircleCollider2D& c) { c.m_Offset = Vector2f(1.0f, 0.0f); });
    ASSERT_EQ(circle.GetFixtures().size(), 1u);
    EXPECT_EQ(circle.GetBody(), body.GetBody());
    EXPECT_NEAR(CircleOf(circle).m_p.x, 0.0f, 1e-5f);
    EXPECT_NEAR(CircleOf(circle).m_p.y, 3.0f, 1e-5f) << "offset (0, 1) plus the child's (0, 2)";
}

TEST_F(Physics2DTest, CollidersRebuildOnlyWhenTheirPoseInTheBodyChanges)
{
    Radir::GameObject& parent = MakeGameObject("parent");
    Add<Rigidbody2D>(parent);
    BoxCollider2D& own = Add<BoxCollider2D>(parent);
    Radir::GameObject& child = MakeGameObject("child", Vector3f(0.0f, 2.0f, 0.0f), parent.GetTransform());
    BoxCollider2D& onChild = Add<BoxCollider2D>(child);
    Radir::GameObject& loose = MakeGameObject("loose", Vector3f(5.0f, 0.0f, 0.0f));
    BoxCollider2D& onGround = Add<BoxCollider2D>(loose);
    // A rebuilt fixture may reuse the freed memory, so each fixture is marked instead: a rebuild
    // takes the material's friction again.
    const auto mark = [](BoxCollider2D& collider) { collider.GetFixtures()[0]->m_friction = 0.123f; };
    // Comparing floats exactly is right here: an untouched fixture still holds the very same
    // constant. The method relies on the material's friction not being 0.123.
    const auto rebuilt = [](BoxCollider2D& collider) { return collider.GetFixtures()[0]->m_friction != 0.123f; };
    // One round of marks serves all the steps below, because each collider is checked for a
    // rebuild at most once after its mark is expected to be lost.
    for (BoxCollider2D* collider : {&own, &onChild, &onGround})
        mark(*collider);

    // Moving the parent carries body and child along together, so neither collider's pose relative
    // to the body changes and both marks must survive.
    parent.GetTransform()->SetPosition(Vector3f(3.0f, 1.0f, 0.0f));
    EXPECT_FALSE(rebuilt(own)) << "the body moves, the shape stays";
    EXPECT_FALSE(rebuilt(onChild));

    child.GetTransform()->SetLocalPosition(Vector3f(0.0f, 3.0f, 0.0f));
    // Asserted before calling rebuilt, which indexes fixture 0 and would read past the end if the
    // rebuild had left none.
    ASSERT_EQ(onChild.GetFixtures().size(), 1u);
    EXPECT_TRUE(rebuilt(onChild)) << "moved within its body";
    EXPECT_FLOAT_EQ(onChild.GetRelativeMatrix()[13], 3.0f);

    // The ground body doesn't follow the object, so the collider's pose within it changes with
    // each world move, here from x = 5 to x = 6.
    loose.GetTransform()->SetPosition(Vector3f(6.0f, 0.0f, 0.0f));
    ASSERT_EQ(onGround.GetFixtures().size(), 1u);
    EXPECT_TRUE(rebuilt(onGround)) << "on the ground body every move rebuilds";
}

TEST_F(Physics2DTest, ColliderFollowsItsRigidbodyInAndOutOfTheHierarchy)
{
    Radir::GameObject& holder = MakeGameObject("holder");
    Radir::GameObject& other = MakeGameObject("other", Vector3f(4.0f, 0.0f, 0.0f));
    Rigidbody2D& holderBody = Add<Rigidbody2D>(holder);
    Rigidbody2D& otherBody = Add<Rigidbody2D>(other);
    Radir::GameObject& child = MakeGameObject("child", Vector3f(0.0f, 1.0f, 0.0f), holder.GetTransform());
    BoxCollider2D& box = Add<BoxCollider2D>(child);
    EXPECT_EQ(box.GetBody(), holderBody.GetBody());
    EXPECT_EQ(box.GetAttachedRigidbody(false), &holderBody);

    // Keeping the world pose leaves the child at (0, 1), so what changes is the body it belongs to
    // and its pose there, now (-4, 1) from the new parent.
    child.GetTransform()->SetParent(other.GetTransform(), kSetParentKeepWorldPose);
    EXPECT_EQ(box.GetBody(), otherBody.GetBody()) << "re-parenting moves the fixtures at once";

    // Deactivating the parent also makes the child inactive in the hierarchy, so its fixtures go.
    // The two lookups then differ: passing false finds no body, while passing true still finds the
    // one above.
    other.SetActive(false);
    EXPECT_TRUE(box.GetFixtures().empty());
    EXPECT_EQ(box.GetAttachedRigidbody(false), nullptr);
    EXPECT_EQ(box.GetAttachedRigidbody(true), &otherBody) << "the hierarchy search ignores activity";
}

TEST_F(Physics2DTest, ColliderChecksClampStoredValues)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    Radir::GameObject& object = MakeGameObject("checks");
    BoxCollider2D& box = Add<BoxCollider2D>(object);
    CircleCollider2D& circle = Add<CircleCollider2D>(object);
    struct Case
    {
        float density, expected;
    };
    // Density is held to 0 .. 1e6: -1 rises to 0, 2e6 drops to 1e6 and 3 passes unchanged. The
    // fields are written directly, so CheckConsistency has to be called by hand before each check.
    for (const Case& c : {Case {-1.0f, 0.0f}, Case {2e6f, 1e6f}, Case {3.0f, 3.0f}})
    {
        box.m_Density = c.density;
        box.CheckConsistency();
        EXPECT_EQ(box.m_Density, c.expected);
    }
    // A NaN offset component becomes 0, while a size component that is too small rises to 1e-4 and
    // leaves the other alone.
    box.m_Offset = Vector2f(nan, 1.0f);
    box.m_Size = Vector2f(0.0f, 5.0f);
    box.CheckConsistency();
    EXPECT_EQ(box.m_Offset.x, 0.0f);
    EXPECT_EQ(box.m_Size.x, 1e-4f);
    EXPECT_EQ(box.m_Size.y, 5.0f);
    // NaN is handled differently from a small size: one bad component resets both to 1, so the
    // valid 5 is lost as well.
    box.m_Size = Vector2f(nan, 5.0f);
    box.CheckConsistency();
    EXPECT_EQ(box.m_Size.x, 1.0f);
    EXPECT_EQ(box.m_Size.y, 1.0f);
    // The radius has the range 1e-4 .. 1e6, with one case beyond each end.
    for (auto [stored, expected] : {std::pair {0.0f, 1e-4f}, std::pair {5e6f, 1e6f}})
    {
        circle.m_Radius = stored;
        circle.CheckConsistency();
        EXPECT_EQ(circle.m_Radius, expected);
    }
}

TEST_F(Physics2DTest, VersionOneCentreBecomesTheOffsetAndNewerDataIgnoresIt)
{
    Radir::GameObject& object = MakeGameObject("old");
    BoxCollider2D& box = Add<BoxCollider2D>(object);
    BoxVersion1 old;
    old.center = Vector2f(0.5f, 0.5f);
    ReadStoredLayout(box, old);
    EXPECT_EQ(box.m_Offset.x, 0.5f);
    EXPECT_EQ(box.m_Offset.y, 0.5f);

    // Clears the 0.5 left by the first read. Otherwise the final check couldn't tell an ignored
    // field from one that was applied again.
    box.m_Offset = Vector2f();
    BoxVersion2WithCenter newer;
    newer.center = Vector2f(0.5f, 0.5f);
    ReadStoredLayout(box, newer);
    EXPECT_EQ(box.m_Offset.x, 0.0f);
}

TEST_F(Physics2DTest, DensityReachesFixturesOnlyUnderAutomaticMass)
{
    Radir::GameObject& object = MakeGameObject("dense");
    Rigidbody2D& body = Add<Rigidbody2D>(object);
    BoxCollider2D& box = Add<BoxCollider2D>(object, [](BoxCollider2D& b) { b.m_Density = 3.0f; });
    // Without automatic mass the fixture gets density 1, although the collider stores 3.
    EXPECT_FLOAT_EQ(box.GetFixtures()[0]->m_density, 1.0f);
    body.SetUseAutoMass(true);
    // Rebuilds the fixture so that it picks up the stored density. The next line fetches the
    // fixture afresh, as the earlier one may be gone.
    box.Recreate(false, nullptr);
    EXPECT_FLOAT_EQ(box.GetFixtures()[0]->m_density, 3.0f);
    EXPECT_NEAR(body.m_Mass, 3.0f, 1e-4f) << "the body takes the mass of a 1 x 1 box of density 3";
}

// A collider added beside a renderer takes the renderer's bounds in its own game object's space,
// whatever the parent's scale and rotation; with no renderer it keeps its reset values.
TEST_F(Physics2DTest, CollidersAddedBesideASpriteRendererFitItsLocalBounds)
{
    // 2 x 1 units with the pivot a quarter in: it spans x -0.5 .. 1.5.
    auto* sprite
        = static_cast<Sprite*>(Object::CreateByClassID(Sprite::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    // At 100 pixels per unit, 200 x 100 pixels make 2 x 1 units. The pivot lies 0.25 x 2 = 0.5
    // from the left edge, so the centre is at x = (-0.5 + 1.5) / 2 = 0.5, the offset expected
    // below.
    sprite->CreateFromTexture(nullptr, Rectf(0, 0, 200, 100), Vector2f(0.25f, 0.5f), 0, 0, Vector4f(), 100.0f);
    Radir::GameObject& parent = MakeGameObject("parent");
    // Uneven scale and a tilt of 0.5 radians would distort the fitted size if the bounds were
    // taken in world space.
    parent.GetTransform()->SetLocalScale(Vector3f(3.0f, 0.5f, 1.0f));
    parent.GetTransform()->SetLocalRotation(AxisAngleToQuaternion(Vector3f(0.0f, 0.0f, 1.0f), 0.5f));
    Radir::GameObject& drawn = MakeGameObject("drawn", Vector3f(1.0f, 2.0f, 0.0f), parent.GetTransform());
    Radir::GameObject& bare = MakeGameObject("bare");
    CoreString error;
    auto* renderer = static_cast<SpriteRenderer*>(AddComponent(drawn, SpriteRenderer::kClassID, nullptr, &error));
    ASSERT_NE(renderer, nullptr) << error.c_str();
    // The sprite has to be set before the colliders are added, because they take their size from
    // the renderer's bounds at that moment.
    renderer->SetSprite(sprite->GetInstanceID());

    auto* box = static_cast<BoxCollider2D*>(AddComponent(drawn, BoxCollider2D::kClassID, nullptr, &error));
    auto* circle = static_cast<CircleCollider2D*>(AddComponent(drawn, CircleCollider2D::kClassID, nullptr, &error));
    ASSERT_TRUE(box != nullptr && circle != nullptr) << error.c_str();
    EXPECT_NEAR(box->m_Size.x, 2.0f, 1e-5f);
    EXPECT_NEAR(box->m_Size.y, 1.0f, 1e-5f);
    EXPECT_NEAR(box->m_Offset.x, 0.5f, 1e-5f);
    EXPECT_NEAR(box->m_Offset.y, 0.0f, 1e-5f);
    EXPECT_NEAR(circle->m_Radius, 1.0f, 1e-5f) << "the larger half-extent";
    EXPECT_NEAR(circle->m_Offset.x, 0.5f, 1e-5f);

    // The object without a renderer shows the reset values: a 1 x 1 box and a radius of 0.5, both
    // with nothing to fit.
    auto* bareBox = static_cast<BoxCollider2D*>(AddComponent(bare, BoxCollider2D::kClassID, nullptr, &error));
    auto* bareCircle = static_cast<CircleCollider2D*>(AddComponent(bare, CircleCollider2D::kClassID, nullptr, &error));
    ASSERT_TRUE(bareBox != nullptr && bareCircle != nullptr) << error.c_str();
    EXPECT_EQ(bareBox->m_Size, Vector2f(1.0f, 1.0f));
    EXPECT_EQ(bareBox->m_Offset, Vector2f(0.0f, 0.0f));
    EXPECT_EQ(bareCircle->m_Radius, 0.5f);
    // The sprite was created directly and belongs to no game object, so the test destroys it
    // itself, after the last use of the renderer's bounds.
    DestroyObjectNow(sprite);
}
