// The GUI text's stored form: its type tree, the native stream read back both ways, and a
// big-endian stream whose colour keeps its byte order.
#include "Runtime/Fonts/GUIText.h"
#include "Runtime/Fonts/Tests/FontsTestSupport.h"
#include "Runtime/Serialization/Transfer/GenerateIDFunctor.h"
#include "Runtime/Serialization/TypeTree.h"

#include <algorithm>
#include <cstring>
#include <vector>

using TextRenderingPrivate::GUIText;

namespace
{
// Behaviour part: the game object reference (12 bytes) and the enabled flag, padded to 4.
constexpr size_t kTextOffset = 16;

// The five characters of the text need 3 bytes of padding, and the colour's four bytes all differ,
// so a lost alignment or a reversed colour shows up in ExpectEveryField. The font and material
// references are neither set here nor compared there.
void SetEveryField(GUIText& text)
{
    text.m_Text = "abcde";
    text.m_Anchor = 7;
    text.m_Alignment = 2;
    text.m_PixelOffset = Vector2f(1.5f, -2.0f);
    text.m_LineSpacing = 1.25f;
    text.m_TabSize = 2.0f;
    text.m_FontSize = 14;
    text.m_FontStyle = 3;
    text.m_Color = ColorRGBA32(10, 20, 30, 40);
    text.m_PixelCorrect = false;
    text.m_RichText = false;
}

// Exact float comparison holds because 1.5, -2, 1.25 and 2 have exact binary forms and the
// transfers move bits without arithmetic. A field added to SetEveryField needs its check here too.
void ExpectEveryField(const GUIText& text)
{
    EXPECT_EQ(text.m_Text, "abcde");
    EXPECT_EQ(text.m_Anchor, 7);
    EXPECT_EQ(text.m_Alignment, 2);
    EXPECT_EQ(text.m_PixelOffset.x, 1.5f);
    EXPECT_EQ(text.m_PixelOffset.y, -2.0f);
    EXPECT_EQ(text.m_LineSpacing, 1.25f);
    EXPECT_EQ(text.m_TabSize, 2.0f);
    EXPECT_EQ(text.m_FontSize, 14);
    EXPECT_EQ(text.m_FontStyle, 3);
    EXPECT_EQ(text.m_Color, ColorRGBA32(10, 20, 30, 40));
    EXPECT_FALSE(text.m_PixelCorrect);
    EXPECT_FALSE(text.m_RichText);
}

// Returns the first node with this name in node order, or null when there is none. Names can
// repeat in a tree, so a lookup of "Array" yields whichever array comes first. The result points
// into the tree, which must outlive it.
const TypeTreeNode* FindNode(const TypeTree& tree, const char* name)
{
    for (const TypeTreeNode& node : tree.Nodes())
        if (std::strcmp(tree.StringAt(node.m_NameStrOffset), name) == 0)
            return &node;
    return nullptr;
}
} // namespace

TEST(GUITextTransfer, TheTypeTreeCarriesVersionsAndFlags)
{
    ScopedManager<GUIText> text;
    const TypeTree tree = TypeTreeOf(*text);
    EXPECT_EQ(tree.Nodes()[0].m_Version, 3);
    EXPECT_STREQ(tree.StringAt(tree.Nodes()[0].m_TypeStrOffset), "GUIText");
    const struct
    {
        const char* name;
        const char* type;
        uint32_t meta;
        int version;
    } cases[] = {{"m_Text", "string", 0x800, 1}, {"Array", "Array", 0x801, 1}, {"m_Anchor", "SInt16", 0x800, 1},
        {"m_Alignment", "SInt16", 0x800, 1}, {"m_PixelOffset", "Vector2f", 0x200000, 1}, {"m_TabSize", "float", 0, 1},
        {"m_Font", "PPtr<Font>", 0, 1}, {"m_Material", "PPtr<Material>", 0, 1}, {"m_Color", "ColorRGBA", 0, 2},
        {"rgba", "unsigned int", 1, 1}, {"m_RichText", "bool", 0, 1}};
    for (const auto& c : cases)
    {
        const TypeTreeNode* node = FindNode(tree, c.name);
        // Stops the test on a missing node, since the checks below dereference it.
        ASSERT_NE(node, nullptr) << c.name;
        EXPECT_STREQ(tree.StringAt(node->m_TypeStrOffset), c.type) << c.name;
        // 0x4000 and 0x8000 mark alignment, which spreads from the string's inner array.
        EXPECT_EQ(node->m_MetaFlag & ~0xC000u, c.meta) << c.name;
        EXPECT_EQ(node->m_Version, c.version) << c.name;
    }
}

TEST(GUITextTransfer, EveryFieldComesBackStreamedAndThroughItsTypeTree)
{
    ScopedManager<GUIText> written;
    SetEveryField(*written);
    const std::vector<uint8_t> bytes = StreamBytesOf(*written);
    // Text length, 5 bytes padded to 8, then 2 + 2 + 8 + 4 + 4 + 12 + 12 + 4 + 4 + 4 + 1 + 1 and padding.
    ASSERT_EQ(bytes.size(), kTextOffset + 4 + 8 + 60);

    ScopedManager<GUIText> streamed;
    // The returned count must cover the trailing padding as well: 16 + 4 + 8 + 60 = 88 bytes.
    EXPECT_EQ(StreamIntoObject<StreamReadTransfer>(*streamed, bytes), bytes.size());
    ExpectEveryField(*streamed);

    ScopedManager<GUIText> throughTree;
    const TypeTree tree = TypeTreeOf(*written);
    SettingsImage image(bytes);
    // This read is driven by the nodes of the tree rather than by the fixed order of the stream,
    // so the tree and the bytes have to describe the same layout.
    TypeTreeReadTransfer transfer(tree.Root(), image.Reader(), 0, bytes.size(), 0);
    throughTree->RunTransfer(transfer);
    ExpectEveryField(*throughTree);
}

TEST(GUITextTransfer, ASwappedStreamSwapsEveryValueButTheColour)
{
    ScopedManager<GUIText> written;
    SetEveryField(*written);
    std::vector<uint8_t> bytes = StreamBytesOf(*written);
    ASSERT_EQ(bytes.size(), kTextOffset + 4 + 8 + 60);
    const auto swap
        = [&](size_t at, size_t size) { std::reverse(bytes.begin() + long(at), bytes.begin() + long(at + size)); };
    // Reversing a value in place turns the native stream into one of the other byte order. The
    // enabled flag at byte 12 is a single byte and needs no swap.
    swap(0, 4); // the game object reference
    swap(4, 8);
    swap(kTextOffset, 4);
    // First byte after the padded text: 16 + 4 + 8 = 28. The characters themselves are single
    // bytes and keep their order.
    size_t at = kTextOffset + 4 + 8;
    // In stream order: anchor, alignment, the two offset floats, line spacing, tab size, then a
    // 4-byte and an 8-byte part for the font and again for the material, then font size and style.
    // They add up to 52, so the loop ends at byte 80, where the colour starts. A new field in the
    // stream needs its size here.
    for (size_t size : {2, 2, 4, 4, 4, 4, 4, 8, 4, 8, 4, 4})
    {
        swap(at, size);
        at += size;
    }
    // The colour's four bytes stay as stored; the two flags are single bytes.
    ScopedManager<GUIText> read;
    StreamIntoObject<SwappedStreamReadTransfer>(*read, bytes);
    ExpectEveryField(*read);
}

namespace
{
// Records the ids in the order the transfer asks for them and answers with a different id, so a
// test can check both the visiting order and that the answer is written back.
class RecordingGUITextRemap : public GenerateIDFunctor
{
public:
    InstanceID GenerateInstanceID(InstanceID id, TransferMetaFlags) override
    {
        seen.push_back(id);
        return id + 100;
    }
    std::vector<InstanceID> seen;
};
} // namespace

TEST(GUITextTransfer, TheRemapPassVisitsTheFontThenTheMaterialAfterTheBehaviour)
{
    ScopedManager<GUIText> text;
    text->m_Font.SetInstanceID(2);
    text->m_Material.SetInstanceID(4);
    RecordingGUITextRemap remap;
    PPtrRemapTransfer transfer(remap, true);
    text->RunTransfer(transfer);
    // The behaviour's own references come first and their number is not fixed here, so the checks
    // count from the end. Without this assertion, size() - 2 could wrap around.
    ASSERT_GE(remap.seen.size(), 2u);
    EXPECT_EQ(remap.seen[remap.seen.size() - 2], 2) << "the font";
    EXPECT_EQ(remap.seen.back(), 4) << "then the material, last";
    // 2 + 100: the id returned by the functor has replaced the one in the reference.
    EXPECT_EQ(text->m_Font.GetInstanceID(), 102);
    EXPECT_EQ(text->m_Material.GetInstanceID(), 104);
}
