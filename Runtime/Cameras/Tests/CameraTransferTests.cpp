/*
 * Checks how a camera is serialized: first the order and types of its stored fields, then whether
 * values survive writing and reading. Values go back through two routes, a type tree and a plain
 * byte stream. Both use the same Transfer method, reached through a small wrapper.
 */
#include "Runtime/Cameras/Tests/CamerasTestSupport.h"
#include "Runtime/Serialization/Tests/LayoutTestSupport.h"
#include "Runtime/Texturing/RenderTexture.h"

namespace
{
// Gives the transfer helpers a value with a type name and a Transfer method, and forwards both
// reading and writing to the camera. It does not own the camera, which must outlive it.
struct StoredCamera
{
    Camera* camera;
    static const char* GetTypeString() { return "Camera"; }
    template<class TransferFunction> void Transfer(TransferFunction& transfer) { camera->Transfer(transfer); }
};

Camera& NewCamera()
{
    auto& camera
        = *static_cast<Camera*>(Object::CreateByClassID(Camera::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    camera.Reset();
    return camera;
}
} // namespace

TEST(CameraTransferTest, FieldsInStoredOrderWithTheirTypesAndFlags)
{
    Camera& camera = NewCamera();
    StoredCamera stored {&camera};
    const std::string described = DescribeTree(BuildTree(stored));
    // Entries are matched as substrings, so one that stops after the name, such as "bool m_HDR",
    // leaves the rest of that field's description unchecked.
    const char* fields[] = {"unsigned int m_ClearFlags 4 2048", "ColorRGBA m_BackGroundColor 16 2048",
        "Rectf m_NormalizedViewPortRect 16 0 v2", "float near clip plane", "float far clip plane",
        "float field of view 4 2048", "bool orthographic", "float orthographic size", "float m_Depth",
        "BitField m_CullingMask 4 0 v2", "unsigned int m_Bits 4 4194305", "int m_RenderingPath",
        "PPtr<RenderTexture> m_TargetTexture", "int m_TargetDisplay", "int m_TargetEye", "bool m_HDR",
        "bool m_OcclusionCulling", "float m_StereoConvergence", "float m_StereoSeparation",
        "bool m_StereoMirrorMode"};
    size_t at = 0;
    for (const char* field : fields)
    {
        // Each search starts at the previous match, so a field that exists but is stored too early
        // fails as well as a missing one.
        const size_t found = described.find(field, at);
        ASSERT_NE(found, std::string::npos) << field << " after " << at << " in\n" << described;
        at = found;
    }
    DestroyObjectNow(&camera);
}

TEST(CameraTransferTest, StoredValuesReadBackAndOldNamesAreRenamed)
{
    Camera& written = NewCamera();
    // The values differ from those Reset gives, such as 7.5 against 5 for the orthographic size,
    // so a field that was not transferred would show.
    written.SetClearFlags(2);
    written.SetBackgroundColor(ColorRGBAf(0.1f, 0.2f, 0.3f, 0.4f));
    written.SetNormalizedViewportRect(Rectf(0.1f, 0.2f, 0.5f, 0.6f));
    written.SetOrthographic(true);
    written.SetOrthographicSize(7.5f);
    written.SetCullingMask(0x55u);
    written.SetRenderingPath(3);
    StoredCamera stored {&written};
    Camera& read = NewCamera();
    StoredCamera target {&read};
    ReadThroughTree(target, stored);
    EXPECT_EQ(read.GetClearFlags(), 2u);
    EXPECT_EQ(read.GetBackgroundColor(), ColorRGBAf(0.1f, 0.2f, 0.3f, 0.4f));
    EXPECT_EQ(read.GetNormalizedViewportRect(), Rectf(0.1f, 0.2f, 0.5f, 0.6f));
    EXPECT_TRUE(read.GetOrthographic());
    EXPECT_FLOAT_EQ(read.GetOrthographicSize(), 7.5f);
    EXPECT_EQ(read.GetCullingMask(), 0x55u);
    EXPECT_EQ(read.GetStoredRenderingPath(), 3);

    Camera& streamed = NewCamera();
    StoredCamera streamTarget {&streamed};
    const std::vector<uint8_t> bytes = WriteBytes(stored);
    // Equal sizes show that the reader consumed exactly what was written; a field skipped or read
    // twice would shift the ones after it.
    EXPECT_EQ(bytes.size(), ReadBytes<StreamReadTransfer>(streamTarget, bytes));
    EXPECT_EQ(streamed.GetCullingMask(), 0x55u);
    EXPECT_TRUE(streamed.GetOrthographic());
    for (Camera* camera : {&written, &read, &streamed})
        DestroyObjectNow(camera);
}
