/*
 * Reads stored bytes into a target object with the help of the type tree of whatever stored them,
 * so the two layouts may differ. ReadThroughTree builds the tree and, unless a test supplies
 * altered ones, the bytes from the source; the target's Transfer then asks for its fields by name.
 * The tests cover conversions, field order, renames, skipped fields and damaged array counts.
 * Conversions and renames are held in static tables of TypeTreeReadTransfer, so the fixture
 * registers the conversions before each test and clears both tables after it.
 */
#include "Runtime/Serialization/Tests/StreamTransferSample.h"
#include "Runtime/Serialization/Tests/TransferTestSupport.h"

#include <gtest/gtest.h>

#include <limits>

namespace
{
class TypeTreeReadTransferTests : public testing::Test
{
protected:
    void SetUp() override { TypeTreeReadTransfer::RegisterBasicTypeConversions(); }
    void TearDown() override
    {
        TypeTreeReadTransfer::ClearTypeConversions();
        // A rename registered by one test would otherwise still apply to later tests in the same
        // process.
        TypeTreeReadTransfer::ClearFieldRenames();
    }
};

template<class T> struct One
{
    T value {};
    // The same for each T, as is the field name, so a source and a target of different T differ
    // only in the type of m_Value.
    static const char* GetTypeString() { return "One"; }
    template<class F> void Transfer(F& transfer) { transfer.Transfer(value, "m_Value"); }
};

struct Pair
{
    int32_t first = 0;
    int32_t second = 0;
    // Not transferred itself; it only sets the order in which this object asks for its fields.
    bool reversed = false;
    static const char* GetTypeString() { return "Pair"; }
    template<class F> void Transfer(F& transfer)
    {
        if (reversed)
        {
            transfer.Transfer(second, "m_Second");
            transfer.Transfer(first, "m_First");
        }
        else
        {
            transfer.Transfer(first, "m_First");
            transfer.Transfer(second, "m_Second");
        }
    }
};

struct Renamed
{
    int32_t anchored = 0;
    static const char* GetTypeString() { return "Renamed"; }
    template<class F> void Transfer(F& transfer) { transfer.Transfer(anchored, "m_Anchored"); }
};

// A stored array "m_Words" followed by "m_After", with elements of any kind.
template<class Element> struct ItemsThenAfter
{
    dynamic_array<Element> items;
    // Lies after the array in the stream, so its value shows whether the read position was right
    // once the array was read or skipped.
    int32_t after = 0;
    static const char* GetTypeString() { return "WithWords"; }
    template<class F> void Transfer(F& transfer)
    {
        transfer.Transfer(items, "m_Words");
        transfer.Transfer(after, "m_After");
    }
};
using WithWords = ItemsThenAfter<CoreString>;

struct Nothing
{
    static const char* GetTypeString() { return "Nothing"; }
    // Transfers nothing, so an array of these is stored as its count alone.
    template<class F> void Transfer(F&) {}
};
using WithNothings = ItemsThenAfter<Nothing>;
using WithValues = ItemsThenAfter<int32_t>;

// Shares the type string of ItemsThenAfter but never asks for "m_Words", which forces the read to
// step over the stored array.
struct OnlyAfter
{
    int32_t after = 0;
    static const char* GetTypeString() { return "WithWords"; }
    template<class F> void Transfer(F& transfer) { transfer.Transfer(after, "m_After"); }
};
} // namespace

TEST_F(TypeTreeReadTransferTests, StoredBasicTypesAreConvertedByValue)
{
    One<uint8_t> storedByte {200};
    One<int8_t> asSigned;
    ReadThroughTree(asSigned, storedByte);
    // 200 does not fit a signed byte and wraps to 200 - 256 = -56.
    EXPECT_EQ(asSigned.value, -56);

    One<int8_t> minusOne {-1};
    One<uint64_t> asWide;
    ReadThroughTree(asWide, minusOne);
    // The sign is carried into the wider type: -1 becomes all ones in 64 bits, not 255.
    EXPECT_EQ(asWide.value, std::numeric_limits<uint64_t>::max());

    One<int32_t> seven {7};
    One<float> asFloat;
    ReadThroughTree(asFloat, seven);
    EXPECT_EQ(asFloat.value, 7.0f);

    // 256 has a low byte of zero, so it narrows to 0 as a byte, yet it is true as a bool because
    // the whole value is tested.
    One<int32_t> big {256};
    One<uint8_t> narrow;
    ReadThroughTree(narrow, big);
    EXPECT_EQ(narrow.value, 0);
    One<bool> truth;
    ReadThroughTree(truth, big);
    EXPECT_TRUE(truth.value);
}

TEST_F(TypeTreeReadTransferTests, NoConverterLeavesTheFieldAsItWas)
{
    One<float> stored {2.5f};
    One<int32_t> target {11};
    ReadThroughTree(target, stored);
    EXPECT_EQ(target.value, 11);
    // The stored type comes first and the type wanted by the class second; a pair in one direction
    // says nothing about the other.
    EXPECT_EQ(TypeTreeReadTransfer::FindTypeConversion("SInt64", "int"), nullptr);
    EXPECT_NE(TypeTreeReadTransfer::FindTypeConversion("bool", "SInt64"), nullptr);
}

TEST_F(TypeTreeReadTransferTests, ConversionTableHoldsTheBasicPairsUntilCleared)
{
    const char* const types[] = {"bool", "char", "SInt8", "UInt8", "SInt16", "UInt16", "int", "unsigned int", "float",
        "SInt64", "UInt64", "double"};
    int pairs = 0;
    for (const char* stored : types)
    {
        // Tries all 12 * 12 = 144 combinations, including each type with itself; a converter that
        // is found adds one.
        for (const char* expected : types)
            pairs += TypeTreeReadTransfer::FindTypeConversion(stored, expected) != nullptr;
    }
    EXPECT_EQ(pairs, 75);
    EXPECT_EQ(TypeTreeReadTransfer::FindTypeConversion("char", "int"), nullptr);
    // TearDown clears the table once more, so clearing an empty one has to work.
    TypeTreeReadTransfer::ClearTypeConversions();
    EXPECT_EQ(TypeTreeReadTransfer::FindTypeConversion("int", "float"), nullptr);
}

TEST_F(TypeTreeReadTransferTests, FieldsAreFoundInAnyOrderAndUnderFormerNames)
{
    Pair stored {1, 2, false};
    Pair reversed {0, 0, true};
    // The stored order is first, second, while the target asks for second and then first; reading
    // by position would swap 1 and 2.
    ReadThroughTree(reversed, stored);
    EXPECT_EQ(reversed.first, 1);
    EXPECT_EQ(reversed.second, 2);

    One<int32_t> old {5};
    Renamed renamed;
    ReadThroughTree(renamed, old); // type "One" has no rename yet
    EXPECT_EQ(renamed.anchored, 0);
    // Registered under the type string of the reading class, not under "One", which the stored
    // tree carries. The former name comes before the present one.
    TypeTreeReadTransfer::RegisterFieldRename("Renamed", "m_Value", "m_Anchored");
    ReadThroughTree(renamed, old);
    EXPECT_EQ(renamed.anchored, 5);
}

TEST_F(TypeTreeReadTransferTests, StoredFieldsTheClassLacksAreSteppedOver)
{
    WithWords stored;
    // Lengths of 1, 5, 0 and 3 rule out skipping by count times a fixed size; one element measured
    // wrongly would make m_After read other bytes.
    stored.items = {CoreString("a"), CoreString("bcdef"), CoreString(""), CoreString("xyz")};
    stored.after = 77;
    OnlyAfter target;
    ReadThroughTree(target, stored);
    EXPECT_EQ(target.after, 77);

    WithWords same;
    ReadThroughTree(same, stored);
    EXPECT_EQ(same.items, stored.items);
    EXPECT_EQ(same.after, 77);
}

TEST_F(TypeTreeReadTransferTests, SameLayoutReadsLikeTheStreamInBothByteOrders)
{
    StreamSample stored = StreamSample::Filled();
    StreamSample little;
    ReadThroughTree(little, stored);
    EXPECT_TRUE(little == stored);

    const std::vector<uint8_t> bigEndian = BigEndianSample();
    StreamSample big;
    // The tree still comes from the native value; only the bytes and the swap flag differ from the
    // first read.
    ReadThroughTree(big, stored, &bigEndian, kTransferSwapEndian);
    EXPECT_TRUE(big == stored);
}

TEST_F(TypeTreeReadTransferTests, HostileCountsReportCorruptionAndReadNothing)
{
    TransferLogCapture log;
    WithWords stored;
    stored.items = {CoreString("a")};
    std::vector<uint8_t> bytes = WriteBytes(stored);
    // Together the two changes turn the count from 1 into 0x7F0000FF, lowest byte first, which is
    // still positive as a signed 32-bit number.
    bytes[0] = 0xFF; // the word count becomes a huge number
    bytes[3] = 0x7F;
    WithWords target;
    ReadThroughTree(target, stored, &bytes);
    EXPECT_TRUE(target.items.empty());
    ASSERT_FALSE(log.Messages().empty());
    EXPECT_NE(log.Messages()[0].find("is corrupted!"), std::string::npos);
}

// Stepping over a stored array whose elements take no bytes never moves the read position, so a
// count near a billion once walked for seconds per object. A count beyond the bytes left is
// damage whatever the element size.
TEST_F(TypeTreeReadTransferTests, SkippedArrayCountBeyondTheBytesLeftIsCorruption)
{
    WithNothings stored;
    stored.items.resize_initialized(2);
    stored.after = 77;
    std::vector<uint8_t> bytes = WriteBytes(stored);
    // Four bytes of count and four of m_After; the two elements add none.
    ASSERT_EQ(bytes.size(), 8u);
    for (const auto& [count, corrupted] : {std::pair<uint8_t, bool> {4, false}, {5, true}})
    {
        bytes[0] = count; // four bytes of m_After follow
        // Created anew in each turn, as its constructor empties the message list left by the turn
        // before.
        TransferLogCapture log;
        OnlyAfter target;
        ReadThroughTree(target, stored, &bytes);
        // A count of 4 equals the bytes left and passes, and the elements move nothing, so 77 is
        // read. A count of 5 exceeds them, and the field keeps its 0.
        EXPECT_EQ(target.after, corrupted ? 0 : 77) << int(count);
        EXPECT_EQ(!log.Messages().empty(), corrupted) << int(count);
    }
}

// A count of four-byte elements that fits the bytes left only as bytes would size the caller's
// array four times past the object.
TEST_F(TypeTreeReadTransferTests, ArrayCountBeyondWhatItsFixedSizeElementsLeaveIsCorruption)
{
    WithValues stored;
    stored.items = {1, 2};
    stored.after = 77;
    std::vector<uint8_t> bytes = WriteBytes(stored);
    ASSERT_EQ(bytes.size(), 16u);
    // Twelve bytes follow the count: three elements fit, four or twelve do not.
    for (const auto& [count, read] : {std::pair<uint8_t, size_t> {3, 3}, {4, 0}, {12, 0}})
    {
        bytes[0] = count;
        TransferLogCapture log;
        WithValues target;
        // A count of 12 is no larger than the bytes left, but its elements need 48, so the check
        // has to take the element size into account.
        ReadThroughTree(target, stored, &bytes);
        EXPECT_EQ(target.items.size(), read) << int(count);
        // With a count of 3 the third element covers the bytes written for m_After, hence the 77.
        if (read == 0)
            EXPECT_TRUE(log.Contains("is corrupted!")) << int(count);
        else
            EXPECT_EQ(target.items[2], 77) << int(count);
    }
}
