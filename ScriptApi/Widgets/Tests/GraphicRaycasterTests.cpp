#include "Platform/ScriptingRuntime/ClassLibrary/List.h"
#include "Platform/ScriptingRuntime/InternalCalls.h"
#include "Runtime/Cameras/Camera/Camera.h"
#include "Runtime/Canvas/Canvas.h"
#include "Runtime/Mono/ScriptingObjectWrapper.h"
#include "Runtime/ObjectModel/GameObjectUtility.h"
#include "Runtime/ObjectModel/Transform.h"
#include "ScriptApi/Core/GameObject.h"
#include "ScriptApi/Core/RectTransform.h"
#include "ScriptApi/Math/Quaternion.h"
#include "ScriptApi/Physics/Physics.h"
#include "ScriptApi/Physics/Physics2D.h"
#include "ScriptApi/Widgets/EventSystem/PointerEventRecord.h"
#include "ScriptApi/Widgets/Graphics/GraphicRaycaster.h"
#include "ScriptApi/Widgets/Tests/GraphicTestScripts.h"
#include "ScriptApi/Widgets/Tests/GraphicTestSupport.h"

#include <gtest/gtest.h>

#include <limits>

namespace
{
using RadirEngine::Vector2;
using RadirEngine::Vector3;
using RadirEngine::UI::BlockingObjects;
using RadirEngine::UI::Graphic;
using RadirEngine::UI::GraphicRaycaster;
using RadirEngine::UI::PointerEventRecord;
using RadirEngine::UI::RaycastHitRecord;
using WidgetsTests::PlainGraphic;

// What the blocking ray casts answer: a 3D hit at s_Distance3D when it is not negative.
float s_Distance3D = -1.0f;
// Ignores the ray, its length and the layer mask: the answer depends on s_Distance3D alone. Zero
// counts as a hit, and only a negative value is a miss.
bool Raycast3D(Vector3*, Vector3*, RadirEngine::RaycastHit* hit, float, int32_t, RadirEngine::QueryTriggerInteraction)
{
    if (s_Distance3D < 0.0f)
        return false;
    hit->m_Distance = s_Distance3D;
    return true;
}
// The rect test, with a switch that lets every point in.
using ContainsCall = bool (*)(void*, Vector2*, void*);
// Holds the native rect test once the first SetUp has run; null until then, which also marks that
// the replacement has not been made.
ContainsCall s_RealContains = nullptr;
bool s_EverythingInside = false;
// With the switch on, the real test is not called at all. Otherwise its answer passes through
// unchanged.
bool Contains(void* rect, Vector2* point, void* camera)
{
    return s_EverythingInside || s_RealContains(rect, point, camera);
}
constexpr const char* kContainsCall = "RadirEngine.RectTransformUtility::INTERNAL_CALL_RectangleContainsScreenPoint";
// Always answers with an empty hit, so 2D objects never block in these tests.
void Raycast2D(Vector2*, Vector2*, float, int32_t, float, float, RadirEngine::RaycastHit2D* hit)
{
    *hit = {};
}

class GraphicRaycasters : public WidgetsTests::GraphicTest
{
protected:
    void SetUp() override
    {
        GraphicTest::SetUp();
        managed::InternalCalls::Replace(
            "RadirEngine.Physics::INTERNAL_CALL_Internal_Raycast", reinterpret_cast<const void*>(&Raycast3D));
        managed::InternalCalls::Replace(
            "RadirEngine.Physics2D::INTERNAL_CALL_Internal_Raycast", reinterpret_cast<const void*>(&Raycast2D));
        // Script calls keep the function they first resolved: these go in before any raycast.
        if (s_RealContains == nullptr)
        {
            // The real function has to be fetched before it is replaced, and only once. A second
            // round would fetch Contains itself, which would then call itself without end.
            s_RealContains = reinterpret_cast<ContainsCall>(managed::InternalCalls::Resolve(kContainsCall));
            managed::InternalCalls::Replace(kContainsCall, reinterpret_cast<const void*>(&Contains));
        }
        // Both switches are reset here because they outlive a test, and a value left by the one
        // before would change the next one's hits.
        s_EverythingInside = false;
        s_Distance3D = -1.0f;
        m_Results = managed::List<RaycastHitRecord>::New();
    }
    // The rect test stays installed for the whole program: later tests get the real answer.
    void TearDown() override
    {
        s_EverythingInside = false;
        GraphicTest::TearDown();
    }

    // Casts at a screen point and returns the names of the hit objects in list order. The records
    // stay in m_Results until the next Cast, so a test can look at distance and depth afterwards.
    std::vector<std::string> Cast(GraphicRaycaster* raycaster, Vector2 position)
    {
        auto* pointer = managed::New<PointerEventRecord>();
        pointer->m_Position = position;
        m_Results->Clear();
        raycaster->Raycast(pointer, m_Results);
        std::vector<std::string> hits;
        for (int32_t i = 0; i < m_Results->get_Count(); ++i)
        {
            RaycastHitRecord hit = m_Results->get_Item(i);
            hits.push_back(RadirEngine::UI::NameForText(hit.m_GameObject));
            // The list was emptied before the cast, so the append index starts at 0 and matches
            // the position.
            EXPECT_EQ(hit.index, float(i));
            EXPECT_EQ(hit.module, raycaster);
        }
        return hits;
    }
    // A graphic whose centre is at the screen point (overlay: world and screen agree).
    Graphic* GraphicAt(const char* name, Radir::GameObject& canvas, Vector2 centre, float size = 40.0f)
    {
        // Size is the full width and height: with the default 40, a centre at x 100 covers 80 to
        // 120.
        Graphic* graphic = NewGraphic<PlainGraphic>(name, canvas, size, size);
        graphic->get_transform()->set_position({centre.x, centre.y, 0.0f});
        return graphic;
    }

    managed::List<RaycastHitRecord>* m_Results = nullptr;
};

TEST_F(GraphicRaycasters, OverlayCanvasesHitDeepestFirstAtDistanceZeroWithoutACamera)
{
    Radir::GameObject& canvas = NewCanvas();
    auto* raycaster = Add<GraphicRaycaster>(canvas);
    raycaster->set_blockingObjects(BlockingObjects::All);
    // Zero is the nearest possible blocker, so a ray cast made for this canvas would remove both
    // hits.
    s_Distance3D = 0.0f; // no blocking on an overlay canvas
    GraphicAt("Back", canvas, {100, 100});
    GraphicAt("Front", canvas, {110, 100});
    Draw();
    EXPECT_EQ(raycaster->GetEventCamera(), nullptr);
    // Back covers x 80 to 120 and Front 90 to 130, so 105 lies in both. The later sibling is drawn
    // on top and comes first. At 85 only Back is left.
    EXPECT_EQ(Cast(raycaster, {105, 100}), (std::vector<std::string> {"Front", "Back"}));
    EXPECT_EQ(m_Results->get_Item(0).distance, 0.0f);
    EXPECT_GT(m_Results->get_Item(0).depth, m_Results->get_Item(1).depth);
    EXPECT_EQ(Cast(raycaster, {85, 100}), (std::vector<std::string> {"Back"}));
}

TEST_F(GraphicRaycasters, APointerOnTheScreensFarCornerHitsAndOnePixelBeyondDoesNot)
{
    Radir::GameObject& canvas = NewCanvas();
    auto* raycaster = Add<GraphicRaycaster>(canvas);
    // The graphic reaches 20 units past the corner, to 420 and 320. The points at 401 and 301 are
    // therefore still inside its rect, and only the screen's edge can reject them.
    GraphicAt("Corner", canvas, {400, 300});
    Draw();
    EXPECT_EQ(Cast(raycaster, {400, 300}), (std::vector<std::string> {"Corner"}));
    EXPECT_TRUE(Cast(raycaster, {401, 300}).empty());
    EXPECT_TRUE(Cast(raycaster, {400, 301}).empty());
}

TEST_F(GraphicRaycasters, ReversedGraphicsAreDroppedOnlyWhileIgnored)
{
    Radir::GameObject& canvas = NewCanvas();
    auto* raycaster = Add<GraphicRaycaster>(canvas);
    Graphic* graphic = GraphicAt("Turned", canvas, {100, 100});
    // Half a turn about the vertical axis shows the back but covers the same screen area, so the
    // facing test alone decides here.
    graphic->get_transform()->set_rotation(RadirEngine::Quaternion::FromEulerDegrees(0, 180, 0));
    Draw();
    EXPECT_TRUE(Cast(raycaster, {100, 100}).empty());
    raycaster->set_ignoreReversedGraphics(false);
    EXPECT_EQ(Cast(raycaster, {100, 100}), (std::vector<std::string> {"Turned"}));
}

TEST_F(GraphicRaycasters, GraphicsThatAreNotTargetsOrNotDrawnAreNeverHit)
{
    Radir::GameObject& canvas = NewCanvas();
    auto* raycaster = Add<GraphicRaycaster>(canvas);
    Graphic* off = GraphicAt("Off", canvas, {100, 100});
    off->set_raycastTarget(false);
    Draw();
    // Added after the draw, so it has no depth yet while Off has already been drawn. The next cast
    // must miss both, each for its own reason.
    GraphicAt("Undrawn", canvas, {100, 100});
    EXPECT_TRUE(Cast(raycaster, {100, 100}).empty()) << "depth -1 until the canvas draws it";
    Draw();
    // Both are drawn now and share the same place, so Off is missing only because it is no target.
    EXPECT_EQ(Cast(raycaster, {100, 100}), (std::vector<std::string> {"Undrawn"}));
}

// World space: a camera 10 units in front of the canvas; a collider 2 units out blocks the graphic
// when 3D objects block.
TEST_F(GraphicRaycasters, PhysicsObjectsNearerThanTheCanvasBlockItsHits)
{
    Radir::GameObject& eye = NewRect("Eye");
    CoreString error;
    auto* camera = static_cast<Camera*>(AddComponentByName(eye, "Camera", &error));
    ASSERT_NE(camera, nullptr) << error.c_str();
    eye.GetTransform()->SetPosition(Vector3f(0, 0, -10));

    Radir::GameObject& canvas = NewRect("World", nullptr, 400, 300);
    auto* native = static_cast<UI::Canvas*>(AddComponentByName(canvas, "Canvas", &error));
    ASSERT_NE(native, nullptr) << error.c_str();
    // Render mode and camera are set while the canvas is off, so that it comes back on with both
    // in place.
    native->SetEnabled(false);
    native->SetRenderMode(UI::World);
    native->SetWorldCamera(camera);
    native->SetEnabled(true);
    auto* raycaster = Add<GraphicRaycaster>(canvas);
    NewGraphic<PlainGraphic>("Panel", canvas, 400, 300);
    Draw();
    s_Distance3D = 2.0f;
    const struct
    {
        BlockingObjects blocking;
        bool hit;
    } cases[] = {{BlockingObjects::None, true}, {BlockingObjects::TwoD, true}, {BlockingObjects::ThreeD, false},
        {BlockingObjects::All, false}};
    for (const auto& c : cases)
    {
        raycaster->set_blockingObjects(c.blocking);
        const std::vector<std::string> hits = Cast(raycaster, {200, 150});
        EXPECT_EQ(hits.size(), c.hit ? 1u : 0u) << int(c.blocking);
        if (!hits.empty())
        {
            // The camera stands 10 units away and the ray starts at the near plane, 0.3 in front
            // of it: 10 - 0.3 = 9.7.
            EXPECT_NEAR(m_Results->get_Item(0).distance, 9.7f, 1e-3f) << "from the near plane";
        }
    }
}

// A graphic whose plane distance is not a number (here a broken position) must not put a NaN into
// the event system's ordering.
TEST_F(GraphicRaycasters, AGraphicWithoutAFiniteDistanceIsDropped)
{
    Radir::GameObject& eye = NewRect("Eye");
    CoreString error;
    auto* camera = static_cast<Camera*>(AddComponentByName(eye, "Camera", &error));
    ASSERT_NE(camera, nullptr) << error.c_str();
    eye.GetTransform()->SetPosition(Vector3f(0, 0, -10));
    Radir::GameObject& canvas = NewRect("World", nullptr, 400, 300);
    auto* native = static_cast<UI::Canvas*>(AddComponentByName(canvas, "Canvas", &error));
    ASSERT_NE(native, nullptr) << error.c_str();
    native->SetEnabled(false);
    native->SetRenderMode(UI::World);
    native->SetWorldCamera(camera);
    native->SetEnabled(true);
    auto* raycaster = Add<GraphicRaycaster>(canvas);
    // Keeps the facing test out of the way, so that it cannot be what drops the graphic.
    raycaster->set_ignoreReversedGraphics(false);
    Graphic* graphic = NewGraphic<PlainGraphic>("Broken", canvas, 400, 300);
    Draw();
    // Broken only after the draw, so the graphic already has a depth and is not skipped as
    // undrawn.
    graphic->get_transform()->set_position({std::numeric_limits<float>::quiet_NaN(), 0, 0});
    // Whether such a rect contains a point is the native's call; here it does.
    s_EverythingInside = true;
    EXPECT_TRUE(Cast(raycaster, {200, 150}).empty());
}
} // namespace
