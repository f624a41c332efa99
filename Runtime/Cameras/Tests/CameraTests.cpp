/*
 * Checks the camera's defaults, value repair, matrices, screen conversions, render targets and
 * main-camera choice against a 640 x 360 screen. Expected matrices and projected points come from
 * GLM, built from the same field of view, clip distances and position, so the engine's maths is
 * held against an independent one. Tests of bare stored values create a camera without a game
 * object and destroy it themselves; the others take theirs from MakeCamera, which gives it a game
 * object and a transform.
 */
#include "Runtime/Cameras/Camera/RenderManager.h"
#include "Runtime/Cameras/Tests/CamerasTestSupport.h"
#include "Runtime/CoreServices/Tests/LogTestSupport.h"
#include "Runtime/Texturing/RenderTexture.h"

#include <glm/ext/matrix_clip_space.hpp>
#include <glm/ext/matrix_projection.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <cmath>
#include <cstring>

namespace
{
// Compares the 16 raw floats in storage order, with no transposing, because both sides store
// matrices by column: element 8 is row 0 of column 2 in each. The tolerance is absolute, so
// matrices with larger or less exact elements need a wider one.
void ExpectMatrixNear(const Matrix4x4f& ours, const glm::mat4& theirs, float tolerance = 1e-5f)
{
    const float* expected = glm::value_ptr(theirs);
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(ours.m_Data[i], expected[i], tolerance) << "element " << i;
}

glm::mat4 ToGlm(const Matrix4x4f& m)
{
    return glm::make_mat4(m.m_Data);
}

// Leaves the camera as its constructor made it, with a zero viewport, so a test that needs usable
// values calls Reset first. The camera has no game object, and the caller ends it with
// DestroyObjectNow.
Camera& NewUnresetCamera()
{
    return *static_cast<Camera*>(Object::CreateByClassID(Camera::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
}

using CameraComponentTest = CameraTest;
} // namespace

// Construction and Reset are separate steps: the zeros must be read before Reset, which replaces
// them with the defaults of a new camera.
TEST_F(CameraComponentTest, ConstructionAndResetValuesDiffer)
{
    Camera& camera = NewUnresetCamera();
    EXPECT_EQ(camera.GetNormalizedViewportRect(), Rectf(0, 0, 0, 0));
    EXPECT_EQ(camera.GetClearFlags(), 0u);
    EXPECT_EQ(camera.GetStoredRenderingPath(), 0);
    EXPECT_FALSE(camera.CanRender()) << "a zero viewport cannot render";

    camera.Reset();
    EXPECT_EQ(camera.GetNormalizedViewportRect(), Rectf(0, 0, 1, 1));
    EXPECT_FLOAT_EQ(camera.GetNear(), 0.3f);
    EXPECT_FLOAT_EQ(camera.GetFar(), 1000.0f);
    EXPECT_FLOAT_EQ(camera.GetFov(), 60.0f);
    EXPECT_FLOAT_EQ(camera.GetOrthographicSize(), 5.0f);
    EXPECT_EQ(camera.GetClearFlags(), 1u);
    EXPECT_EQ(camera.GetStoredRenderingPath(), -1);
    EXPECT_EQ(camera.GetCullingMask(), 0xFFFFFFFFu);
    EXPECT_TRUE(camera.CanRender());
    DestroyObjectNow(&camera);
}

// The rendering path is clamped to -1..3, a perspective near is raised to at least 0.01, and far
// is kept at least 0.01 beyond near. Near and far both 0 thus become 0.01 and 0.02 in perspective,
// but 0 and 0.01 in orthographic, where near is left alone.
TEST_F(CameraComponentTest, ConsistencyCheckRepairsStoredValues)
{
    struct Case
    {
        int path;
        bool orthographic;
        float nearClip, farClip;
        int expectedPath;
        float expectedNear, minimumFar;
    };
    const Case cases[] = {
        {7, false, 0.3f, 1000.0f, 3, 0.3f, 1000.0f},
        {-5, false, 0.3f, 1000.0f, -1, 0.3f, 1000.0f},
        {1, false, 0.0f, 0.0f, 1, 0.01f, 0.02f},
        {1, true, -2.0f, 5.0f, 1, -2.0f, 5.0f}, // orthographic keeps a negative near
        {0, true, 0.0f, 0.0f, 0, 0.0f, 0.01f},
    };
    for (const Case& c : cases)
    {
        Camera& camera = NewUnresetCamera();
        camera.Reset();
        camera.SetRenderingPath(c.path);
        camera.SetOrthographic(c.orthographic);
        camera.SetNear(c.nearClip);
        camera.SetFar(c.farClip);
        camera.CheckConsistency();
        EXPECT_EQ(camera.GetStoredRenderingPath(), c.expectedPath);
        EXPECT_FLOAT_EQ(camera.GetNear(), c.expectedNear);
        // Far is only bounded from below, with a little slack because near + 0.01 is rounded in
        // float.
        EXPECT_GE(camera.GetFar(), c.minimumFar - 1e-6f);
        DestroyObjectNow(&camera);
    }
}

TEST_F(CameraComponentTest, AspectFollowsThePixelRectUnlessSetExplicitly)
{
    Camera& camera = MakeCamera("aspect");
    EXPECT_FLOAT_EQ(camera.GetAspect(), 640.0f / 360.0f);
    camera.SetNormalizedViewportRect(Rectf(0, 0, 0.5f, 1));
    EXPECT_FLOAT_EQ(camera.GetAspect(), 320.0f / 360.0f);

    // Width over height would divide by zero here, so the camera answers 1 instead.
    camera.SetNormalizedViewportRect(Rectf(0, 0, 1, 0));
    EXPECT_FLOAT_EQ(camera.GetAspect(), 1.0f) << "a zero-height pixel rect";

    camera.SetAspect(2.5f);
    camera.SetNormalizedViewportRect(Rectf(0, 0, 1, 1));
    EXPECT_FLOAT_EQ(camera.GetAspect(), 2.5f) << "an explicit aspect survives viewport changes";
}

TEST_F(CameraComponentTest, PixelRectIsClippedToTheTarget)
{
    Camera& camera = MakeCamera("clip");
    camera.SetNormalizedViewportRect(Rectf(-0.25f, 0.5f, 1.0f, 1.0f));
    // In pixels the rect spans x from -160 to 480 and y from 180 to 540. Cutting it to the 640 x
    // 360 target leaves x 0..480 and y 180..360, so the width shrinks along with the moved left
    // edge.
    EXPECT_EQ(camera.GetPixelRect(), Rectf(0, 180, 480, 180));
}

TEST_F(CameraComponentTest, MatricesAgreeWithGlm)
{
    Camera& camera = MakeCamera("glm", Vector3f(1, 2, -10));
    ExpectMatrixNear(camera.GetProjectionMatrix(),
        glm::perspective(glm::radians(60.0f), camera.GetAspect(), 0.3f, 1000.0f), 1e-4f);

    // The camera looks down +z: world-to-camera is scale(1, 1, -1) x inverse(T).
    const glm::mat4 view = glm::scale(glm::mat4(1.0f), glm::vec3(1, 1, -1))
        * glm::translate(glm::mat4(1.0f), glm::vec3(-1, -2, 10));
    ExpectMatrixNear(camera.GetWorldToCameraMatrix(), view);

    camera.SetOrthographic(true);
    // The orthographic size is half the view's height: 5 gives 10 units from bottom to top, and
    // the half width is 5 x 640 / 360, about 8.89.
    const float size = 5.0f, aspect = camera.GetAspect();
    ExpectMatrixNear(camera.GetProjectionMatrix(), glm::ortho(-size * aspect, size * aspect, -size, size, 0.3f, 1000.0f));
    ExpectMatrixNear(camera.GetWorldToClipMatrix(), ToGlm(camera.GetProjectionMatrix()) * view);

    // Moving the transform marks the view dirty through "OnTransformChanged".
    camera.GetGameObject().GetTransform()->SetLocalPosition(Vector3f(0, 0, 0));
    ExpectMatrixNear(camera.GetWorldToCameraMatrix(), glm::scale(glm::mat4(1.0f), glm::vec3(1, 1, -1)));
}

TEST_F(CameraComponentTest, ScreenConversionsAgreeWithGlmProjectAndUnproject)
{
    Camera& camera = MakeCamera("project", Vector3f(0.5f, -1, -10));
    const glm::mat4 view = ToGlm(camera.GetWorldToCameraMatrix());
    const glm::mat4 projection = ToGlm(camera.GetProjectionMatrix());
    const glm::vec4 viewport(0, 0, 640, 360);
    for (const Vector3f& world : {Vector3f(0, 0, 0), Vector3f(3, 2, 5), Vector3f(-4, 1, 20)})
    {
        Vector3f screen;
        ASSERT_TRUE(camera.WorldToScreenPoint(world, screen));
        const glm::vec3 expected = glm::project(glm::vec3(world.x, world.y, world.z), view, projection, viewport);
        EXPECT_NEAR(screen.x, expected.x, 1e-2f);
        EXPECT_NEAR(screen.y, expected.y, 1e-2f);
        // Unlike GLM's window depth, our z is a distance in world units: a point at world z = 5
        // seen from z = -10 gives 15. ScreenToWorldPoint expects that same distance, which is why
        // the result can be passed straight back.
        EXPECT_NEAR(screen.z, world.z + 10.0f, 1e-4f) << "z is the distance in front of the camera";

        Vector3f back;
        ASSERT_TRUE(camera.ScreenToWorldPoint(screen, back));
        EXPECT_NEAR(back.x, world.x, 1e-2f);
        EXPECT_NEAR(back.y, world.y, 1e-2f);
        EXPECT_NEAR(back.z, world.z, 1e-2f);
        // unProject at the window depth glm gives lands on the same point.
        const glm::vec3 unprojected = glm::unProject(expected, view, projection, viewport);
        EXPECT_NEAR(unprojected.x, world.x, 1e-2f);
    }
    // A point in the camera plane cannot be projected.
    Vector3f screen;
    // This is the camera's own position, so the clip-space w is 0 and there is nothing to divide
    // by. The call returns false and also zeroes the output, so no stale point is left in it.
    EXPECT_FALSE(camera.WorldToScreenPoint(Vector3f(0.5f, -1, -10), screen));
    EXPECT_EQ(screen, Vector3f(0, 0, 0));
}

TEST_F(CameraComponentTest, OrthographicRaysAreParallelAndMoveWithThePoint)
{
    Camera& camera = MakeCamera("rays", Vector3f(0, 0, -10));
    camera.SetOrthographic(true);
    const Ray a = camera.ScreenPointToRay(100, 100);
    const Ray b = camera.ScreenPointToRay(300, 100);
    EXPECT_NEAR(Dot(a.direction, b.direction), 1.0f, 1e-5f);
    EXPECT_NEAR(a.direction.z, 1.0f, 1e-5f);
    // Ten world units cover 360 pixels, so 200 pixels to the right move the origin by about 5.56
    // units while the direction stays the same.
    EXPECT_GT(b.origin.x, a.origin.x);
}

TEST_F(CameraComponentTest, EffectiveClipDistancesOfExplicitProjections)
{
    Camera& camera = MakeCamera("effective");
    Matrix4x4f perspective;
    // The clip distances differ from the camera's stored 0.3 and 1000, so the results show whether
    // they came from the matrix or from the fields.
    perspective.SetPerspective(50.0f, 1.5f, 2.0f, 300.0f);
    camera.SetProjectionMatrix(perspective);
    EXPECT_NEAR(camera.EffectiveNear(), 2.0f, 1e-3f);
    // The tolerance is wide because recovering far depends on how little element 10 differs from
    // -1: here it is -302 / 298, and rounding in that small difference is magnified.
    EXPECT_NEAR(camera.EffectiveFar(), 300.0f, 0.5f);

    Matrix4x4f oblique = perspective;
    oblique.m_Data[8] = 0.25f; // off-centre: an off-diagonal term of the 3x3 block
    camera.SetProjectionMatrix(oblique);
    // An off-centre matrix is not taken apart: the answer falls back to the stored clip distances,
    // not the 2 and 300 it was built with.
    EXPECT_FLOAT_EQ(camera.EffectiveNear(), 0.3f);
    EXPECT_FLOAT_EQ(camera.EffectiveFar(), 1000.0f);

    // Only projections with an untilted near plane replace the non-oblique one.
    Matrix4x4f tilted = perspective;
    // Element 2 is row 2 of column 0: it makes depth depend on x, which tilts the near plane. The
    // camera still uses this matrix, but the off-centre one set before it stays remembered as the
    // last untilted projection, and ProjectionForNearPlane starts from that.
    tilted.m_Data[2] = 0.5f;
    camera.SetProjectionMatrix(tilted);
    const Matrix4x4f skybox = camera.ProjectionForNearPlane(2.0f);
    EXPECT_NEAR(skybox.m_Data[0], oblique.m_Data[0], 1e-4f);
    EXPECT_NEAR(skybox.m_Data[8], 0.25f, 1e-4f);
    EXPECT_EQ(skybox.m_Data[2], 0.0f);
}

TEST_F(CameraComponentTest, ReleasingATargetTextureFallsBackToTheScreen)
{
    Camera& camera = MakeCamera("target");
    auto* texture = static_cast<RenderTexture*>(
        Object::CreateByClassID(RenderTexture::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    texture->Reset();
    texture->SetWidth(64);
    texture->SetHeight(32);
    ASSERT_TRUE(texture->Create());
    camera.SetTargetTexture(texture);
    RenderManager& manager = GetRenderManager();
    const int32_t id = camera.GetInstanceID();
    // Setting the target moves the camera from the on-screen list to the off-screen one at once,
    // without a call to AddRemoveCamerasDelayed.
    EXPECT_EQ(std::count(manager.GetOffscreenCameras().begin(), manager.GetOffscreenCameras().end(), id), 1);
    EXPECT_EQ(std::count(manager.GetOnscreenCameras().begin(), manager.GetOnscreenCameras().end(), id), 0);
    EXPECT_EQ(camera.GetPixelRect(), Rectf(0, 0, 64, 32));

    // The capture lasts to the end of the test, so the second count of 1 below proves that the
    // persistent release logged nothing more.
    LogMessageCapture messages;
    texture->Release();
    EXPECT_EQ(messages.Count("Releasing render texture that is set as Camera.targetTexture!"), 1);
    EXPECT_EQ(camera.GetTargetTexture(), nullptr);
    EXPECT_EQ(std::count(manager.GetOnscreenCameras().begin(), manager.GetOnscreenCameras().end(), id), 1);
    EXPECT_EQ(camera.GetPixelRect(), Rectf(0, 0, 640, 360));

    // A persistent (asset) texture's release forgets the surfaces quietly.
    ASSERT_TRUE(texture->Create());
    camera.SetTargetTexture(texture);
    texture->SetIsPersistent(true);
    texture->Release();
    EXPECT_EQ(messages.Count("Releasing render texture that is set as Camera.targetTexture!"), 1);
    // The camera keeps its target here, and only the colour surface is gone; the release above
    // cleared the target and sent the camera back to the screen.
    EXPECT_EQ(camera.GetTargetTexture(), texture);
    EXPECT_EQ(camera.GetTargetColorSurface(0), nullptr);
    texture->SetIsPersistent(false);
    // The camera lets go of the texture before it is destroyed, so it is not left with a dead
    // target.
    camera.SetTargetTexture(nullptr);
    DestroyObjectNow(texture);
}

TEST_F(CameraComponentTest, TheMainCameraIsTheFirstEnabledOneOnAMainCameraObject)
{
    constexpr uint16_t kMainCameraTag = 5;
    Camera& untagged = MakeCamera("untagged");
    EXPECT_EQ(Camera::GetMain(), nullptr) << "a camera without the tag is not the main one";
    Camera& disabled = MakeCamera("disabled");
    disabled.GetGameObject().SetTag(kMainCameraTag);
    disabled.SetEnabled(false);
    EXPECT_EQ(Camera::GetMain(), nullptr) << "a disabled tagged camera is not, even with other cameras about";
    Camera& enabled = MakeCamera("enabled");
    enabled.GetGameObject().SetTag(kMainCameraTag);
    EXPECT_EQ(Camera::GetMain(), &enabled);
    disabled.SetEnabled(true);
    EXPECT_NE(Camera::GetMain(), &untagged);
    // With two tagged cameras enabled, either one is accepted: the test does not fix which of them
    // comes first.
    EXPECT_TRUE(Camera::GetMain() == &disabled || Camera::GetMain() == &enabled);
}
