/*
 * Tests the managed binary writer and reader against a memory stream they share. One test writes a
 * value of several kinds, rewinds and reads them back in the same order; the other feeds hand-made
 * bytes to the reader and compares the exception text. The fixture starts the runtime before each
 * test, since the streams and arrays are managed objects.
 */
#include "Platform/ScriptingRuntime/ClassLibrary/BinaryReader.h"
#include "Platform/ScriptingRuntime/ClassLibrary/BinaryWriter.h"
#include "Platform/ScriptingRuntime/ClassLibrary/MemoryStream.h"
#include "Platform/ScriptingRuntime/String.h"
#include "Platform/ScriptingRuntime/Tests/RuntimeEnvironment.h"
#include "Platform/ScriptingRuntime/ThrownException.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
class ClassLibraryStreams : public testing::Test
{
protected:
    void SetUp() override { RuntimeTests::EnsureRuntimeStarted(); }

    static managed::MemoryStream* StreamOf(const std::string& bytes)
    {
        // The managed array is allocated at its full size first and then filled byte by byte, so
        // zero bytes in the input survive.
        auto* array = managed::ArrayOf<uint8_t>::New(int64_t(bytes.size()));
        for (size_t i = 0; i < bytes.size(); ++i)
            array->Data()[i] = uint8_t(bytes[i]);
        return managed::MemoryStream::New(array);
    }

    static std::string BytesOf(managed::MemoryStream* stream)
    {
        managed::ArrayOf<uint8_t>* array = stream->ToArray();
        return std::string(reinterpret_cast<const char*>(array->Data()), array->GetLength());
    }

    template<class F> static std::string Raised(F&& call) { return RuntimeTests::Raised(call); }
};
} // namespace

TEST_F(ClassLibraryStreams, WrittenValuesReadBackInOrderLittleEndian)
{
    managed::MemoryStream* stream = managed::MemoryStream::New();
    managed::BinaryWriter* writer = managed::BinaryWriter::New(stream);
    writer->Write(uint8_t(7));
    writer->Write(int32_t(0x01020304));
    writer->Write(true);
    writer->Write(1.5f);
    writer->Write(-2.25);
    std::string longText(200, 'x'); // a two-byte length prefix
    writer->Write(managed::String::NewFromUTF8(longText));
    writer->Write(managed::String::NewFromUTF8("\xc3\xa9"));
    // The byte 7 comes first, then 0x01020304 with its lowest byte leading, then true as 1. The
    // explicit count of 6 fixes how much of the literal is compared.
    EXPECT_EQ(BytesOf(stream).substr(0, 6), std::string("\x07\x04\x03\x02\x01\x01", 6));
    // The 200-character text takes a two-byte prefix because each prefix byte carries seven bits
    // of the length, at most 127. The accented letter is one character but two UTF-8 bytes after a
    // one-byte prefix. The sum is 223.
    EXPECT_EQ(stream->get_Length(), 1 + 4 + 1 + 4 + 8 + 2 + 200 + 1 + 2);

    // Writing over the middle keeps what follows.
    stream->set_Position(0);
    // Only the first byte changes, from 7 to 9. The length must stay at 223, as an overwrite does
    // not truncate the stream.
    writer->Write(uint8_t(9));
    EXPECT_EQ(stream->get_Length(), 1 + 4 + 1 + 4 + 8 + 2 + 200 + 1 + 2);

    // The one-byte write left the position at 1, so it goes back to the start before the reader
    // takes over.
    stream->set_Position(0);
    managed::BinaryReader* reader = managed::BinaryReader::New(stream);
    EXPECT_EQ(reader->ReadByte(), 9);
    EXPECT_EQ(reader->ReadInt32(), 0x01020304);
    EXPECT_TRUE(reader->ReadBoolean());
    EXPECT_EQ(reader->ReadSingle(), 1.5f);
    EXPECT_EQ(reader->ReadDouble(), -2.25);
    EXPECT_EQ(reader->ReadString()->ToUTF8(), longText);
    EXPECT_EQ(reader->ReadString()->ToUTF8(), "\xc3\xa9");
    EXPECT_EQ(stream->get_Position(), stream->get_Length());
    // Closing the reader closes the stream under it. Asking for the position then raises, while
    // ToArray still delivers all 223 bytes.
    reader->Close();
    EXPECT_EQ(Raised([&] { stream->get_Position(); }), "System.IO.IOException: Cannot access a closed Stream.");
    EXPECT_EQ(BytesOf(stream).size(), 223u);
}

// Lengths and values come from the data: a read past the end raises and keeps the position.
TEST_F(ClassLibraryStreams, ReadsPastTheEndRaiseWithoutMoving)
{
    using namespace std::string_literals;
    const std::string kEnd = "System.IO.IOException: Unable to read beyond the end of the stream.";
    struct Case
    {
        std::string bytes;
        // Selects the read: b for a byte, i for an int, d for a double; the remaining value s
        // falls through to the string read.
        char read;
        std::string raised;
    };
    // The s suffix keeps embedded zero bytes. The prefix 5 promises more than the three bytes
    // after it. FF FF FF FF 07 decodes to 0x7FFFFFFF, the largest int, with no data behind it. In
    // the last case the fifth byte still has its continuation bit set, which an int length cannot
    // have.
    const Case cases[] = {
        {""s, 'b', kEnd},
        {"\x01\x02\x03"s, 'i', kEnd},
        {"\x00\x00\x00\x00\x00\x00\xf0"s, 'd', kEnd},
        {"\x05"
         "abc"s,
            's', kEnd},
        {"\xff\xff\xff\xff\x07"s, 's', kEnd},
        {"\xff\xff\xff\xff\xff\x01"s, 's',
            "System.IO.IOException: Too many bytes in what should have been a 7-bit encoded integer."},
    };
    for (const Case& c : cases)
    {
        managed::MemoryStream* stream = StreamOf(c.bytes);
        managed::BinaryReader* reader = managed::BinaryReader::New(stream);
        EXPECT_EQ(Raised(
                      [&]
                      {
                          if (c.read == 'b')
                              reader->ReadByte();
                          else if (c.read == 'i')
                              reader->ReadInt32();
                          else if (c.read == 'd')
                              reader->ReadDouble();
                          else
                              reader->ReadString();
                      }),
            c.raised)
            << c.read;
        // A string read has to take its length prefix before it can find the text missing, so the
        // position is compared for the fixed-size reads alone.
        if (c.read != 's')
        {
            EXPECT_EQ(stream->get_Position(), 0) << c.read;
        }
    }
    managed::MemoryStream* stream = StreamOf("ab");
    // Searching backwards from position 0 matches at the start or not at all, so this checks the
    // exception class and leaves the message open. Position 3 lies beyond the two bytes of the
    // stream.
    EXPECT_EQ(Raised([&] { stream->set_Position(3); }).rfind("System.ArgumentOutOfRangeException", 0), 0u);
    EXPECT_EQ(Raised([&] { managed::BinaryReader::New(nullptr); }).rfind("System.ArgumentNullException", 0), 0u);
}
