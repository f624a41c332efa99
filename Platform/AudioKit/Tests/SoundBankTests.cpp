/*
 * Builds small sound banks in memory, parses them with ParseSoundBank, and compares the result
 * code and the parsed fields with expected ones. In the table test each row changes its own copy
 * of one two-sample bank before the bytes are built, so no row sees another's changes. The other
 * two tests work on built bytes instead: one overwrites a name offset, the other parses each
 * shorter prefix of a bank.
 */
#include "Platform/AudioKit/AudioKitTypes.h"
#include "Platform/AudioKit/Banks/SoundBank.h"
#include "Platform/AudioKit/Tests/SoundBankBuilder.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{
// A PCM16 bank of two mono samples at offsets 0 and 2 (x 32 bytes), 32 and 48 frames.
BankBuilder TwoSamples()
{
    BankBuilder bank;
    BankSample first;
    first.length = 32;
    first.name = "first";
    BankSample second;
    // Offsets count 32-byte units, so 2 means byte 64, right behind the first sample's 32 frames
    // of 2 bytes.
    second.dataOffsetUnits = 2;
    second.length = 48;
    second.name = "second";
    bank.samples = {first, second};
    // 64 bytes for the first sample and 96 for the second. The area stays 160 bytes when a row
    // moves an offset, so the sample sizes expected there are worked out from 160.
    bank.data.assign(64 + 96, 0);
    return bank;
}

// One row of the table: bend edits the builder before the bytes are made, result is the code the
// parser must return. Rows that expect a refusal leave check empty, as there are no fields to
// compare.
struct BankCase
{
    const char* what;
    std::function<void(BankBuilder&)> bend;
    int result;
    std::function<void(const AudioKit::SoundBankInfo&)> check;
};

TEST(SoundBankTest, FieldsAreReadAndCheckedAsTheFormatSays)
{
    using namespace AudioKit;
    // Rows state offsets in 32-byte units. Near the end, 6 units is byte 192, past the 160 data
    // bytes, and 3 units for the first sample is byte 96, behind the second sample's 64, so its
    // size up to the next offset would be negative.
    const BankCase cases[] = {
        {"well formed", [](BankBuilder&) { }, kResultOK,
            [](const SoundBankInfo& bank)
            {
                // A failed ASSERT leaves the lambda here, before samples that do not exist are
                // indexed.
                ASSERT_EQ(2u, bank.samples.size());
                EXPECT_EQ(60u, bank.headerSize);
                EXPECT_EQ(0u, bank.samples[0].dataOffset);
                EXPECT_EQ(64u, bank.samples[0].dataSize) << "up to the next sample's offset";
                EXPECT_EQ(64u, bank.samples[1].dataOffset);
                EXPECT_EQ(96u, bank.samples[1].dataSize) << "up to the data area's end";
                EXPECT_EQ("", bank.samples[0].name) << "no name table";
                // Without a loop chunk the loop covers the whole sample, and its end is the last
                // frame, inclusive: 48 - 1 = 47.
                EXPECT_EQ(47u, bank.samples[1].loopEnd);
            }},
        {"version 2", [](BankBuilder& b) { b.version = 2; }, kResultFormat, nullptr},
        {"no samples", [](BankBuilder& b) { b.sampleCount = 0; }, kResultFileBad, nullptr},
        {"negative sample count", [](BankBuilder& b) { b.sampleCount = -3; }, kResultFileBad, nullptr},
        {"codec 3", [](BankBuilder& b) { b.codec = 3; }, kResultFormat, nullptr},
        {"frequency index 2", [](BankBuilder& b) { b.samples[0].frequencyIndex = 2; }, kResultOK,
            [](const SoundBankInfo& bank) { EXPECT_EQ(11000u, bank.samples[0].frequency); }},
        {"frequency index 11", [](BankBuilder& b) { b.samples[0].frequencyIndex = 11; }, kResultInvalidData, nullptr},
        {"data offset 3", [](BankBuilder& b) { b.samples[1].dataOffsetUnits = 3; }, kResultOK,
            [](const SoundBankInfo& bank)
            {
                // 3 units x 32 = byte 96, which leaves 160 - 96 = 64 bytes up to the end of the
                // data.
                EXPECT_EQ(96u, bank.samples[1].dataOffset);
                EXPECT_EQ(64u, bank.samples[1].dataSize);
            }},
        {"channel code 2", [](BankBuilder& b) { b.samples[1].channelCode = 2; }, kResultOK,
            [](const SoundBankInfo& bank)
            {
                // Only the second sample has six channels, yet the bank-wide count is 6 too. The
                // mask 63 has the six lowest bits set, one for each channel.
                EXPECT_EQ(6, bank.channels);
                EXPECT_EQ(63u, bank.samples[1].speakerMask);
            }},
        {"loop 100 to 100", [](BankBuilder& b) { b.samples[1].chunks = {{3, Bytes32({100, 100})}}; }, kResultOK,
            [](const SoundBankInfo& bank)
            {
                // This loop has equal ends and lies beyond the 48 frames. The bank still opens,
                // and the sample falls back to its full range, 0 to 47.
                EXPECT_EQ(0u, bank.samples[1].loopStart);
                EXPECT_EQ(47u, bank.samples[1].loopEnd);
            }},
        {"loop 4 to 20", [](BankBuilder& b) { b.samples[1].chunks = {{3, Bytes32({4, 20})}}; }, kResultOK,
            [](const SoundBankInfo& bank)
            {
                // A loop inside the sample is taken as stored, with no adjustment of its end.
                EXPECT_EQ(4u, bank.samples[1].loopStart);
                EXPECT_EQ(20u, bank.samples[1].loopEnd);
            }},
        {"channels chunk", [](BankBuilder& b) { b.samples[0].chunks = {{1, {2}}, {2, Bytes32({12345})}}; }, kResultOK,
            [](const SoundBankInfo& bank)
            {
                // The one-byte chunk of type 1 and the four-byte chunk of type 2 override the
                // channel count and frequency from the sample header.
                EXPECT_EQ(2, bank.samples[0].channels);
                EXPECT_EQ(12345u, bank.samples[0].frequency);
            }},
        {"type 1 of size 2", [](BankBuilder& b) { b.samples[0].chunks = {{1, {2, 0}}}; }, kResultInvalidData, nullptr},
        {"type 6", [](BankBuilder& b) { b.samples[0].chunks = {{6, {0}}}; }, kResultFormat, nullptr},
        {"layout chunk", [](BankBuilder& b) { b.samples[0].chunks = {{8, {1}}}; }, kResultOK,
            [](const SoundBankInfo& bank) { EXPECT_EQ(0x20000000u, bank.samples[0].speakerMask); }},
        {"names", [](BankBuilder& b) { b.withNames = true; }, kResultOK,
            [](const SoundBankInfo& bank)
            {
                EXPECT_EQ("first", bank.samples[0].name);
                EXPECT_EQ("second", bank.samples[1].name);
            }},
        {"version 0 with the 64-byte header",
            [](BankBuilder& b)
            {
                b.version = 0;
                b.variantHeader = true;
                // Sixteen different values, 0xA0 to 0xAF, so a hash read one byte off would show
                // up in the first or last byte checked.
                for (int i = 0; i < 16; ++i)
                    b.hash[i] = uint8_t(0xA0 + i);
            },
            kResultOK,
            [](const SoundBankInfo& bank)
            {
                EXPECT_EQ(64u, bank.headerSize);
                EXPECT_EQ(0x40, bank.reserved[0]) << "bytes 40 to 47";
                EXPECT_EQ(0xA0, bank.hash[0]) << "bytes 48 to 63";
                EXPECT_EQ(0xAF, bank.hash[15]);
            }},
        // Offsets, sizes and counts that point outside the bank.
        {"sample data past the area", [](BankBuilder& b) { b.samples[1].dataOffsetUnits = 6; }, kResultFileBad, nullptr},
        {"offsets going backwards", [](BankBuilder& b) { b.samples[0].dataOffsetUnits = 3; }, kResultFileBad, nullptr},
        {"chunk larger than the area", [](BankBuilder& b) { b.samples[1].chunks = {{3, Bytes32({1, 2}), 4000}}; },
            kResultFileBad, nullptr},
        {"more samples than headers", [](BankBuilder& b) { b.sampleCount = 40; }, kResultFileBad, nullptr},
    };
    for (const BankCase& row : cases)
    {
        // Built anew for each row, because bend modifies it in place.
        BankBuilder builder = TwoSamples();
        row.bend(builder);
        const std::vector<uint8_t> bytes = builder.Build();
        SoundBankInfo bank;
        // EXPECT lets the remaining rows run after a mismatch, and the row's text tells which one
        // failed.
        EXPECT_EQ(row.result, ParseSoundBank(bytes.data(), bytes.size(), 0, bank)) << row.what;
        if (row.check && row.result == kResultOK)
        {
            // The check lambdas do not know their row, so the trace adds its name to their
            // failures.
            SCOPED_TRACE(row.what);
            row.check(bank);
        }
    }
}

// The offset is damaged after Build, in the finished bytes, and the same bytes are then parsed in
// two modes to show that only the one reading names refuses them.
TEST(SoundBankTest, NameOffsetsOutsideTheTableAreRefused)
{
    BankBuilder builder = TwoSamples();
    builder.withNames = true;
    std::vector<uint8_t> bytes = builder.Build();
    // The second name's offset, just past the sample headers, now points far beyond the table.
    const size_t table = 60 + 16;
    // The table begins at byte 76, after the 60-byte header and two 8-byte sample headers. Its
    // entries take 4 bytes, so the second starts at byte 80.
    bytes[table + 4] = 0xFF;
    AudioKit::SoundBankInfo bank;
    EXPECT_EQ(AudioKit::kResultFileBad, AudioKit::ParseSoundBank(bytes.data(), bytes.size(), 0, bank));
    EXPECT_EQ(AudioKit::kResultOK, AudioKit::ParseSoundBank(bytes.data(), bytes.size(), AudioKit::kBankModeLowMemory, bank))
        << "low-memory opens skip the names";
}

// Names and two chunks are added so that cuts also fall inside the chunk list and the name table,
// not just in the headers and data. The full length is left out of the loop, since that bank is
// valid.
TEST(SoundBankTest, EveryCutOfABankIsRefusedWithoutReadingPastIt)
{
    BankBuilder builder = TwoSamples();
    builder.withNames = true;
    builder.samples[1].chunks = {{3, Bytes32({4, 20})}, {5, Bytes32({7, 9})}};
    const std::vector<uint8_t> whole = builder.Build();
    for (size_t length = 0; length < whole.size(); ++length)
    {
        // Each cut lives in a buffer of exactly its length, so a read past it is caught.
        std::vector<uint8_t> cut(whole.begin(), whole.begin() + length);
        AudioKit::SoundBankInfo bank;
        const int result = AudioKit::ParseSoundBank(cut.data(), cut.size(), 0, bank);
        // Which of the two codes comes back may depend on where the cut falls, so either counts as
        // a refusal, while success or another code fails.
        EXPECT_TRUE(result == AudioKit::kResultFileBad || result == AudioKit::kResultFormat) << length << ": " << result;
    }
}
} // namespace
