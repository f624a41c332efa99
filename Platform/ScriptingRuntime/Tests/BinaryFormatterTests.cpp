/*
 * Feeds the object-stream codec graphs it wrote itself and streams put together byte by byte, then
 * checks what comes back or why it is refused. RichGraph supplies valid input, which the tests
 * read back, hand to a Python reader and cut short. StreamBytes supplies hand-made input, and Read
 * turns either sort into a Stored, or into null with a reason. Errors in writing and in file calls
 * surface as managed exceptions instead, which Raised reduces to a class name for comparison. The
 * last two tests cover Base64 text and whole-file operations.
 */
#include "Platform/ScriptingRuntime/ClassLibrary/Convert.h"
#include "Platform/ScriptingRuntime/ClassLibrary/File.h"
#include "Platform/ScriptingRuntime/ClassLibrary/Serialization/BinaryFormatter.h"
#include "Platform/ScriptingRuntime/Objects.h"
#include "Platform/ScriptingRuntime/Tests/RuntimeEnvironment.h"
#include "Platform/ScriptingRuntime/Tests/TestClasses.h"
#include "Platform/ScriptingRuntime/ThrownException.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace
{
using managed::String;
using RuntimeTests::Stored;

String* Text(const char* text)
{
    return String::NewFromUTF8(text);
}

// Gives the full name of the class of the managed exception the call raises, or a fixed text that
// matches no class name when the call returns. The comparison is on the exact class, so a subclass
// of the expected exception fails the test. Other C++ exceptions pass through.
template<class F> std::string Raised(F&& call)
{
    try
    {
        call();
    }
    catch (const managed::ThrownException& thrown)
    {
        return thrown.GetException()->GetClass()->GetFullName();
    }
    return "(nothing raised)";
}

// A stream built record by record, for what the codec itself never writes.
struct StreamBytes
{
    std::vector<uint8_t> bytes;
    StreamBytes& Byte(uint8_t value)
    {
        bytes.push_back(value);
        return *this;
    }
    // Copies the value in the host's byte order, so on a little-endian machine Int(1) appends 01
    // 00 00 00.
    StreamBytes& Int(int32_t value)
    {
        const auto* raw = reinterpret_cast<const uint8_t*>(&value);
        bytes.insert(bytes.end(), raw, raw + 4);
        return *this;
    }
    // The length goes out as one byte. The format's string lengths use the high bit to say that
    // another length byte follows, so the text must stay under 128 bytes.
    StreamBytes& Text(const std::string& text)
    {
        Byte(static_cast<uint8_t>(text.size()));
        bytes.insert(bytes.end(), text.begin(), text.end());
        return *this;
    }
    // Names object 1 as the root and gives version 1.0. That is why most hand-made streams number
    // their first object 1 and their library 2.
    StreamBytes& Header() { return Byte(0).Int(1).Int(-1).Int(1).Int(0); }
};

class ClassLibraryBinaryFormatter : public testing::Test
{
protected:
    void SetUp() override { RuntimeTests::EnsureRuntimeStarted(); }

    static Stored* NewStored(int32_t count)
    {
        auto* stored = managed::New<Stored>();
        stored->count = count;
        return stored;
    }

    // Stored is the root type the reader will accept, which is what makes the static cast valid.
    // On failure the result is null, and the reason goes to error if one was passed.
    static Stored* Read(const std::vector<uint8_t>& bytes, std::string* error = nullptr)
    {
        return static_cast<Stored*>(
            managed::BinaryFormatter::Deserialize(bytes.data(), bytes.size(), managed::ClassOf<Stored>(), error));
    }

    // A graph with every kind of field: shared objects, a cycle, runs of nulls, a dictionary.
    static Stored* RichGraph()
    {
        Stored* root = NewStored(42);
        root->flag = true;
        root->small = 200;
        root->shortValue = -12345;
        // Minus 2 to the 40th does not fit 32 bits, so a codec that narrowed the field would be
        // caught.
        root->big = -(int64_t(1) << 40);
        root->ratio = 0.2f;
        root->precise = 1.0 / 3.0;
        root->name = Text("h\xc3\xa9llo");
        // Element 1 is not assigned and stays 0, so the array holds 7, 0, -1.
        root->numbers = managed::ArrayOf<int32_t>::New(3);
        (*root->numbers)[0] = 7;
        (*root->numbers)[2] = -1;
        root->words = managed::ArrayOf<String*>::New(3);
        (*root->words)[0] = root->name; // the same string object twice
        (*root->words)[2] = Text("");
        // Index 0 and index 4 hold the child, so the null runs are 1 to 3 and 5 to 304. The second
        // run, 300 long, is too big for a one-byte count and forces a wider one.
        root->children = managed::ArrayOf<Stored*>::New(305);
        Stored* child = NewStored(1);
        (*root->children)[0] = child;
        (*root->children)[4] = child; // three nulls between, then 300 after
        child->next = root; // a cycle back to the root
        root->table = managed::Dictionary<String*, int32_t>::New();
        // Three keys go in and the middle one comes out again, which leaves a freed entry between
        // two live ones. The reader in the next test but one sees "two" as Keys[1], so the hole
        // must not reach the stream.
        root->table->set_Item(Text("one"), 1);
        root->table->set_Item(Text("gone"), 0);
        root->table->set_Item(Text("two"), 2);
        root->table->Remove(Text("gone"));
        // Not zero, so that the 0 found after reading proves the field was left out rather than
        // stored.
        root->transientValue = 99;
        return root;
    }
};
} // namespace

TEST_F(ClassLibraryBinaryFormatter, GraphsComeBackWithTheirValuesSharingAndCycles)
{
    const std::vector<uint8_t> bytes = managed::BinaryFormatter::Serialize(RichGraph());
    std::string error;
    Stored* read = Read(bytes, &error);
    ASSERT_NE(read, nullptr) << error;
    EXPECT_TRUE(read->flag);
    EXPECT_EQ(read->small, 200);
    EXPECT_EQ(read->shortValue, -12345);
    EXPECT_EQ(read->count, 42);
    EXPECT_EQ(read->big, -(int64_t(1) << 40));
    EXPECT_EQ(read->ratio, 0.2f);
    EXPECT_EQ(read->precise, 1.0 / 3.0);
    EXPECT_EQ(read->name->ToUTF8(), "h\xc3\xa9llo");
    ASSERT_NE(read->numbers, nullptr);
    EXPECT_EQ(read->numbers->GetLength(), 3u);
    EXPECT_EQ((*read->numbers)[2], -1);
    ASSERT_NE(read->words, nullptr);
    // Compares pointers, not text: two equal strings at different addresses would fail here.
    EXPECT_EQ((*read->words)[0], read->name) << "a string written once is one object again";
    EXPECT_EQ((*read->words)[1], nullptr);
    EXPECT_EQ((*read->words)[2]->GetLength(), 0);
    ASSERT_EQ(read->children->GetLength(), 305u);
    EXPECT_EQ((*read->children)[0], (*read->children)[4]);
    EXPECT_EQ((*read->children)[0]->next, read) << "the cycle closes on the root";
    // The first and last index of each null run, where a count wrong by one would show.
    for (uint32_t i : {1u, 3u, 5u, 304u})
        EXPECT_EQ((*read->children)[i], nullptr) << i;
    ASSERT_NE(read->table, nullptr);
    EXPECT_EQ(read->table->get_Count(), 2);
    EXPECT_EQ(read->table->get_Item(Text("two")), 2);
    EXPECT_FALSE(read->table->ContainsKey(Text("gone")));
    EXPECT_EQ(read->transientValue, 0) << "a not-serialized field is not stored";
    // Byte equality also needs object numbering and field order to be repeatable. The source graph
    // had transientValue 99 and this one has 0, so the field cannot influence the stream.
    EXPECT_EQ(managed::BinaryFormatter::Serialize(read), bytes) << "writing what was read gives the same stream";
}

// The stream parses under the record grammar in a reader written apart from the codec.
TEST_F(ClassLibraryBinaryFormatter, AnIndependentReaderDecodesTheStream)
{
    const std::vector<uint8_t> bytes = managed::BinaryFormatter::Serialize(RichGraph());
    const std::string path = RuntimeTests::GetDataFolder() + "/rich.bin";
    // The stream is a temporary, destroyed at the end of this statement. That flushes and closes
    // the file before the Python process opens it.
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    // RADIR_NRBF_READER is joined to its neighbours as a string literal, so the build has to
    // define it as a quoted path.
    const std::string command = "python3 '" RADIR_NRBF_READER "' '" + path + "'";
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string output;
    char buffer[4096];
    // Drains the pipe to its end before pclose waits for the process. A reader with more output
    // than the pipe holds would otherwise block.
    for (size_t read; (read = fread(buffer, 1, sizeof(buffer), pipe)) > 0;)
        output.append(buffer, read);
    EXPECT_EQ(pclose(pipe), 0) << output;
    std::filesystem::remove(path);
    // Each text ends in a newline, so "count=42" cannot be satisfied by "count=421". The search is
    // for a substring, so the start of the line is not pinned. "<ref 1>" is the root, reached
    // again through the cycle.
    for (const char* line : {"$root=RuntimeTests.Stored\n", "count=42\n", "ratio=0.2\n", "shortValue=-12345\n",
             "name='h\xc3\xa9llo'\n", "children.Length=305\n", "children[4].count=1\n", "children[0].next=<ref 1>\n",
             "children[304]=None\n", "table.Keys[1]='two'\n", "table.Values[1]=2\n", "numbers[2]=-1\n"})
        EXPECT_NE(output.find(line), std::string::npos) << line << " in\n" << output;
}

TEST_F(ClassLibraryBinaryFormatter, AClassNotMarkedSerializableIsRefused)
{
    auto* holder = managed::New<RuntimeTests::NotStored>();
    EXPECT_EQ(Raised([&] { managed::BinaryFormatter::Serialize(holder); }),
        "System.Runtime.Serialization.SerializationException");
}

TEST_F(ClassLibraryBinaryFormatter, OnlyTheRootTypeAndTheClassesItsFieldsNameAreMade)
{
    // StoredElsewhere can be written without an exception; the refusal comes from the reader,
    // which is given Stored as the root type.
    auto* other = managed::New<RuntimeTests::StoredElsewhere>();
    other->count = 3;
    std::string error;
    EXPECT_EQ(Read(managed::BinaryFormatter::Serialize(other), &error), nullptr);
    EXPECT_NE(error.find("not one the reader accepts"), std::string::npos) << error;
    // A root of a class the fields do name, but not the root type.
    std::vector<uint8_t> text = managed::BinaryFormatter::Serialize(Text("root"));
    EXPECT_EQ(Read(text, &error), nullptr);
}

TEST_F(ClassLibraryBinaryFormatter, EveryCutOfAStreamFailsCleanly)
{
    const std::vector<uint8_t> bytes = managed::BinaryFormatter::Serialize(RichGraph());
    // Runs from the empty stream to one that lacks just its last byte. The whole stream is left
    // out because it would succeed.
    for (size_t size = 0; size < bytes.size(); ++size)
    {
        // Each cut gets its own buffer, so a read past its end leaves the allocation instead of
        // quietly finding the bytes that used to follow.
        const std::vector<uint8_t> cut(bytes.begin(), bytes.begin() + std::ptrdiff_t(size));
        EXPECT_EQ(Read(cut), nullptr) << size;
    }
}

// Streams that keep the grammar but ask too much, or break its rules, give null and a reason.
TEST_F(ClassLibraryBinaryFormatter, HostileStreamsGiveNullWithAReason)
{
    struct Case
    {
        const char* what;
        StreamBytes stream;
        // A piece of the error text. It ties each case to the rule it is meant to break, so a
        // refusal for some other cause fails the test.
        const char* reason;
    };
    // The chained calls return a reference into a temporary. The lambda's plain return type makes
    // it a copy, taken while the temporary is still alive, so each case starts from its own
    // prefix.
    auto stored = [] { return StreamBytes().Header().Byte(12).Int(2).Text("RuntimeTests"); };
    // A class "Chain" whose one member "next" is a Chain, its values nested inline 40 deep.
    StreamBytes deep = StreamBytes().Header().Byte(12).Int(2).Text("RuntimeTests");
    // Object 1 defines the layout: one member "next" of class Chain from library 2. Its value is
    // whatever record follows.
    deep.Byte(5).Int(1).Text("Chain").Int(1).Text("next").Byte(4).Text("Chain").Int(2).Int(2);
    // Ids 3 to 42 give 40 records, each reusing the layout of object 1 and standing as the "next"
    // of the one before. Ids 1 and 2 are already taken by the first object and the library.
    for (int32_t id = 3; id < 43; ++id)
        deep.Byte(1).Int(id).Int(1);
    // A null closes the innermost "next" and the end record follows, so the stream is complete and
    // depth is the one thing left to refuse.
    deep.Byte(10).Byte(11);
    std::vector<Case> cases;
    cases.push_back({"deep nesting", deep, "deeper"});
    cases.push_back(
        {"a huge primitive array", stored().Byte(15).Int(1).Int(0x7fffffff).Byte(8).Byte(11), "more elements"});
    // One null run of 5000000 would fill this array lawfully, so comparing the length with the
    // bytes that remain is not enough to explain the case: a few bytes can ask for a large
    // allocation.
    cases.push_back({"a huge object array in a few bytes",
        stored().Byte(16).Int(1).Int(5000000).Byte(14).Int(5000000).Byte(11), "more elements"});
    // The array has two elements and the run claims three.
    cases.push_back(
        {"a run of nulls past its array", stored().Byte(16).Int(1).Int(2).Byte(13).Byte(3).Byte(11), "passes the end"});
    cases.push_back({"a negative length", stored().Byte(17).Int(1).Int(-1).Byte(11), "negative"});
    cases.push_back(
        {"an id defined twice", stored().Byte(6).Int(1).Text("a").Byte(6).Int(1).Text("b").Byte(11), "twice"});
    // The class refers to library 9, and this stream starts from the bare header, so no library
    // was defined.
    cases.push_back(
        {"a library never defined", StreamBytes().Header().Byte(5).Int(1).Text("X").Int(0).Int(9), "library"});
    cases.push_back({"an unknown record", stored().Byte(99), "cannot stand"});
    // Each length byte carries seven bits. Four full ones and the last make 35 bits, more than a
    // 32-bit length can hold.
    cases.push_back({"a string length of six bytes",
        stored().Byte(6).Int(1).Byte(0xff).Byte(0xff).Byte(0xff).Byte(0xff).Byte(0x7f), "out of range"});
    // Writes the header by hand because Header() fixes the version at 1.0; here the major number
    // is 2.
    cases.push_back({"another version", StreamBytes().Byte(0).Int(1).Int(-1).Int(2).Int(0).Byte(11), "version"});
    cases.push_back({"bytes after the end", stored().Byte(6).Int(1).Text("a").Byte(11).Byte(0), "follow"});
    // The header promises object 1 as the root, but the stream ends without defining it.
    cases.push_back({"a dangling root", stored().Byte(11), "root"});
    for (const Case& test : cases)
    {
        // Declared inside the loop so that a reason left by an earlier case cannot satisfy this
        // one.
        std::string error;
        EXPECT_EQ(Read(test.stream.bytes, &error), nullptr) << test.what;
        EXPECT_NE(error.find(test.reason), std::string::npos) << test.what << ": " << error;
    }
}

// A member whose value is an inline record of a class not seen before grows the class list while
// the outer record still reads its members.
TEST_F(ClassLibraryBinaryFormatter, MembersHoldingInlineRecordsOfNewClassesAreRead)
{
    StreamBytes stream = StreamBytes().Header().Byte(12).Int(2).Text("RuntimeTests");
    const char* names[] = {"Outer", "Middle", "Inner", "Last"};
    for (int32_t level = 0; level < 4; ++level)
    {
        // Each level declares "child", a class, and "count", a primitive. The next pass writes the
        // child's value in place, so four records are open at once.
        stream.Byte(5).Int(level + 10).Text(names[level]).Int(2).Text("child").Text("count").Byte(4).Byte(0);
        stream.Text(level < 3 ? names[level + 1] : "Last").Int(2).Byte(8).Int(2);
    }
    // The null is Last's child. The counts then come innermost first, 4 for Last down to 1 for
    // Outer, since each record reads its count only after its child is finished.
    stream.Byte(10).Int(4).Int(3).Int(2).Int(1).Byte(11);
    std::string error;
    EXPECT_EQ(Read(stream.bytes, &error), nullptr);
    // These classes are foreign to Stored, so null is expected. What matters is that the reason is
    // the refused class and not a parsing error.
    EXPECT_NE(error.find("not one the reader accepts"), std::string::npos) << error;
}

TEST_F(ClassLibraryBinaryFormatter, ARecordWithOtherMembersThanTheClassFails)
{
    std::vector<uint8_t> bytes = managed::BinaryFormatter::Serialize(NewStored(5));
    // Rename the member "count" to "coUnt": a layout the class does not have.
    const std::string name = "count";
    auto at = std::search(bytes.begin(), bytes.end(), name.begin(), name.end());
    ASSERT_NE(at, bytes.end());
    // Turns the 'u' at index 2 into a capital. The name keeps its length, so the length byte and
    // the records after it still parse, and only the comparison with the class's fields can fail.
    at[2] = 'U';
    std::string error;
    EXPECT_EQ(Read(bytes, &error), nullptr);
    EXPECT_NE(error.find("members are not the class's fields"), std::string::npos) << error;
}

TEST_F(ClassLibraryBinaryFormatter, Base64RoundTripsAndRefusesWhatIsNotBase64)
{
    struct Case
    {
        std::vector<uint8_t> bytes;
        const char* text;
    };
    // The inputs leave two, one and no padding signs. The bytes fb ff 00 split into the six-bit
    // values 62, 63, 60 and 0, giving "+/8A" and so covering the two symbols of the alphabet that
    // are not letters or digits.
    for (const Case& test : std::vector<Case> {{{}, ""}, {{'f'}, "Zg=="}, {{'f', 'o'}, "Zm8="},
             {{'f', 'o', 'o'}, "Zm9v"}, {{0xfb, 0xff, 0x00, 0x10}, "+/8AEA=="}})
    {
        auto* array = managed::ArrayOf<uint8_t>::New(int64_t(test.bytes.size()));
        // An empty vector may give a null data pointer, which memcpy must not receive even for
        // zero bytes.
        if (!test.bytes.empty())
            std::memcpy(array->Data(), test.bytes.data(), test.bytes.size());
        EXPECT_EQ(managed::Convert::ToBase64String(array)->ToUTF8(), test.text);
        managed::ArrayOf<uint8_t>* back = managed::Convert::FromBase64String(Text(test.text));
        EXPECT_EQ(std::vector<uint8_t>(back->begin(), back->end()), test.bytes) << test.text;
    }
    // "Zm9v" gives three bytes and "Zg==" one, so four remain once the blanks and the line break
    // are dropped.
    EXPECT_EQ(managed::Convert::FromBase64String(Text(" Zm9v\r\nZg== "))->GetLength(), 4u) << "white space is skipped";
    // In order: an incomplete group, a foreign character, padding inside a group, data after
    // padding, too much padding, and characters outside ASCII.
    for (const char* bad : {"Zm9", "Zm9v!", "Z=9v", "Zg==Zg==", "Z===", "\xc3\xa9\xc3\xa9"})
        EXPECT_EQ(Raised([&] { managed::Convert::FromBase64String(Text(bad)); }), "System.FormatException") << bad;
}

TEST_F(ClassLibraryBinaryFormatter, FilesAreWrittenWholeAndMovesNeverOverwrite)
{
    const std::string folder = RuntimeTests::GetDataFolder();
    String* path = Text((folder + "/file.bin").c_str());
    String* other = Text((folder + "/other.bin").c_str());
    auto* bytes = managed::ArrayOf<uint8_t>::New(3);
    (*bytes)[1] = 9;
    managed::File::WriteAllBytes(path, bytes);
    EXPECT_TRUE(managed::File::Exists(path));
    EXPECT_FALSE(std::filesystem::exists(folder + "/file.bin.tmp"));
    EXPECT_EQ((*managed::File::ReadAllBytes(path))[1], 9);
    managed::File::WriteAllBytes(other, bytes);
    // The failed move must leave the source in place, because the same move is repeated below once
    // the target has been deleted.
    EXPECT_EQ(Raised([&] { managed::File::Move(path, other); }), "System.IO.IOException");
    managed::File::Delete(other);
    managed::File::Move(path, other);
    EXPECT_FALSE(managed::File::Exists(path));
    EXPECT_EQ(Raised([&] { managed::File::ReadAllBytes(path); }), "System.IO.IOException");
    managed::File::Delete(other);
    // The file is already gone. Deleting it again must raise nothing, since an exception here
    // would escape and fail the test.
    managed::File::Delete(other);
    // The folder does not exist, and writing is expected to raise rather than create it.
    EXPECT_EQ(Raised([&] { managed::File::WriteAllBytes(Text((folder + "/missing/x.bin").c_str()), bytes); }),
        "System.IO.IOException");
}
