/*
 * Fills albedo and emissive buffers from a tiny texture and then overrides one instance's emission
 * through the dynamic material workspace. The fixture supplies all memory itself, so the kit's
 * objects are views into its vectors and are not freed one by one. An instance has to be made
 * dynamic before its colour can be set, and the colour then reaches an emissive buffer when that
 * buffer is initialised or updated.
 */
#include "Platform/GIKit/GIKitMaterials.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace
{
using namespace Enlighten;

// A guid with all bits set, passed where the lookup should accept whatever it finds; {1, 1} in the
// same place finds nothing.
constexpr Geo::GeoGuid kAny {~uint64_t(0), ~uint64_t(0)};

class GIKitMaterialsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_Material.clusterCount = 2;
        m_Material.clusterMaterials = m_ClusterMaterials;
        m_Input.pointCount = 4;
        // Whole 16-byte blocks keep the memory aligned, and the extra one covers the remainder of
        // the division: 40 bytes give 2 + 1 blocks. The vectors must not be resized after the
        // Create calls, which leave pointers into them.
        m_WorkspaceMemory.resize(CalcDynamicMaterialWorkspaceSize(&m_Material) / 16 + 1);
        m_Workspace = CreateDynamicMaterialWorkspace(&m_Material, m_WorkspaceMemory.data());
        m_AlbedoMemory.resize(CalcAlbedoBufferSize(&m_Input) / 16 + 1);
        m_Albedo = CreateAlbedoBuffer(&m_Input, m_AlbedoMemory.data());
        m_EmissiveMemory.resize(CalcEmissiveBufferSize(&m_Input) / 16 + 1);
        m_Emissive = CreateEmissiveBuffer(&m_Input, m_EmissiveMemory.data());
        m_Lookup.resize(CalcMaterialGuidsLookupWorkspaceSize(&m_Material) / 16 + 1);
        // Two texels in rows of 12 bytes (padding after them).
        const uint8_t texels[12] = {255, 0, 51, 7, 0, 102, 255, 9, 0xEE, 0xEE, 0xEE, 0xEE};
        std::memcpy(m_Texels, texels, sizeof(texels));
        m_Texture = {m_Texels, 2, 1, 12};
    }

    // Cluster 0 belongs to instance 5 and cluster 1 to instance 6.
    uint32_t m_ClusterMaterials[2] = {5, 6};
    ClusterAlbedoWorkspaceMaterialData m_Material;
    InputWorkspace m_Input;
    struct alignas(16) Block
    {
        uint8_t bytes[16];
    };
    std::vector<Block> m_WorkspaceMemory, m_AlbedoMemory, m_EmissiveMemory, m_Lookup;
    DynamicMaterialWorkspace* m_Workspace = nullptr;
    AlbedoBuffer* m_Albedo = nullptr;
    EmissiveBuffer* m_Emissive = nullptr;
    uint8_t m_Texels[12] = {};
    MaterialTexture m_Texture;
};

TEST_F(GIKitMaterialsTest, BuffersSampleTheImageByPoint)
{
    ASSERT_TRUE(InitialiseAlbedoBufferFromTexture(m_Workspace, &m_Material, m_Texture, 1, m_Albedo));
    // 51 / 255 is 0.2 and 102 / 255 is 0.4. The alpha bytes 7 and 9 are ignored in favour of 1,
    // and the 2 texels repeat over the 4 points.
    const float expected[4][4] = {{1, 0, 0.2f, 1}, {0, 0.4f, 1, 1}, {1, 0, 0.2f, 1}, {0, 0.4f, 1, 1}};
    for (int point = 0; point < 4; ++point)
        for (int channel = 0; channel < 4; ++channel)
            EXPECT_FLOAT_EQ(expected[point][channel], m_Albedo->values[point * 4 + channel]);
    // The last argument caps each value: red drops from 1 to 0.5, while blue at 0.2 lies below the
    // cap and is kept.
    ASSERT_TRUE(InitialiseEmissiveBufferFromTexture(m_Workspace, &m_Material, m_Texture, 1, m_Emissive, 0.5f));
    EXPECT_FLOAT_EQ(0.5f, m_Emissive->values[0]) << "clamped to the fixed-point maximum";
    EXPECT_FLOAT_EQ(0.2f, m_Emissive->values[2]);

    EXPECT_FALSE(InitialiseAlbedoBufferFromTexture(m_Workspace, &m_Material, MaterialTexture {}, 1, m_Albedo));
    EXPECT_FALSE(InitialiseAlbedoBufferFromTexture(nullptr, &m_Material, m_Texture, 1, m_Albedo));
    EXPECT_FALSE(InitialiseEmissiveBufferFromTexture(m_Workspace, nullptr, m_Texture, 1, m_Emissive, 97.0f));
}

TEST_F(GIKitMaterialsTest, DynamicEmissionReplacesTheInstancesTexels)
{
    const float colour[4] = {3.0f, 2.0f, 1.0f, 1.0f};
    // Not yet dynamic: nothing to set.
    EXPECT_FALSE(SetMaterialEmissiveColour(m_Workspace, &m_Material, {5, 0}, kAny, kAny, m_Lookup.data(), colour));
    // Instance 7 owns no cluster, and in the next call the guid {1, 1} has no match, so neither
    // makes anything dynamic.
    EXPECT_FALSE(InitialiseMaterialEmissiveAsDynamic(m_Workspace, &m_Material, {7, 0}, kAny, kAny, m_Lookup.data()));
    EXPECT_FALSE(InitialiseMaterialEmissiveAsDynamic(m_Workspace, &m_Material, {5, 0}, {1, 1}, kAny, m_Lookup.data()));
    ASSERT_TRUE(InitialiseMaterialEmissiveAsDynamic(m_Workspace, &m_Material, {5, 0}, kAny, kAny, m_Lookup.data()));
    ASSERT_TRUE(SetMaterialEmissiveColour(m_Workspace, &m_Material, {5, 0}, kAny, kAny, m_Lookup.data(), colour));

    // The higher cap lets the colour's 3.0 through unclamped.
    ASSERT_TRUE(InitialiseEmissiveBufferFromTexture(m_Workspace, &m_Material, m_Texture, 1, m_Emissive, 97.0f));
    for (const int point : {0, 2})
        EXPECT_FLOAT_EQ(3.0f, m_Emissive->values[point * 4]) << "cluster 0 is instance 5's";
    // Point 1 is in the other cluster and keeps the second texel, red 0 and green 0.4.
    EXPECT_FLOAT_EQ(0.0f, m_Emissive->values[4]);
    EXPECT_FLOAT_EQ(0.4f, m_Emissive->values[5]);

    // Wiping the value first proves that the update writes it again from the workspace, with no
    // texture passed in.
    m_Emissive->values[0] = 0.0f;
    ASSERT_TRUE(UpdateEmissiveBuffer(m_Workspace, &m_Material, m_Emissive));
    EXPECT_FLOAT_EQ(3.0f, m_Emissive->values[0]);
    EXPECT_TRUE(UpdateAlbedoBuffer(m_Workspace, &m_Material, m_Albedo));
    EXPECT_FALSE(UpdateEmissiveBuffer(m_Workspace, &m_Material, nullptr));
}
} // namespace
