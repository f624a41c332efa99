#include "Game/Services/Json/JsonArray.h"
#include "Game/Services/Json/JsonBinaryReader.h"
#include "Game/Services/Json/JsonBinaryWriter.h"
#include "Game/Services/Json/JsonNode.h"
#include "Game/Services/Json/JsonObject.h"
#include "Game/Services/Json/JsonPlaceholder.h"
#include "Game/Services/Json/JsonText.h"
#include "Game/Services/Json/JsonValue.h"
#include "Game/Tests/GameTestSupport.h"
#include "Platform/ScriptingRuntime/Class.h"
#include "Platform/ScriptingRuntime/ClassLibrary/BinaryReader.h"
#include "Platform/ScriptingRuntime/ClassLibrary/BinaryWriter.h"
#include "Platform/ScriptingRuntime/ClassLibrary/MemoryStream.h"
#include "ScriptApi/Tests/ScriptApiTestEnvironment.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>
#include <sys/stat.h>
#include <vector>

using Game::JsonNode;
using ScriptApiTests::CatchManaged;

namespace
{
class JsonNodes : public GameTests::GameTest
{
};

managed::String* S(const char* text)
{
    return managed::String::NewFromUTF8(text);
}

std::string Text(JsonNode* node)
{
    return node->ToString()->ToUTF8();
}

JsonNode* ParseUtf8(const char* text)
{
    return Game::JsonText::Parse(S(text));
}

std::string Binary(JsonNode* node)
{
    Game::JsonBinaryWriter writer;
    node->WriteBinary(writer);
    return writer.Bytes();
}

JsonNode* FromBinary(const std::string& bytes)
{
    Game::JsonBinaryReader reader(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    return JsonNode::ReadBinary(reader);
}

bool IsPlaceholder(JsonNode* node)
{
    return node != nullptr && node->klass == managed::ClassOf<Game::JsonPlaceholder>();
}
} // namespace

TEST_F(JsonNodes, ParsesForgivinglyAndKeepsLeavesAsTheirText)
{
    struct Case
    {
        const char* text;
        const char* expected; // the compact text of the result, or "null"
    };
    const Case cases[] = {
        // An empty quoted value is never added; numbers keep their text.
        {R"({"a": 1, "b": [2, "x"], "c": ""})", R"({"a":"1","b":["2","x"]})"},
        // Input that ends early returns the innermost container still open.
        {R"({"a": {"b": 1})", R"({"a":{"b":"1"}})"},
        {R"({"a": {"b": 1)", "{}"}, // the token still pending at the end is dropped
        {"42", "null"},
        {"", "null"},
        {R"("just text")", "null"},
        // White space outside quotes never reaches a token; quotes may stand inside one.
        {R"({"f": t r u e, "g": ab"cd"})", R"({"f":"true","g":"abcd"})"},
        // Line breaks are skipped even inside quotes; tabs and spaces inside quotes are kept.
        {"{\"k\": \"a\r\nb\tc d\"}", "{\"k\":\"ab\\tc d\"}"},
        // A key is trimmed when a bracket closes its value, not when a comma does.
        {R"({" k ": 1, " m ": [1]})", R"({" k ":"1","m":["1"]})"},
        {R"({"q": 1 })", R"({"q":"1"})"},
        {R"({"e": "\"\\\/\u0041\n"})", R"({"e":"\"\\/A\n"})"},
        // Backslashes outside quotes skip themselves and the next character.
        {R"([1\x, 2])", R"(["1","2"])"},
        // A value or container under an empty key is not added to an object.
        {R"({"": 1, "": [2], "z": 3})", R"({"z":"3"})"},
        // Closing brackets are not matched by kind.
        {R"({"a": [1}])", R"({"a":["1"]})"},
    };
    for (const Case& c : cases)
    {
        JsonNode* node = ParseUtf8(c.text);
        EXPECT_EQ(node == nullptr ? std::string("null") : Text(node), c.expected) << c.text;
    }

    JsonNode* root = ParseUtf8(R"({"a": {"b": 1}, "c": {"d": 2}})");
    EXPECT_EQ(root->get_Item(S("c"))->get_Item(S("d"))->get_IntValue(), 2);
    EXPECT_EQ(root->get_Item(0)->get_Item(S("b"))->get_Value()->ToUTF8(), "1");
}

TEST_F(JsonNodes, MalformedTextRaisesTheLibrarysErrors)
{
    struct Case
    {
        const char* text;
        const char* className;
        const char* message;
    };
    const Case cases[] = {
        {"[1, 2]]", "System.Exception", JsonNode::kTooManyClosing},
        {"}", "System.Exception", JsonNode::kTooManyClosing},
        {R"({"a": "open)", "System.Exception", JsonNode::kMismatchedQuotes},
        {R"({"a": "\uZZZZ"})", "System.FormatException", nullptr},
        {R"({"a": "\u12)", "System.ArgumentOutOfRangeException", nullptr},
        {"{\"a\": \"\\", "System.IndexOutOfRangeException", nullptr},
    };
    for (const Case& c : cases)
    {
        const auto raised = CatchManaged([&] { ParseUtf8(c.text); });
        EXPECT_EQ(raised.className, c.className) << c.text;
        if (c.message != nullptr)
        {
            EXPECT_EQ(raised.message, c.message) << c.text;
        }
    }
}

TEST_F(JsonNodes, MissingEntriesReadAsPlaceholdersThatCreateThemOnce)
{
    JsonNode* object = ParseUtf8(R"({"a": 1})");
    EXPECT_EQ(object->get_Count(), 1);
    EXPECT_EQ(object->get_Item(S("missing"))->get_IntValue(), 0);
    EXPECT_EQ(object->get_Count(), 2);
    EXPECT_EQ(object->get_Item(S("missing"))->get_Value()->ToUTF8(), "0");

    // A chained assignment builds every missing level.
    JsonNode* placeholder = object->get_Item(S("x"));
    EXPECT_TRUE(JsonNode::op_Equality(placeholder, nullptr));
    EXPECT_EQ(JsonNode::op_Implicit(placeholder), nullptr);
    placeholder->get_Item(S("y"))->set_Item(S("z"), JsonNode::op_Implicit(S("deep")));
    EXPECT_EQ(Text(object), R"({"a":"1","missing":"0","x":{"y":{"z":"deep"}}})");
    EXPECT_EQ(CatchManaged([&] { placeholder->set_IntValue(3); }).className, "System.NullReferenceException");

    // Arrays: out of range reads a placeholder that appends; missing keys never reach an array.
    JsonNode* array = Game::JsonArray::New();
    EXPECT_TRUE(IsPlaceholder(array->get_Item(5)));
    array->get_Item(5)->set_BoolValue(true);
    array->set_Item(9, JsonNode::op_Implicit(S("b")));
    EXPECT_EQ(Text(array), R"(["true","b"])");
    EXPECT_EQ(array->get_Item(S("k"))->GetArray()->get_Count(), 0);
    EXPECT_EQ(array->get_Count(), 3);
    EXPECT_NE(object->get_Item(S("fresh"))->GetObject(), nullptr);
    EXPECT_EQ(object->get_Item(S("a"))->GetObject(), nullptr);
}

TEST_F(JsonNodes, ValuesConvertWithTheInvariantPointAndFailToZero)
{
    struct Case
    {
        const char* text;
        int32_t asInt;
        float asFloat;
        bool asBool;
    };
    const Case cases[] = {
        {"5", 5, 5.0f, true},
        {" -12 ", -12, -12.0f, true},
        {"1.5", 0, 1.5f, true},
        {"1,5", 0, 0.0f, true},
        {"2147483648", 0, 2147483648.0f, true},
        {"TrUe", 0, 0.0f, true},
        {"false", 0, 0.0f, false},
        {"", 0, 0.0f, false},
        {"abc", 0, 0.0f, true},
        {"+-5", 0, 0.0f, true},
        {"+5", 5, 5.0f, true},
    };
    for (const Case& c : cases)
    {
        Game::JsonValue* value = Game::JsonValue::New(S(c.text));
        EXPECT_EQ(value->get_IntValue(), c.asInt) << c.text;
        EXPECT_EQ(value->get_FloatValue(), c.asFloat) << c.text;
        EXPECT_EQ(value->get_BoolValue(), c.asBool) << c.text;
    }
    // A value made from no text reads as the empty text.
    Game::JsonValue* empty = Game::JsonValue::New(nullptr);
    EXPECT_EQ(empty->get_IntValue(), 0);
    EXPECT_EQ(empty->get_FloatValue(), 0.0f);
    EXPECT_EQ(empty->get_DoubleValue(), 0.0);
    EXPECT_FALSE(empty->get_BoolValue());

    // The setters' words for the values without digits read back as those values.
    Game::JsonValue* special = Game::JsonValue::New(nullptr);
    special->set_FloatValue(std::numeric_limits<float>::quiet_NaN());
    EXPECT_TRUE(std::isnan(special->get_FloatValue())) << special->get_Value()->ToUTF8();
    special->set_DoubleValue(-std::numeric_limits<double>::infinity());
    EXPECT_EQ(special->get_DoubleValue(), -std::numeric_limits<double>::infinity());
    special->set_FloatValue(std::numeric_limits<float>::infinity());
    EXPECT_EQ(special->get_FloatValue(), std::numeric_limits<float>::infinity());
    EXPECT_EQ(FromBinary(Binary(special))->get_Value()->ToUTF8(), "Infinity");
    EXPECT_EQ(Game::JsonValue::New(S("nan"))->get_DoubleValue(), 0.0) << "only the setters' own words";

    Game::JsonValue* number = Game::JsonValue::New(nullptr);
    number->set_DoubleValue(0.25);
    EXPECT_EQ(number->get_Value()->ToUTF8(), "0.25");
    number->set_FloatValue(1e20f);
    EXPECT_EQ(number->get_Value()->ToUTF8(), "1E+20");
}

TEST_F(JsonNodes, ObjectsKeepInsertionOrderForPositionAndRemoval)
{
    Game::JsonObject* object = Game::JsonObject::New();
    object->Add(S("b"), JsonNode::op_Implicit(S("1")));
    object->Add(S("a"), JsonNode::op_Implicit(S("2")));
    object->Add(S("b"), JsonNode::op_Implicit(S("3"))); // replaces in place
    EXPECT_EQ(Text(object), R"({"b":"3","a":"2"})");
    EXPECT_EQ(object->get_Item(1)->get_Value()->ToUTF8(), "2");
    EXPECT_EQ(object->get_Item(2), nullptr);

    object->Add(nullptr, JsonNode::op_Implicit(S("anonymous")));
    ASSERT_EQ(object->get_Count(), 3);
    JsonNode* anonymous = object->get_Item(2);
    EXPECT_EQ(object->Remove(anonymous), anonymous);
    EXPECT_EQ(object->Remove(anonymous), nullptr);
    EXPECT_EQ(object->Remove(0)->get_Value()->ToUTF8(), "3");
    EXPECT_EQ(object->Remove(S("nothing")), nullptr);
    EXPECT_EQ(Text(object), R"({"a":"2"})");

    Game::JsonObject* guid = Game::JsonObject::New();
    guid->Add(JsonNode::op_Implicit(S("v")));
    std::string key = guid->ToString()->ToUTF8();
    ASSERT_GE(key.size(), 40u);
    key = key.substr(2, 36);
    EXPECT_EQ(key[8], '-');
    EXPECT_EQ(key[14], '4');
    EXPECT_EQ(key[23], '-');

    EXPECT_EQ(ParseUtf8(R"({"a": [1, {"b": "x\"y"}]})")->ToString(S(""))->ToUTF8(),
        "{\n\t\"a\":[\n\t\t\"1\",\n\t\t{\n\t\t\t\"b\":\"x\\\"y\"\n\t\t}\n\t]\n}");
}

// Printed text is gathered in pieces: every unit must land once and in order, whether a text
// ends a piece, straddles two or is longer than any piece.
TEST_F(JsonNodes, LongDocumentsPrintWholeAndInOrder)
{
    Game::JsonArray* array = Game::JsonArray::New();
    std::string expected = "[";
    for (int i = 0; i < 400; ++i)
    {
        // Lengths from 0 to well past a piece, quotes (escaped on output) at uneven places.
        const size_t length = i == 200 ? 100000 : size_t(i * 37 % 1501);
        std::string text;
        std::string escaped;
        for (size_t n = 0; n < length; ++n)
        {
            const char unit = n % 97 == 13 ? '"' : char('a' + (n + size_t(i)) % 26);
            text += unit;
            escaped += unit == '"' ? "\\\"" : std::string(1, unit);
        }
        array->Add(JsonNode::op_Implicit(S(text.c_str())));
        expected += (i > 0 ? ",\"" : "\"") + escaped + "\"";
    }
    expected += "]";
    EXPECT_EQ(Text(array), expected);
    EXPECT_EQ(JsonNode::EscapeText(S(std::string(70000, '"').c_str()))->ToUTF8(), [] {
        std::string quotes;
        for (int n = 0; n < 70000; ++n)
            quotes += "\\\"";
        return quotes;
    }());
}

// Records of one shape share their key texts; a key that lands where another was kept must still
// read as its own text, whether it keys a value or a container.
TEST_F(JsonNodes, RecordsShareRepeatedKeysAndEachKeyKeepsItsOwnText)
{
    std::string text = "[";
    std::string expected = "[";
    for (int record = 0; record < 3; ++record)
    {
        text += record > 0 ? ", {" : "{";
        expected += record > 0 ? ",{" : "{";
        for (int k = 0; k < 300; ++k)
        {
            const std::string key = "key" + std::to_string(k * 7919 % 1000);
            const std::string value = std::to_string(record * 1000 + k);
            const bool nested = k % 10 == 3;
            text += (k > 0 ? ", \"" : "\"") + key + "\": " + (nested ? "{\"in\": " + value + "}" : value);
            const std::string printed = nested ? "{\"in\":\"" + value + "\"}" : "\"" + value + "\"";
            expected += (k > 0 ? ",\"" : "\"") + key + "\":" + printed;
        }
        text += "}";
        expected += "}";
    }
    JsonNode* root = ParseUtf8((text + "]").c_str());
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(Text(root), expected + "]");

    JsonNode* records = ParseUtf8(R"([{"id": 1, "at": {"x": 2}}, {"id": 3, "at": {"x": 4}}])");
    auto keyOf = [](JsonNode* object) { return static_cast<Game::JsonObject*>(object)->dict->keys->Data()[0]; };
    EXPECT_EQ(keyOf(records->get_Item(0)), keyOf(records->get_Item(1)));
    EXPECT_EQ(keyOf(records->get_Item(0)->get_Item(1)), keyOf(records->get_Item(1)->get_Item(1)));
}

TEST_F(JsonNodes, BinaryFormPicksTheNarrowestTagAndReadsBackTheSameTexts)
{
    struct Case
    {
        const char* text;
        uint8_t tag;
        size_t size;
    };
    const Case cases[] = {
        {"5", 4, 5},
        {"1.5", 7, 5},
        {"abc", 3, 5},
        {"3.14159265358979", 5, 9},
        {"true", 6, 2},
        {"05", 3, 4}, // 5 would not write back as 05
        {"True", 3, 6},
    };
    for (const Case& c : cases)
    {
        const std::string bytes = Binary(Game::JsonValue::New(S(c.text)));
        ASSERT_EQ(bytes.size(), c.size) << c.text;
        EXPECT_EQ(uint8_t(bytes[0]), c.tag) << c.text;
        EXPECT_EQ(FromBinary(bytes)->get_Value()->ToUTF8(), c.text);
    }

    JsonNode* tree = ParseUtf8(R"({"z": [1, 2.5, "x"], "a": {"k": "long text of some length"}, "m": false})");
    EXPECT_EQ(Text(FromBinary(Binary(tree))), Text(tree));

    // A lone surrogate (an escape of the text form) is stored as the character it reads back as,
    // so the binary form writes back the same bytes.
    const std::string lone = Binary(ParseUtf8(R"(["t\uDDDDst"])"));
    EXPECT_NE(lone.find("t\xEF\xBF\xBDst"), std::string::npos);
    EXPECT_EQ(Binary(FromBinary(lone)), lone);

    JsonNode* single = ParseUtf8(R"({"key": "value"})");
    managed::String* base64 = single->WriteBinaryToBase64();
    EXPECT_EQ(base64->ToUTF8(), "AgEAAAADa2V5AwV2YWx1ZQ==");
    EXPECT_EQ(Text(JsonNode::ReadBinaryFromBase64(base64)), R"({"key":"value"})");

    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "radir-json-binary-test";
    std::filesystem::remove_all(folder);
    managed::String* path = S((folder / "nested" / "tree.bin").string().c_str());
    const mode_t mask = umask(022);
    tree->WriteBinaryToFile(path);
    single->WriteBinaryToFile(path); // shorter: nothing of the longer file may remain
    umask(mask);
    EXPECT_EQ(std::filesystem::file_size((folder / "nested" / "tree.bin")), Binary(single).size());
    EXPECT_EQ(Text(JsonNode::ReadBinaryFromFile(path)), Text(single));
    // The player's alone whatever the umask, folders included; a link at the name is not followed.
    namespace fs = std::filesystem;
    EXPECT_EQ(fs::status(folder / "nested" / "tree.bin").permissions() & fs::perms::all,
        fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(fs::status(folder / "nested").permissions() & fs::perms::all, fs::perms::owner_all);
    std::ofstream(folder / "elsewhere") << "kept";
    fs::remove(folder / "nested" / "tree.bin");
    fs::create_symlink(folder / "elsewhere", folder / "nested" / "tree.bin");
    EXPECT_NE(CatchManaged([&] { tree->WriteBinaryToFile(path); }).message, "");
    std::ifstream kept(folder / "elsewhere");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "kept");
    std::filesystem::remove_all(folder);

    EXPECT_EQ(CatchManaged([&] { single->WriteCompressedToBase64(); }).message, JsonNode::kNoCompression);
}

// Counts and lengths come from the data: each is bounded by the bytes that remain.
TEST_F(JsonNodes, HostileBinaryRaisesInsteadOfTrustingCounts)
{
    using namespace std::string_literals;
    struct Case
    {
        std::string bytes;
        const char* message;
    };
    const Case cases[] = {
        {"\x09"s, "JSON binary error: unknown node tag 9"},
        {"\x00"s, "JSON binary error: unknown node tag 0"},
        {"\x01\xfb\xff\xff\xff"s, "JSON binary error: a count exceeds the data"},
        {"\x01\xff\xff\xff\x7f\x03\x00"s, "JSON binary error: a count exceeds the data"},
        {"\x03\x64\x61\x62"s, "JSON binary error: the data ends early"},
        {"\x03\xff\xff\xff\xff\xff\x01"s, "JSON binary error: a text length is malformed"},
        {"\x04\x01\x02"s, "JSON binary error: the data ends early"},
        {""s, "JSON binary error: the data ends early"},
    };
    for (const Case& c : cases)
    {
        const auto raised = CatchManaged([&] { FromBinary(c.bytes); });
        EXPECT_EQ(raised.className, "System.Exception");
        EXPECT_EQ(raised.message, c.message);
    }
    std::string deep;
    for (int i = 0; i < 5000; ++i)
        deep += "\x01\x01\x00\x00\x00"s;
    EXPECT_EQ(CatchManaged([&] { FromBinary(deep); }).message, JsonNode::kTooDeep);
}

// A null child writes nothing, so it is not counted either: both forms read back.
TEST_F(JsonNodes, NullChildrenAreLeftOutOfBothForms)
{
    auto* array = static_cast<JsonNode*>(Game::JsonArray::New());
    array->Add(static_cast<JsonNode*>(nullptr));
    array->Add(Game::JsonValue::New(S("x")));
    EXPECT_EQ(array->get_Count(), 2);
    EXPECT_EQ(Text(array), "[\"x\"]");
    JsonNode* back = FromBinary(Binary(array));
    ASSERT_EQ(back->get_Count(), 1);
    EXPECT_EQ(back->get_Item(0)->get_Value()->ToUTF8(), "x");

    auto* object = static_cast<JsonNode*>(Game::JsonObject::New());
    object->Add(S("gone"), nullptr);
    object->Add(S("kept"), Game::JsonValue::New(S("y")));
    EXPECT_EQ(Text(object), "{\"kept\":\"y\"}");
    back = FromBinary(Binary(object));
    ASSERT_EQ(back->get_Count(), 1);
    EXPECT_EQ(back->get_Item(S("kept"))->get_Value()->ToUTF8(), "y");
}

// The parser builds any depth without recursing; what it built is written as deep as the binary
// reader reads, and deeper trees raise instead of overflowing the stack.
TEST_F(JsonNodes, OutputGoesAsDeepAsTheReaderAndRaisesBeyond)
{
    auto nested = [](int levels) { return ParseUtf8((std::string(size_t(levels), '[') + std::string(size_t(levels), ']')).c_str()); };
    JsonNode* deepest = nested(Game::JsonBinaryReader::kMaxDepth);
    EXPECT_EQ(Text(FromBinary(Binary(deepest))).size(), size_t(2 * Game::JsonBinaryReader::kMaxDepth));
    for (int levels : {Game::JsonBinaryReader::kMaxDepth + 1, 50000})
    {
        JsonNode* tooDeep = nested(levels);
        EXPECT_EQ(CatchManaged([&] { Text(tooDeep); }).message, JsonNode::kTooDeepToWrite) << levels;
        EXPECT_EQ(CatchManaged([&] { Binary(tooDeep); }).message, JsonNode::kTooDeepToWrite) << levels;
    }
}

// Scripts write and read nodes amid their own values: each read stops right after its node.
TEST_F(JsonNodes, NodesGoThroughScriptStreamsBetweenOtherValues)
{
    JsonNode* tree = ParseUtf8(R"({"z": [1, 2.5, "x"], "m": false})");
    JsonNode* single = ParseUtf8(R"({"key": "value"})");
    managed::MemoryStream* stream = managed::MemoryStream::New();
    managed::BinaryWriter* writer = managed::BinaryWriter::New(stream);
    tree->WriteBinary(writer);
    writer->Write(int32_t(77));
    single->WriteBinaryToStream(stream);
    EXPECT_EQ(stream->get_Length(), int64_t(Binary(tree).size() + 4 + Binary(single).size()));

    stream->set_Position(0);
    managed::BinaryReader* reader = managed::BinaryReader::New(stream);
    EXPECT_EQ(Text(JsonNode::ReadBinary(reader)), Text(tree));
    EXPECT_EQ(reader->ReadInt32(), 77);
    EXPECT_EQ(Text(JsonNode::ReadBinaryFromStream(stream)), Text(single));
    EXPECT_FALSE(stream->get_CanRead());

    // A damaged node raises the library's error and leaves the stream where it was.
    const std::string bytes = Binary(tree);
    managed::MemoryStream* cut = managed::MemoryStream::New();
    managed::BinaryWriter::New(cut)->WriteBytes(bytes.data(), bytes.size() - 1);
    cut->set_Position(0);
    EXPECT_EQ(CatchManaged([&] { JsonNode::ReadBinary(managed::BinaryReader::New(cut)); }).message,
        "JSON binary error: the data ends early");
    EXPECT_EQ(cut->get_Position(), 0);

    EXPECT_EQ(CatchManaged([&] { single->WriteCompressedToStream(stream); }).message, JsonNode::kNoCompression);
    EXPECT_EQ(CatchManaged([&] { JsonNode::ReadCompressedFromStream(cut); }).message, JsonNode::kNoCompression);
    const managed::Method* method
        = managed::ClassOf<JsonNode>()->FindMethod("WriteBinary", 1, managed::kSearchInstanceOnly);
    ASSERT_NE(method, nullptr);
}
