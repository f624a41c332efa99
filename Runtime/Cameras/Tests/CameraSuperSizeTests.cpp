// The super-size steps of screenshots over cameras and textures, and the legacy GUI's queued
// changes, on the recording device.
#include "Runtime/Cameras/Camera/CameraSuperSize.h"
#include "Runtime/Cameras/Camera/RenderManager.h"
#include "Runtime/Cameras/GUI/GUIManager.h"
#include "Runtime/Cameras/Tests/CamerasTestSupport.h"
#include "Runtime/Player/PlayerLoopServices.h"
#include "Runtime/Player/Screenshots.h"
#include "Runtime/Texturing/GLTextureSettings.h"
#include "Runtime/Texturing/Texture2D.h"

// Each tile moves a perspective camera's projection by its sub-pixel; the end puts cameras,
// texture biases and the anisotropic limits back, so the next frame renders as before.
TEST_F(CameraTest, SuperSizeTilesJitterTheCamerasAndTheEndRestoresEverything)
{
    const ScreenshotServices& services = GetScreenshotServices();
    ASSERT_EQ(services.jitterCameras, &JitterCamerasForTile) << "installed by the cameras' module";
    Camera& camera = MakeCamera("Shot");
    // Half the width makes the pixel rect 320 wide on the 640 x 360 test screen and gives the end
    // step a non-default rect to restore.
    camera.SetNormalizedViewportRect(Rectf(0.0f, 0.0f, 0.5f, 1.0f));
    GetRenderManager().AddRemoveCamerasDelayed();
    // Held by value: jittering replaces the camera's matrix, and the loop measures each tile from
    // this unjittered one.
    const Matrix4x4f projection = camera.GetProjectionMatrix();
    auto* mipped
        = static_cast<Texture2D*>(Object::CreateByClassID(Texture2D::kClassID, 0, kMemTexture, kCreateObjectDefault));
    mipped->InitTexture(16, 16, kTexFormatRGBA32, 0, 1, 5, nullptr);
    mipped->GetSettings().m_MipBias = 0.25f;
    int32_t minAniso = 0, maxAniso = 0;
    Texture::GetGlobalAnisoLimits(minAniso, maxAniso);

    BeginCameraSuperSize(2);
    EXPECT_FLOAT_EQ(mipped->GetSettings().m_MipBias, 0.25f - 2.0f) << "sharpened by 1 + log2(2)";
    int32_t tileMin = 0, tileMax = 0;
    Texture::GetGlobalAnisoLimits(tileMin, tileMax);
    EXPECT_EQ(tileMin, 16);
    EXPECT_EQ(tileMax, 16);
    const Rectf pixels = camera.GetPixelRect();
    struct TileCase
    {
        int column, row;
    };
    // With factor 2, index 0 shifts by 0 / 2 - 0.5 = -0.5 pixel and index 1 by nothing. Tile (0,
    // 0) moves both axes, (1, 0) only the vertical one and (1, 1) neither, though its projection
    // is still explicit. Offsets must not add up from tile to tile.
    for (const TileCase& tile : {TileCase {0, 0}, TileCase {1, 0}, TileCase {1, 1}})
    {
        JitterCamerasForTile(tile.column, tile.row, 2);
        EXPECT_FALSE(camera.IsImplicitProjectionMatrix());
        const Matrix4x4f& jittered = camera.GetProjectionMatrix();
        // Elements 8 and 9 are multiplied by the view depth, which the perspective divide cancels,
        // so the shift is the same at every distance. Column 0 gives -0.5 / 160 = -0.003125.
        EXPECT_FLOAT_EQ(
            jittered.GetPtr()[8], projection.GetPtr()[8] + (tile.column / 2.0f - 0.5f) / (0.5f * pixels.width));
        EXPECT_FLOAT_EQ(
            jittered.GetPtr()[9], projection.GetPtr()[9] + (tile.row / 2.0f - 0.5f) / (0.5f * pixels.height));
    }
    // A viewport change between the tiles and the end is undone too: the end goes back to the rect
    // held at the beginning.
    camera.SetNormalizedViewportRect(Rectf(0.0f, 0.0f, 1.0f, 1.0f));
    EndCameraSuperSize();
    EXPECT_TRUE(camera.IsImplicitProjectionMatrix());
    EXPECT_EQ(camera.GetNormalizedViewportRect(), Rectf(0.0f, 0.0f, 0.5f, 1.0f));
    EXPECT_FLOAT_EQ(mipped->GetSettings().m_MipBias, 0.25f);
    Texture::GetGlobalAnisoLimits(tileMin, tileMax);
    EXPECT_EQ(tileMin, minAniso);
    EXPECT_EQ(tileMax, maxAniso);
    DestroyObjectNow(mipped);
}

// Queued element changes are applied every frame, so without any GUI layer they do not pile up.
TEST(GUIManager, QueuedChangesAreAppliedEveryFrameWithoutALayer)
{
    GUIManager* manager = GUIManager::Get();
    ASSERT_NE(manager, nullptr);
    manager->QueueAdd(123456);
    manager->QueueAdd(123457);
    // Order matters here: with the removal applied first, the later add would leave 123457 in the
    // set.
    manager->QueueRemove(123457);
    ASSERT_NE(GetPlayerLoopServices().renderOffscreenCameras, nullptr);
    // The player loop's hook is called directly, and it has to flush the queue although the test
    // makes no layer.
    GetPlayerLoopServices().renderOffscreenCameras();
    EXPECT_EQ(manager->GetPendingCount(), 0u);
    EXPECT_EQ(manager->GetElements().count(123456), 1u);
    EXPECT_EQ(manager->GetElements().count(123457), 0u) << "added then removed, in order";
    manager->QueueRemove(123456);
    GetPlayerLoopServices().renderOffscreenCameras();
    EXPECT_TRUE(manager->GetElements().empty());
}
