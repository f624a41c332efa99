/*
 * Checks that the device matrices survive a save and restore, and that the projection, viewport
 * and frustum helpers give the expected numbers. The stack tests fill a matrix stack past its
 * limit, first on its own and then through the device save and restore calls, which work on shared
 * stacks. The scope tests change device state inside a block and compare it afterwards with what
 * the device reported before the block. Most matrices are told apart by their x translation and
 * compared byte for byte.
 */
#include "Runtime/Cameras/Drawing/DeviceMatricesScope.h"
#include "Runtime/Cameras/Drawing/DeviceViewProjectionScope.h"
#include "Runtime/Cameras/Drawing/GraphicsHelper.h"
#include "Runtime/Cameras/Drawing/RenderMatrixStack.h"
#include "Runtime/CoreServices/Tests/LogTestSupport.h"
#include "Runtime/Device/GfxDevice.h"
#include "Runtime/Device/GfxDeviceSetup.h"
#include "Runtime/ShaderSystem/BuiltinShaderParamNames.h"
#include "Runtime/ShaderSystem/GraphicsCaps.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{
Matrix4x4f TranslationMatrix(float x)
{
    Matrix4x4f matrix;
    matrix.SetIdentity();
    matrix.Get(0, 3) = x;
    return matrix;
}

// Compares bytes, so even 0.0 and -0.0 count as different. An expected matrix must be built so
// that it matches to the last bit.
bool SameMatrix(const Matrix4x4f& a, const Matrix4x4f& b)
{
    return std::memcmp(&a, &b, sizeof(Matrix4x4f)) == 0;
}

// The result is used directly as an index into the device's builtin vectors, so the name has to be
// one that the lookup knows.
int ClipPlaneIndex()
{
    int index = -1;
    FindBuiltinVector("radir_CameraWorldClipPlanes0", index);
    return index;
}

class RenderMatrixStackTest : public testing::Test
{
protected:
    // The three stacks outlive a test, so they are emptied before and after each one. The
    // refused-save test, for example, ends with 14 saves still in place.
    void SetUp() override
    {
        GetWorldMatrixStack().Reset();
        GetViewMatrixStack().Reset();
        GetProjectionMatrixStack().Reset();
    }
    void TearDown() override { SetUp(); }
};
} // namespace

TEST_F(RenderMatrixStackTest, FifteenSavesFitAndTheStackReportsOverAndUnderflow)
{
    RenderMatrixStack stack;
    LogMessageCapture messages;
    for (int i = 0; i < 15; ++i)
        stack.Push(TranslationMatrix(float(i)));
    EXPECT_TRUE(messages.Messages().empty());
    // The depth counts one more than the saves, so 15 saves give 16. A further push is reported
    // and leaves the depth at 16.
    stack.Push(TranslationMatrix(99));
    EXPECT_EQ(messages.Count("Matrix stack full depth reached"), 1);
    EXPECT_EQ(stack.GetDepth(), 16);

    stack.Reset();
    EXPECT_FALSE(stack.Pop());
    EXPECT_EQ(messages.Count("Matrix stack empty"), 1);
    Matrix4x4f identity;
    identity.SetIdentity();
    EXPECT_TRUE(SameMatrix(stack.GetTop(), identity));

    // A Pop brings back the matrix given to the latest unmatched Push: after A and B the first Pop
    // shows B and the second shows A.
    stack.Push(TranslationMatrix(1)); // A
    stack.Push(TranslationMatrix(2)); // B
    stack.Pop();
    EXPECT_TRUE(SameMatrix(stack.GetTop(), TranslationMatrix(2)));
    stack.Pop();
    EXPECT_TRUE(SameMatrix(stack.GetTop(), TranslationMatrix(1)));
}

TEST_F(RenderMatrixStackTest, RestoreAfterARefusedSaveKeepsTheDeviceMatrix)
{
    GfxDevice& device = *GetGfxDevice();
    for (int i = 0; i < 15; ++i)
    {
        device.SetViewMatrix(TranslationMatrix(float(i)));
        SaveDeviceMatrices();
    }
    LogMessageCapture messages;
    device.SetViewMatrix(TranslationMatrix(50));
    SaveDeviceMatrices(); // refused
    device.SetViewMatrix(TranslationMatrix(60));
    // This restore belongs to the refused save, so it must take nothing off the stacks. If it did,
    // the view would become 14 here and every outer restore would be one save out of step.
    RestoreDeviceMatrices();
    // Not the matrix of an older save.
    EXPECT_TRUE(SameMatrix(device.GetViewMatrix(), TranslationMatrix(60)));
    RestoreDeviceMatrices();
    EXPECT_TRUE(SameMatrix(device.GetViewMatrix(), TranslationMatrix(14)));
    // One refused save reports once for each of the world, view and projection stacks.
    EXPECT_EQ(messages.Count("Matrix stack full depth reached"), 3);
}

TEST(DeviceMatricesScopeTest, RestoresAllThreeMatricesAndTheClipPlanes)
{
    GfxDevice& device = *GetGfxDevice();
    device.SetWorldMatrix(TranslationMatrix(1));
    device.SetViewMatrix(TranslationMatrix(2));
    device.SetProjectionMatrix(BuildGUIOrtho(Rectf(0, 0, 640, 480)));
    UpdateCameraClipPlanes(device);
    const Matrix4x4f world = device.GetWorldMatrix();
    const Matrix4x4f view = device.GetViewMatrix();
    const Matrix4x4f projection = device.GetProjectionMatrix();
    // The clip planes are a builtin vector apart from the matrices, so restoring the matrices
    // alone would leave the values computed inside the block.
    const Vector4f plane = device.GetBuiltinParams().vectors[ClipPlaneIndex()];
    {
        DeviceMatricesScope scope;
        device.SetWorldMatrix(TranslationMatrix(7));
        device.SetViewMatrix(TranslationMatrix(8));
        ApplyFullScreenOrtho(true, device, -1, 100);
        UpdateCameraClipPlanes(device);
    }
    EXPECT_TRUE(SameMatrix(device.GetWorldMatrix(), world));
    EXPECT_TRUE(SameMatrix(device.GetViewMatrix(), view));
    EXPECT_TRUE(SameMatrix(device.GetProjectionMatrix(), projection));
    EXPECT_EQ(std::memcmp(&device.GetBuiltinParams().vectors[ClipPlaneIndex()], &plane, sizeof(plane)), 0);
    {
        DeviceViewProjectionScope scope;
        device.SetWorldMatrix(TranslationMatrix(9));
        device.SetViewMatrix(TranslationMatrix(10));
    }
    EXPECT_TRUE(SameMatrix(device.GetViewMatrix(), view));
    EXPECT_TRUE(SameMatrix(device.GetWorldMatrix(), TranslationMatrix(9))); // not its to keep
}

TEST(GraphicsHelperTest, FullScreenOrthoWithoutHalfTexelOffsetIsThePlainUnitProjection)
{
    GfxDevice& device = *GetGfxDevice();
    GetGraphicsCaps().usesHalfTexelOffset = false;
    device.SetViewport({0, 0, 640, 480});
    ApplyFullScreenOrtho(false, device, -1, 100);
    Matrix4x4f expected;
    expected.SetOrtho(0, 1, 0, 1, -1, 100);
    EXPECT_TRUE(SameMatrix(device.GetProjectionMatrix(), expected));
    Matrix4x4f identity;
    identity.SetIdentity();
    EXPECT_TRUE(SameMatrix(device.GetViewMatrix(), identity));

    // The edges are rounded, not the size: x runs from 0.4 to 10.6, giving 0 to 11, and y from 0.6
    // to 10.9, giving 1 to 11. The width is therefore 11 and the height 10.
    SetViewportFromRect(Rectf(0.4f, 0.6f, 10.2f, 10.3f));
    EXPECT_EQ(device.GetViewport(), (RectInt {0, 1, 11, 10}));
}

TEST(GraphicsHelperTest, FrustumPlanesOfAnOrthographicBox)
{
    Matrix4x4f ortho;
    ortho.SetOrtho(-2, 2, -1, 1, 0, 10);
    Plane planes[kPlaneFrustumCount];
    // The planes face inward and have unit normals, so a point's distance is positive inside the
    // box. For the left plane it is x + 2, which is 0 at x = -2.
    ExtractFrustumPlanes(ortho, planes);
    const Vector3f inside(0, 0, -5); // the view looks down minus z
    for (const Plane& plane : planes)
        EXPECT_GT(plane.GetDistanceToPoint(inside), 0.0f);
    EXPECT_NEAR(planes[kPlaneFrustumLeft].GetDistanceToPoint(Vector3f(-2, 0, -5)), 0.0f, 1e-5f);
    EXPECT_NEAR(planes[kPlaneFrustumRight].GetDistanceToPoint(Vector3f(2, 0, -5)), 0.0f, 1e-5f);
    EXPECT_NEAR(planes[kPlaneFrustumTop].GetDistanceToPoint(Vector3f(0, 1, -5)), 0.0f, 1e-5f);
    EXPECT_NEAR(planes[kPlaneFrustumFar].GetDistanceToPoint(Vector3f(0, 0, -10)), 0.0f, 1e-5f);
    EXPECT_NEAR(planes[kPlaneFrustumLeft].normal.x, 1.0f, 1e-6f);
}
