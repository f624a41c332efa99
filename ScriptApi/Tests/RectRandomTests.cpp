/*
 * Exercises the script-facing math value types, the inset record and the random draws by calling
 * them directly and comparing with worked-out numbers. The random cases share one engine-wide
 * generator state, so their fixture saves it, seeds it with a fixed value and puts it back after
 * the test. The inset case follows a native record through construction, clean-up and use after
 * clean-up. The closing cases run the arithmetic members in a loop while watching the managed
 * heap's byte count, then pin the exact text forms.
 */
#include "Platform/ScriptingRuntime/Boxing.h"
#include "Platform/ScriptingRuntime/Heap.h"
#include "Platform/ScriptingRuntime/Objects.h"
#include "Runtime/CoreServices/Jobs/GlobalRandom.h"
#include "ScriptApi/Math/Bounds.h"
#include "ScriptApi/Math/Color32.h"
#include "ScriptApi/Math/Mathf.h"
#include "ScriptApi/Math/Matrix4x4.h"
#include "ScriptApi/Math/Quaternion.h"
#include "ScriptApi/Math/Random.h"
#include "ScriptApi/Math/Rect.h"
#include "ScriptApi/Math/RectOffset.h"
#include "ScriptApi/Tests/ScriptApiTestEnvironment.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <set>

namespace RectRandomCases
{
using RadirEngine::Random;
using RadirEngine::Rect;

TEST(Rect, ContainmentIsHalfOpenAndOverlapStrict)
{
    Rect r {0, 0, 10, 10};
    EXPECT_TRUE(r.ContainsPoint({0, 0}));
    EXPECT_FALSE(r.ContainsPoint({10, 5}));
    EXPECT_FALSE(r.ContainsPoint({5, 10}));
    EXPECT_TRUE(r.ContainsPoint3({9.9f, 9.9f, 100}));
    // The right edge lies at 0 + -10 = -10, so x would have to be at least 0 and below -10 at
    // once.
    EXPECT_FALSE((Rect {0, 0, -10, 10}.ContainsPoint({-5, 5}))) << "a negative width holds nothing";
    EXPECT_FALSE(r.Intersects({10, 0, 5, 5}));
    EXPECT_TRUE(r.Intersects({9.5f, 0, 5, 5}));
    // The second rectangle runs from 5 back to -5 on both axes. Taken as stored, its maximum of -5
    // lies left of the first one's minimum; with the flag its ends are swapped to -5..5, which
    // overlaps 0..10.
    EXPECT_FALSE(r.IntersectsInverse({5, 5, -10, -10}, false));
    EXPECT_TRUE(r.IntersectsInverse({5, 5, -10, -10}, true));
    // Each negative size moves the origin and flips its sign: x becomes 5 - 10 = -5 with width 10,
    // y becomes 5 - 2 = 3 with height 2.
    const Rect normalized = Rect::Normalized({5, 5, -10, -2});
    EXPECT_TRUE(normalized.m_XMin == -5 && normalized.m_Width == 10 && normalized.m_YMin == 3 && normalized.m_Height == 2);
}

TEST(Rect, EdgesMoveAsTheirSettersSay)
{
    Rect moved {2, 2, 10, 10};
    moved.SetMinX(5);
    EXPECT_TRUE(moved.GetMaxX() == 15 && moved.m_Width == 10) << "SetMinX moves the rectangle";
    Rect edge {2, 2, 10, 10};
    // The right edge stays at 2 + 10 = 12, so the width shrinks to 12 - 5 = 7. Mixing this up with
    // SetMinX would shift the rectangle instead of resizing it.
    edge.MoveMinX(5);
    EXPECT_TRUE(edge.GetMaxX() == 12 && edge.m_Width == 7) << "MoveMinX keeps the right edge";
    // The bottom stays at 2, which leaves a height of 20 - 2 = 18.
    edge.SetMaxY(20);
    EXPECT_EQ(edge.m_Height, 18.0f);
    const Rect fromMinMax = Rect::FromMinMax(1, 2, 4, 8);
    EXPECT_TRUE(fromMinMax.m_Width == 3 && fromMinMax.m_Height == 6);
    EXPECT_EQ((Rect {0, 0, 4, 2}.GetCenter().x), 2.0f);

    // A NaN field separates the two comparisons: the operator uses float comparison, where NaN
    // differs from itself, while Equals on the boxed copy treats the same NaN as equal.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const Rect a {nan, 0, 1, 1};
    EXPECT_TRUE(Rect::op_Inequality(a, a));
    EXPECT_TRUE(Rect {a}.Equals(managed::Box(a)));
}

TEST(RectOffset, NativeRecordHoldsTheFourInsets)
{
    auto* offset = managed::New<RadirEngine::RectOffset>();
    EXPECT_TRUE(offset->get_left() == 0 && offset->get_right() == 0 && offset->get_top() == 0
        && offset->get_bottom() == 0 && offset->get_horizontal() == 0 && offset->get_vertical() == 0);
    auto* valued = ScriptApiTests::Unbound<RadirEngine::RectOffset>();
    valued->ConstructWithValues(1, 2, 3, 4);
    EXPECT_EQ(valued->get_horizontal(), 3);
    EXPECT_EQ(valued->get_vertical(), 7);
    // Sums wrap as the scripts' own int sums do; a stored skin's insets may be anything.
    auto* extreme = ScriptApiTests::Unbound<RadirEngine::RectOffset>();
    // INT32_MAX + 1 wraps round to INT32_MIN, and INT32_MIN + -1 wraps round to INT32_MAX.
    extreme->ConstructWithValues(INT32_MAX, 1, INT32_MIN, -1);
    EXPECT_EQ(extreme->get_horizontal(), INT32_MIN);
    EXPECT_EQ(extreme->get_vertical(), INT32_MAX);
    extreme->Finalize();
    EXPECT_EQ(valued->ToString()->ToUTF8(), "RectOffset(left 1, right 2, top 3, bottom 4)");

    valued->Finalize();
    // Clearing the pointer is what makes the second clean-up harmless and turns a later getter
    // into a managed exception instead of a read of freed memory.
    EXPECT_EQ(valued->m_Ptr, nullptr);
    valued->Finalize(); // a second clean-up frees nothing
    const auto raised = ScriptApiTests::CatchManaged([&] { valued->get_left(); });
    EXPECT_EQ(raised.className, "System.NullReferenceException");
    EXPECT_EQ(raised.message, "GetRef");

    // The record is four ints in the order left, right, top, bottom, so the bottom reads 8. It
    // lives on the stack here, so Finalize must neither free it nor drop the pointer to it.
    int32_t styleRecord[4] = {5, 6, 7, 8};
    auto* styled = ScriptApiTests::Unbound<RadirEngine::RectOffset>();
    styled->ConstructForStyle(offset, styleRecord);
    EXPECT_EQ(styled->get_bottom(), 8);
    styled->Finalize();
    EXPECT_EQ(styled->m_Ptr, styleRecord) << "the style owns its record";
    offset->Finalize();
}

// Sets the engine's global state and restores it afterwards.
class RandomTest : public testing::Test
{
protected:
    void SetUp() override
    {
        m_Saved = GetGlobalRandom();
        // A fixed seed makes each run draw the same sequence, so the loops below can't pass or
        // fail by chance.
        GetGlobalRandom() = SeedGlobalRandom(12345u);
    }
    void TearDown() override { GetGlobalRandom() = m_Saved; }

    // Compares the raw bytes, so a change in one word of the generator is enough to show that
    // something was drawn.
    static bool SameState(const GlobalRandomState& a, const GlobalRandomState& b)
    {
        return std::memcmp(&a, &b, sizeof(a)) == 0;
    }

    GlobalRandomState m_Saved {};
};

TEST_F(RandomTest, IntegerRangesUseTheUnsignedDifference)
{
    std::set<int32_t> reversed;
    for (int i = 0; i < 200; ++i)
    {
        // The first bound is included and the second is not, even when they are reversed: the draw
        // counts down from 3, giving 3, 2 or 1 but not 0.
        const int32_t value = Random::RangeInt(3, 0);
        EXPECT_TRUE(value >= 1 && value <= 3) << value;
        reversed.insert(value);
        EXPECT_EQ(Random::RangeInt(0, 1), 0);
    }
    EXPECT_EQ(reversed, (std::set<int32_t> {1, 2, 3}));

    // This has to be a copy. GetGlobalRandom returns a reference, and comparing that with itself
    // would hide a draw.
    const GlobalRandomState before = GetGlobalRandom();
    EXPECT_EQ(Random::RangeInt(5, 5), 5);
    EXPECT_TRUE(SameState(before, GetGlobalRandom())) << "equal bounds draw nothing";

    bool sawNegative = false;
    bool sawPositive = false;
    for (int i = 0; i < 64; ++i)
    {
        // The distance between these bounds is 4294967295, which overflows a signed int but fits
        // an unsigned one. Values on both sides of zero show that the whole span is in use.
        const int32_t value
            = Random::RangeInt(std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max());
        EXPECT_NE(value, std::numeric_limits<int32_t>::max());
        sawNegative |= value < 0;
        sawPositive |= value > 0;
    }
    EXPECT_TRUE(sawNegative && sawPositive);
}

TEST_F(RandomTest, FloatRangeWeighsMinByTheUnitFraction)
{
    // The next step's word, computed as the generator does, predicts the draw.
    GlobalRandomState state = GetGlobalRandom();
    // Works on the local copy, so the prediction leaves the global state where the Range call
    // below will find it.
    const uint32_t t = state.x ^ (state.x << 11);
    const uint32_t w = state.w ^ (state.w >> 19) ^ t ^ (t >> 8);
    // Only the low 23 bits count, and the largest of them rounds to exactly 1, so both ends of the
    // range can be drawn. The fraction weighs the minimum: for 2 and 10, u = 0.25 gives 0.5 + 7.5
    // = 8.
    const float u = float(w & 0x7FFFFFu) * 1.1920930e-7f;
    EXPECT_EQ(Random::Range(2.0f, 10.0f), u * 2.0f + (1.0f - u) * 10.0f);
    for (int i = 0; i < 100; ++i)
    {
        const float value = Random::Range(1.0f, 0.0f);
        EXPECT_TRUE(value >= 0.0f && value <= 1.0f);
    }
    const RadirEngine::Vector2 inside = Random::GetInsideUnitCircle();
    EXPECT_LE(inside.x * inside.x + inside.y * inside.y, 1.0001f);
    const RadirEngine::Vector3 onSphere = Random::GetOnUnitSphere();
    EXPECT_NEAR(RadirEngine::Vector3::LengthOf(onSphere), 1.0f, 1e-5f);
}

// The per-frame arithmetic of the value types runs without touching the collected heap.
TEST(ValueTypes, ArithmeticMembersAllocateNothing)
{
    using namespace RadirEngine;
    // Gathers a number from the calls so that their results are used; it is read once more at the
    // end.
    float sink = 0.0f;
    const auto useMembers = [&sink](int i)
    {
        const float f = float(i) * 0.37f;
        Vector3 v = Vector3::op_Addition({f, 1, 2}, Vector3::UpVector());
        v = Vector3::UnitVectorOf(v);
        sink += Vector3::AngleBetween(v, Vector3::RightVector()) + float(Vector3::op_Equality(v, v));
        Quaternion q = Quaternion::op_Multiply(Quaternion::get_identity(), {0, 0.5f, 0, 0.8f});
        sink += Quaternion::op_MultiplyVector(q, v).x + float(Quaternion::op_Inequality(q, q));
        Matrix4x4 m = Matrix4x4::Zero();
        sink += Matrix4x4::Multiply(m, m).MultiplyPoint(v).x;
        sink += float(Color32::FromColor({f, 0.5f, 0.25f, 1}).r) + Mathf::SmoothApproach(f, 1, sink, 0.3f, 10, 0.02f);
        sink += float(Rect {0, 0, f, f}.ContainsPoint({1, 1})) + float(Mathf::RoundInt(f));
        Bounds box {};
        box.Encapsulate(v);
        sink += box.get_size().x + float(v.GetHashCode() & 1) + float(Vector2 {f, f}.Equals(nullptr));
    };
    // A first round sets up what is set up once per process (boxed constants, the runtime's own
    // free lists); the calls after it must not allocate.
    useMembers(0);
    // Taken after the warm-up round. A single boxed value or temporary string in the 999 rounds
    // that follow would move the count.
    const size_t allocatedBefore = managed::Heap::GetThreadAllocatedBytes();
    for (int i = 1; i < 1000; ++i)
        useMembers(i);
    EXPECT_EQ(managed::Heap::GetThreadAllocatedBytes(), allocatedBefore);
    EXPECT_FALSE(std::isinf(sink));
}

TEST(ValueTypes, TextFormsUseTheirFormatTexts)
{
    using namespace RadirEngine;
    EXPECT_EQ((Vector3 {1, 2.5f, -3}.ToString()->ToUTF8()), "(1.00, 2.50, -3.00)");
    EXPECT_EQ((Color32 {1, 2, 3, 4}.ToString()->ToUTF8()), "Color32(1, 2, 3, 4)");
    Bounds box {};
    // Construct takes the centre and the full size, while the text prints extents, which are half
    // of it: 2 becomes 1.00.
    box.Construct({0, 0, 0}, {2, 2, 2});
    EXPECT_EQ(box.ToString()->ToUTF8(), "Bounds(centre (0.00, 0.00, 0.00), extents (1.00, 1.00, 1.00))");
    EXPECT_EQ((Rect {1, 2, 3, 4}.ToString()->ToUTF8()), "Rect(x 1.00, y 2.00, w 3.00, h 4.00)");
}
} // namespace RectRandomCases
