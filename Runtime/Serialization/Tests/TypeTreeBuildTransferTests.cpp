/*
 * Checks the trees that TypeTreeBuildTransfer records while a value's Transfer runs: node order,
 * sizes, flags, numbering, offsets into the object and the storage of names. Small structs each
 * isolate one rule, and StreamSample brings in strings, arrays, references and nested structs.
 * BuildTree puts a root node named "Base" above the fields, so node 0 is the object and its first
 * field is node 1. Nodes lie in depth-first order, which lets the tests address them by position.
 */
#include "Runtime/Serialization/Tests/StreamTransferSample.h"
#include "Runtime/Serialization/Tests/TransferTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
struct IntFloat
{
    int32_t a = 0;
    float b = 0;
    static const char* GetTypeString() { return "IntFloat"; }
    template<class T> void Transfer(T& transfer)
    {
        transfer.Transfer(a, "m_A");
        transfer.Transfer(b, "m_B");
    }
};

struct BoolAlignInt
{
    bool flag = false;
    int32_t value = 0;
    static const char* GetTypeString() { return "BoolAlignInt"; }
    template<class T> void Transfer(T& transfer)
    {
        transfer.Transfer(flag, "m_Flag");
        // Adds no node of its own; in the tree it shows only as flags on m_Flag and on the root.
        transfer.Align();
        transfer.Transfer(value, "m_Value");
    }
};

struct Numbering
{
    int32_t a = 0;
    int32_t hidden = 0;
    int32_t b = 0;
    static const char* GetTypeString() { return "Numbering"; }
    template<class T> void Transfer(T& transfer)
    {
        transfer.SetVersion(3);
        transfer.Transfer(a, "m_A");
        // Placed between two ordinary fields, so that the number given to m_B shows whether this
        // one was counted.
        transfer.Transfer(hidden, "m_Hidden", kMetaUnnumbered);
        transfer.Transfer(b, "m_B");
    }
};

// "type name" per node, indented by depth, with size and flags.
std::string Describe(const TypeTree& tree)
{
    std::string out;
    for (size_t i = 0; i < tree.Nodes().size(); ++i)
    {
        const TypeTreeIterator node(&tree, i);
        // The root has level 0, so each level below it adds two spaces; the expected text in the
        // tests relies on that and on the newline ending each node.
        out += std::string(node.Node().m_Level * 2, ' ') + node.Type() + " " + node.Name() + " "
            + std::to_string(node.Node().m_ByteSize) + " " + std::to_string(node.Node().m_MetaFlag) + "\n";
    }
    return out;
}
} // namespace

TEST(TypeTreeBuildTransferTests, FixedFieldsSumIntoTheRootAndAreNumberedDepthFirst)
{
    IntFloat value;
    const TypeTree tree = BuildTree(value);
    ASSERT_EQ(tree.Nodes().size(), 3u);
    // Two fixed fields of four bytes each: 4 + 4 = 8.
    EXPECT_EQ(tree.Nodes()[0].m_ByteSize, 8);
    EXPECT_EQ(tree.Nodes()[0].m_Index, 0);
    EXPECT_EQ(tree.Nodes()[1].m_Index, 1);
    EXPECT_EQ(tree.Nodes()[2].m_Index, 2);
    // Offsets are measured from the object's address that BuildTree hands to the builder.
    EXPECT_EQ(TypeTreeIterator(&tree, 1).ByteOffset(), int32_t(offsetof(IntFloat, a)));
    EXPECT_EQ(TypeTreeIterator(&tree, 2).ByteOffset(), int32_t(offsetof(IntFloat, b)));
    EXPECT_STREQ(TypeTreeIterator(&tree, 2).Type(), "float");
}

TEST(TypeTreeBuildTransferTests, AlignMarksTheFieldBeforeItAndTheParent)
{
    BoolAlignInt value;
    const TypeTree tree = BuildTree(value);
    // One byte for the bool and four for the int, although the stream takes eight with its three
    // bytes of padding.
    EXPECT_EQ(tree.Nodes()[0].m_ByteSize, 5); // padding is not counted
    // The parent gets a flag different from the aligned field's own, and the field after the
    // alignment gets neither.
    EXPECT_EQ(tree.Nodes()[0].m_MetaFlag, uint32_t(kMetaAnyChildAligned));
    EXPECT_EQ(tree.Nodes()[1].m_MetaFlag, uint32_t(kMetaAlignBytes));
    EXPECT_EQ(tree.Nodes()[2].m_MetaFlag, 0u);
}

TEST(TypeTreeBuildTransferTests, ContainersHaveTheirShapesAndVariableSizes)
{
    StreamSample sample;
    const TypeTree tree = BuildTree(sample);
    // A size of -1 spreads upwards: a string or array makes each node that contains it variable,
    // up to the root. Structs with only fixed fields have a sum instead, such as the reference
    // with 4 + 8 = 12.
    const std::string expected = "StreamSample Base -1 32768\n"
                                 "  int m_Number 4 0\n"
                                 "  float m_Ratio 4 0\n"
                                 "  bool m_Flag 1 16384\n"
                                 "  string m_Text -1 49152\n"
                                 "    Array Array -1 16385\n"
                                 "      int size 4 1\n"
                                 "      char data 1 1\n"
                                 "  vector m_Values -1 16384\n"
                                 "    Array Array -1 0\n"
                                 "      int size 4 0\n"
                                 "      SInt16 data 2 0\n"
                                 "  vector m_Words -1 32768\n"
                                 "    Array Array -1 32768\n"
                                 "      int size 4 0\n"
                                 "      string data -1 49152\n"
                                 "        Array Array -1 16385\n"
                                 "          int size 4 1\n"
                                 "          char data 1 1\n"
                                 "  PPtr<Object> m_Reference 12 0\n"
                                 "    int m_FileID 4 1\n"
                                 "    SInt64 m_PathID 8 1\n"
                                 "  double m_Precise 8 0\n"
                                 "  StreamingInfo m_Info -1 32768\n"
                                 "    unsigned int offset 4 0\n"
                                 "    unsigned int size 4 0\n"
                                 "    string path -1 49152\n"
                                 "      Array Array -1 16385\n"
                                 "        int size 4 1\n"
                                 "        char data 1 1\n";
    EXPECT_EQ(Describe(tree), expected);
}

TEST(TypeTreeBuildTransferTests, UnnumberedFieldsAndVersions)
{
    Numbering value;
    const TypeTree plain = BuildTree(value);
    // Node 0 is the root, 1 is m_A, 2 is m_Hidden and 3 is m_B. Without the flag the middle field
    // is numbered like the others.
    EXPECT_EQ(plain.Nodes()[2].m_Index, 2);
    EXPECT_EQ(plain.Nodes()[0].m_Version, 3);
    const TypeTree skipping = BuildTree(value, kTransferIgnoreUnnumberedFields);
    // The field keeps its node but has -1 for a number, and m_B moves up from 3 to 2.
    EXPECT_EQ(skipping.Nodes()[2].m_Index, -1);
    EXPECT_EQ(skipping.Nodes()[3].m_Index, 2);
}

TEST(TypeTreeBuildTransferTests, NamesAreSharedOrStoredOnce)
{
    TypeTree tree;
    // Results with the high bit set take no room in this tree's own string buffer, as the final
    // size shows.
    EXPECT_EQ(tree.AssignTypeTreeString("m_Name"), 0x80000000u | 427u);
    EXPECT_EQ(tree.AssignTypeTreeString(""), 0x80000000u | 1042u);
    EXPECT_EQ(tree.AssignTypeTreeString("m_Custom"), 0u);
    // "m_Custom" takes eight characters and a terminator, so the next name starts at 9. Asking for
    // "m_Custom" again returns its first position and adds nothing.
    EXPECT_EQ(tree.AssignTypeTreeString("m_Other"), 9u);
    EXPECT_EQ(tree.AssignTypeTreeString("m_Custom"), 0u);
    // Only the two custom names are stored: 9 + 8 = 17 bytes.
    EXPECT_EQ(tree.StringBuffer().size(), 17u);
}

TEST(TypeTreeBuildTransferTests, FieldsOutsideTheObjectGetNoOffset)
{
    StreamSample sample;
    const TypeTree tree = BuildTree(sample);
    // The reference's children are temporaries of the builder.
    for (size_t i = 0; i < tree.Nodes().size(); ++i)
    {
        const TypeTreeIterator node(&tree, i);
        if (std::string(node.Name()) == "m_FileID")
        {
            // A temporary lies outside the bytes of the sample, so there is no meaningful distance
            // from its start; -1 stands for that.
            EXPECT_EQ(node.ByteOffset(), -1);
        }
        if (std::string(node.Name()) == "m_Precise")
        {
            // This field is transferred after the reference, so it shows that offsets are right
            // again once the temporaries are done.
            EXPECT_EQ(node.ByteOffset(), int32_t(offsetof(StreamSample, precise)));
        }
    }
}
