#include "Runtime/Device/Threaded/ClientStateEntry.h"
#include "Runtime/Device/Threaded/Tests/WorkerTestSupport.h"

#include <functional>

namespace
{
using WorkerStateCommands = WorkerTest;

// Each command written by hand reaches its device operation once, and the viewport written
// after it proves the payload was consumed exactly.
TEST_F(WorkerStateCommands, EachCommandReachesItsOperationAndKeepsTheStreamInStep)
{
    ClientBlendStateEntry blend;
    ClientDepthStateEntry depthState;
    ClientStencilStateEntry stencil;
    ClientRasterStateEntry raster;
    const GfxTextureParamsPayload params {3, 2, 2, 1, 8, -0.5f, 1, {}, 1, 0};
    struct Case
    {
        GfxCommandId id;
        const char* operation;
        std::function<void(GfxCommandWriter&)> payload;
    };
    const Case cases[] = {
        {kGfxCmd_CreateBlendState, "CreateBlendState", [&](GfxCommandWriter& w) { w.WriteValue8(&blend); }},
        {kGfxCmd_CreateDepthState, "CreateDepthState", [&](GfxCommandWriter& w) { w.WriteValue8(&depthState); }},
        {kGfxCmd_CreateStencilState, "CreateStencilState", [&](GfxCommandWriter& w) { w.WriteValue8(&stencil); }},
        {kGfxCmd_CreateRasterState, "CreateRasterState", [&](GfxCommandWriter& w) { w.WriteValue8(&raster); }},
        {kGfxCmd_SetBlendState, "SetBlendState", [&](GfxCommandWriter& w) { w.WriteValue8(&blend); }},
        {kGfxCmd_SetDepthState, "SetDepthState", [&](GfxCommandWriter& w) { w.WriteValue8(&depthState); }},
        {kGfxCmd_SetStencilState, "SetStencilState",
            [&](GfxCommandWriter& w)
            {
                w.WriteValue8(&stencil);
                w.WriteValue<int32_t>(5);
            }},
        {kGfxCmd_SetRasterState, "SetRasterState", [&](GfxCommandWriter& w) { w.WriteValue8(&raster); }},
        {kGfxCmd_SetTextureParams, "SetTextureParams", [&](GfxCommandWriter& w) { w.WriteValue(params); }},
    };
    int x = 0;
    for (const Case& test : cases)
    {
        // An odd number of words before the record moves the pointer items' padding around.
        writer.WriteCommand(kGfxCmd_SetAuxiliaryValue);
        writer.WriteValue<uint32_t>(0);
        writer.WriteCommand(test.id);
        test.payload(writer);
        WriteViewport(++x);
        Perform(3);
        EXPECT_EQ(device->Count(test.operation), 1) << test.id;
        EXPECT_EQ(device->GetViewport().x, x) << test.id;
        EXPECT_FALSE(worker->IsQuit()) << test.id;
    }
    EXPECT_EQ(device->lastStencilRef, 5);
    EXPECT_EQ(device->lastSamplerTexture, 3);
    EXPECT_EQ(device->lastSamplerDimension, 2);
    EXPECT_EQ(device->lastSampler.filterMode, 2);
    EXPECT_EQ(device->lastSampler.wrapMode, 1);
    EXPECT_EQ(device->lastSampler.anisoLevel, 8);
    EXPECT_EQ(device->lastSampler.mipBias, -0.5f);
    EXPECT_TRUE(device->lastSampler.hasMipMap);
    EXPECT_EQ(device->lastSampler.colorSpace, 1);
    EXPECT_EQ(device->lastSampler.compareMode, 0);
}

// The setter hands the device the real state made from the entry's own descriptor.
TEST_F(WorkerStateCommands, CreatedStateIsStoredInTheEntryAndPassedByTheSetter)
{
    ClientBlendStateEntry first, second;
    first.desc.writeMask = kColorWriteR;
    second.desc.writeMask = kColorWriteA;
    for (ClientBlendStateEntry* entry : {&first, &second})
    {
        writer.WriteCommand(kGfxCmd_CreateBlendState);
        writer.WriteValue8(entry);
    }
    writer.WriteCommand(kGfxCmd_SetBlendState);
    writer.WriteValue8(&first);
    Perform(3);

    ASSERT_EQ(device->createdBlendWriteMasks, (std::vector<uint32_t> {kColorWriteR, kColorWriteA}));
    ASSERT_NE(first.realState, nullptr);
    EXPECT_NE(first.realState, second.realState);
    EXPECT_EQ(device->lastBlendState, first.realState);
}

TEST_F(WorkerStateCommands, CreatingAStateWithoutAnEntryStopsTheWorker)
{
    writer.WriteCommand(kGfxCmd_CreateRasterState);
    writer.WriteValue8(static_cast<void*>(nullptr));
    WriteViewport(4);
    Perform(2);
    EXPECT_TRUE(worker->IsQuit());
    EXPECT_EQ(device->Count("CreateRasterState"), 0);
    EXPECT_EQ(device->GetViewport().x, 0);
}
} // namespace
