/*
 * Pins down the stored form of InputManager from both sides: the exact bytes it writes, the type
 * tree it describes, and what it makes of bytes read back. ByteWriter assembles the expected bytes
 * by hand, so the layout is checked without the transfer code under test. OlderAxis and
 * OlderInputManager are written with a type tree of their own, and ReadThroughTree feeds both into
 * a current manager to show what missing fields and older versions turn into. The last test cuts
 * the data short and corrupts its element count.
 */
#include "Runtime/Player/InputManager.h"

#include "Runtime/Serialization/Tests/TransferTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>

namespace
{
// Appends values as they lie in memory; the methods return the writer, so a record is chained in
// stored field order.
class ByteWriter
{
public:
    ByteWriter& Int(int32_t value) { return Raw(&value, 4); }
    ByteWriter& Float(float value) { return Raw(&value, 4); }
    ByteWriter& Byte(uint8_t value) { return Raw(&value, 1); }
    // A 4-byte length, the characters without a terminator, then padding: "space" takes 4 + 5 + 3
    // = 12 bytes, an empty string 4.
    ByteWriter& Text(const char* text)
    {
        Int(int32_t(std::strlen(text)));
        Raw(text, std::strlen(text));
        return Align();
    }
    ByteWriter& Align()
    {
        while (bytes.size() % 4 != 0)
            bytes.push_back(0);
        return *this;
    }
    ByteWriter& Raw(const void* data, size_t size)
    {
        const uint8_t* begin = static_cast<const uint8_t*>(data);
        bytes.insert(bytes.end(), begin, begin + size);
        return *this;
    }
    std::vector<uint8_t> bytes;
};

InputAxis MakeJumpAxis()
{
    InputAxis axis("Jump");
    axis.positiveButton = 32;
    axis.negativeButton = 'a';
    axis.altNegativeButton = 323;
    axis.altPositiveButton = 65; // a code without a name
    axis.gravity = 2.0f;
    axis.dead = 0.25f;
    axis.sensitivity = 4.0f;
    axis.snap = true;
    axis.type = InputAxis::kKeyOrButton;
    axis.axis = 1;
    axis.joyNum = 3;
    return axis;
}

// A manager as older projects stored it: one axis field left out and a chosen class version.
struct OlderAxis
{
    CoreString m_Name;
    CoreString positiveButton;
    float sensitivity = 0.0f;
    // Same type and field names as the real axis. Fields left out here are absent from the tree,
    // so the reader has no stored value for them.
    static const char* GetTypeString() { return "InputAxis"; }
    template<class T> void Transfer(T& transfer)
    {
        transfer.Transfer(m_Name, "m_Name");
        transfer.Transfer(positiveButton, "positiveButton");
        transfer.Transfer(sensitivity, "sensitivity");
    }
};
struct OlderInputManager
{
    int version = 1;
    bool withAxes = true;
    dynamic_array<OlderAxis> m_Axes;
    static const char* GetTypeString() { return "InputManager"; }
    template<class T> void Transfer(T& transfer)
    {
        transfer.SetVersion(version);
        // Without axes the field is missing from the tree altogether, which is different from an
        // array stored with count 0.
        if (withAxes)
            transfer.Transfer(m_Axes, "m_Axes");
    }
};

// Tree and bytes both come from `stored`, so they agree with each other while differing from the
// current InputManager. The image and the tree stay alive until RunTransfer is done reading.
void ReadThroughTree(InputManager& input, OlderInputManager& stored)
{
    const TypeTree tree = BuildTree(stored);
    const std::vector<uint8_t> bytes = WriteBytes(stored);
    BlockImage image(bytes, 16);
    TypeTreeReadTransfer transfer(tree.Root(), image.Reader(), 0, bytes.size(), 0);
    input.RunTransfer(transfer);
}
} // namespace

TEST(InputManagerTransferTests, AxesAreStoredWithButtonsAsKeyNamesNegativeFirst)
{
    InputManager input(kMemBaseObject, kCreateObjectDefault);
    input.GetAxes().clear();
    input.GetAxes().push_back(MakeJumpAxis());

    ByteWriter expected;
    expected.Int(1).Text("Jump").Text("").Text("");
    // Codes 'a', 32, 323 and 65 in stored order; 65 has no name and becomes an empty string.
    expected.Text("a").Text("space").Text("mouse 0").Text("");
    // The two flag bytes (snap is 1) are followed by two zero bytes of padding before the next
    // integer.
    expected.Float(2.0f).Float(0.25f).Float(4.0f).Byte(1).Byte(0).Align();
    expected.Int(0).Int(1).Int(3);
    EXPECT_EQ(WriteBytes(input), expected.bytes);
}

TEST(InputManagerTransferTests, ReadingReplacesTheListAndConvertsNamesToCodes)
{
    InputManager source(kMemBaseObject, kCreateObjectDefault);
    source.GetAxes().clear();
    source.GetAxes().push_back(MakeJumpAxis());
    source.GetAxes().emplace_back("Second");
    const std::vector<uint8_t> bytes = WriteBytes(source);

    InputManager read(kMemBaseObject, kCreateObjectDefault);
    ReadBytes<StreamReadTransfer>(read, bytes);
    // A new manager starts with 18 axes; exactly two afterwards means replaced, not appended.
    ASSERT_EQ(read.GetAxes().size(), 2u);
    const InputAxis& axis = read.GetAxes()[0];
    EXPECT_EQ(axis.GetName(), "Jump");
    // The hash is not among the stored bytes, so reading has to work it out from the name.
    EXPECT_EQ(axis.GetNameHash(), HashString32("Jump"));
    EXPECT_EQ(axis.positiveButton, 32);
    EXPECT_EQ(axis.negativeButton, 'a');
    EXPECT_EQ(axis.altNegativeButton, 323);
    EXPECT_EQ(axis.altPositiveButton, 0); // stored as "", read as no key
    EXPECT_EQ(axis.joyNum, 3);
    EXPECT_TRUE(axis.snap);
    EXPECT_EQ(read.GetAxes()[1].GetName(), "Second");
    EXPECT_EQ(read.GetAxes()[1].dead, 0.001f);
}

TEST(InputManagerTransferTests, TypeTreeCarriesVersionsAndMetaFlags)
{
    InputManager input(kMemBaseObject, kCreateObjectDefault);
    TypeTree tree;
    TypeTreeBuildTransfer build(tree, 0, &input, int32_t(sizeof(input)));
    input.RunTransfer(build);

    // The first node of each name: the axis element comes before the characters of its strings.
    std::map<std::string, const TypeTreeNode*> nodes;
    for (size_t i = 0; i < tree.Nodes().size(); ++i)
        nodes.emplace(TypeTreeIterator(&tree, i).Name(), &tree.Nodes()[i]);
    EXPECT_STREQ(TypeTreeIterator(&tree, 0).Type(), "InputManager");
    EXPECT_EQ(tree.Nodes()[0].m_Version, 2);
    // Checked before the lookup, because operator[] would add a null pointer for a missing name.
    ASSERT_TRUE(nodes.count("data"));
    EXPECT_EQ(nodes["data"]->m_Version, 3);
    for (const char* flagged :
        {"m_Axes", "negativeButton", "positiveButton", "altNegativeButton", "altPositiveButton", "sensitivity", "type"})
    {
        ASSERT_TRUE(nodes.count(flagged)) << flagged;
        EXPECT_EQ(nodes[flagged]->m_MetaFlag & 0x800, 0x800u) << flagged;
    }
}

TEST(InputManagerTransferTests, OlderDataKeepsAbsentButtonsAndGainsSubmitAndCancel)
{
    OlderInputManager stored;
    stored.m_Axes.push_back({"Fire", "left ctrl", 7.0f});
    stored.m_Axes.push_back({"Bad", "Space", 1.0f});

    for (int version : {1, 2})
    {
        SCOPED_TRACE(version);
        stored.version = version;
        InputManager input(kMemBaseObject, kCreateObjectDefault);
        ReadThroughTree(input, stored);
        const dynamic_array<InputAxis>& axes = input.GetAxes();
        // Version 1 gains three axes behind the two stored ones, 2 + 3 = 5; version 2 stays as
        // stored.
        ASSERT_EQ(axes.size(), version == 1 ? 5u : 2u);
        EXPECT_EQ(axes[0].GetName(), "Fire");
        EXPECT_EQ(axes[0].positiveButton, 306);
        EXPECT_EQ(axes[0].negativeButton, 0);
        EXPECT_EQ(axes[0].sensitivity, 7.0f);
        EXPECT_EQ(axes[0].dead, 0.001f); // not stored: the construction default
        EXPECT_EQ(axes[1].positiveButton, 0); // names are case-sensitive
        if (version == 1)
        {
            EXPECT_EQ(axes[2].GetName(), "Submit");
            EXPECT_EQ(axes[3].GetName(), "Submit");
            EXPECT_EQ(axes[4].GetName(), "Cancel");
            EXPECT_EQ(axes[4].positiveButton, 27);
        }
    }
}

TEST(InputManagerTransferTests, DataWithoutAxesKeepsTheDefaults)
{
    OlderInputManager stored;
    stored.version = 2;
    stored.withAxes = false;
    InputManager input(kMemBaseObject, kCreateObjectDefault);
    // There is no m_Axes node to read, so the 18 axes from construction stay; version 2 keeps the
    // extra axes of version 1 out.
    ReadThroughTree(input, stored);
    EXPECT_EQ(input.GetAxes().size(), 18u);
}

TEST(InputManagerTransferTests, HostileCountsAndTruncatedDataDoNotCrash)
{
    InputManager source(kMemBaseObject, kCreateObjectDefault);
    const std::vector<uint8_t> bytes = WriteBytes(source);
    // Cuts at nothing, inside the 4-byte count, inside the first axis, halfway and one byte before
    // the end.
    for (size_t cut : {size_t(0), size_t(3), size_t(17), bytes.size() / 2, bytes.size() - 1})
    {
        InputManager read(kMemBaseObject, kCreateObjectDefault);
        TransferLogCapture log;
        ReadBytes<StreamReadTransfer>(read, std::vector<uint8_t>(bytes.begin(), bytes.begin() + cut));
        EXPECT_LE(read.GetAxes().size(), 18u);
    }
    std::vector<uint8_t> huge = bytes;
    const int32_t count = 0x7fffffff;
    // The array count is the first four bytes, so this announces 2147483647 axes over otherwise
    // unchanged data.
    std::memcpy(huge.data(), &count, 4);
    InputManager read(kMemBaseObject, kCreateObjectDefault);
    TransferLogCapture log;
    ReadBytes<StreamReadTransfer>(read, huge);
    EXPECT_LE(read.GetAxes().size(), huge.size());
}
