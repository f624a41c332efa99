/*
 * Exercises the LZ4 and LZMA codecs through their factories, comparing them with the LZ4 library
 * and with raw LZMA streams from a test helper. A test gets its codec from a factory and holds it
 * in a smart pointer that returns it through the codec destroy function. Lengths travel by
 * reference: room or available bytes go in, and counts can come back in the same variable, so a
 * length has to be set again before it is reused. One-shot calls come first; the last test carries
 * a stream state across many small calls.
 */
#include "Runtime/Serialization/Archive/CompressionFactory.h"
#include "Runtime/Serialization/Archive/ICompressor.h"
#include "Runtime/Serialization/Archive/IDecompressor.h"
#include "Runtime/Serialization/Tests/CompressionTestData.h"

#include <gtest/gtest.h>
#include <lz4.h>
#include <lz4hc.h>

#include <memory>

using namespace compression_test;

namespace
{
// The codec goes back through DestroyCodec with the same kMemFile label it was created with, not
// through plain delete. unique_ptr skips its deleter for a null pointer, so a factory that returns
// null needs no special case in the tests.
struct CompressorDeleter
{
    void operator()(ICompressor* codec) const { DestroyCodec(codec, kMemFile); }
};
struct DecompressorDeleter
{
    void operator()(IDecompressor* codec) const { DestroyCodec(codec, kMemFile); }
};
using CompressorPtr = std::unique_ptr<ICompressor, CompressorDeleter>;
using DecompressorPtr = std::unique_ptr<IDecompressor, DecompressorDeleter>;
} // namespace

TEST(CompressionTests, FactoriesMapTypesToCodecs)
{
    struct Case
    {
        uint32_t type;
        bool hasCompressor;
        int decompressorType; // -1: none
    };
    // Support is not symmetric. Type 1 can be decoded but not compressed, and type 3 has no
    // compressor while its decompressor reports type 2, because both LZ4 variants share one block
    // format. Types 0, 4 and 63 give null from both factories.
    const Case cases[] = {{0, false, -1}, {1, false, 1}, {2, true, 2}, {3, false, 2}, {4, false, -1}, {63, false, -1}};
    for (const Case& c : cases)
    {
        CompressorPtr compressor(CreateCompressor(c.type, kMemFile));
        DecompressorPtr decompressor(CreateDecompressor(c.type, kMemFile));
        EXPECT_EQ(compressor != nullptr, c.hasCompressor) << c.type;
        // An assertion, because the null check below would otherwise skip the type comparison for
        // a decoder that is wrongly absent.
        ASSERT_EQ(decompressor != nullptr, c.decompressorType >= 0) << c.type;
        if (decompressor)
        {
            EXPECT_EQ(static_cast<int>(decompressor->GetCompressionType()), c.decompressorType);
        }
    }
}

TEST(CompressionTests, Lz4BoundAndLimits)
{
    CompressorPtr lz4(CreateCompressor(kCompressionLz4, kMemFile));
    // The bound is n + n / 255 + 16 in integer arithmetic: for 1000 bytes that is 1000 + 3 + 16 =
    // 1019. 0x7E000000 is the largest input LZ4 accepts, and one byte more gives 0, so a caller
    // must treat a zero bound as "cannot compress" and not as an empty buffer.
    EXPECT_EQ(lz4->GetCompressBound(0), 16u);
    EXPECT_EQ(lz4->GetCompressBound(1000), 1000u + 3 + 16);
    EXPECT_EQ(lz4->GetCompressBound(0x7E000000), 0x7E000000u + 0x7E000000u / 255 + 16);
    EXPECT_EQ(lz4->GetCompressBound(0x7E000001), 0u);
    // The bound really is enough for data that does not compress at all.
    std::vector<uint8_t> noise = RandomBytes(100000);
    std::vector<uint8_t> out(lz4->GetCompressBound(noise.size()));
    // Carries the capacity in; Compress replaces it with the packed size.
    size_t length = out.size();
    EXPECT_TRUE(lz4->Compress(noise.data(), noise.size(), out.data(), length, 5));
    void* state = nullptr;
    EXPECT_FALSE(lz4->CreateStreamState(state, 5));
}

TEST(CompressionTests, Lz4RoundTripAgainstTheLibrary)
{
    CompressorPtr compressor(CreateCompressor(kCompressionLz4, kMemFile));
    DecompressorPtr decompressor(CreateDecompressor(kCompressionLz4, kMemFile));
    std::vector<uint8_t> input = CompressibleBytes(200000);

    std::vector<uint8_t> packed(compressor->GetCompressBound(input.size()));
    size_t packedLength = packed.size();
    ASSERT_TRUE(compressor->Compress(input.data(), input.size(), packed.data(), packedLength, 9));
    // Below 100000 bytes for this input, which also shows that Compress replaced the capacity with
    // the real packed size.
    EXPECT_LT(packedLength, input.size() / 2);

    // Our block is a plain LZ4 block: the library decodes it.
    std::vector<uint8_t> check(input.size());
    // The library returns the number of decoded bytes, or a negative value on error, so one
    // comparison checks both success and length. It must get packedLength and not packed.size(),
    // since the buffer was sized for the worst case.
    ASSERT_EQ(LZ4_decompress_safe(reinterpret_cast<const char*>(packed.data()), reinterpret_cast<char*>(check.data()),
                  static_cast<int>(packedLength), static_cast<int>(check.size())),
        static_cast<int>(input.size()));
    EXPECT_EQ(check, input);

    // And the library's high-compression blocks (type 3) decode with ours.
    std::vector<uint8_t> hc(LZ4_compressBound(static_cast<int>(input.size())));
    int hcLength = LZ4_compress_HC(reinterpret_cast<const char*>(input.data()), reinterpret_cast<char*>(hc.data()),
        static_cast<int>(input.size()), static_cast<int>(hc.size()), LZ4HC_CLEVEL_DEFAULT);
    ASSERT_GT(hcLength, 0);
    DecompressorPtr hcDecoder(CreateDecompressor(kCompressionLz4HC, kMemFile));
    std::vector<uint8_t> out(input.size());
    // Kept apart from hcLength because it is passed by reference; the check after the call needs
    // the untouched original.
    size_t sourceLength = static_cast<size_t>(hcLength);
    size_t outLength = out.size();
    ASSERT_TRUE(hcDecoder->Decompress(hc.data(), sourceLength, out.data(), outLength));
    EXPECT_EQ(outLength, input.size());
    EXPECT_EQ(sourceLength, static_cast<size_t>(hcLength)) << "the source length is left as given";
    EXPECT_EQ(out, input);
}

TEST(CompressionTests, Lz4Failures)
{
    CompressorPtr compressor(CreateCompressor(kCompressionLz4, kMemFile));
    DecompressorPtr decompressor(CreateDecompressor(kCompressionLz4, kMemFile));
    std::vector<uint8_t> input = CompressibleBytes(10000);
    std::vector<uint8_t> packed(16);
    size_t tooSmall = packed.size();
    EXPECT_FALSE(compressor->Compress(input.data(), input.size(), packed.data(), tooSmall, 5));
    // Failure is reported twice, by the result and by a length of 0, so the old capacity of 16
    // cannot be mistaken for a packed size.
    EXPECT_EQ(tooSmall, 0u);

    // An empty LZ4 block decodes to nothing, which counts as a failure.
    uint8_t empty[1] = {0};
    // The single zero byte is a token that announces no literals, and the block ends right after
    // it.
    size_t emptyLength = 1;
    uint8_t out[16];
    size_t outLength = sizeof(out);
    EXPECT_FALSE(decompressor->Decompress(empty, emptyLength, out, outLength));

    // Garbage and truncated input fail without touching memory beyond the buffers.
    std::vector<uint8_t> noise = RandomBytes(4096, 99);
    std::vector<uint8_t> small(64);
    size_t noiseLength = noise.size();
    size_t smallLength = small.size();
    EXPECT_FALSE(decompressor->Decompress(noise.data(), noiseLength, small.data(), smallLength));
    size_t oversized = 0x7FFFFFFF;
    // Set again because the failed call before it may have changed the length.
    smallLength = small.size();
    EXPECT_FALSE(decompressor->Decompress(noise.data(), oversized, small.data(), smallLength));
}

TEST(CompressionTests, LzmaOneShotDecodesTheLibrarysRawStream)
{
    DecompressorPtr lzma(CreateDecompressor(kCompressionLzma, kMemFile));
    std::vector<uint8_t> input = CompressibleBytes(120000);
    std::vector<uint8_t> packed = LzmaRawEncode(input);
    ASSERT_FALSE(packed.empty());
    std::vector<uint8_t> out(input.size());
    size_t sourceLength = packed.size();
    size_t outLength = out.size();
    ASSERT_TRUE(lzma->Decompress(packed.data(), sourceLength, out.data(), outLength));
    EXPECT_EQ(outLength, input.size());
    EXPECT_EQ(out, input);
    // The decoder reports how much input it consumed, which may be less than it was offered.
    EXPECT_LE(sourceLength, packed.size());

    // A shorter destination reports what it produced; callers compare it with what they expect.
    std::vector<uint8_t> half(1000);
    sourceLength = packed.size();
    outLength = half.size();
    ASSERT_TRUE(lzma->Decompress(packed.data(), sourceLength, half.data(), outLength));
    EXPECT_EQ(outLength, half.size());
    EXPECT_TRUE(std::equal(half.begin(), half.end(), input.begin()));

    // Cut input produces fewer bytes; bad properties fail.
    sourceLength = packed.size() / 2;
    outLength = out.size();
    // Cut input still returns true, so the result alone does not prove that the data is complete.
    // A caller has to compare outLength with the size it expects.
    ASSERT_TRUE(lzma->Decompress(packed.data(), sourceLength, out.data(), outLength));
    EXPECT_LT(outLength, input.size());
    uint8_t badProperties[8] = {0xFF, 0, 0, 1, 0, 0, 0, 0};
    sourceLength = sizeof(badProperties);
    outLength = out.size();
    EXPECT_FALSE(lzma->Decompress(badProperties, sourceLength, out.data(), outLength));
}

TEST(CompressionTests, LzmaProgressiveDecodingInSlicesAndWindows)
{
    DecompressorPtr lzma(CreateDecompressor(kCompressionLzma, kMemFile));
    std::vector<uint8_t> input = CompressibleBytes(150000, 3);
    std::vector<uint8_t> packed = LzmaRawEncode(input);
    void* state = nullptr;
    ASSERT_TRUE(lzma->CreateStreamState(state));

    // Four bytes are not enough to start: nothing is consumed.
    size_t fourBytes = 4;
    uint8_t window[4096];
    size_t windowLength = sizeof(window);
    // The refusal must leave the state usable: the loop below feeds the same state from the first
    // packed byte.
    EXPECT_FALSE(lzma->DecompressStream(state, packed.data(), fourBytes, window, windowLength, false));
    EXPECT_EQ(fourBytes, 4u);

    std::vector<uint8_t> out;
    size_t inputPosition = 0;
    // Slices of 777 bytes against a window of 4096 mean that either side can run out first, so a
    // call may end with input left over or with the window partly filled.
    const size_t kSlice = 777;
    while (out.size() < input.size())
    {
        size_t available = std::min(kSlice, packed.size() - inputPosition);
        size_t sourceLength = available;
        // Capped at the bytes still missing, so that out ends at exactly the input size and never
        // beyond it.
        windowLength = std::min(sizeof(window), input.size() - out.size());
        // Stays true once a slice reaches the end of the packed data, even when later rounds have
        // no input left and just drain the decoder.
        bool last = inputPosition + available == packed.size();
        ASSERT_TRUE(
            lzma->DecompressStream(state, packed.data() + inputPosition, sourceLength, window, windowLength, last));
        // With the final input on offer and neither side moving, the next round would be the same
        // as this one and the loop would not end.
        ASSERT_FALSE(sourceLength == 0 && windowLength == 0 && last) << "stalled at " << out.size();
        // Advances by what was consumed, not by what was offered; the unread rest of a slice is
        // offered again in the next round.
        inputPosition += sourceLength;
        out.insert(out.end(), window, window + windowLength);
    }
    EXPECT_EQ(out, input);

    // Resetting the state starts a new stream.
    ASSERT_TRUE(lzma->CreateStreamState(state));
    // The whole packed stream is offered at once, but the call has to stop when the 4096-byte
    // window is full. The window must then match the start of the input, not the place where the
    // first pass ended.
    size_t sourceLength = packed.size();
    windowLength = sizeof(window);
    ASSERT_TRUE(lzma->DecompressStream(state, packed.data(), sourceLength, window, windowLength, false));
    EXPECT_EQ(windowLength, sizeof(window));
    EXPECT_TRUE(std::equal(window, window + sizeof(window), input.begin()));
    lzma->DestroyStreamState(state);
    // Destroying a null state is allowed and does nothing the test has to undo, while decoding
    // with a null state is expected to return false.
    lzma->DestroyStreamState(nullptr);
    EXPECT_FALSE(lzma->DecompressStream(nullptr, packed.data(), sourceLength, window, windowLength, false));
}
