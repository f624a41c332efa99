/*
 * Checks how canvases keep their place as parents, modes and settings change, and how the manager
 * orders, places and draws them. A canvas sits either in its parent's nested list or in the
 * manager's sorted list, and most tests move it between these or read values it takes from its
 * root. Others check the fitted rectangle, the list order, and the player loop hooks that fit,
 * place and draw canvases during a frame. Screen size, the manager's list, the GUI depth test mode
 * and the default material are shared state that the tests set or read.
 */
#include "Runtime/Canvas/Tests/CanvasTestSupport.h"

#include "Runtime/Materials/Material.h"
#include "Runtime/Materials/ScriptMapper.h"
#include "Runtime/Materials/Shader.h"
#include "Runtime/Player/PlayerLoopHooks.h"

#include <cmath>
#include <string>

namespace
{
using UI::Canvas;

TEST_F(CanvasTest, ANewCanvasHasItsDefaultsAndARootKeepsOverrideSortingOff)
{
    Canvas& canvas = MakeCanvas("Root", UI::World);
    // Made without a game object, so it shows the bare defaults; for the same reason the fixture
    // does not own it and the test destroys it itself.
    Canvas* fresh = static_cast<Canvas*>(Object::CreateByClassID(Canvas::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    EXPECT_EQ(fresh->GetRenderMode(), UI::World);
    EXPECT_EQ(fresh->GetPlaneDistance(), 100.0f);
    EXPECT_EQ(fresh->GetOwnScaleFactor(), 1.0f);
    EXPECT_TRUE(fresh->GetReceivesEvents());
    EXPECT_EQ(fresh->GetOwnSortingOrder(), 0);
    EXPECT_EQ(fresh->GetOwnTargetDisplay(), 0);
    EXPECT_FALSE(fresh->GetOverrideSorting());
    DestroyObjectNow(fresh);

    EXPECT_EQ(canvas.GetReferencePixelsPerUnit(), 100.0f);
    EXPECT_TRUE(canvas.IsRootCanvas());
    canvas.SetOverrideSorting(true);
    // A root has no parent order to override, so the setting reads false even right after being
    // set to true.
    EXPECT_FALSE(canvas.GetOverrideSorting());
    EXPECT_EQ(ListIndex(canvas), 0);
}

TEST_F(CanvasTest, ANestedCanvasReadsItsSortingRootUntilItOverridesSorting)
{
    Canvas& root = MakeCanvas("Root", UI::Overlay, nullptr, [](Canvas& c) { c.SetSortingOrder(7); });
    Canvas& child = MakeCanvas("Child", UI::Overlay, TransformOf(root));
    ASSERT_EQ(child.GetParentCanvas(), &root);
    EXPECT_TRUE(IsNestedIn(child, root));
    EXPECT_FALSE(UI::GetCanvasManager().Contains(&child));

    child.SetSortingOrder(3);
    // Without an override the setter changes nothing: the effective order is still the root's 7
    // and the canvas's own stays 0.
    EXPECT_EQ(child.GetSortingOrder(), 7);
    EXPECT_EQ(child.GetOwnSortingOrder(), 0);

    // Overriding moves it from the nested list to the manager, and back.
    child.SetOverrideSorting(true);
    EXPECT_FALSE(IsNestedIn(child, root));
    EXPECT_TRUE(UI::GetCanvasManager().Contains(&child));
    child.SetSortingOrder(3);
    EXPECT_EQ(child.GetSortingOrder(), 3);
    // Order 3 sorts ahead of the root's 7, so the child comes first in the manager's list.
    EXPECT_EQ(ListIndex(child), 0);
    child.SetOverrideSorting(false);
    EXPECT_TRUE(IsNestedIn(child, root));
    EXPECT_FALSE(UI::GetCanvasManager().Contains(&child));
    // The 3 set while overriding no longer shows; the root's order applies again.
    EXPECT_EQ(child.GetSortingOrder(), 7);
}

TEST_F(CanvasTest, DeactivatingACanvasHandsItsChildrenToTheNextActiveCanvasAbove)
{
    Canvas& top = MakeCanvas("Top", UI::Overlay);
    Canvas& middle = MakeCanvas("Middle", UI::Overlay, TransformOf(top));
    Canvas& bottom = MakeCanvas("Bottom", UI::Overlay, TransformOf(middle));
    ASSERT_EQ(bottom.GetParentCanvas(), &middle);

    middle.SetEnabled(false);
    // Its transform parent has not changed: the search for a parent canvas passes over the
    // disabled one.
    EXPECT_EQ(bottom.GetParentCanvas(), &top);
    EXPECT_TRUE(IsNestedIn(bottom, top));
    EXPECT_FALSE(IsNestedIn(middle, top));
    EXPECT_FALSE(UI::GetCanvasManager().Contains(&middle));

    top.SetEnabled(false);
    EXPECT_TRUE(bottom.IsRootCanvas());
    EXPECT_TRUE(UI::GetCanvasManager().Contains(&bottom));

    top.SetEnabled(true);
    middle.SetEnabled(true);
    // Middle lies between the two, so it must take bottom back from top. Only top is then left in
    // the manager's list.
    EXPECT_EQ(bottom.GetParentCanvas(), &middle);
    EXPECT_EQ(middle.GetParentCanvas(), &top);
    EXPECT_EQ(UI::GetCanvasManager().GetCanvases().size(), 1u);
}

TEST_F(CanvasTest, ReparentingKeepsEveryCanvasInExactlyOnePlace)
{
    Canvas& a = MakeCanvas("A", UI::Overlay);
    Canvas& b = MakeCanvas("B", UI::Overlay);
    Canvas& child = MakeCanvas("Child", UI::Overlay, TransformOf(a));
    Radir::GameObject& plain = MakeElement("Plain", TransformOf(b));

    // The list covers a canvas, a plain object below a canvas, no parent at all, and the first
    // canvas again. The cast gives the null the same type as the other elements, which the braced
    // list needs in order to be deduced.
    for (Transform* parent : {TransformOf(b), plain.GetTransform(), static_cast<Transform*>(nullptr), TransformOf(a)})
    {
        TransformOf(child)->SetParent(parent);
        // Counting all three places catches a canvas left behind in an old list as well as one
        // that is in none.
        const int places = int(IsNestedIn(child, a)) + int(IsNestedIn(child, b))
            + int(UI::GetCanvasManager().Contains(&child));
        EXPECT_EQ(places, 1);
        Canvas* expected = parent == nullptr ? nullptr : parent == TransformOf(a) ? &a : &b;
        EXPECT_EQ(child.GetParentCanvas(), expected);
    }
    TransformOf(child)->SetParent(nullptr);
    // A canvas made under a parent is not entered in the clean-up list, because it goes with that
    // parent. Once detached it has to be added by hand.
    m_GameObjects.push_back(&child.GetGameObject());
}

TEST_F(CanvasTest, AnOverlayRootFitsTheScreenAtItsScaleFactor)
{
    m_Screen.width = 1024;
    m_Screen.height = 768;
    Canvas& canvas = MakeCanvas("Overlay", UI::Overlay);
    TransformOf(canvas)->SetRotation(EulerToQuaternion(Vector3f(0.0f, 0.0f, 0.5f), 0));
    canvas.SetScaleFactor(2.0f);

    UI::RectTransform& rect = RectOf(canvas);
    // The size is the screen divided by the scale, 1024 / 2 by 768 / 2. The anchored position has
    // the same numbers for another reason: it is the screen's centre in pixels, as anchors at zero
    // and a centred pivot require.
    EXPECT_EQ(rect.GetSizeDelta(), Vector2f(512.0f, 384.0f));
    EXPECT_EQ(rect.GetLocalScale(), Vector3f(2.0f, 2.0f, 1.0f));
    EXPECT_EQ(rect.GetAnchoredPosition(), Vector2f(512.0f, 384.0f));
    EXPECT_EQ(rect.GetAnchorMin(), Vector2f(0.0f, 0.0f));
    EXPECT_EQ(rect.GetAnchorMax(), Vector2f(0.0f, 0.0f));
    EXPECT_EQ(rect.GetPivot(), Vector2f(0.5f, 0.5f));
    // The tilt set before the scale factor is gone, so fitting overwrites the rotation too.
    EXPECT_EQ(rect.GetRotation(), Quaternionf::identity);
}

TEST_F(CanvasTest, TheScaleFactorIsTheRootsAndIsClampedButNaNIsIgnored)
{
    Canvas& root = MakeCanvas("Root", UI::Overlay);
    Canvas& child = MakeCanvas("Child", UI::Overlay, TransformOf(root));
    child.SetScaleFactor(4.0f);
    // Set through the child but stored on the root, whose rectangle is refitted at once.
    EXPECT_EQ(root.GetOwnScaleFactor(), 4.0f);
    EXPECT_EQ(RectOf(root).GetLocalScale().x, 4.0f);
    // NaN compares false with everything, so a clamp made of comparisons alone could let it
    // through.
    child.SetScaleFactor(std::nanf(""));
    EXPECT_EQ(root.GetScaleFactor(), 4.0f);
    child.SetScaleFactor(-3.0f);
    EXPECT_EQ(root.GetScaleFactor(), Canvas::kMinimumScale);
    root.SetReferencePixelsPerUnit(0.0f);
    EXPECT_EQ(child.GetReferencePixelsPerUnit(), Canvas::kMinimumScale);
}

TEST_F(CanvasTest, ACameraPlaneRootScalesByThePlaneAndSitsBeforeItsCamera)
{
    m_Screen.width = 1024;
    m_Screen.height = 768;
    Camera& camera = MakeCamera("Camera", Vector3f(1.0f, 2.0f, 3.0f));
    camera.SetFov(60.0f);
    Canvas& canvas = MakeCanvas("CameraCanvas", UI::CameraPlane, nullptr, [&](Canvas& c) { c.SetWorldCamera(&camera); });
    ASSERT_EQ(canvas.GetRootRenderMode(), UI::CameraPlane);
    canvas.UpdateBatches(true);

    // At distance 100 a 60 degree view is 2 * 100 * tan(30°), about 115.47 units high; spread over
    // 768 pixels that is about 0.1504 units per pixel. The mix of float and double steps matters
    // because the result is compared without a tolerance.
    const float unit = float(2.0 * 100.0 * std::tan(double(60.0f * 0.5f / 360.0f * 2.0f * 3.1415927f)) / 768.0);
    EXPECT_EQ(RectOf(canvas).GetLocalScale(), Vector3f(unit, unit, unit));
    EXPECT_EQ(RectOf(canvas).GetSizeDelta(), Vector2f(1024.0f, 768.0f));
    const Vector3f position = TransformOf(canvas)->GetPosition();
    EXPECT_NEAR(position.x, 1.0f, 1e-4f);
    EXPECT_NEAR(position.y, 2.0f, 1e-4f);
    // The plane distance of 100 is added to the camera's z of 3.
    EXPECT_NEAR(position.z, 103.0f, 1e-3f);

    // A camera inside its own canvas does not drag the canvas along.
    TransformOf(camera)->SetParent(TransformOf(canvas));
    // Placing the canvas ahead of a camera that moves with it would push both farther on each
    // pass, so the canvas must stay where it is put.
    TransformOf(canvas)->SetPosition(Vector3f(0.0f, 0.0f, 0.0f));
    UI::GetCanvasManager().PlaceCameraCanvases();
    EXPECT_EQ(TransformOf(canvas)->GetPosition(), Vector3f(0.0f, 0.0f, 0.0f));
    // Detached so that destroying the canvas's hierarchy does not take the camera with it.
    TransformOf(camera)->SetParent(nullptr);
}

TEST_F(CanvasTest, OverlayCanvasesAreListedByOrderKeepingArrivalOrder)
{
    auto order = [](int16_t value) { return [value](Canvas& c) { c.SetSortingOrder(value); }; };
    Canvas& camera = MakeCanvas("CameraMode", UI::CameraPlane, nullptr, order(10));
    Canvas& first5 = MakeCanvas("First5", UI::Overlay, nullptr, order(5));
    Canvas& zero = MakeCanvas("Zero", UI::Overlay, nullptr, order(0));
    Canvas& second5 = MakeCanvas("Second5", UI::Overlay, nullptr, order(5));
    // The camera-mode canvas has no camera, so it counts as an overlay of order 10.
    EXPECT_EQ(camera.GetRootRenderMode(), UI::Overlay);
    // The two canvases of order 5 keep the order in which they were made, and sorting again must
    // not swap them.
    const std::vector<Canvas*> expected = {&zero, &first5, &second5, &camera};
    EXPECT_EQ(UI::GetCanvasManager().GetCanvases(), expected);
    UI::GetCanvasManager().SortCanvases();
    EXPECT_EQ(UI::GetCanvasManager().GetCanvases(), expected);
    EXPECT_EQ(first5.GetRenderOrder(), 1);
}

// The pairwise rule calls canvases of different modes equivalent, so overlays split by a world
// canvas stay out of order under a comparison sort with it; the list must end ordered within
// each mode, the modes gathered.
TEST_F(CanvasTest, SortingMixedRenderModesOrdersEachModeAndGathersThem)
{
    Camera& camera = MakeCamera("Camera");
    auto plane = [&](const char* name, float distance)
    {
        return &MakeCanvas(name, UI::CameraPlane, nullptr,
            [&camera, distance](Canvas& c)
            {
                c.SetWorldCamera(&camera);
                c.SetPlaneDistance(distance);
            });
    };
    // All orders 0 on arrival, so the list is the arrival order; the orders then rise.
    Canvas& o5 = MakeCanvas("O5", UI::Overlay);
    MakeCanvas("W1", UI::World);
    MakeCanvas("O0", UI::Overlay);
    plane("C10", 10.0f);
    MakeCanvas("W2", UI::World);
    plane("C50", 50.0f);
    Canvas& o3 = MakeCanvas("O3", UI::Overlay);
    // Changing an order must re-sort the list by itself; the test never calls SortCanvases.
    o5.SetSortingOrder(5);
    o3.SetSortingOrder(3);

    std::vector<std::string> names;
    for (Canvas* canvas : UI::GetCanvasManager().GetCanvases())
        names.push_back(canvas->GetGameObject().GetName());
    // Within the camera group the farther plane comes first, 50 before 10, although C10 arrived
    // earlier. W1 and W2 keep their arrival order.
    const std::vector<std::string> expected = {"O0", "O3", "O5", "C50", "C10", "W1", "W2"};
    EXPECT_EQ(names, expected);
}

TEST_F(CanvasTest, ABrokenCameraCanvasDrawsAsOverlayAndIsNotHandedToCameras)
{
    m_Screen.width = 200;
    m_Screen.height = 100;
    Camera& camera = MakeCamera("Camera");
    Canvas& canvas = MakeCanvas("Broken", UI::CameraPlane, nullptr, [&](Canvas& c) { c.SetWorldCamera(&camera); });
    ASSERT_EQ(canvas.GetRootRenderMode(), UI::CameraPlane);
    DestroyObjectWithChecks(&camera.GetGameObject(), true);
    // The camera was made first, so its object is the first entry. It is already destroyed and
    // must not be destroyed again at clean-up.
    m_GameObjects.erase(m_GameObjects.begin());
    EXPECT_EQ(canvas.GetRootRenderMode(), UI::Overlay);
    EXPECT_EQ(canvas.GetWorldCamera(), nullptr);

    GetPlayerLoopHooks().CanvasFitToScreen();
    EXPECT_EQ(RectOf(canvas).GetSizeDelta(), Vector2f(200.0f, 100.0f));
    GetPlayerLoopHooks().CanvasRenderDisplay(0);
    // Drawing the display leaves the mode at 8, and the hook after the jobs sets it to 4.
    EXPECT_EQ(UI::GetGUIZTestMode(), 8.0f);
    // The overlay projection covers the screen: the canvas centre lands on clip-space origin.
    const Vector3f centre = canvas.GetOverlayMatrix().MultiplyPoint3(Vector3f(0.0f, 0.0f, 0.0f));
    EXPECT_NEAR(centre.x, 0.0f, 1e-6f);
    EXPECT_NEAR(centre.y, 0.0f, 1e-6f);
    GetPlayerLoopHooks().CanvasAfterJobs();
    EXPECT_EQ(UI::GetGUIZTestMode(), 4.0f);
}

TEST_F(CanvasTest, AnOverlayRootIsDrawnOnlyForItsTargetDisplay)
{
    Canvas& canvas = MakeCanvas("Display1", UI::Overlay, nullptr, [](Canvas& c) { c.SetTargetDisplay(1); });
    // The overlay matrix serves as the sign of drawing: it changes when the canvas is drawn for
    // its display, and a tolerance of 0 catches even the smallest change.
    const Matrix4x4f before = canvas.GetOverlayMatrix();
    UI::GetCanvasManager().DrawOverlayCanvases(0);
    EXPECT_TRUE(CompareApproximatelyMatrix(canvas.GetOverlayMatrix(), before, 0.0f));
    UI::GetCanvasManager().DrawOverlayCanvases(1);
    EXPECT_FALSE(CompareApproximatelyMatrix(canvas.GetOverlayMatrix(), before, 0.0f));
}

TEST_F(CanvasTest, TheHooksAreTheManagersAndAScriptRenderPlacesCameraCanvases)
{
    const PlayerLoopHooks& hooks = GetPlayerLoopHooks();
    for (PlayerLoopHook hook : {hooks.CanvasBeforeJobs, hooks.CanvasAfterJobs, hooks.CanvasFitToScreen,
             hooks.CanvasTransformChanges, hooks.CanvasWillRender})
        EXPECT_NE(hook, nullptr);
    EXPECT_NE(hooks.CanvasRenderDisplay, nullptr);

    Camera& camera = MakeCamera("Camera");
    Canvas& canvas = MakeCanvas("CameraCanvas", UI::CameraPlane, nullptr, [&](Canvas& c) { c.SetWorldCamera(&camera); });
    TransformOf(camera)->SetPosition(Vector3f(0.0f, 0.0f, 10.0f));
    // Without script classes the camera's script events report their lookups; that is not this test.
    testing::internal::CaptureStdout();
    Camera::StandaloneRender(camera, 0, nullptr, "");
    testing::internal::GetCapturedStdout();
    // No hook is called here, so the render itself must have placed the canvas: camera z 10 plus
    // the default distance 100.
    EXPECT_NEAR(TransformOf(canvas)->GetPosition().z, 110.0f, 1e-3f);
    EXPECT_EQ(UI::GetGUIZTestMode(), 4.0f);
}

TEST_F(CanvasTest, BadStoredSettingsBecomeConsistent)
{
    Canvas& canvas = MakeCanvas("Bad", UI::Overlay);
    canvas.SetRenderMode(7);
    canvas.SetPlaneDistance(std::nanf(""));
    // Modes outside the range on either side, 7 and -3, both end as World, and a NaN distance
    // returns to the default 100.
    canvas.CheckConsistency();
    EXPECT_EQ(canvas.GetRenderMode(), UI::World);
    EXPECT_EQ(canvas.GetPlaneDistance(), 100.0f);
    canvas.SetRenderMode(-3);
    canvas.CheckConsistency();
    EXPECT_EQ(canvas.GetRenderMode(), UI::World);

    // A negative display never matches one, so the canvas is never drawn.
    Canvas& hidden = MakeCanvas("Hidden", UI::Overlay, nullptr, [](Canvas& c) { c.SetTargetDisplay(-1); });
    const Matrix4x4f before = hidden.GetOverlayMatrix();
    for (int display = 0; display < 8; ++display)
        UI::GetCanvasManager().DrawOverlayCanvases(display);
    EXPECT_TRUE(CompareApproximatelyMatrix(hidden.GetOverlayMatrix(), before, 0.0f));
}

TEST_F(CanvasTest, TheDefaultMaterialIsMadeOnceOnUIDefault)
{
    // The material lives until the canvas module's clean-up: one an earlier test made is dropped
    // first, and this test's goes with its shader at the end.
    if (Radir::Material* earlier = UI::GetDefaultCanvasMaterial())
        DestroyObjectNow(earlier);
    auto* mapper = static_cast<ScriptMapper*>(
        Object::CreateByClassID(ScriptMapper::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    SetGameManager(kScriptMapperSlot, mapper);
    Shader* shader = static_cast<Shader*>(Object::CreateByClassID(Shader::kClassID, 0, kMemShader, kCreateObjectDefault));
    // The shader has to be registered under this name before the material is requested, since the
    // material is made on that request.
    mapper->GetShaders().Add(shader, CoreString("UI/Default"));
    Radir::Material* material = UI::GetDefaultCanvasMaterial();
    ASSERT_NE(material, nullptr);
    EXPECT_EQ(material->GetShader(), shader);
    EXPECT_STREQ(material->GetName(), "Default UI Material");
    EXPECT_EQ(material->GetHideFlags(), 61);
    EXPECT_EQ(UI::GetDefaultCanvasMaterial(), material);
    // The slot is emptied before the mapper is destroyed so that it never points at a dead object.
    // The material goes before the shader it uses.
    SetGameManager(kScriptMapperSlot, nullptr);
    DestroyObjectNow(material);
    DestroyObjectNow(mapper);
    DestroyObjectNow(shader);
}
} // namespace

namespace
{
// A super-size screenshot runs slots 15, 16, 12 and 13 once per tile inside one frame; the
// canvases must come out of it as a frame without tiles leaves them.
TEST_F(CanvasTest, TileRendersRepeatTheHooksAndLeaveTheNextFrameAsItWouldBe)
{
    Camera& camera = MakeCamera("Camera", Vector3f(0.0f, 0.0f, -5.0f));
    Canvas& overlay = MakeCanvas("Overlay", UI::Overlay, nullptr, [](Canvas& c) { c.SetScaleFactor(2.0f); });
    Canvas& placed = MakeCanvas("Placed", UI::CameraPlane, nullptr, [&](Canvas& c) { c.SetWorldCamera(&camera); });
    const PlayerLoopHooks& hooks = GetPlayerLoopHooks();
    auto frame = [&]
    {
        hooks.CanvasFitToScreen();
        hooks.CanvasTransformChanges();
        hooks.CanvasWillRender();
        hooks.CanvasBeforeJobs();
        hooks.CanvasAfterJobs();
        hooks.CanvasRenderDisplay(0);
    };
    // The first full frame gives the reference values that the tiles and the second frame are
    // compared with.
    frame();
    const Matrix4x4f overlayMatrix = overlay.GetOverlayMatrix();
    const Vector3f placedPosition = TransformOf(placed)->GetPosition();
    const Vector2f overlaySize = RectOf(overlay).GetSizeDelta();

    for (int tile = 0; tile < 4; ++tile)
    {
        // A tile repeats neither the fit to the screen nor the hook before the jobs.
        // CanvasRenderDisplay is called apart from the loop because it takes a display argument,
        // and it runs last, so the mode read below is 8.
        for (PlayerLoopHook hook : {hooks.CanvasTransformChanges, hooks.CanvasWillRender, hooks.CanvasAfterJobs})
            hook();
        hooks.CanvasRenderDisplay(0);
        EXPECT_EQ(UI::GetGUIZTestMode(), 8.0f);
        EXPECT_TRUE(CompareApproximatelyMatrix(overlay.GetOverlayMatrix(), overlayMatrix, 0.0f)) << tile;
    }
    frame();
    // Exact comparison shows that nothing built up over the four tiles, such as a scale applied
    // twice or a canvas moved again.
    EXPECT_TRUE(CompareApproximatelyMatrix(overlay.GetOverlayMatrix(), overlayMatrix, 0.0f));
    EXPECT_EQ(TransformOf(placed)->GetPosition(), placedPosition);
    EXPECT_EQ(RectOf(overlay).GetSizeDelta(), overlaySize);
}
} // namespace
