/*
 * Feeds archive images to ArchiveStorageConverter, whole, in pieces, cut short or damaged, and
 * checks the callbacks and the written output. The listener opens the output from the header
 * callback, so nothing can be written unless that callback accepts. A negative answer from Feed
 * ends the feeding; otherwise Finish gives the final verdict, and the output is read after that.
 * Without a worker a refusal comes back from the same Feed call, with one it may surface in a
 * later call. The random generators have fixed seeds, so a failing round can be repeated.
 */
#include "Runtime/Serialization/Archive/ArchiveStorageConverter.h"
#include "Runtime/Serialization/Archive/ArchiveStorageReader.h"
#include "Runtime/Serialization/Tests/ArchiveConverterFuzzInput.h"
#include "Runtime/Serialization/Files/FileSystemAllocation.h"
#include "Runtime/Serialization/Tests/ArchiveTestHelpers.h"
#include "Runtime/Serialization/Tests/CompressionTestData.h"
#include "Runtime/Serialization/Tests/FileTestFixture.h"
#include "Runtime/Serialization/Tests/FuzzCorpus.h"

#include <gtest/gtest.h>

#include <chrono>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace
{
// Opens the output on the header, as the bundle loader does, and records the callbacks.
class RecordingConverterListener : public IArchiveStorageConverterListener
{
public:
    // The converter is given the listener's address, so the tests declare the listener first; it
    // is then destroyed after the converter.
    explicit RecordingConverterListener(std::string output, uint32_t compression = 2)
        : m_Output(std::move(output))
        , m_Compression(compression)
    {
    }

    bool OnHeaderParsed(ArchiveStorageConverter& converter, ArchiveStorageReader&) override
    {
        // Recorded before the refusal, so a refused header still leaves "H" behind.
        events += "H";
        if (!acceptHeader)
            return false;
        return converter.OpenOutput(m_Output.c_str(), m_Compression, 131072);
    }
    bool OnDirectoryParsed(ArchiveStorageConverter&, ArchiveStorageReader&) override
    {
        events += "D";
        return true;
    }

    // Holds one letter per callback, in order: "HD" means header, then directory, each once. There
    // is no lock on it; the threaded tests look at it after Finish.
    std::string events;
    bool acceptHeader = true;

private:
    std::string m_Output;
    uint32_t m_Compression;
};

class ArchiveStorageConverterTest : public FileTestFixture
{
protected:
    // Feeds the image in random pieces; the last answer of Feed.
    static int FeedInPieces(ArchiveStorageConverter& converter, const std::string& image, uint32_t seed)
    {
        std::mt19937 random(seed);
        int result = 0;
        for (size_t at = 0; at < image.size() && result >= 0;)
        {
            // Pieces run from 1 to 70000 bytes and the last one is cut to what is left, so header
            // fields and blocks get split at arbitrary places.
            size_t piece = std::min<size_t>(image.size() - at, 1 + random() % 70000);
            result = converter.Feed(image.data() + at, piece);
            at += piece;
        }
        // A negative answer has ended the loop early, leaving the rest of the image unfed. An
        // empty image gives 0.
        return result;
    }

    std::string Lz4Image(size_t size)
    {
        std::vector<uint8_t> data = compression_test::CompressibleBytes(size);
        std::string source = PathTo("source.radir");
        ArchiveLayout layout;
        // Puts the directory ahead of the data, so that it can be parsed while the stream is still
        // arriving.
        layout.blockInfoAfterHeader = true;
        // The second node takes size - size / 2, so an odd byte is not lost: size 5 gives nodes of
        // 2 and 3 bytes.
        EXPECT_TRUE(WriteTestArchive(source, layout, data, {{"CAB-1234", 0, size / 2, 4}, {"CAB-1234.resS", size / 2, size - size / 2, 0}}));
        return ReadText(source);
    }
};
} // namespace

TEST_F(ArchiveStorageConverterTest, Lz4StreamsInRandomPiecesAreCopiedByteForByte)
{
    const std::string image = Lz4Image(700000);
    for (bool threaded : {false, true})
    {
        for (uint32_t seed : {1u, 2u, 3u})
        {
            std::string output = PathTo("copy-" + std::to_string(threaded) + std::to_string(seed));
            RecordingConverterListener listener(output);
            ArchiveStorageConverter converter(&listener, threaded);
            ASSERT_GE(FeedInPieces(converter, image, seed), 0);
            // Starts at a value other than the expected 0, so the check below proves that Finish
            // wrote it.
            uint32_t crc = 99;
            ASSERT_TRUE(converter.Finish(crc));
            EXPECT_EQ(crc, 0u);
            EXPECT_EQ(listener.events, "HD");
            // Compared inside EXPECT_TRUE, so a mismatch does not print two images of binary data.
            EXPECT_TRUE(ReadText(output) == image) << "threaded " << threaded << " seed " << seed;
            EXPECT_EQ(converter.GetArchiveSize(), image.size());
            EXPECT_FLOAT_EQ(converter.GetProgress(), 1.0f);
        }
    }
}

TEST_F(ArchiveStorageConverterTest, HeadersAreTriedFromTheThirteenthByteAndRadirArchiveFails)
{
    const std::string image = Lz4Image(5000);
    RecordingConverterListener listener(PathTo("out"));
    ArchiveStorageConverter converter(&listener, false);
    // "RadirArchive" has 12 letters and its closing zero is the thirteenth byte, so 12 bytes are
    // too few to judge the signature. The answer 1 goes with input that is fine so far but
    // incomplete.
    EXPECT_EQ(converter.Feed(image.data(), 12), 1);
    EXPECT_EQ(converter.Feed(image.data() + 12, 34), 1) << "46 bytes: the header, not yet the block info";
    EXPECT_EQ(listener.events, "");
    EXPECT_EQ(converter.GetRequiredCacheSize(), 0u);

    // The zero is added as a char, because a zero inside the literal would end the string there.
    const std::string legacy = std::string("RadirArchive") + '\0' + std::string(100, '\1');
    RecordingConverterListener other(PathTo("out2"));
    ArchiveStorageConverter refused(&other, false);
    EXPECT_EQ(refused.Feed(legacy.data(), 12), 1);
    EXPECT_EQ(refused.Feed(legacy.data() + 12, 1), -1);
    // The format is turned down before the listener hears of it.
    EXPECT_EQ(other.events, "");
}

TEST_F(ArchiveStorageConverterTest, LegacyWebStreamsBecomeRadirFSWithTheSameNodes)
{
    std::vector<uint8_t> plain;
    // Also fills plain with the unpacked data, against which the converted archive is compared
    // below.
    const std::string image = LegacyWebArchiveImage(plain);
    for (bool threaded : {false, true})
    {
        std::string output = PathTo(threaded ? "web-threaded" : "web-inline");
        RecordingConverterListener listener(output);
        ArchiveStorageConverter converter(&listener, threaded);
        ASSERT_GE(FeedInPieces(converter, image, 7), 0);
        uint32_t crc = 0;
        ASSERT_TRUE(converter.Finish(crc));
        EXPECT_EQ(listener.events, "HD") << "the directory lies in the decoded data";
        // A rebuilt archive reports a checksum, while the byte-for-byte copies above report 0.
        EXPECT_NE(crc, 0u);

        std::string written = ReadText(output);
        // Eight bytes are compared, so the zero after the seven letters counts too.
        ASSERT_EQ(written.compare(0, 8, std::string("RadirFS") + '\0'), 0);
        ArchiveStorageReader* reader = NewFileObject<ArchiveStorageReader>(kMemFile);
        ASSERT_EQ(reader->Initialize(output.c_str(), 0), 0);
        EXPECT_NE(reader->GetHeader().flags & kArchiveBlockInfoAtEnd, 0u);
        ASSERT_EQ(reader->GetNodes().size(), 3u);
        const char* names[] = {"level0", "a.b/c", "x.resS"};
        // The first node starts at 100, not 0; the comparison with plain also covers the bytes in
        // front of it.
        const uint64_t offsets[] = {100, 150, 160};
        for (size_t i = 0; i < 3; ++i)
        {
            EXPECT_EQ(reader->GetNodes()[i].path, names[i]);
            EXPECT_EQ(reader->GetNodes()[i].offset, offsets[i]);
        }
        std::vector<uint8_t> back(plain.size());
        uint64_t read = 0;
        ASSERT_TRUE(reader->Read(0, back.size(), back.data(), read));
        EXPECT_EQ(back, plain);
        reader->Close();
        reader->Release(kMemFile);
    }
}

TEST_F(ArchiveStorageConverterTest, IncompleteInputAndRefusingListenersFail)
{
    const std::string image = Lz4Image(200000);
    {
        RecordingConverterListener listener(PathTo("short"));
        ArchiveStorageConverter converter(&listener, true);
        // Feed cannot tell that the stream stops 10 bytes early, so the gap comes to light in
        // Finish.
        ASSERT_EQ(converter.Feed(image.data(), image.size() - 10), 0);
        uint32_t crc = 0;
        EXPECT_FALSE(converter.Finish(crc));
    }
    {
        RecordingConverterListener listener(PathTo("refused"));
        listener.acceptHeader = false;
        ArchiveStorageConverter converter(&listener, false);
        EXPECT_EQ(converter.Feed(image.data(), image.size()), -1);
    }
    {
        RecordingConverterListener listener(PathTo("refused-threaded"));
        listener.acceptHeader = false;
        ArchiveStorageConverter converter(&listener, true);
        // With a worker Feed hands over the bytes and returns before the listener's refusal is
        // known.
        EXPECT_EQ(converter.Feed(image.data(), image.size()), 0);
        int result = 0;
        for (int i = 0; i < 500 && result == 0; ++i)
        {
            std::this_thread::sleep_for(std::chrono::milliseconds(4));
            // An empty Feed adds no data and serves to pick up the worker's result. 500 tries of 4
            // ms bound the wait to about 2 seconds.
            result = converter.Feed(nullptr, 0);
        }
        EXPECT_EQ(result, -1);
    }
}

TEST_F(ArchiveStorageConverterTest, DamagedStreamsNeverCrash)
{
    std::vector<uint8_t> plain;
    const std::string seeds[] = {Lz4Image(40000), LegacyWebArchiveImage(plain)};
    std::mt19937 random(99);
    for (int round = 0; round < 300; ++round)
    {
        // Even rounds damage the LZ4 image, odd rounds the legacy one.
        std::string image = seeds[round % 2];
        // The limit is drawn anew before each pass, so an image gets 1 to 6 edits, with low counts
        // more likely. They fall in the first 400 bytes, where the header lies.
        for (int e = 0; e < 1 + int(random() % 6); ++e)
            image[random() % std::min<size_t>(image.size(), 400)] = char(random());
        RecordingConverterListener listener(PathTo("fuzz"));
        ArchiveStorageConverter converter(&listener, false);
        if (FeedInPieces(converter, image, uint32_t(round)) >= 0)
        {
            uint32_t crc = 0;
            // The result is ignored, because a damaged image may still convert; the test is about
            // getting through without a crash.
            converter.Finish(crc);
        }
    }
}

// A block the worker needs whole yet larger than the throttled ring: the feeder must be let past
// the limit, or feeder and worker wait for each other forever.
TEST_F(ArchiveStorageConverterTest, ABlockLargerThanTheRingStillConvertsOnTheWorker)
{
    // Half random, so a 1 MiB block still packs to more than the ring holds.
    std::vector<uint8_t> data = compression_test::RandomBytes(1500000);
    // Bytes 0 to 7 stay random, 8 to 15 become zero, and so on. A full block thus keeps about 512
    // KiB that no codec can shrink.
    for (size_t i = 0; i < data.size(); ++i)
        data[i] = (i / 8) % 2 == 0 ? data[i] : uint8_t(0);
    std::string source = PathTo("big-blocks.radir");
    ArchiveLayout layout;
    layout.blockInfoAfterHeader = true;
    // The 1500000 bytes make one full block of 1048576 and a second of 451424.
    layout.blockSize = 1 << 20;
    ASSERT_TRUE(WriteTestArchive(source, layout, data, {{"CAB-big", 0, data.size(), 4}}));
    const std::string image = ReadText(source);
    std::string output = PathTo("big-blocks-stored");
    RecordingConverterListener listener(output, 0);
    ArchiveStorageConverter converter(&listener, true);
    // Throttling starts with the parsed header; the rest must not slip in before it.
    ASSERT_EQ(converter.Feed(image.data(), 4096), 0);
    // The archive size stays 0 until the header is parsed, which makes it the signal to wait for,
    // here for at least 2000 sleeps of 1 ms before giving up.
    for (int i = 0; i < 2000 && converter.GetArchiveSize() == 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_NE(converter.GetArchiveSize(), 0u);
    ASSERT_GE(FeedInPieces(converter, image.substr(4096), 5), 0);
    uint32_t crc = 0;
    ASSERT_TRUE(converter.Finish(crc));
    ArchiveStorageReader* reader = NewFileObject<ArchiveStorageReader>(kMemFile);
    ASSERT_EQ(reader->Initialize(output.c_str(), 0), 0);
    std::vector<uint8_t> back(data.size());
    uint64_t read = 0;
    ASSERT_TRUE(reader->Read(0, back.size(), back.data(), read));
    // The output is stored anew and not copied, so the unpacked contents are compared instead of
    // the file bytes.
    EXPECT_EQ(read, data.size());
    EXPECT_TRUE(back == data);
    reader->Close();
    reader->Release(kMemFile);
}

// While a stream is fed its blocks may lie past what has arrived, but never past the size its
// header announces.
TEST_F(ArchiveStorageConverterTest, AGrowingStreamStillRefusesBlocksPastItsAnnouncedSize)
{
    // The search starts at 12, past 8 signature bytes and a 4-byte version. The inner find stops
    // at the zero of the first text, the outer one at the zero of the second, and the size field
    // begins one byte later.
    std::string image = Lz4Image(200000);
    // The total size field follows "RadirFS\0", the format version and two version texts.
    size_t totalAt = image.find('\0', image.find('\0', 12) + 1) + 1;
    ASSERT_EQ(BigEndian64(image, totalAt), image.size());
    // Overwrites the low half of the big-endian 64-bit size. The high half is already 0 for an
    // image this small, so the announced total becomes 100.
    PutBigEndian32(image, totalAt + 4, 100);
    RecordingConverterListener listener(PathTo("short-total"));
    ArchiveStorageConverter converter(&listener, false);
    EXPECT_EQ(converter.Feed(image.data(), image.size()), -1);
    EXPECT_EQ(listener.events, "");
}

// The fuzz target's input over the seed archives, whole and damaged, in several piece sizes.
TEST_F(ArchiveStorageConverterTest, FuzzInputsOverTheSeedArchivesNeverCrash)
{
    ArchiveLogCapture quiet;
    const char* seeds[] = {"stored.radir", "lz4-info-after-header.radir", "lz4-info-at-end.radir", "lz4-web.radir",
        "lzma-streamed.radir", "lzma-whole.radir", "legacy-web-lzma.radir"};
    std::mt19937 random(31);
    int finished = 0;
    for (const char* seed : seeds)
    {
        std::vector<uint8_t> bytes = ReadCorpusFile(std::string("Archive/") + seed);
        ASSERT_FALSE(bytes.empty()) << seed;
        // The modes give pieces of 1, 978, 4886 and 54080 bytes: 0x7F, for example, is 127 * 977 =
        // 124079, modulo 70000 is 54079, plus 1. The high bit in 0x85 switches the output
        // compression from 2 to 0.
        for (uint8_t mode : {uint8_t(0), uint8_t(1), uint8_t(0x85), uint8_t(0x7F)})
        {
            std::vector<uint8_t> input(1, mode);
            input.insert(input.end(), bytes.begin(), bytes.end());
            finished += RunArchiveConverterInput(input.data(), input.size()) ? 1 : 0;
            for (int round = 0; round < 20; ++round)
            {
                // Byte 0 is the mode and is spared by the edits, so damage hits the archive and
                // the piece size stays as chosen. Cutting keeps at least that byte.
                std::vector<uint8_t> damaged = input;
                for (int e = 0; e < 1 + int(random() % 4); ++e)
                    damaged[1 + random() % (damaged.size() - 1)] = uint8_t(random());
                if (random() % 3 == 0)
                    damaged.resize(1 + random() % damaged.size());
                RunArchiveConverterInput(damaged.data(), damaged.size());
            }
        }
    }
    // Seven seeds in four modes make 28 undamaged runs, of which 8 may fail. The damaged runs are
    // not counted.
    EXPECT_GE(finished, 20) << "the undamaged seeds convert";
}

// The writer refuses a second node of the same name: the bundle would lack that file, so the
// conversion fails rather than finish without it.
TEST_F(ArchiveStorageConverterTest, ANodeTheWriterRefusesFailsTheConversion)
{
    ArchiveLogCapture quiet;
    std::vector<uint8_t> plain;
    // The extra argument gives another node the name "level0", which the image already holds.
    const std::string image = LegacyWebArchiveImage(plain, "level0");
    RecordingConverterListener listener(PathTo("duplicate-nodes"));
    ArchiveStorageConverter converter(&listener, false);
    // Feeding still succeeds, since the refused node shows in the result of Finish.
    ASSERT_GE(FeedInPieces(converter, image, 3), 0);
    uint32_t crc = 0;
    EXPECT_FALSE(converter.Finish(crc));
}
