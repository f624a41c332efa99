/*
 * Checks colours packed into 32-bit words: blending, modulation, gradients and their stored form.
 * The packed arithmetic is compared with a plain computation for each channel, and the lookup
 * tables built from a gradient with direct evaluation of the same gradient. The last test writes a
 * gradient pair, checks the byte layout and reads it back by three routes.
 */
#include "Runtime/Particles/Modules/MinMaxGradient.h"
#include "Runtime/Particles/Modules/ParticleColor32.h"
#include "Runtime/Serialization/Tests/LayoutTestSupport.h"

#include <gtest/gtest.h>

namespace
{
constexpr uint32_t kWhite = 0xFFFFFFFFu;

// Per channel a + floor((b - a) f / 256), the rule the packed form must keep.
uint32_t LerpPerChannel(uint32_t a, uint32_t b, uint32_t f)
{
    uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8)
    {
        const int ca = int((a >> shift) & 0xFF);
        const int cb = int((b >> shift) & 0xFF);
        // The difference may be negative, and the shift then rounds down, not toward zero. From
        // 255 to 0 at 128: -32640 >> 8 is -128, giving 127; from 0 to 255 it is 127 as well.
        out |= uint32_t((ca + (((cb - ca) * int(f)) >> 8)) & 0xFF) << shift;
    }
    return out;
}

// Alpha falls from 255 to 0 along with the change of hue, so an evaluation that ignored alpha
// would show.
Gradient RedToBlue()
{
    Gradient gradient;
    gradient.m_Keys[0] = ColorRGBA32(255, 0, 0, 255);
    gradient.m_Keys[1] = ColorRGBA32(0, 0, 255, 0);
    return gradient;
}
} // namespace

TEST(ParticleColorTests, LerpGivesTheEndsAndMatchesChannelArithmeticBetween)
{
    // Rising, falling and mixed channels. In the mixed pairs a borrow or carry leaking into the
    // neighbouring channel would change the result.
    const uint32_t pairs[][2] = {{0x00000000u, kWhite}, {kWhite, 0x00000000u}, {0x80FF0010u, 0x107F20F0u},
        {0x12345678u, 0x87654321u}};
    for (const auto& pair : pairs)
    {
        EXPECT_EQ(LerpColor32(pair[0], pair[1], 0), pair[0]);
        // The weight runs to 256, not 255: only then is the end reached exactly. At 255 a channel
        // going from 0 to 255 still reads 254.
        EXPECT_EQ(LerpColor32(pair[0], pair[1], 256), pair[1]);
        for (uint32_t f : {1u, 64u, 128u, 200u, 255u})
            EXPECT_EQ(LerpColor32(pair[0], pair[1], f), LerpPerChannel(pair[0], pair[1], f)) << f;
    }
}

TEST(ParticleColorTests, ModulateByWhiteKeepsAndByBlackClears)
{
    for (uint32_t c : {0x00000000u, 0x12345678u, kWhite})
    {
        // Adding 1 to the factor makes 255 the identity, c * 256 >> 8, while factor 0 leaves c >>
        // 8, which is 0 for a byte.
        EXPECT_EQ(ModulateColor32(c, kWhite), c);
        EXPECT_EQ(ModulateColor32(c, 0), 0u);
    }
    // Each channel c * (g + 1) >> 8.
    EXPECT_EQ(ModulateColor32(0x80808080u, 0x7F3F1F00u), 0x40201000u);
}

TEST(ParticleColorTests, GradientsWithTooFewKeysGiveWhite)
{
    // One key spans no interval, so its colour is ignored and white results, in the lookup form as
    // well as in direct evaluation below.
    OptimizedGradient one {};
    one.count = 1;
    one.colors[0] = ColorRGBA32(1, 2, 3, 4);
    EXPECT_EQ(EvaluateGradientLookup(one, 100), kWhite);

    Gradient single = RedToBlue();
    single.m_NumColorKeys = 1;
    single.m_NumAlphaKeys = 1;
    EXPECT_EQ(PackColor32(single.EvaluateAtTime(30000)), kWhite);
}

TEST(ParticleColorTests, MinMaxGradientStatesWithAndWithoutLookups)
{
    MinMaxGradient gradient;
    EXPECT_EQ(gradient.Evaluate(0.5f, 0), kWhite);
    gradient.minColor = ColorRGBA32(0, 0, 0, 0);
    gradient.maxColor = ColorRGBA32(200, 100, 50, 255);
    gradient.maxGradient = RedToBlue();
    gradient.minGradient = Gradient();

    // Two tables, for the two gradients of the pair, refilled for each state.
    OptimizedGradient lookups[2];
    for (int16_t state : {kMinMaxGradientFixedColor, kMinMaxGradientOneGradient, kMinMaxGradientTwoColors,
             kMinMaxGradientTwoGradients})
    {
        gradient.minMaxState = state;
        gradient.BuildOptimized(lookups);
        // Times outside 0 to 1 are included because both forms must treat them alike.
        for (float t : {-1.0f, 0.0f, 0.25f, 0.5f, 1.0f, 2.0f})
        {
            for (uint32_t random : {0u, 100u, 255u})
            {
                EXPECT_EQ(gradient.Evaluate(lookups, t, random), gradient.Evaluate(t, random))
                    << "state " << state << " t " << t << " random " << random;
            }
        }
    }
    gradient.minMaxState = kMinMaxGradientTwoColors;
    // The random byte is the blend weight from the minimum colour toward the maximum.
    EXPECT_EQ(gradient.Evaluate(0.0f, 128), LerpColor32(0, PackColor32(gradient.maxColor), 128));
    gradient.minMaxState = kMinMaxGradientOneGradient;
    // Opaque red packs with alpha in the top byte and red in the lowest. The far end below is blue
    // with alpha 0.
    EXPECT_EQ(gradient.Evaluate(0.0f, 0), 0xFF0000FFu);
    EXPECT_EQ(gradient.Evaluate(1.0f, 0), 0x00FF0000u);
}

TEST(ParticleColorTests, MinMaxGradientStoresGradientsAndColorsAsVersion2ColorNodes)
{
    MinMaxGradient written;
    written.maxGradient = RedToBlue();
    written.minColor = ColorRGBA32(1, 2, 3, 4);
    written.maxColor = ColorRGBA32(5, 6, 7, 8);
    written.minMaxState = kMinMaxGradientTwoGradients;
    const TypeTree tree = BuildTree(written);
    const std::string described = DescribeTree(tree);
    size_t at = 0;
    for (const char* field : {"GradientNEW maxGradient", "ColorRGBA key0 4 0 v2", "GradientNEW minGradient",
             "ColorRGBA minColor 4 0 v2", "unsigned int rgba 4", "ColorRGBA maxColor 4 0 v2", "SInt16 minMaxState 2"})
    {
        // Each search begins at the previous match, so the fields must also appear in this order.
        at = described.find(field, at);
        ASSERT_NE(at, std::string::npos) << field << "\n" << described;
    }
    EXPECT_NE(tree.Nodes().back().m_MetaFlag & kMetaAlignBytes, 0u);

    const std::vector<uint8_t> bytes = WriteBytes(written);
    // Two 66-byte gradients padded to 68, two colours, the state padded to 4.
    EXPECT_EQ(bytes.size(), 68u + 68u + 8u + 4u);
    // Red is the lowest byte of the stored word.
    EXPECT_EQ(bytes[136], 1);
    // The minimum colour starts after the two padded gradients, at 136, and its alpha is the
    // fourth byte.
    EXPECT_EQ(bytes[139], 4);

    // Big-endian data keeps colours in their byte order, as gradients do; only the times and the
    // state are swapped.
    std::vector<uint8_t> bigEndian = bytes;
    for (size_t gradientAt : {size_t(0), size_t(68)})
    {
        // The first 32 bytes of a gradient are its eight colours, the next 32 its sixteen 16-bit
        // times. The two bytes after them stay unswapped.
        for (size_t at16 = gradientAt + 32; at16 < gradientAt + 64; at16 += 2)
            std::swap(bigEndian[at16], bigEndian[at16 + 1]);
    }
    // The state follows the two colours: 136 + 8 = 144.
    std::swap(bigEndian[144], bigEndian[145]);
    // Native bytes, swapped bytes and a read through the type tree must all restore the same
    // values.
    for (auto read : {0, 1, 2})
    {
        MinMaxGradient target;
        if (read == 0)
            ReadBytes<StreamReadTransfer>(target, bytes);
        else if (read == 1)
            ReadBytes<SwappedStreamReadTransfer>(target, bigEndian);
        else
            ReadThroughTree(target, written);
        EXPECT_EQ(target.minColor, written.minColor) << read;
        EXPECT_EQ(target.maxColor, written.maxColor) << read;
        EXPECT_EQ(target.minMaxState, kMinMaxGradientTwoGradients) << read;
        EXPECT_EQ(target.maxGradient.m_Keys[1], written.maxGradient.m_Keys[1]) << read;
    }
}
