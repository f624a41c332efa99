/*
 * Checks the script-side value types for colours, boxes, keyframes and layer masks by calling
 * their methods directly on local values. Many expectations use exact float equality, so they pin
 * the rounding and not just the rough result. Two kinds of equality are told apart: op_Equality
 * accepts a difference of 1e-6, while Equals on a boxed value rejects it.
 */
#include "Platform/ScriptingRuntime/Boxing.h"
#include "ScriptApi/Math/Bounds.h"
#include "ScriptApi/Math/Color.h"
#include "ScriptApi/Math/Color32.h"
#include "ScriptApi/Math/Keyframe.h"
#include "ScriptApi/Math/LayerMask.h"
#include "ScriptApi/Tests/ScriptApiTestEnvironment.h"

#include <cmath>
#include <cstring>

namespace ColorBoundsCases
{
using RadirEngine::Bounds;
using RadirEngine::Color;
using RadirEngine::Color32;
using RadirEngine::Vector3;

TEST(Color32, ConversionsClampScaleAndTruncate)
{
    // Each channel is clamped to 0..1, multiplied by 255 and truncated, not rounded: 0.5 gives
    // 127.5 and so 127, 0.999 gives 254.745 and so 254. A channel of 2 ends at 255 and one of -1
    // at 0.
    const struct
    {
        Color from;
        Color32 to;
    } cases[] = {{{0.5f, 0.5f, 0.5f, 0.5f}, {127, 127, 127, 127}}, {{2, -1, 1, 0}, {255, 0, 255, 0}},
        {{0.999f, 0.004f, 1.0f / 255.0f, 1}, {254, 1, 1, 255}},
        // NaN is cast only after a check: the cast alone is undefined (the clang float-cast sanitizer stops there).
        {{std::nanf(""), 1, -std::nanf(""), std::nanf("")}, {0, 255, 0, 0}}};
    for (const auto& c : cases)
    {
        const Color32 converted = Color32::FromColor(c.from);
        EXPECT_TRUE(converted.r == c.to.r && converted.g == c.to.g && converted.b == c.to.b && converted.a == c.to.a)
            << int(converted.r) << " " << int(converted.g) << " " << int(converted.b) << " " << int(converted.a);
    }
    // The way back divides by 255: 128 / 255 = 0.5019608 and 64 / 255 = 0.2509804.
    const Color back = Color32::ToColor({255, 0, 128, 64});
    EXPECT_TRUE(back.r == 1.0f && back.g == 0.0f && back.b == 0.5019608f && back.a == 0.2509804f);
    Color32 packed {1, 2, 3, 4};
    uint32_t word = 0;
    std::memcpy(&word, &packed, 4);
    EXPECT_EQ(word, 0x04030201u) << "r is the low byte";
    // Text uses the same truncation, so 0.5 becomes 7F and not 80; the alpha of 0.2 doesn't
    // appear.
    EXPECT_EQ(RadirEngine::ColorText::FormatRgb({1, 0.5f, 0, 0.2f})->ToUTF8(), "#FF7F00");
}

TEST(Color, OperatorsAreApproximateAndEqualsExact)
{
    const Color a {0.25f, 0.5f, 0.75f, 1};
    // Near 0.5 neighbouring floats lie about 6e-8 apart, so adding 1e-6 really yields another
    // value.
    const Color b {0.25f, 0.5f + 1e-6f, 0.75f, 1};
    EXPECT_TRUE(Color::op_Equality(a, b));
    EXPECT_FALSE(Color {a}.Equals(managed::Box(b)));
    EXPECT_TRUE(Color {a}.Equals(managed::Box(a)));
    EXPECT_EQ(Color {a}.GetHashCode(), Color::ToVector4(a).GetHashCode());
    // The factor 2 is clamped to 1. Unclamped, r would run past black to 0.25 - 2 * 0.25 = -0.25.
    const Color end = Color::Interpolate(a, Color::OpaqueBlack(), 2.0f);
    EXPECT_TRUE(end.r == 0 && end.a == 1);
    Color opaque {};
    opaque.ConstructOpaque(0.1f, 0.2f, 0.3f);
    EXPECT_EQ(opaque.a, 1.0f);
    EXPECT_EQ(Color::op_Multiply(a, 2).b, 1.5f);
}

TEST(Bounds, CentreAndExtentsFollowMinMax)
{
    Bounds box {};
    // The second argument is the full size, but the box stores half of it: {2, 4, 6} gives extents
    // {1, 2, 3}.
    box.Construct({0, 0, 0}, {2, 4, 6});
    EXPECT_TRUE(Vector3::op_Equality(box.get_extents(), {1, 2, 3}));
    EXPECT_TRUE(Vector3::op_Equality(box.get_min(), {-1, -2, -3}));
    EXPECT_TRUE(Vector3::op_Equality(box.get_max(), {1, 2, 3}));
    EXPECT_TRUE(Vector3::op_Equality(box.get_size(), {2, 4, 6}));
    // In x the range -1..1 grows to -1..3, hence centre 1 and extent 2. In y and z the point
    // already lies inside, so those extents stay.
    box.Encapsulate({3, 0, 0});
    EXPECT_TRUE(Vector3::op_Equality(box.get_center(), {1, 0, 0}));
    EXPECT_TRUE(Vector3::op_Equality(box.get_extents(), {2, 2, 3}));

    Bounds other = box;
    EXPECT_TRUE(box.Equals(managed::Box(other)));
    // The boxed vector equals the box's own centre, so only the type check can make this false.
    EXPECT_FALSE(box.Equals(managed::Box(Vector3 {1, 0, 0})));
    other.m_Extents.x += 1e-6f;
    EXPECT_TRUE(Bounds::op_Equality(box, other));
    EXPECT_FALSE(box.Equals(managed::Box(other)));
    other.m_Center.x += 1.0f;
    EXPECT_TRUE(Bounds::op_Inequality(box, other));
}

TEST(KeyframeAndLayerMask, LayoutsAndAccessors)
{
    RadirEngine::Keyframe key {};
    key.Construct(2, 5);
    EXPECT_TRUE(key.GetTime() == 2 && key.GetValue() == 5 && key.GetInTangent() == 0 && key.GetOutTangent() == 0);
    // A tangent mode that is set isn't kept here: the getter still answers 0.
    key.SetTangentMode(3);
    EXPECT_EQ(key.GetTangentMode(), 0);
    key.SetOutTangent(1.5f);
    EXPECT_EQ(key.m_OutTangent, 1.5f);
    EXPECT_EQ(RadirEngine::LayerMask::ToInt(RadirEngine::LayerMask::FromInt(-1)), -1);
    EXPECT_EQ(RadirEngine::LayerMask::FromInt(0x24).GetValue(), 0x24);
}
} // namespace ColorBoundsCases
