/*
 * Checks that animation curves survive being written and read back, as a plain stream in either
 * byte order and through a type tree. The usual path is to build a curve with Ramp(), turn it into
 * bytes with the fixture's helpers, read those into another curve and compare the two. The Stored
 * structs produce differing file layouts under the type and field names of the current curve, so
 * their trees differ in fields or field types, not in naming. Several reads go into a curve that
 * already holds keys, which shows that old state gives way to the stored data.
 */
#include "Runtime/Serialization/AnimationCurveTransfer.h"
#include "Runtime/Serialization/Tests/LayoutTestSupport.h"

namespace
{
class AnimationCurveTransferTests : public LayoutTransferTest
{
};

// A curve as the field of an owner.
struct CurveOwner
{
    AnimationCurve curve;
    static const char* GetTypeString() { return "CurveOwner"; }
    template<class T> void Transfer(T& transfer) { transfer.Transfer(curve, "m_Curve"); }
};

// The keys (0, 1) and (2, 5) have inner slopes of 2, equal to the rise of 4 over 2 seconds, so the
// curve between them is a straight line that passes 3 at time 1.
AnimationCurve Ramp()
{
    AnimationCurve curve;
    Keyframe first(0.0f, 1.0f);
    first.outSlope = 2.0f;
    Keyframe second(2.0f, 5.0f);
    second.inSlope = 2.0f;
    curve.AddKey(first);
    curve.AddKey(second);
    curve.SetPreInfinity(kInternalWrapModeRepeat);
    curve.SetPostInfinity(kInternalWrapModePingPong);
    curve.SetRotationOrder(1);
    return curve;
}

// Keys are compared bit by bit, which is stricter than float equality: 0 and -0 count as
// different.
void ExpectSameCurve(const AnimationCurve& a, const AnimationCurve& b)
{
    // A failed ASSERT leaves just this helper, not the calling test; it keeps the loop from asking
    // b for a key it does not have.
    ASSERT_EQ(a.GetKeyCount(), b.GetKeyCount());
    for (int i = 0; i < a.GetKeyCount(); ++i)
        EXPECT_EQ(std::memcmp(&a.GetKey(i), &b.GetKey(i), sizeof(Keyframe)), 0) << i;
    EXPECT_EQ(a.GetPreInfinity(), b.GetPreInfinity());
    EXPECT_EQ(a.GetPostInfinity(), b.GetPostInfinity());
    EXPECT_EQ(a.GetRotationOrder(), b.GetRotationOrder());
}

// Stored layouts of older writers: the same curve without a rotation order, with int times.
template<class Time> struct StoredKey
{
    Time time {};
    float value = 0, inSlope = 0, outSlope = 0;
    // The current key's type name, so with an int time the stored tree differs in the type of that
    // one field.
    static const char* GetTypeString() { return "Keyframe"; }
    template<class T> void Transfer(T& transfer)
    {
        transfer.Transfer(time, "time");
        transfer.Transfer(value, "value");
        transfer.Transfer(inSlope, "inSlope");
        transfer.Transfer(outSlope, "outSlope");
    }
};

template<class Time, bool kRotationOrder> struct StoredCurve
{
    dynamic_array<StoredKey<Time>> keys;
    int32_t pre = 0, post = 0, order = 0;
    static const char* GetTypeString() { return "AnimationCurve"; }
    template<class T> void Transfer(T& transfer)
    {
        transfer.Transfer(keys, "m_Curve");
        transfer.Transfer(pre, "m_PreInfinity");
        transfer.Transfer(post, "m_PostInfinity");
        // When this is false, neither the tree nor the bytes contain the field: 8 bytes follow the
        // keys instead of 12.
        if constexpr (kRotationOrder)
            transfer.Transfer(order, "m_RotationOrder");
    }
};
} // namespace

TEST_F(AnimationCurveTransferTests, StreamFormIsCountKeysAndThreeIntegersInEitherByteOrder)
{
    AnimationCurve empty;
    // A zero key count and three integers, 4 bytes each.
    EXPECT_EQ(WriteBytes(empty).size(), 16u);

    AnimationCurve written = Ramp();
    const std::vector<uint8_t> bytes = WriteBytes(written);
    // A 4-byte count, two keys of four floats and three integers: 4 + 32 + 12 = 48.
    ASSERT_EQ(bytes.size(), 4 + 2 * 16 + 12u);
    EXPECT_EQ(bytes[0], 2);
    AnimationCurve read;
    // Comparing the result with the full size catches a read that ends early even if the curve
    // looks right.
    EXPECT_EQ(ReadBytes<StreamReadTransfer>(read, bytes), bytes.size());
    ExpectSameCurve(read, written);

    // Every value of a curve is 32 bits wide.
    std::vector<uint8_t> bigEndian = bytes;
    SwapWords(bigEndian, 0, bigEndian.size());
    AnimationCurve swapped;
    EXPECT_EQ(ReadBytes<SwappedStreamReadTransfer>(swapped, bigEndian), bytes.size());
    ExpectSameCurve(swapped, written);
}

TEST_F(AnimationCurveTransferTests, HostileKeyCountsReadNoKeys)
{
    // A negative count, one key too many, and the largest int. For 3, the keys would need 48
    // bytes, but only 44 follow the count: two keys and the three integers.
    for (int32_t count : {-1, 3, 0x7FFFFFFF})
    {
        AnimationCurve written = Ramp();
        std::vector<uint8_t> bytes = WriteBytes(written);
        std::memcpy(bytes.data(), &count, 4);
        TransferLogCapture log;
        // The target starts with two keys, so a count of 0 afterwards proves that the read removed
        // them.
        AnimationCurve read = Ramp();
        ReadBytes<StreamReadTransfer>(read, bytes);
        EXPECT_EQ(read.GetKeyCount(), 0) << count;
        // Stops the test before the first message is indexed if nothing was logged.
        ASSERT_EQ(log.Messages().size(), 1u) << count;
        EXPECT_NE(log.Messages()[0].find("[Position out of bounds!]"), std::string::npos);
    }
}

TEST_F(AnimationCurveTransferTests, TreeDescribesKeysAndWrapModesUnderTheOwnersField)
{
    CurveOwner owner;
    const TypeTree tree = BuildTree(owner);
    // The first column is the depth and the fourth the byte size, -1 for nodes that contain the
    // variable-length key array. A key is 16: four floats.
    EXPECT_EQ(DescribeTree(tree),
        "0 CurveOwner Base -1 0\n"
        "1 AnimationCurve m_Curve -1 0 v2\n"
        "2 vector m_Curve -1 1\n"
        "3 Array Array -1 1 array\n"
        "4 int size 4 1\n"
        "4 Keyframe data 16 1\n"
        "5 float time 4 1\n"
        "5 float value 4 1\n"
        "5 float inSlope 4 1\n"
        "5 float outSlope 4 1\n"
        "2 int m_PreInfinity 4 1\n"
        "2 int m_PostInfinity 4 1\n"
        "2 int m_RotationOrder 4 1\n");
    // The wrap modes are addressable in the native curve, for animation binding.
    const int32_t pre = FindChildByPath(tree.Root(), "m_Curve.m_PreInfinity").ByteOffset();
    // The offset is taken from the start of the owner, not of the curve, so it has to fall inside
    // CurveOwner.
    EXPECT_GE(pre, int32_t(offsetof(CurveOwner, curve)));
    EXPECT_LT(pre, int32_t(sizeof(CurveOwner)));
    // Two 4-byte values, the pre and post modes, fit in the 8 bytes before the rotation order.
    EXPECT_EQ(FindChildByPath(tree.Root(), "m_Curve.m_RotationOrder").ByteOffset(), pre + 8);
}

TEST_F(AnimationCurveTransferTests, TreeReadTakesTheStoredLayout)
{
    // The current layout, in both byte orders.
    CurveOwner source;
    source.curve = Ramp();
    const TypeTree tree = BuildTree(source);
    const std::vector<uint8_t> bytes = WriteBytes(source);
    CurveOwner read;
    ReadWithTree(read, tree, bytes);
    ExpectSameCurve(read.curve, source.curve);
    std::vector<uint8_t> bigEndian = bytes;
    SwapWords(bigEndian, 0, bigEndian.size());
    CurveOwner swapped;
    // The tree is the one built for native order; the flag alone tells the reader to swap the
    // values.
    ReadWithTree(swapped, tree, bigEndian, kTransferSwapEndian);
    ExpectSameCurve(swapped.curve, source.curve);

    // No rotation order stored: the current one stays, the keys are read.
    StoredCurve<float, false> older;
    older.keys.push_back({1.5f, 2.0f, 3.0f, 4.0f});
    older.pre = 1;
    AnimationCurve current = Ramp();
    // 7 appears nowhere in the stored bytes, so finding it after the read shows the missing field
    // was left alone.
    current.SetRotationOrder(7);
    ReadWithTree(current, BuildTree(older), WriteBytes(older));
    // Ramp() had two keys and the file has one: stored keys replace the old ones instead of being
    // appended.
    ASSERT_EQ(current.GetKeyCount(), 1);
    EXPECT_EQ(current.GetKey(0).outSlope, 4.0f);
    EXPECT_EQ(current.GetPreInfinity(), kInternalWrapModeRepeat);
    EXPECT_EQ(current.GetRotationOrder(), 7);

    // Times stored as int go through the registered converter.
    StoredCurve<int32_t, true> integral;
    integral.keys.push_back({3, 1.0f, 0.0f, 0.0f});
    // The second time is lower than the first on purpose: the checks below expect stored order,
    // with no sorting by time.
    integral.keys.push_back({-2, 1.0f, 0.0f, 0.0f});
    AnimationCurve converted;
    ReadWithTree(converted, BuildTree(integral), WriteBytes(integral));
    ASSERT_EQ(converted.GetKeyCount(), 2);
    // Copying the bits without converting would give about 4.2e-45 for 3 and a NaN for -2.
    EXPECT_EQ(converted.GetKey(0).time, 3.0f);
    EXPECT_EQ(converted.GetKey(1).time, -2.0f);
}

TEST_F(AnimationCurveTransferTests, EveryReadDropsTheEvaluationCaches)
{
    AnimationCurve flat;
    flat.AddKey(Keyframe(0.0f, 10.0f));
    flat.AddKey(Keyframe(4.0f, 10.0f));
    AnimationCurve stored = Ramp();
    const std::vector<uint8_t> bytes = WriteBytes(stored);
    // The reference value comes from the uncached path and differs from the flat curve's 10, so a
    // stale cache cannot pass for a fresh result.
    const float expected = stored.EvaluateWithoutCache(1.0f);

    AnimationCurve streamed = flat;
    // More than a check: evaluating here gives the curve a chance to cache the flat segment before
    // the read replaces its keys.
    EXPECT_EQ(streamed.Evaluate(1.0f), 10.0f);
    ReadBytes<StreamReadTransfer>(streamed, bytes);
    EXPECT_EQ(streamed.Evaluate(1.0f), expected);
    EXPECT_EQ(streamed.EvaluateClamp(1.0f), expected);

    CurveOwner owner;
    owner.curve = flat;
    EXPECT_EQ(owner.curve.Evaluate(1.0f), 10.0f);
    // Both evaluation calls run before the read, so anything either one cached belongs to the flat
    // curve.
    EXPECT_EQ(owner.curve.EvaluateClamp(1.0f), 10.0f);
    CurveOwner storedOwner;
    storedOwner.curve = Ramp();
    ReadWithTree(owner, BuildTree(storedOwner), WriteBytes(storedOwner));
    EXPECT_EQ(owner.curve.Evaluate(1.0f), expected);
    EXPECT_EQ(owner.curve.EvaluateClamp(1.0f), expected);
}

namespace
{
// Vector and rotation curves store their values as small vector nodes: a key is 10 or 13 floats.
template<class T> struct KeyedCurveOwner
{
    AnimationCurveTpl<T> curve;
    static const char* GetTypeString() { return "KeyedCurveOwner"; }
    template<class Kind> void Transfer(Kind& transfer) { transfer.Transfer(curve, "curve"); }
};

// Writes a two-key curve, reads it back natively, byte-swapped and through its tree, then checks
// the value nodes of that tree. keyBytes is the stored size of one key: a 4-byte time plus value,
// inSlope and outSlope.
template<class T>
void ExpectVectorCurveRoundTrips(const T& first, const T& second, size_t keyBytes, const char* valueType)
{
    KeyedCurveOwner<T> written;
    KeyframeTpl<T> a(0.0f, first);
    // Unlike the key's value, so mixing up the two fields would show.
    a.outSlope = second;
    written.curve.AddKey(a);
    written.curve.AddKey(KeyframeTpl<T>(1.5f, second));
    written.curve.SetPostInfinity(kInternalWrapModeRepeat);
    const std::vector<uint8_t> bytes = WriteBytes(written);
    ASSERT_EQ(bytes.size(), 4 + 2 * keyBytes + 12);

    std::vector<uint8_t> bigEndian = bytes;
    SwapWords(bigEndian, 0, bigEndian.size());
    KeyedCurveOwner<T> native;
    KeyedCurveOwner<T> swapped;
    KeyedCurveOwner<T> throughTree;
    EXPECT_EQ(ReadBytes<StreamReadTransfer>(native, bytes), bytes.size());
    EXPECT_EQ(ReadBytes<SwappedStreamReadTransfer>(swapped, bigEndian), bytes.size());
    ReadThroughTree(throughTree, written);
    for (const KeyedCurveOwner<T>* read : {&native, &swapped, &throughTree})
    {
        ASSERT_EQ(read->curve.GetKeyCount(), 2);
        // Compares the first keyBytes bytes of the key, the amount one key takes in the stream.
        EXPECT_EQ(std::memcmp(&read->curve.GetKey(0), &written.curve.GetKey(0), keyBytes), 0);
        EXPECT_EQ(std::memcmp(&read->curve.GetKey(1), &written.curve.GetKey(1), keyBytes), 0);
        EXPECT_EQ(read->curve.GetPostInfinity(), kInternalWrapModeRepeat);
    }

    const TypeTree tree = BuildTree(written);
    int valueNodes = 0;
    for (size_t i = 0; i < tree.Nodes().size(); ++i)
    {
        const TypeTreeIterator node(&tree, i);
        if (std::strcmp(node.Type(), valueType) != 0)
            continue;
        ++valueNodes;
        EXPECT_EQ(node.Node().m_ByteSize, int32_t(sizeof(T))) << node.Name();
        EXPECT_NE(node.Node().m_MetaFlag & 0x200000, 0u) << node.Name();
    }
    // The tree describes the element type once however many keys are stored, so two keys still
    // give three nodes, not six.
    EXPECT_EQ(valueNodes, 3); // value, inSlope, outSlope
}
} // namespace

TEST_F(AnimationCurveTransferTests, VectorAndRotationCurvesStoreTheirValuesAsSmallVectors)
{
    // With 12-byte vectors a key takes 4 + 3 * 12 = 40 bytes; with 16-byte quaternions it takes 4
    // + 3 * 16 = 52.
    ExpectVectorCurveRoundTrips(Vector3f(1, 2, 3), Vector3f(-4, 5, 0.5f), 40, "Vector3f");
    ExpectVectorCurveRoundTrips(Quaternionf(0, 0.6f, 0, 0.8f), Quaternionf(1, 0, 0, 0), 52, "Quaternionf");
}
