#include "Runtime/Canvas/Tests/CanvasTestSupport.h"
#include "Runtime/Player/Tests/SettingsTestSupport.h"
#include "Runtime/Serialization/TypeTree.h"

#include <cmath>
#include <cstring>
#include <string>

namespace
{
using UI::Canvas;

TEST_F(CanvasTest, TheTypeTreeListsTheStoredFieldsInOrder)
{
    Canvas& canvas = MakeCanvas("Canvas", UI::Overlay);
    const TypeTree tree = TypeTreeOf(canvas);
    std::string fields;
    for (TypeTreeIterator field = tree.Root().FirstChild(); !field.IsNull(); field = field.NextSibling())
        fields += std::string(field.Name()) + ":" + field.Type() + " ";
    EXPECT_EQ(fields,
        "m_GameObject:PPtr<GameObject> m_Enabled:UInt8 m_RenderMode:int m_Camera:PPtr<Camera> m_PlaneDistance:float "
        "m_PixelPerfect:bool m_ReceivesEvents:bool m_OverrideSorting:bool m_OverridePixelPerfect:bool "
        "m_SortingBucketNormalizedSize:float m_SortingLayerID:int m_SortingOrder:SInt16 m_TargetDisplay:SInt8 ");
    EXPECT_STREQ(tree.Root().Type(), "Canvas");
}

// Bytes from outside with a render mode the engine does not know, a plane distance and a bucket
// size that are not numbers and a negative display: loading leaves consistent values.
TEST_F(CanvasTest, StoredNonsenseLoadsConsistently)
{
    Canvas& canvas = MakeCanvas("Canvas", UI::World);
    canvas.SetEnabled(false);
    std::vector<uint8_t> bytes = StreamBytesOf(canvas);
    // After the Behaviour part (m_GameObject 12 bytes, m_Enabled padded to 4).
    const size_t base = 16;
    const int32_t mode = 9;
    const float nan = std::nanf("");
    const float negative = -5.0f;
    std::memcpy(&bytes[base], &mode, 4);
    std::memcpy(&bytes[base + 16], &nan, 4); // m_Camera is 12 bytes: plane distance at +16
    std::memcpy(&bytes[base + 24], &negative, 4); // bucket size after the four flags
    bytes[bytes.size() - 1] = 0xFF; // m_TargetDisplay -1
    StreamIntoObject<StreamReadTransfer>(canvas, bytes);
    ASSERT_EQ(canvas.GetRenderMode(), 9);
    canvas.CheckConsistency();
    EXPECT_EQ(canvas.GetRenderMode(), UI::World);
    EXPECT_EQ(canvas.GetPlaneDistance(), 100.0f);
    EXPECT_EQ(canvas.GetSortingBucketNormalizedSize(), 0.0f);
    EXPECT_EQ(canvas.GetOwnTargetDisplay(), -1);
    canvas.SetEnabled(true);
    EXPECT_TRUE(UI::GetCanvasManager().Contains(&canvas));
}
} // namespace
