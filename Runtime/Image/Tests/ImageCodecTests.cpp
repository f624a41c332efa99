/*
 * Runs the PNG and JPEG decoders and the PNG encoders over fixture files and generated pictures
 * and compares the results with known pixels. Decode drives either decoder through one order: set
 * the source, check for failure, size a buffer from the reported width and height, decode, check
 * again. An empty result stands for failure, and the decoder belongs to the caller, so a test can
 * ask it for its state afterwards. The encoder round trips decode with flip where they compare
 * against image memory, whose row 0 is the picture's bottom row.
 */
#include "Runtime/Image/Decoders/FallbackImage.h"
#include "Runtime/Image/Decoders/JpegDecoder.h"
#include "Runtime/Image/Decoders/PngDecoder.h"
#include "Runtime/Image/Decoders/PngEncoder.h"
#include "Runtime/Image/Decoders/PngFrameEncoder.h"
#include "Runtime/Image/Image.h"
#include "Runtime/Image/Tests/ImageTestSupport.h"
#include "Runtime/Serialization/Files/FileSystem.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include <zlib.h>

namespace
{
using Bytes = std::vector<uint8_t>;

Bytes ReadFixture(const char* name)
{
    std::ifstream file(ImageFixturePath(name), std::ios::binary);
    // A missing fixture is reported by name here but does not stop the test; the caller goes on
    // with an empty buffer.
    EXPECT_TRUE(file.good()) << name;
    return Bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

// Pixels of a binary PPM (or PGM, widened to RGB) as written by djpeg.
Bytes ReadNetpbmRGB(const char* name, int& width, int& height)
{
    const Bytes file = ReadFixture(name);
    // The first 32 bytes are enough for the text header, so the stream never has to carry the
    // whole binary picture.
    std::string header(file.begin(), file.begin() + std::min<size_t>(file.size(), 32));
    std::istringstream in(header);
    std::string magic;
    int maximum;
    in >> magic >> width >> height >> maximum;
    // Reading maximum stops right behind its last digit, and one whitespace byte separates it from
    // the pixels. For "P6\n13 9\n255\n" tellg gives 11 and the pixels start at 12.
    const size_t offset = static_cast<size_t>(in.tellg()) + 1;
    Bytes pixels(file.begin() + offset, file.end());
    // P5 is the one-channel binary format. Repeating each grey value three times lets the caller
    // compare it with an RGB24 decode.
    if (magic == "P5")
    {
        Bytes rgb;
        for (uint8_t v : pixels)
            rgb.insert(rgb.end(), {v, v, v});
        return rgb;
    }
    return pixels;
}

// Returns tightly packed rows, width · bytesPerPixel bytes each, or an empty vector if the decoder
// failed at either stage. The size is only asked for once the source has been accepted, since it
// determines the allocation.
template<typename Decoder>
Bytes Decode(const Bytes& file, TextureFormat format, int32_t bytesPerPixel, bool flip, Decoder& decoder)
{
    decoder.SetMemorySource(file.data(), file.size());
    if (decoder.HasFailed())
        return {};
    const int32_t rowBytes = decoder.GetWidth() * bytesPerPixel;
    // 16 bytes of 0xCD follow the image. The last of them must survive the decode, and all 16 are
    // cut off before the result is compared.
    Bytes pixels(size_t(rowBytes) * decoder.GetHeight() + 16, 0xCD);
    decoder.Decode(pixels.data(), rowBytes, flip, format);
    if (decoder.HasFailed())
        return {};
    EXPECT_EQ(pixels[pixels.size() - 1], 0xCD);
    pixels.resize(pixels.size() - 16);
    return pixels;
}

Bytes FlipRows(const Bytes& pixels, size_t rowBytes)
{
    Bytes flipped;
    // The decrement sits in the condition because row is unsigned: three rows are visited as 2, 1,
    // 0, and the loop ends without testing for a negative value.
    for (size_t row = pixels.size() / rowBytes; row-- > 0;)
        flipped.insert(flipped.end(), pixels.begin() + row * rowBytes, pixels.begin() + (row + 1) * rowBytes);
    return flipped;
}

// PNGs of one 13x9 picture written by ImageMagick in the layouts libpng must expand; the
// expected RGBA pixels were read from the same files by PIL.
TEST(PngDecoder, EveryLayoutMatchesAnIndependentReader)
{
    for (const char* name : {"rgba8", "rgba16", "rgb16", "palette", "greyalpha", "grey2", "trns", "adam7"})
    {
        const Bytes expected = ReadFixture((std::string(name) + ".rgba").c_str());
        PngDecoder decoder;
        const Bytes got
            = Decode(ReadFixture((std::string(name) + ".png").c_str()), kTexFormatRGBA32, 4, false, decoder);
        EXPECT_EQ(decoder.GetWidth(), 13) << name;
        // Comparing the vectors also compares their lengths, so a wrong height shows here although
        // only the width is checked by itself: 13 · 9 · 4 = 468 bytes.
        EXPECT_EQ(got, expected) << name;
    }
}

TEST(PngDecoder, ChannelOrdersAndTheBottomRowFirst)
{
    const Bytes file = ReadFixture("rgba8.png");
    const Bytes expected = ReadFixture("rgba8.rgba");
    PngDecoder argbDecoder, bgraDecoder, flipDecoder;
    const Bytes argb = Decode(file, kTexFormatARGB32, 4, false, argbDecoder);
    const Bytes bgra = Decode(file, kTexFormatBGRA32, 4, false, bgraDecoder);
    // The loop below indexes all three buffers by the expected size, so a failed decode has to end
    // the test here.
    ASSERT_EQ(argb.size(), expected.size());
    ASSERT_EQ(bgra.size(), expected.size());
    for (size_t i = 0; i < expected.size(); i += 4)
    {
        // Source bytes R, G, B, A sit at i to i + 3, so ARGB picks offsets 3, 0, 1, 2 and BGRA
        // picks 2, 1, 0, 3.
        ASSERT_EQ(Bytes(argb.begin() + i, argb.begin() + i + 4),
            Bytes({expected[i + 3], expected[i], expected[i + 1], expected[i + 2]}));
        ASSERT_EQ(Bytes(bgra.begin() + i, bgra.begin() + i + 4),
            Bytes({expected[i + 2], expected[i + 1], expected[i], expected[i + 3]}));
    }
    EXPECT_EQ(Decode(file, kTexFormatRGBA32, 4, true, flipDecoder), FlipRows(expected, 13 * 4));

    // Opaque files get an opaque alpha in front for ARGB32.
    PngDecoder rgbDecoder;
    // Byte 0 is the alpha of the first pixel in ARGB32. The file has no alpha channel, so the
    // decoder has to supply the 255.
    const Bytes opaque = Decode(ReadFixture("rgb16.png"), kTexFormatARGB32, 4, false, rgbDecoder);
    ASSERT_FALSE(opaque.empty());
    EXPECT_EQ(opaque[0], 255);
}

TEST(PngDecoder, FileGammaIsCorrectedForAScreenGammaOfTwo)
{
    const Bytes plain = ReadFixture("rgba8.rgba");
    PngDecoder decoder;
    const Bytes corrected = Decode(ReadFixture("gamma.png"), kTexFormatRGBA32, 4, false, decoder);
    ASSERT_EQ(corrected.size(), plain.size());
    // gAMA 0.45455: v' = 255 (v / 255)^(1 / (2.0 · 0.45455)).
    for (size_t i : {size_t(1), size_t(4 * 20 + 0), size_t(4 * 50 + 2)})
    {
        const double expected = 255.0 * std::pow(plain[i] / 255.0, 1.0 / (2.0 * 0.45455));
        EXPECT_NEAR(corrected[i], expected, 1.0) << i;
    }
}

// Offset of a chunk's type in a PNG file.
size_t FindChunk(const Bytes& file, const char* type)
{
    for (size_t at = 8; at + 8 <= file.size();)
    {
        const uint32_t length = (uint32_t(file[at]) << 24) | (file[at + 1] << 16) | (file[at + 2] << 8) | file[at + 3];
        if (memcmp(file.data() + at + 4, type, 4) == 0)
            return at + 4;
        at += 12 + length;
    }
    return std::string::npos;
}

TEST(PngDecoder, BadInputFailsWithSizeZero)
{
    const Bytes good = ReadFixture("rgba8.png");
    Bytes badCrc = good;
    const size_t idat = FindChunk(badCrc, "IDAT");
    ASSERT_NE(idat, std::string::npos);
    // The big-endian length in front of the type leads to the checksum, which follows directly
    // after the data.
    const uint32_t idatLength
        = (uint32_t(good[idat - 4]) << 24) | (good[idat - 3] << 16) | (good[idat - 2] << 8) | good[idat - 1];
    badCrc[idat + 4 + idatLength] ^= 0x01; // the data is intact, its checksum is not

    // 65549 x 65545 with a valid checksum: libpng accepts it, an image could not hold it.
    Bytes wide = good;
    const size_t ihdr = FindChunk(wide, "IHDR");
    // Width and height are big-endian 32-bit values at the start of the IHDR data. Setting the
    // second byte of each adds 65536: 13 becomes 65549 and 9 becomes 65545.
    wide[ihdr + 4 + 1] = 0x01;
    wide[ihdr + 8 + 1] = 0x01;
    // A PNG checksum covers the type and the data but not the length: 4 + 13 = 17 bytes here,
    // which is also why it is stored at ihdr + 17, highest byte first. Without the new value the
    // file would fail for its checksum and never test the size limit.
    const uint32_t crc = static_cast<uint32_t>(crc32(0, wide.data() + ihdr, 4 + 13));
    for (int i = 0; i < 4; ++i)
        wide[ihdr + 17 + i] = static_cast<uint8_t>(crc >> (24 - 8 * i));

    struct Case
    {
        const char* what;
        Bytes bytes;
    };
    // The cases fail at different depths. Eight bytes are just the signature with no chunk behind
    // it, and the garbage case shares only the first four signature bytes.
    const Case cases[] = {
        {"truncated", Bytes(good.begin(), good.begin() + good.size() / 2)},
        {"header only", Bytes(good.begin(), good.begin() + 8)},
        {"garbage after the signature", Bytes({0x89, 'P', 'N', 'G', 1, 2, 3, 4, 5, 6, 7, 8, 9})},
        {"empty", Bytes()},
        {"damaged IDAT checksum", badCrc},
        {"size too large for an image", wide},
    };
    for (const Case& c : cases)
    {
        PngDecoder decoder;
        const Bytes pixels = Decode(c.bytes, kTexFormatRGBA32, 4, false, decoder);
        EXPECT_TRUE(decoder.HasFailed()) << c.what;
        EXPECT_EQ(decoder.GetWidth(), 0) << c.what;
        EXPECT_EQ(decoder.GetHeight(), 0) << c.what;
    }

    // Told to ignore checksums, the damaged file decodes.
    PngDecoder tolerant;
    // This has to precede Decode, which sets the source and reads the file in one go.
    tolerant.SetCheckCRC(false);
    EXPECT_EQ(Decode(badCrc, kTexFormatRGBA32, 4, false, tolerant).size(), size_t(13 * 9 * 4));

    PngDecoder nothing;
    // A null pointer must be refused even though the size claims 10 bytes.
    nothing.SetMemorySource(nullptr, 10);
    EXPECT_TRUE(nothing.HasFailed());
    PngDecoder wrongFormat;
    // The file is good, so the failure comes from the requested output: this decoder does not
    // write RGB24.
    EXPECT_TRUE(Decode(good, kTexFormatRGB24, 3, false, wrongFormat).empty());
    EXPECT_TRUE(wrongFormat.HasFailed());
}

// JPEGs written by cjpeg; the expected pixels are djpeg's output of the same files.
TEST(JpegDecoder, MatchesTheReferenceDecoderBitForBit)
{
    for (const char* name : {"photo", "progressive", "grey"})
    {
        int width = 0, height = 0;
        const Bytes expected = ReadNetpbmRGB((std::string(name) + ".expected.ppm").c_str(), width, height);
        JpegDecoder decoder;
        // The comparison allows no rounding difference. The grey file is also asked for as RGB24,
        // which its expected pixels match after widening.
        const Bytes got = Decode(ReadFixture((std::string(name) + ".jpg").c_str()), kTexFormatRGB24, 3, false, decoder);
        EXPECT_EQ(decoder.GetWidth(), width) << name;
        EXPECT_EQ(got, expected) << name;
    }
}

TEST(JpegDecoder, ChannelOrdersFlipAndTruncatedFiles)
{
    const Bytes file = ReadFixture("photo.jpg");
    int width = 0, height = 0;
    const Bytes rgb = ReadNetpbmRGB("photo.expected.ppm", width, height);
    struct Case
    {
        TextureFormat format;
        int32_t bytesPerPixel;
        int order[4]; // source channel (0-2 rgb, 3 opaque) of each output byte
    };
    // For ARGB32 the order 3, 0, 1, 2 makes the pixel at x = 1 expect 255, R, G, B in bytes 4 to
    // 7. The -1 of BGR24 is never read, because k stops at bytesPerPixel.
    const Case cases[] = {
        {kTexFormatRGBA32, 4, {0, 1, 2, 3}},
        {kTexFormatARGB32, 4, {3, 0, 1, 2}},
        {kTexFormatBGR24, 3, {2, 1, 0, -1}},
        {kTexFormatBGRA32, 4, {2, 1, 0, 3}},
    };
    for (const Case& c : cases)
    {
        JpegDecoder decoder;
        const Bytes got = Decode(file, c.format, c.bytesPerPixel, true, decoder);
        // The size check covers the full height; the loop then needs only memory row 0 to prove
        // both the channel order and the flip.
        ASSERT_EQ(got.size(), size_t(width) * height * c.bytesPerPixel) << c.format;
        // With flip, memory row 0 is the picture's bottom row.
        for (int x = 0; x < width; ++x)
            for (int k = 0; k < c.bytesPerPixel; ++k)
            {
                const int source = c.order[k];
                // The reference pixels run from the top down, so the bottom row starts at pixel
                // (height - 1) · width, three bytes per pixel.
                const uint8_t want = source == 3 ? 255 : rgb[(size_t(height - 1) * width + x) * 3 + source];
                ASSERT_EQ(got[size_t(x) * c.bytesPerPixel + k], want) << c.format << " x " << x;
            }
    }

    // A file cut inside its scan ends with an end-of-image marker and decodes as the reference
    // decoder decodes the same 757 bytes.
    int cutWidth = 0, cutHeight = 0;
    const Bytes cutExpected = ReadNetpbmRGB("photo-cut757.expected.ppm", cutWidth, cutHeight);
    JpegDecoder cut;
    const Bytes partial = Decode(Bytes(file.begin(), file.begin() + 757), kTexFormatRGB24, 3, false, cut);
    ASSERT_FALSE(cut.HasFailed());
    EXPECT_EQ(partial, cutExpected);
}

TEST(JpegDecoder, BadInputFailsWithSizeZero)
{
    const Bytes good = ReadFixture("photo.jpg");
    Bytes huge = good;
    // Looks for the baseline frame header, FF C0. Behind the marker come two bytes of length and
    // one of precision, so the height is at i + 5 and i + 6 and the width at i + 7 and i + 8. The
    // loop bound keeps i + 8 inside the file.
    for (size_t i = 0; i + 8 < huge.size(); ++i)
        if (huge[i] == 0xFF && huge[i + 1] == 0xC0)
        {
            huge[i + 5] = 0xFF; // height 65280+
            huge[i + 7] = 0xFF; // width 65280+
            break;
        }
    Bytes zeroHeight = good;
    for (size_t i = 0; i + 8 < zeroHeight.size(); ++i)
        if (zeroHeight[i] == 0xFF && zeroHeight[i + 1] == 0xC0)
        {
            // Both height bytes must be cleared, as either one alone could leave a nonzero height.
            zeroHeight[i + 5] = 0;
            zeroHeight[i + 6] = 0;
            break;
        }
    const std::pair<const char*, Bytes> cases[] = {
        {"empty", Bytes()},
        {"marker only", Bytes({0xFF, 0xD8})},
        {"not a JPEG", Bytes({0xFF, 0x00, 0x12, 0x34, 0x56})},
        {"too large for an image", huge},
        {"zero height", zeroHeight},
        {"header cut", Bytes(good.begin(), good.begin() + 40)},
    };
    for (const auto& [what, bytes] : cases)
    {
        JpegDecoder decoder;
        // The returned pixels are ignored; what counts is that the decoder reports failure and a
        // width of 0.
        Decode(bytes, kTexFormatRGB24, 3, false, decoder);
        EXPECT_TRUE(decoder.HasFailed()) << what;
        EXPECT_EQ(decoder.GetWidth(), 0) << what;
    }
    JpegDecoder wrongFormat;
    // RGB565 is not an output of this decoder, so even a good file gives no pixels.
    EXPECT_TRUE(Decode(good, kTexFormatRGB565, 2, false, wrongFormat).empty());
}

TEST(PngEncoder, WritesTopDownFilesOfTheRightColourType)
{
    struct Case
    {
        TextureFormat format;
        uint8_t colourType;
    };
    // Colour type 2 is RGB and 6 is RGB with alpha. Formats with packed or float channels are
    // expected to come out with 8 bits per channel too.
    const Case cases[] = {
        {kTexFormatRGB565, 2},
        {kTexFormatARGB4444, 6},
        {kTexFormatRGB24, 2},
        {kTexFormatRGBA32, 6},
        {kTexFormatARGBFloat, 6},
    };
    for (const Case& c : cases)
    {
        Image image(5, 3, c.format);
        memset(image.GetImageData(), 0, size_t(image.GetRowBytes()) * 3);
        dynamic_array<uint8_t> bytes;
        ASSERT_TRUE(EncodeImageToPNG(image, bytes)) << c.format;
        // The signature takes 8 bytes and the IHDR chunk 4 + 4 + 13 + 4 = 25, together 33. Its
        // data starts at 16 with width and height, which puts the bit depth at 24 and the colour
        // type at 25.
        ASSERT_GT(bytes.size(), 33u);
        EXPECT_EQ(memcmp(bytes.data(), "\x89PNG", 4), 0);
        EXPECT_EQ(bytes[24], 8) << c.format; // bit depth
        EXPECT_EQ(bytes[25], c.colourType) << c.format;
    }

    // Round trip: a bottom-up image decodes with flip to itself.
    Image picture(7, 4, kTexFormatRGBA32);
    // 37 is odd, so the 112 bytes all differ modulo 256 and any swapped row, pixel or channel
    // shows in the comparison.
    for (int i = 0; i < 7 * 4 * 4; ++i)
        picture.GetImageData()[i] = static_cast<uint8_t>(i * 37);
    dynamic_array<uint8_t> encoded;
    ASSERT_TRUE(EncodeImageToPNG(picture, encoded));
    PngDecoder decoder;
    const Bytes decoded = Decode(Bytes(encoded.begin(), encoded.end()), kTexFormatRGBA32, 4, true, decoder);
    EXPECT_EQ(decoded, Bytes(picture.GetImageData(), picture.GetImageData() + 7 * 4 * 4));

    dynamic_array<uint8_t> none;
    // A view without data has nothing to encode, and the call must say so by returning false.
    EXPECT_FALSE(EncodeImageToPNG(ImageReference(4, 4, 8, kTexFormatDXT1, nullptr), none));
}

// Every row filter through both deflaters, RGB and RGBA, decodes to the image: the filters' left
// neighbour is a pixel back and the first row has none above.
TEST(PngEncoder, EveryFilterAndDeflaterRoundTrips)
{
    const PngRowFilter filters[]
        = {PngRowFilter::kAdaptive, PngRowFilter::kNone, PngRowFilter::kSub, PngRowFilter::kUp, PngRowFilter::kPaeth};
    for (const TextureFormat format : {kTexFormatRGB24, kTexFormatRGBA32})
    {
        Image picture(9, 5, format);
        const size_t size = size_t(picture.GetRowBytes()) * 5;
        // The second term keeps the step between neighbouring pixels from being constant. In
        // RGB24, byte 6 is 111 above byte 3, but byte 7 is 122 above byte 4, so the filters have
        // varying differences to restore.
        for (size_t i = 0; i < size; ++i)
            picture.GetImageData()[i] = static_cast<uint8_t>(i * 37 + i / 7 * 11);
        // Files decode as RGBA; an RGB file's alpha is opaque.
        Bytes expected;
        const int channels = format == kTexFormatRGB24 ? 3 : 4;
        // Walks the image as one run of pixels, which relies on its rows having no padding: 27
        // bytes per row for RGB24 and 36 for RGBA32.
        for (size_t i = 0; i < size; i += size_t(channels))
        {
            expected.insert(expected.end(), picture.GetImageData() + i, picture.GetImageData() + i + channels);
            if (channels == 3)
                expected.push_back(255);
        }
        // Two formats, two deflaters and five filters make 20 files; the message names the
        // combination that broke.
        for (const PngDeflater deflater : {PngDeflater::kZlib, PngDeflater::kLibdeflate})
            for (const PngRowFilter filter : filters)
            {
                PngEncodeSettings settings;
                settings.rowFilter = filter;
                settings.deflater = deflater;
                dynamic_array<uint8_t> encoded;
                ASSERT_TRUE(EncodeImageToPNG(picture, encoded, settings));
                PngDecoder decoder;
                const Bytes decoded = Decode(Bytes(encoded.begin(), encoded.end()), kTexFormatRGBA32, 4, true, decoder);
                EXPECT_EQ(decoded, expected)
                    << "format " << format << ", deflater " << int(deflater) << ", filter " << int(filter);
            }
    }
}

// One encoder over frames of changing size, rows padded or not: each file is byte for byte the
// one the RGB24 image of the frame's pixels gives unfiltered through libdeflate, and decodes to
// the frame upright without alpha, so a buffer kept from a larger frame leaks nothing into a
// smaller one and no word written past a row's last pixel survives.
TEST(PngFrameEncoder, FramesMatchTheImageEncoderWhateverCameBefore)
{
    struct Frame
    {
        int width;
        int height;
        int padding; // bytes after each RGBA row
    };
    // The order matters: 5x3 follows the largest frame, 1x1 is the smallest possible, and 37x21
    // returns later with other contents because seed has moved on from 0 to 4.
    const Frame frames[] = {{37, 21, 0}, {1, 1, 0}, {64, 48, 12}, {5, 3, 4}, {37, 21, 0}, {2, 9, 0}, {7, 4, 8}, {10, 3, 0}};
    // Declared outside the loop so that its state carries over from frame to frame; a fresh
    // encoder per frame would test nothing about reuse.
    PngFrameEncoder encoder;
    int seed = 0;
    for (const Frame& f : frames)
    {
        const int rowBytes = f.width * 4 + f.padding;
        // The pixel loop overwrites everything but the padding, which stays 0xEE. Padding taken
        // for pixels would make the file differ from the one encoded from rgb.
        Bytes rgba(size_t(rowBytes) * size_t(f.height), 0xEE);
        Image rgb(f.width, f.height, kTexFormatRGB24);
        for (int y = 0; y < f.height; ++y)
            for (int x = 0; x < f.width; ++x)
                for (int c = 0; c < 4; ++c)
                {
                    // Alpha gets a varying value as well, so the 255 expected after decoding shows
                    // that it was dropped. For x = 2, y = 1, c = 1 and seed 0 the value is 142 ^ 2
                    // = 140.
                    const uint8_t v = uint8_t((x * 29 + y * 71 + c * 13 + seed) ^ (x * y));
                    rgba[size_t(y) * size_t(rowBytes) + size_t(x) * 4 + size_t(c)] = v;
                    if (c < 3)
                        rgb.GetRowPtr(y)[x * 3 + c] = v;
                }
        ++seed;
        const std::string frame = std::to_string(f.width) + "x" + std::to_string(f.height);
        ASSERT_TRUE(encoder.EncodeRGBA32AsRGB24(rgba.data(), f.width, f.height, rowBytes)) << frame;
        const Bytes got(encoder.GetBytes().begin(), encoder.GetBytes().end());

        PngEncodeSettings settings;
        settings.rowFilter = PngRowFilter::kNone;
        settings.deflater = PngDeflater::kLibdeflate;
        dynamic_array<uint8_t> expected;
        ASSERT_TRUE(EncodeImageToPNG(rgb, expected, settings)) << frame;
        EXPECT_EQ(got, Bytes(expected.begin(), expected.end())) << frame;

        PngDecoder decoder;
        // No flip here: decoded row 0 is the top of the file and must equal the last memory row of
        // rgb, row 20 for a height of 21.
        const Bytes decoded = Decode(got, kTexFormatRGBA32, 4, false, decoder);
        ASSERT_EQ(decoded.size(), size_t(f.width) * size_t(f.height) * 4) << frame;
        // Counting mismatches gives one report per frame instead of up to 12288 for the 64x48 one.
        int wrong = 0;
        for (int row = 0; row < f.height; ++row)
            for (int x = 0; x < f.width; ++x)
                for (int c = 0; c < 4; ++c)
                    wrong += decoded[(size_t(row) * size_t(f.width) + size_t(x)) * 4 + size_t(c)]
                        != (c < 3 ? rgb.GetRowPtr(f.height - 1 - row)[x * 3 + c] : 255);
        EXPECT_EQ(wrong, 0) << frame;
    }

    // The encoder used above must still refuse bad arguments: no pixels, a width of 0, and a row
    // size of 4 where two pixels need 8.
    EXPECT_FALSE(encoder.EncodeRGBA32AsRGB24(nullptr, 4, 4, 16));
    const uint8_t pixel[8] = {};
    EXPECT_FALSE(encoder.EncodeRGBA32AsRGB24(pixel, 0, 1, 4));
    EXPECT_FALSE(encoder.EncodeRGBA32AsRGB24(pixel, 2, 1, 4)) << "rows shorter than their pixels";
}

TEST(PngEncoder, SaveWritesTheFile)
{
    CreateFileSystem();
    const std::filesystem::path path = std::filesystem::temp_directory_path() / "radir-image-save-test.png";
    // A file left by an earlier run would otherwise be read back as if this save had written it.
    std::filesystem::remove(path);
    // Eight RGB24 pixels make the row size of 24. The view's constructor takes a non-const
    // pointer, hence the cast.
    const ImageReference fallback(8, 8, 24, kTexFormatRGB24, const_cast<uint8_t*>(kFallbackImageRGB24));
    const bool saved = SaveImageToPNGFile(fallback, path.string().c_str());
    // Comes before the assertion because a failed ASSERT leaves the function and would skip the
    // teardown.
    DestroyFileSystem();
    ASSERT_TRUE(saved);
    std::ifstream file(path, std::ios::binary);
    const Bytes written((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    std::filesystem::remove(path);
    PngDecoder decoder;
    // The flip brings the rows back into memory order, so the indices below count rows as the
    // source array does.
    const Bytes pixels = Decode(written, kTexFormatRGBA32, 4, true, decoder);
    ASSERT_EQ(pixels.size(), 8u * 8 * 4);
    // Row 7 in memory, column 2: red; row 2: all white.
    EXPECT_EQ(Bytes(pixels.begin() + (7 * 8 + 2) * 4, pixels.begin() + (7 * 8 + 3) * 4), Bytes({255, 0, 0, 255}));
    // Pixel 2 · 8 + 3 = 19 starts at byte 76; one pixel of the white row is sampled.
    EXPECT_EQ(Bytes(pixels.begin() + (2 * 8 + 3) * 4, pixels.begin() + (2 * 8 + 4) * 4), Bytes({255, 255, 255, 255}));
}
} // namespace
