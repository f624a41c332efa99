/*
 * These tests describe, serialize, damage, parse and bind the metadata of the binary's managed
 * classes, and also start the runtime from broken files. DescribeBinary yields image descriptions,
 * Serialize turns them into bytes, Parse reads bytes back, and Bind checks descriptions against
 * the binary and decides which images and classes are visible. Corruption tests edit bytes and
 * look at Parse, while binding tests edit descriptions directly. Since a successful Bind changes
 * the running runtime, the fixture loads the intact file again after each test.
 */
#include "Platform/ScriptingRuntime/Image.h"
#include "Platform/ScriptingRuntime/MetadataFile.h"
#include "Platform/ScriptingRuntime/Registry.h"
#include "Platform/ScriptingRuntime/Runtime.h"
#include "Platform/ScriptingRuntime/Tests/RuntimeEnvironment.h"
#include "Platform/ScriptingRuntime/Tests/TestClasses.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <random>
#include <string>
#include <vector>

using namespace RuntimeTests;
using managed::MetadataFile::ImageDescription;

namespace
{
class ManagedMetadataFileTest : public testing::Test
{
protected:
    void SetUp() override
    {
        EnsureRuntimeStarted();
        std::string text = ReadValidMetadata();
        valid.assign(text.begin(), text.end());
        // The random damage test takes offsets modulo the size minus 52, so the file must be
        // longer than 52 bytes.
        ASSERT_GT(valid.size(), 52u);
    }
    // GoogleTest calls this even when an assertion ended the test early, so a test that hid
    // classes or failed halfway still gets the intact metadata back.
    void TearDown() override
    {
        // Leave the runtime as the other tests expect it.
        std::string error;
        EXPECT_TRUE(managed::MetadataFile::Load(GetDataFolder() + "/Metadata/global-metadata.dat", &error)) << error;
    }

    // Overwrites four bytes in little-endian order without changing the size, so offset + 4 must
    // not exceed it. Writing 2 at offset 4 stores 02 00 00 00.
    static void PutWord(std::vector<uint8_t>& bytes, size_t offset, uint32_t value)
    {
        for (int i = 0; i < 4; ++i)
            bytes[offset + static_cast<size_t>(i)] = static_cast<uint8_t>(value >> (8 * i));
    }
    // The inverse of PutWord: the bytes 34 12 00 00 give 0x1234. Each byte is widened to uint32_t
    // before the shift, since shifting a promoted int by 24 could reach its sign bit.
    static uint32_t Word(const std::vector<uint8_t>& bytes, size_t offset)
    {
        uint32_t value = 0;
        for (int i = 0; i < 4; ++i)
            value |= uint32_t(bytes[offset + static_cast<size_t>(i)]) << (8 * i);
        return value;
    }
    // Success is returned as the text "parsed", so callers can compare a single string for either
    // outcome.
    static std::string ParseError(const std::vector<uint8_t>& bytes)
    {
        std::vector<ImageDescription> images;
        std::string error;
        if (managed::MetadataFile::Parse(bytes.data(), bytes.size(), &images, &error))
            return "parsed";
        return error;
    }
    // Works like ParseError with "bound" for success, but a success also changes what the runtime
    // shows until TearDown loads the intact file.
    static std::string BindError(const std::vector<ImageDescription>& images)
    {
        std::string error;
        return managed::MetadataFile::Bind(images, &error) ? "bound" : error;
    }

    // The bytes of the intact file. Tests damage copies of it, so offsets read from it stay usable
    // for each case.
    std::vector<uint8_t> valid;
};

void WriteFile(const std::string& path, const std::string& bytes)
{
    // The temporary stream closes at the end of the statement, so the file is completely written
    // before the runtime opens it. An existing file is replaced.
    std::ofstream(path, std::ios::binary) << bytes;
}
} // namespace

TEST_F(ManagedMetadataFileTest, RoundTripsTheDescriptionOfThisBinary)
{
    std::vector<ImageDescription> described = managed::MetadataFile::DescribeBinary();
    std::vector<ImageDescription> parsed;
    std::string error;
    ASSERT_TRUE(managed::MetadataFile::Parse(valid.data(), valid.size(), &parsed, &error)) << error;
    // The counts are asserted and not merely expected, because the loops below index both lists
    // with the same position.
    ASSERT_EQ(parsed.size(), described.size());
    for (size_t i = 0; i < parsed.size(); ++i)
    {
        ASSERT_EQ(parsed[i].classes.size(), described[i].classes.size());
        for (size_t c = 0; c < parsed[i].classes.size(); ++c)
        {
            EXPECT_EQ(parsed[i].classes[c].name, described[i].classes[c].name);
            EXPECT_EQ(parsed[i].classes[c].parent, described[i].classes[c].parent);
            EXPECT_EQ(parsed[i].classes[c].fields.size(), described[i].classes[c].fields.size());
            EXPECT_EQ(parsed[i].classes[c].methods.size(), described[i].classes[c].methods.size());
        }
    }
    // Byte equality also covers whatever is serialized beyond the names, parents and member counts
    // compared above.
    EXPECT_EQ(managed::MetadataFile::Serialize(parsed), valid);
}

TEST_F(ManagedMetadataFileTest, CorruptFilesAreRejectedWithTheirReason)
{
    // Header words are addressed by byte offset: the string table's offset is at 12 and its size
    // at 16.
    uint32_t stringsOffset = Word(valid, 12), stringsSize = Word(valid, 16);
    // The class table's offset is at 28 and its number of records at 32.
    uint32_t classesOffset = Word(valid, 28), classCount = Word(valid, 32);
    // The first two classes that both have members of a kind (word 6: fields, word 8: methods).
    const auto twoOwners = [&](size_t countWord)
    {
        std::vector<size_t> owners;
        for (uint32_t c = 0; c < classCount && owners.size() < 2; ++c)
        {
            // A class record takes 36 bytes, or nine words. For class 2 the record starts 72 bytes
            // into the table, and its field count, word 6, is read 24 bytes further at 96.
            if (Word(valid, classesOffset + c * 36 + countWord * 4) != 0)
                owners.push_back(classesOffset + c * 36);
        }
        // The lambda returns a value, so it cannot use the ASSERT form, which returns nothing.
        EXPECT_EQ(owners.size(), 2u);
        return owners;
    };
    // The overlap cases copy the first owner's range start, at byte 20 for fields and 28 for
    // methods, into the second. Both counts are nonzero, so the two ranges must then share a
    // member.
    const std::vector<size_t> withFields = twoOwners(6), withMethods = twoOwners(8);
    // The shared classes case writes into the second image record, 12 bytes after the first, so
    // there must be two.
    ASSERT_GE(Word(valid, 24), 2u); // images
    // Each case breaks one thing. Large values test the range arithmetic as well as the limits: a
    // start of 0xFFFFFFF0 plus a count of 16 would wrap to 0 in 32 bits and seem to lie inside the
    // table.
    struct Case
    {
        const char* name;
        std::function<void(std::vector<uint8_t>&)> damage;
        // Only a part of the expected error, since the full text may hold details such as sizes.
        const char* reason;
    } cases[] = {
        {"empty", [](auto& b) { b.clear(); }, "is truncated (0 bytes"},
        {"half a header", [](auto& b) { b.resize(30); }, "is truncated (30 bytes"},
        {"cut short", [](auto& b) { b.pop_back(); }, "is truncated"},
        {"trailing bytes", [](auto& b) { b.push_back(0); }, "where its header says"},
        {"foreign", [](auto& b) { std::memcpy(b.data(), "\x89PNG", 4); }, "is not a metadata file"},
        {"newer version", [](auto& b) { PutWord(b, 4, 2); }, "has format version 2"},
        {"strings past the end", [](auto& b) { PutWord(b, 16, static_cast<uint32_t>(b.size())); }, "string table"},
        {"strings unterminated", [&](auto& b) { b[stringsOffset + stringsSize - 1] = 'x'; }, "string table"},
        {"image table past the end", [](auto& b) { PutWord(b, 24, 0x10000000); }, "a table lies outside the file"},
        {"field count overflow", [](auto& b) { PutWord(b, 40, 0xFFFFFFFF); }, "a table lies outside the file"},
        {"class name outside strings", [&](auto& b) { PutWord(b, classesOffset + 4, stringsSize); }, "invalid name"},
        {"class without a name", [&](auto& b) { PutWord(b, classesOffset + 4, 0); }, "invalid name"},
        {"members outside tables", [&](auto& b) { PutWord(b, classesOffset + 20, 0xFFFFFFF0); }, "members lie outside"},
        {"image classes outside table", [&](auto& b) { PutWord(b, Word(b, 20) + 8, 0xFFFFFFFF); },
            "classes lie outside"},
        {"images share classes", [](auto& b) { PutWord(b, Word(b, 20) + 12 + 4, Word(b, Word(b, 20) + 4)); },
            "the class ranges of two images overlap"},
        {"classes share fields",
            [&](auto& b) { PutWord(b, withFields[1] + 20, Word(b, withFields[0] + 20)); },
            "the field ranges of two classes overlap"},
        {"classes share methods",
            [&](auto& b) { PutWord(b, withMethods[1] + 28, Word(b, withMethods[0] + 28)); },
            "the method ranges of two classes overlap"},
    };
    for (const Case& c : cases)
    {
        // A fresh copy for each case keeps one kind of damage from hiding the next.
        std::vector<uint8_t> bytes = valid;
        c.damage(bytes);
        std::string error = ParseError(bytes);
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.name << ": " << error;
    }
}

TEST_F(ManagedMetadataFileTest, EveryTruncationFailsAndRandomDamageNeverCrashes)
{
    // Covers each length from 0 up to one byte short of the full file.
    for (size_t size = 0; size < valid.size(); ++size)
    {
        std::vector<uint8_t> bytes(valid.begin(), valid.begin() + static_cast<std::ptrdiff_t>(size));
        ASSERT_NE(ParseError(bytes), "parsed") << size;
    }
    // The fixed seed gives the same damage on each run, so a failing round can be repeated.
    std::mt19937 random(1234);
    for (int round = 0; round < 300; ++round)
    {
        std::vector<uint8_t> bytes = valid;
        // Offsets start at 52 to leave the leading bytes intact and let the damage reach the
        // tables behind them. With 1000 bytes, random() % 948 gives 0 to 947, so bytes 52 to 999
        // can change.
        for (int flips = 0; flips < 4; ++flips)
            bytes[52 + random() % (bytes.size() - 52)] = static_cast<uint8_t>(random());
        std::vector<ImageDescription> images;
        std::string error;
        // Either result is accepted, because damage may hit a byte that stays valid or even write
        // the value already there. Whatever parses goes on to Bind, which must cope with it too.
        if (managed::MetadataFile::Parse(bytes.data(), bytes.size(), &images, &error))
            managed::MetadataFile::Bind(images, &error);
    }
}

TEST_F(ManagedMetadataFileTest, DescriptionsOfWhatTheBinaryLacksFailToBind)
{
    std::vector<ImageDescription> images = managed::MetadataFile::DescribeBinary();
    // Returns a reference into the given list, so that a case changes its own copy of the
    // descriptions.
    auto find = [](std::vector<ImageDescription>& list, const std::string& name) -> ImageDescription&
    {
        for (ImageDescription& image : list)
        {
            if (image.name == name)
                return image;
        }
        // There is no image to refer to here, and the exception makes GoogleTest fail the test
        // instead of editing a wrong image.
        throw std::runtime_error("no image " + name);
    };
    // Each case changes one fact in descriptions that otherwise match the binary. The case without
    // a core library erases the first image, so it relies on DescribeBinary listing that library
    // first.
    struct Case
    {
        const char* name;
        std::function<void(std::vector<ImageDescription>&)> change;
        const char* reason;
    } cases[] = {
        {"foreign image",
            [](auto& list) {
                // The image has no classes, so its name alone must cause the refusal.
                list.push_back({"Ghost.dll", {}});
            },
            "describes the assembly 'Ghost.dll', which this binary does not contain"},
        {"foreign class", [&](auto& list) { find(list, "RuntimeTests.dll").classes[0].name = "Ghost"; },
            "describes the class 'RuntimeTests.Ghost' of 'RuntimeTests.dll', which this binary does not contain"},
        {"moved field",
            [&](auto& list)
            {
                // The class is found by name, so its position does not matter. The first field,
                // legs, is described at 32, and adding 4 gives the 36 named in the expected error.
                for (auto& klass : find(list, "RuntimeTests.dll").classes)
                {
                    if (klass.name == "Animal")
                        klass.fields[0].offset += 4;
                }
            },
            "the class 'RuntimeTests.Animal' has the field 'legs' as System.Int32 at 36 in the metadata"},
        {"missing method",
            [&](auto& list)
            {
                for (auto& klass : find(list, "RuntimeTests.dll").classes)
                {
                    if (klass.name == "Dog")
                        klass.methods[0].signature = "System.Void Bark()";
                }
            },
            "lacks the method 'System.Void Bark()'"},
        {"other base",
            [&](auto& list)
            {
                // Animal is still an ancestor of Puppy, through Dog, but the description must name
                // the direct base class.
                for (auto& klass : find(list, "RuntimeTests.dll").classes)
                {
                    if (klass.name == "Puppy")
                        klass.parent = "RuntimeTests.Animal";
                }
            },
            "has base class 'RuntimeTests.Animal' in the metadata and 'RuntimeTests.Dog' in this binary"},
        {"no core library", [](auto& list) { list.erase(list.begin()); }, "does not describe the core library"},
        {"image twice", [](auto& list) { list.push_back(list.back()); }, "twice"},
    };
    for (const Case& c : cases)
    {
        // Changes are made to a copy, so the next case starts from correct descriptions again.
        std::vector<ImageDescription> changed = images;
        c.change(changed);
        std::string error = BindError(changed);
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.name << ": " << error;
        EXPECT_NE(managed::Runtime::OpenAssembly(managed::Runtime::GetDomain(), "RuntimeTests.dll"), nullptr)
            << "a failed bind leaves the loaded images alone";
    }
}

TEST_F(ManagedMetadataFileTest, OnlyDescribedClassesAreVisible)
{
    std::vector<ImageDescription> images = managed::MetadataFile::DescribeBinary();
    // The remaining images still match the binary, so binding succeeds and merely leaves this one
    // out.
    std::erase_if(images, [](const ImageDescription& image) { return image.name == "RuntimeTests.dll"; });
    ASSERT_EQ(BindError(images), "bound");
    EXPECT_EQ(managed::Runtime::OpenAssembly(managed::Runtime::GetDomain(), "RuntimeTests.dll"), nullptr);
    EXPECT_NE(managed::Runtime::OpenAssembly(managed::Runtime::GetDomain(), "RuntimeTestsExtra.dll"), nullptr);
    EXPECT_NE(managed::Runtime::GetCorlib(), nullptr);

    // Described afresh, because the list above has lost the image that this part needs.
    images = managed::MetadataFile::DescribeBinary();
    for (ImageDescription& image : images)
        std::erase_if(image.classes, [](const auto& klass) { return klass.name == "Dog"; });
    ASSERT_EQ(BindError(images), "bound");
    managed::Image* first = managed::Runtime::OpenAssembly(managed::Runtime::GetDomain(), "RuntimeTests.dll");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->FindClass("RuntimeTests", "Dog"), nullptr);
    // Puppy derives from Dog and stays visible although its base class is left out of the
    // metadata.
    EXPECT_NE(first->FindClass("RuntimeTests", "Puppy"), nullptr);
}

TEST_F(ManagedMetadataFileTest, StartUpFailsWithAClearMessage)
{
    std::string folder = GetDataFolder() + "/broken";
    std::filesystem::create_directories(folder + "/Metadata");
    std::vector<std::string> messages;
    // A captureless lambda can use a static local, so the handler reaches the messages vector
    // through this pointer.
    static std::vector<std::string>* s_messages = nullptr;
    s_messages = &messages;
    managed::Runtime::SetMessageHandler([](const char* message) { s_messages->push_back(message); });

    std::vector<ImageDescription> foreign = managed::MetadataFile::DescribeBinary();
    // Ghost goes into the last image, which the expected error names as RuntimeTestsExtra.dll. The
    // file is well formed, so the failure has to come from binding and not from parsing.
    foreign.back().classes.push_back({"RuntimeTests", "Ghost", "System.Object", 1, 16, {}, {}});
    std::vector<uint8_t> foreignBytes = managed::MetadataFile::Serialize(foreign);
    struct Case
    {
        const char* name;
        // An empty string still creates a file of 0 bytes, which must give another error than a
        // missing file.
        std::optional<std::string> contents; // none: no file
        const char* reason;
    } cases[] = {
        {"missing", std::nullopt, "could not be opened: No such file or directory"},
        {"empty", "", "is truncated (0 bytes"},
        {"foreign", "GIF89a and then a good deal more bytes than a header", "is not a metadata file"},
        {"class the binary lacks", std::string(foreignBytes.begin(), foreignBytes.end()),
            "describes the class 'RuntimeTests.Ghost' of 'RuntimeTestsExtra.dll', which this binary does not contain"},
    };
    // The fixture has started the runtime, and each case needs to start it from a stopped state.
    managed::Runtime::Shutdown();
    for (const Case& c : cases)
    {
        std::string path = folder + "/Metadata/global-metadata.dat";
        // Removes what the previous case or an earlier run left behind, without which the missing
        // case would find a file. Removing a file that does not exist is no error.
        std::filesystem::remove(path);
        if (c.contents)
            WriteFile(path, *c.contents);
        // The runtime looks for Metadata/global-metadata.dat below this folder, hence the path
        // written above.
        managed::Runtime::SetFolders(folder.c_str(), folder.c_str());
        EXPECT_FALSE(managed::Runtime::Start("RI2ZIZ Root Domain")) << c.name;
        EXPECT_FALSE(managed::Runtime::IsStarted());
        const std::string& error = managed::Runtime::GetStartupError();
        EXPECT_NE(error.find("The metadata file '" + path + "' "), std::string::npos) << error;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.name << ": " << error;
        // Guards the call to back(), which must not be made on an empty vector.
        ASSERT_FALSE(messages.empty());
        // The same text must reach both the message handler and GetStartupError.
        EXPECT_EQ(messages.back(), error);
    }
    // The handler goes first, since it writes to a vector that ends with this test. The runtime is
    // then started again, as TearDown loads metadata into it.
    managed::Runtime::SetMessageHandler(nullptr);
    EnsureRuntimeStarted();
    EXPECT_STREQ(managed::Runtime::GetDomain()->GetName(), "RI2ZIZ Root Domain");
}

// A 13 KB file once built 6 million field records: every image named all its classes and every
// class all the fields.
TEST_F(ManagedMetadataFileTest, OverlappingRangesFromAFuzzerAreRefused)
{
    std::ifstream file(RADIR_SCRIPTING_CORPUS "/metadata-overlapping-ranges.dat", std::ios::binary);
    // The parentheses around the first iterator keep this from being read as a function
    // declaration.
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // A file that could not be opened also gives an empty vector, and this reports it here instead
    // of as a wrong parse error below.
    ASSERT_FALSE(bytes.empty());
    EXPECT_NE(ParseError(bytes).find("overlap"), std::string::npos) << ParseError(bytes);
}
