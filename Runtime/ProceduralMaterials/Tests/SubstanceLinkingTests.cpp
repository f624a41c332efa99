/*
 * Links records of a small package through PackSubstances and checks what linking leaves in them.
 * The fixture publishes a system, builds the package and makes records whose outputs and inputs
 * name the package's UIDs and identifiers. PackSubstances gives the usable records of a batch a
 * handle record, writes linked UIDs into the lower halves of their output UIDs and gives their
 * inputs an index in the handle. The last test drives the linker directly to look at the channel
 * shuffles.
 */
#include "Platform/ProceduralKit/SubstanceKitLinker.h"
#include "Platform/ProceduralKit/SubstanceKitRenderer.h"
#include "Runtime/CoreServices/Tests/LogTestSupport.h"
#include "Runtime/ProceduralMaterials/ProceduralMaterialData.h"
#include "Runtime/ProceduralMaterials/SubstanceArchive.h"
#include "Runtime/ProceduralMaterials/SubstanceHandleRecord.h"
#include "Runtime/ProceduralMaterials/SubstanceLinking.h"
#include "Runtime/ProceduralMaterials/SubstanceSystem.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace
{
// One package of two outputs (UIDs 21, 22) and two inputs (identifiers 31, 32), and records made
// from it under a published system.
class SubstanceLinkingTest : public testing::Test
{
protected:
    void SetUp() override
    {
        m_System = std::make_unique<SubstanceSystem>();
        SetSubstanceSystem(m_System.get());
        SubstanceKitOutputDesc a {21, 4, 4, 0, 1, {}};
        SubstanceKitOutputDesc b {22, 2, 2, 0, 1, {}};
        m_Assembly = MakeSubstanceKitAssembly({a, b}, {31, 32});
        m_Package = new SubstanceArchiveData();
        // The package gets a bare pointer into m_Assembly, so the vector must not be changed or
        // freed while the package is in use.
        m_Package->assembly = m_Assembly.data();
        m_Package->assemblySize = m_Assembly.size();
    }
    void TearDown() override
    {
        // The records go first, so that whatever their destruction releases still finds the
        // package and the published system.
        m_Records.clear();
        m_Package->Release(kMemSubstance);
        m_System.reset();
        SetSubstanceSystem(nullptr);
    }

    // The package UID goes into the upper half of an output's UID; the lower half stays zero until
    // linking fills it. Texture ids are id * 10 + UID, so record -2 gets 1 and 2 and record -4
    // gets -19 and -18. The fixture owns the record, and the returned pointer stays valid as
    // m_Records grows, because only the unique_ptrs move.
    ProceduralMaterialData* MakeRecord(int32_t id, const char* prototype, bool withInputs = true)
    {
        auto record = std::make_unique<ProceduralMaterialData>();
        record->materialInstanceID = id;
        record->m_PrototypeName = prototype;
        record->SetPackageData(m_Package);
        for (uint32_t uid : {21u, 22u})
        {
            TextureOutputDesc desc;
            desc.textureInstanceID = id * 10 + int32_t(uid);
            desc.substanceTextureUID = uint64_t(uid) << 32;
            record->outputs.push_back(desc);
        }
        if (withInputs)
        {
            for (uint32_t identifier : {31u, 32u})
            {
                SubstanceInput input;
                input.internalIdentifier = identifier;
                record->m_Inputs.push_back(input);
            }
        }
        m_Records.push_back(std::move(record));
        return m_Records.back().get();
    }

    std::unique_ptr<SubstanceSystem> m_System;
    std::vector<uint8_t> m_Assembly;
    SubstanceArchiveData* m_Package = nullptr;
    std::vector<std::unique_ptr<ProceduralMaterialData>> m_Records;
};

// The cast keeps the lower half, the UID in the linked data: (21 << 32) | 22 gives 22.
uint32_t LinkedUID(const ProceduralMaterialData& record, size_t output)
{
    return uint32_t(record.outputs[output].substanceTextureUID);
}
} // namespace

TEST_F(SubstanceLinkingTest, OnePrototypeTwiceGetsASecondCopyOfTheGraphAndOthersShareIt)
{
    // Different prototypes of one package: one push, the records share the package's UIDs.
    std::vector<ProceduralMaterialData*> batch = {MakeRecord(-2, "Bricks"), MakeRecord(-4, "Tiles")};
    PackSubstances(batch);
    ASSERT_NE(batch[0]->handleRecord, nullptr);
    EXPECT_EQ(batch[0]->handleRecord, batch[1]->handleRecord);
    EXPECT_EQ(LinkedUID(*batch[0], 0), 21u);
    EXPECT_EQ(LinkedUID(*batch[1], 0), 21u);
    // The handle record counts one for each of the two records that took it.
    EXPECT_EQ(batch[0]->handleRecord->m_InFlightCount.load(), 2);
    EXPECT_NE(batch[1]->m_Flags & ProceduralMaterialData::kFlagAwaitingFirstHandOver, 0u);
    // Linking leaves no push marks on the package, so the next batch starts afresh.
    EXPECT_TRUE(m_Package->prototypeNames.empty());
    EXPECT_FALSE(m_Package->assemblyPushed);

    // One prototype twice: the second record links its own copy, under fresh UIDs and inputs.
    std::vector<ProceduralMaterialData*> same = {MakeRecord(-6, "Bricks"), MakeRecord(-8, "Bricks")};
    PackSubstances(same);
    ASSERT_NE(same[1]->handleRecord, nullptr);
    EXPECT_EQ(LinkedUID(*same[0], 1), 22u);
    // The first record already uses 22, so the copy needs another UID for its outputs to be told
    // apart in the linked data.
    EXPECT_NE(LinkedUID(*same[1], 1), 22u);
    EXPECT_NE(LinkedUID(*same[1], 0), LinkedUID(*same[1], 1));
    EXPECT_NE(same[1]->m_Inputs[0].linkedIdentifier, 31u);
    EXPECT_NE(same[0]->m_Inputs[0].internalIndex, same[1]->m_Inputs[0].internalIndex);
    // Only linkedIdentifier follows the copy. internalIdentifier keeps the package's 31, by which
    // the input can be found again at a later link.
    EXPECT_EQ(same[1]->m_Inputs[0].internalIdentifier, 31u);
}

TEST_F(SubstanceLinkingTest, ASingleReusingMaterialLinksOnceAndSkippedRecordsKeepNoHandle)
{
    LogMessageCapture log;
    ProceduralMaterialData* first = MakeRecord(-2, "Bricks");
    first->m_Flags |= ProceduralMaterialData::kFlagReuseLinkedData;
    ProceduralMaterialData* baked = MakeRecord(-4, "Baked");
    baked->m_LoadingBehavior = 3;
    ProceduralMaterialData* unusable = MakeRecord(-6, "Broken");
    unusable->m_Flags |= ProceduralMaterialData::kFlagUnusable;
    std::vector<ProceduralMaterialData*> batch = {first, baked, unusable};
    // Two of the three records are skipped, so the first counts as a single material and its
    // linked data is stored in the package.
    PackSubstances(batch);
    ASSERT_NE(first->handleRecord, nullptr);
    EXPECT_TRUE(first->handleRecord->dataNotOwned);
    SubstanceArchive package(m_Package);
    ASSERT_TRUE(package.HasLinkedData("Bricks"));
    // This compares addresses, not contents: the package owns the bytes, which is why dataNotOwned
    // is set on the handle record.
    EXPECT_EQ(first->handleRecord->linkedData, package.GetLinkedData("Bricks"));
    EXPECT_EQ(baked->handleRecord, nullptr);
    EXPECT_EQ(unusable->handleRecord, nullptr);
    EXPECT_TRUE(LogMessageCapture::Messages().empty());

    // The next single link of the prototype takes the stored data without linking.
    ProceduralMaterialData* again = MakeRecord(-8, "Bricks");
    again->m_Flags |= ProceduralMaterialData::kFlagReuseLinkedData;
    std::vector<ProceduralMaterialData*> second = {again};
    PackSubstances(second);
    ASSERT_NE(again->handleRecord, nullptr);
    EXPECT_NE(again->handleRecord, first->handleRecord);
    // A new handle record, but over the same block that the package stored under the prototype
    // name.
    EXPECT_EQ(again->handleRecord->linkedData, package.GetLinkedData("Bricks"));

    // Two of them in one batch link together into a private copy.
    std::vector<ProceduralMaterialData*> pair = {MakeRecord(-10, "Bricks"), MakeRecord(-12, "Tiles")};
    for (ProceduralMaterialData* r : pair)
        r->m_Flags |= ProceduralMaterialData::kFlagReuseLinkedData;
    PackSubstances(pair);
    ASSERT_NE(pair[0]->handleRecord, nullptr);
    // The package already holds data for Bricks, but that was linked for one material alone; the
    // two records here need a link of their own, owned by the handle record they share.
    EXPECT_FALSE(pair[0]->handleRecord->dataNotOwned);
    EXPECT_EQ(pair[0]->handleRecord, pair[1]->handleRecord);
}

TEST_F(SubstanceLinkingTest, InputsAreFoundInTheHandleAndAMissingOneLeavesTheRecordUnlinked)
{
    LogMessageCapture log;
    // Stored without identifiers: a link of the package alone gives them by index.
    ProceduralMaterialData* stored = MakeRecord(-2, "Bricks");
    // Index 1 is the package's second input, 32, and index 0 is 31. The order is crossed, so
    // matching by position in the record would fail the checks below.
    stored->m_Inputs[0].internalIdentifier = 0;
    stored->m_Inputs[0].internalIndex = 1;
    stored->m_Inputs[1].internalIdentifier = 0;
    stored->m_Inputs[1].internalIndex = 0;
    // Fixed into the linked data: no input of the handle, and not missing.
    ProceduralMaterialData* fixed = MakeRecord(-4, "Tiles");
    fixed->m_Flags |= ProceduralMaterialData::kFlagConstantSizeAndSeed;
    fixed->m_Inputs[1].name = "$randomseed";
    // Apart: a constant of shared linked data is no input for any record of that link.
    std::vector<ProceduralMaterialData*> batch = {stored};
    PackSubstances(batch);
    std::vector<ProceduralMaterialData*> constants = {fixed};
    PackSubstances(constants);
    EXPECT_EQ(stored->m_Inputs[0].internalIdentifier, 32u);
    EXPECT_EQ(stored->m_Inputs[1].internalIdentifier, 31u);
    ASSERT_NE(stored->handleRecord, nullptr);
    EXPECT_EQ(stored->m_Inputs[0].internalIndex, 1u);
    ASSERT_NE(fixed->handleRecord, nullptr);
    // This index marks an input without a place in the handle. The record still links, unlike the
    // one with an unknown identifier below.
    EXPECT_EQ(fixed->m_Inputs[1].internalIndex, uint32_t(-1));
    EXPECT_EQ(stored->handleRecord->m_InFlightCount.load(), 1);

    // An input the package lacks: error, unusable, and the handle record nobody took is gone.
    ProceduralMaterialData* stray = MakeRecord(-6, "Bricks");
    // The package has only the identifiers 31 and 32, so 99 cannot be found.
    stray->m_Inputs[1].internalIdentifier = 99;
    std::vector<ProceduralMaterialData*> lone = {stray};
    PackSubstances(lone);
    EXPECT_EQ(stray->handleRecord, nullptr);
    // The flag also keeps the record out of later batches, as the skipped record in the previous
    // test shows.
    EXPECT_NE(stray->m_Flags & ProceduralMaterialData::kFlagUnusable, 0u);
    EXPECT_EQ(LogMessageCapture::Count("Failed to pack substances (SubstanceInputDesc)"), 1);
}

TEST_F(SubstanceLinkingTest, ChannelRecordsFollowTheUsageAndFormatFiveTakesAlphaFirst)
{
    SubstanceKitLinker linker;
    ASSERT_EQ(linker.PushAssembly(m_Assembly.data(), m_Assembly.size()), 0u);
    std::vector<TextureOutputDesc> outputs(2);
    // GetChannelShuffle is asked for 21 and 22 below. Since PackSubstances does not run here, the
    // lower halves are filled in by hand.
    outputs[0].substanceTextureUID = (uint64_t(21) << 32) | 21;
    outputs[0].engineFormat = 5;
    outputs[0].alphaSourceIsInverted = true;
    outputs[1].substanceTextureUID = (uint64_t(22) << 32) | 22;
    outputs[1].usageMode = 3;
    std::vector<SubstanceInput*> inputs;
    ASSERT_EQ(ShuffleOutputs(linker, outputs, inputs), 0u);

    SubstanceChannelShuffle inverted;
    std::memcpy(&inverted, linker.GetChannelShuffle(21), sizeof(inverted));
    // Alpha first, inverted: levels 1, 0; the colour channels 0, 1 from red on.
    EXPECT_EQ(inverted.channels[0].sourceChannel, 0);
    EXPECT_EQ(inverted.channels[0].low, 1.0f);
    EXPECT_EQ(inverted.channels[0].high, 0.0f);
    // Colour moves one place back to make room for alpha: channel 1 reads source 0 and channel 3
    // reads source 2. The inversion does not touch channel 1, whose high level stays 1.
    EXPECT_EQ(inverted.channels[1].sourceChannel, 0);
    EXPECT_EQ(inverted.channels[1].high, 1.0f);
    EXPECT_EQ(inverted.channels[3].sourceChannel, 2);
    EXPECT_EQ(inverted.use, 1);
    SubstanceChannelShuffle normal;
    std::memcpy(&normal, linker.GetChannelShuffle(22), sizeof(normal));
    // With usage mode 3 the first channel reads source 1 with its low level at 1, and the last
    // channel reads source 0.
    EXPECT_EQ(normal.channels[0].sourceChannel, 1);
    EXPECT_EQ(normal.channels[0].low, 1.0f);
    EXPECT_EQ(normal.channels[3].sourceChannel, 0);
    EXPECT_EQ(normal.channels[3].high, 1.0f);
    EXPECT_EQ(outputs[1].linkedUID, 22);
}
