/*
 * Checks how group alpha is stored and how it combines down a transform hierarchy, both through
 * ComputeGroupAlpha and through the alpha a canvas inherits. The alphas are mostly halves, so each
 * group that counts halves the result and a wrongly counted or skipped one shows up.
 */
#include "Runtime/Canvas/Tests/CanvasTestSupport.h"
#include "Runtime/Player/Tests/SettingsTestSupport.h"

#include <cmath>

namespace
{
using UI::CanvasGroup;

class CanvasGroupTest : public CanvasTest
{
protected:
    // Sets the alpha through SetAlpha, so an out-of-range value is clamped here as well.
    CanvasGroup& AddGroup(Radir::GameObject& gameObject, float alpha)
    {
        AddComponent(gameObject, CanvasGroup::kClassID, nullptr, nullptr);
        auto& group = *static_cast<CanvasGroup*>(gameObject.GetComponentExactClass(CanvasGroup::kClassID));
        group.SetAlpha(alpha);
        return group;
    }
};

TEST_F(CanvasGroupTest, AlphaIsClampedAndStoredOnlyOnChange)
{
    Radir::GameObject& element = MakeElement("Element", nullptr);
    CanvasGroup& group = AddGroup(element, 1.5f);
    EXPECT_EQ(group.GetAlpha(), 1.0f);
    group.SetAlpha(-2.0f);
    EXPECT_EQ(group.GetAlpha(), 0.0f);
    group.SetAlpha(0.25f);
    EXPECT_EQ(group.GetAlpha(), 0.25f);
    // The stored 0.25 lies between the clamp limits, so a NaN turned into 0 or 1 would be noticed.
    group.SetAlpha(std::nanf(""));
    EXPECT_EQ(group.GetAlpha(), 0.25f) << "a NaN alpha is ignored";
    EXPECT_TRUE(group.GetInteractable());
    EXPECT_TRUE(group.GetBlocksRaycasts());
    EXPECT_FALSE(group.GetIgnoreParentGroups());
}

TEST_F(CanvasGroupTest, GroupsMultiplyBelowTheCanvasUnlessOneIgnoresItsParents)
{
    UI::Canvas& canvas = MakeCanvas("Canvas", UI::Overlay);
    Radir::GameObject& upper = MakeElement("Upper", TransformOf(canvas));
    Radir::GameObject& lower = MakeElement("Lower", upper.GetTransform());
    Radir::GameObject& element = MakeElement("Element", lower.GetTransform());
    AddGroup(upper, 0.5f);
    CanvasGroup& lowerGroup = AddGroup(lower, 0.5f);
    // The walk up from the element ends at the canvas: 1.0 * 0.5 * 0.5 = 0.25.
    Transform* stop = TransformOf(canvas);
    EXPECT_FLOAT_EQ(UI::ComputeGroupAlpha(element.GetTransform(), stop, 1.0f), 0.25f);

    // The flag has no script setter: it comes from stored data.
    std::vector<uint8_t> bytes = StreamBytesOf(lowerGroup);
    ASSERT_EQ(bytes.size() % 4, 0u);
    bytes[bytes.size() - 2] = 1; // m_IgnoreParentGroups, before the padding to 4
    StreamIntoObject<StreamReadTransfer>(lowerGroup, bytes);
    // Confirms that the patched byte really was the flag before the results below depend on it.
    ASSERT_TRUE(lowerGroup.GetIgnoreParentGroups());
    // Only the lower group's 0.5 is left: the upper group and the passed-in 0.5 are both dropped,
    // where counting either would give 0.25.
    EXPECT_FLOAT_EQ(UI::ComputeGroupAlpha(element.GetTransform(), stop, 0.5f), 0.5f);

    // A disabled group does not count, whatever its alpha.
    lowerGroup.SetAlpha(0.0f);
    lowerGroup.SetEnabled(false);
    // The ignore flag is still set but has no effect while disabled: the upper 0.5 counts again,
    // where a working flag would hide it.
    EXPECT_FLOAT_EQ(UI::ComputeGroupAlpha(element.GetTransform(), stop, 1.0f), 0.5f);
}

TEST_F(CanvasGroupTest, ACanvasInheritsTheGroupsAboveItAndItsParentCanvasAlpha)
{
    Radir::GameObject& holder = MakeElement("Holder", nullptr);
    AddGroup(holder, 0.5f);
    UI::Canvas& outer = MakeCanvas("Outer", UI::Overlay, holder.GetTransform());
    Radir::GameObject& between = MakeElement("Between", TransformOf(outer));
    AddGroup(between, 0.5f);
    UI::Canvas& inner = MakeCanvas("Inner", UI::Overlay, between.GetTransform());
    EXPECT_FLOAT_EQ(outer.GetInheritedAlpha(), 0.5f);
    // The group between gives 0.5 and the outer canvas passes on its 0.5; counting the holder
    // again would give 0.125. In the byte check below, 0.5 * 255 is 127.5, which lround takes away
    // from zero to 128.
    EXPECT_FLOAT_EQ(inner.GetInheritedAlpha(), 0.25f);
    // As one byte, the way a canvas applies it.
    EXPECT_EQ(int(std::lround(outer.GetInheritedAlpha() * 255.0f)), 128);
}
} // namespace
