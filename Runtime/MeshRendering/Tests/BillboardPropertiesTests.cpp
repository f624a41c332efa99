/*
 * Tests the billboard axes worked out from a view matrix, and the scope object that puts shader
 * values back. The first test checks tangent, normal and angle for four view directions. The
 * second sets camera values once, then opens two scopes over them: one that never calls Set and
 * one that does, and only the latter may undo changes when it ends.
 */
#include "Runtime/Device/BuiltinShaderParams.h"
#include "Runtime/MeshRendering/BillboardProperties.h"
#include "Runtime/ShaderSystem/ShaderKeywordRegistry.h"
#include "Runtime/ShaderSystem/ShaderKeywordSet.h"

#include <gtest/gtest.h>

namespace
{
Matrix4x4f ViewWithRows(const Vector3f& row0, const Vector3f& row1, const Vector3f& row2)
{
    Matrix4x4f view;
    view.SetRowsFromAxes(row0, row1, row2);
    return view;
}

void ExpectVector(const Vector3f& actual, const Vector3f& expected, const char* what)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-6f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-6f) << what;
    EXPECT_NEAR(actual.z, expected.z, 1e-6f) << what;
}

TEST(BillboardPropertiesTest, AxesFollowTheViewsDepthRow)
{
    struct Case
    {
        const char* what;
        Matrix4x4f view;
        Vector3f tangent, normal;
        float angle;
    };
    // The normal is the depth row and the tangent is the normal crossed with up: (0,0,1) x (0,1,0)
    // gives (-1,0,0). The angle is the normal's heading in the xz plane, measured from x and kept
    // non-negative: a normal of (0,0,-1) gives -pi/2, which becomes 3pi/2 = 4.712389.
    const Case cases[] = {
        {"identity", Matrix4x4f::identity, {-1, 0, 0}, {0, 0, 1}, 1.5707964f},
        {"looking along x", ViewWithRows({0, 0, -1}, {0, 1, 0}, {1, 0, 0}), {0, 0, 1}, {1, 0, 0}, 0.0f},
        {"negative angles wrap", ViewWithRows({0, 0, 1}, {0, 1, 0}, {-1, 0, 0}), {0, 0, -1}, {-1, 0, 0}, 3.1415927f},
        // Straight down: the depth row is the up axis, so the first row serves, unnormalised.
        {"straight down", ViewWithRows({2, 0, 0}, {0, 0, 1}, {0, 1, 0}), {2, 0, 0}, {0, 0, -1}, 4.712389f},
    };
    for (const Case& c : cases)
    {
        Vector3f tangent;
        Vector3f normal;
        float angle = 0.0f;
        const float returned = CalculateBillboardAxes(c.view, tangent, normal, angle);
        // The angle is handed back twice, as the result and through the reference, and the two
        // must be identical.
        EXPECT_EQ(returned, angle) << c.what;
        ExpectVector(tangent, c.tangent, c.what);
        ExpectVector(normal, c.normal, c.what);
        EXPECT_NEAR(angle, c.angle, 1e-6f) << c.what;
    }
}

TEST(BillboardPropertiesTest, AScopeRestoresTheCameraValuesOnlyWhenItSetSome)
{
    int normal = -1;
    int tangent = -1;
    int cameraParams = -1;
    // A failed lookup must end the test here, because an index left at -1 would reach before the
    // start of the vectors.
    ASSERT_TRUE(FindBuiltinVector("radir_BillboardNormal", normal));
    ASSERT_TRUE(FindBuiltinVector("radir_BillboardTangent", tangent));
    ASSERT_TRUE(FindBuiltinVector("radir_BillboardCameraParams", cameraParams));
    const int32_t facePosition = ShaderKeywordRegistry::GetOrCreate("BILLBOARD_FACE_CAMERA_POS");

    BuiltinShaderParams params;
    ShaderKeywordSet keywords;
    SetBillboardProperties(keywords, params, true, Matrix4x4f::identity, Vector3f(1, 2, 3));
    EXPECT_TRUE(keywords.IsEnabled(facePosition));
    // The camera position fills x, y and z, and the billboard angle goes in w: pi/2 for the
    // identity view.
    EXPECT_EQ(params.vectors[cameraParams], Vector4f(1, 2, 3, 1.5707964f));
    const BuiltinShaderParams camera = params;

    {
        BillboardPropertiesScope unused(keywords, params);
        params.vectors[normal] = Vector4f(9, 9, 9, 9); // not the scope's doing: it must stay
    }
    EXPECT_EQ(params.vectors[normal], Vector4f(9, 9, 9, 9));
    // Removes the deliberate 9s, so the next scope starts from the camera's values.
    params = camera;

    {
        BillboardPropertiesScope scope(keywords, params);
        // Every value differs from the camera's, the keyword included, so a restore that missed
        // one would show below.
        scope.Set(false, ViewWithRows({0, 0, -1}, {0, 1, 0}, {1, 0, 0}), Vector3f(0, 0, 0));
        EXPECT_FALSE(keywords.IsEnabled(facePosition));
        EXPECT_EQ(params.vectors[tangent], Vector4f(0, 0, 1, 0));
    }
    EXPECT_TRUE(keywords.IsEnabled(facePosition));
    for (int index : {normal, tangent, cameraParams})
        EXPECT_EQ(params.vectors[index], camera.vectors[index]);
}
} // namespace
