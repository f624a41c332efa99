/*
 * Checks the terrain shader property table against the name registry, then checks the renderer
 * pool and splat buffer records that the start-up callbacks leave behind.
 */
#include "Runtime/CoreServices/Utilities/MemoryPool.h"
#include "Runtime/CoreServices/Utilities/StartupShutdownTable.h"
#include "Runtime/RenderLoops/TerrainShaderProperties.h"
#include "Runtime/ShaderSystem/FastPropertyName.h"

#include <gtest/gtest.h>

#include <cstring>

TEST(TerrainShaderProperties, EveryNameIsInternedIntoItsOwnId)
{
    RegisterTerrainShaderProperties(); // a second call adds nothing
    ASSERT_TRUE(FastPropertyName::IsRegistryCreated());
    int32_t mainTex = FastPropertyName::kInvalid;
    // Interned separately from the table, so the count below compares ids that came from two
    // routes.
    FastPropertyName::Init(mainTex, "_MainTex");
    int mainTexCount = 0;
    for (int i = 0; i < kTerrainShaderPropertyCount; ++i)
    {
        const TerrainShaderProperty& property = GetTerrainShaderProperty(i);
        const int32_t id = GetTerrainShaderPropertyID(i);
        // Stops the test here, so GetName is never asked about the invalid id.
        ASSERT_NE(id, FastPropertyName::kInvalid) << property.name;
        EXPECT_STREQ(FastPropertyName::GetName(id), property.name);
        // Equal names share one id, so the table may hold more entries than there are distinct
        // ids.
        mainTexCount += id == mainTex ? 1 : 0;
    }
    EXPECT_EQ(mainTexCount, 3) << "terrain base, grass and splat maps share the name";
    EXPECT_STREQ(GetTerrainShaderProperty(kTerrainShaderPropertyCount - 1).name, "_TreeBillboardDistances");
}

TEST(TerrainShaderProperties, ThePoolsExistAfterStartUp)
{
    RunStartupCallbacks(); // the entries added after the program's start-up
    ASSERT_NE(GetQuadTreeNodeRendererPool(), nullptr);
    EXPECT_GE(GetQuadTreeNodeRendererPool()->GetBlockSize(), 8);
    for (int slot = 0; slot < kTerrainSplatBufferSlots; ++slot)
    {
        const TerrainSplatBuffer* record = GetTerrainSplatBuffer(slot);
        ASSERT_NE(record, nullptr) << slot;
        EXPECT_EQ(record->count, 0);
        EXPECT_EQ(record->buffer, nullptr);
    }
    // Valid slots run from 0 to kTerrainSplatBufferSlots - 1; the first index past them gives
    // null.
    EXPECT_EQ(GetTerrainSplatBuffer(kTerrainSplatBufferSlots), nullptr);
}
