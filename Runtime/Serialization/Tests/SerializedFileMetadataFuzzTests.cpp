/*
 * Builds well-formed metadata blocks in the fuzz runner's input layout and feeds them to
 * RunSerializedFileMetadataInput, first intact and then damaged. Seed supplies both tests. The
 * runner also returns true for a block that does not parse, so the first test proves separately
 * that the seeds do parse.
 */
#include "Runtime/Serialization/Tests/SerializedFileMetadataFuzzInput.h"
#include "Runtime/Serialization/Tests/TransferTestSupport.h"

#include <gtest/gtest.h>

#include <random>

namespace
{
// The runner looks up m_Name.Array.data in each stored tree, which starts from the first field's
// name here.
struct Stored
{
    CoreString name;
    dynamic_array<int32_t> values;
    static const char* GetTypeString() { return "StoredThing"; }
    template<class T> void Transfer(T& transfer)
    {
        transfer.Transfer(name, "m_Name");
        transfer.Transfer(values, "m_Values");
    }
};

// Fuzz inputs: the three header bytes, then a metadata block with every section filled.
std::vector<uint8_t> Seed(int version, bool bigEndian)
{
    SerializedFile file;
    file.SetVersionText("5.3.4p5");
    file.SetTargetPlatform(9);
    file.SetHasTypeTrees(true);
    for (int32_t classID : {-2, 114})
    {
        TypeRecord& record = file.GetOrCreateTypeRecord(classID);
        record.tree = NewStoredTypeTree();
        Stored stored;
        TypeTreeBuildTransfer build(*record.tree, 0);
        build.BeginTransfer("Base", Stored::GetTypeString(), nullptr, 0);
        stored.Transfer(build);
        build.EndTransfer();
    }
    // With the data region running from 16 to 64, both objects fit: 16 to 24 and 24 to 32.
    file.GetObjects().push_back({1, 16, 8, 114, 114, 0, 0});
    file.GetObjects().push_back({5, 24, 8, -2, 114, 0, 0});
    file.GetScriptTypes().push_back({1, 11});
    file.AddExternalReference("sharedassets0.assets").type = 2;

    // Six bytes come before the block. The runner computes 2 + byte 0 % 14, so version 15 is
    // stored as 13; bit 1 of the second byte stays clear, which leaves the version check on, and
    // the last four bytes give a data end of 64.
    std::vector<uint8_t> input = {uint8_t(version - 2), uint8_t(bigEndian ? 1 : 0), 64, 0, 0, 0};
    dynamic_array<uint8_t> block(kMemTempAlloc);
    file.WriteMetadata(block, version, 16, bigEndian);
    input.insert(input.end(), block.begin(), block.end());
    return input;
}
} // namespace

TEST(SerializedFileMetadataFuzzTests, SeedsParseAndDescribeThemselves)
{
    for (int version : {5, 9, 10, 11, 13, 14, 15})
    {
        for (bool bigEndian : {false, true})
        {
            const std::vector<uint8_t> seed = Seed(version, bigEndian);
            SerializedFile file;
            const uint8_t* block = seed.data() + 6;
            const size_t length = seed.size() - 6;
            // Without this direct parse a broken seed would pass unnoticed, as the runner accepts
            // rejected blocks.
            ASSERT_TRUE(bigEndian ? file.ReadMetadataSwapped(version, 16, block, length, 64)
                                  : file.ReadMetadata(version, 16, block, length, 64));
            EXPECT_EQ(file.GetObjects().size(), 2u);
            EXPECT_TRUE(RunSerializedFileMetadataInput(seed.data(), seed.size()));
        }
    }
}

TEST(SerializedFileMetadataFuzzTests, MutatedBlocksNeverCrash)
{
    TransferLogCapture quiet;
    // The fixed seed repeats the same edits on every run, so the version and round printed on
    // failure identify the input.
    std::mt19937 random(77);
    for (int version : {9, 11, 15})
    {
        for (bool bigEndian : {false, true})
        {
            const std::vector<uint8_t> seed = Seed(version, bigEndian);
            for (int round = 0; round < 150; ++round)
            {
                std::vector<uint8_t> mutated = seed;
                const int edits = 1 + int(random() % 4);
                for (int i = 0; i < edits; ++i)
                {
                    // Edits start at byte 6, so the version, byte order and data end stay as the
                    // seed chose them.
                    const size_t at = 6 + random() % (mutated.size() - 6);
                    mutated[at] = random() % 3 == 0 ? 0xFF : uint8_t(random());
                }
                // About one input in five is also cut short. The new size is at least 6, which can
                // leave an empty block but never a partial header.
                if (random() % 5 == 0)
                    mutated.resize(6 + random() % (mutated.size() - 6));
                EXPECT_TRUE(RunSerializedFileMetadataInput(mutated.data(), mutated.size())) << version << " " << round;
            }
        }
    }
}
