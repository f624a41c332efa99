/*
 * Tests the debug textures made from GI data: their sizes, names and texels for the different
 * texture types, the content hash that says when one is out of date, and the view that walks
 * through the renderers. AddSystem writes a system's files, loads them and makes the system known
 * to the scene mapping, the runtime and, if wanted, the kit's update manager. The fill helpers
 * then give images texels that encode their own position, so that a copy from the wrong place is
 * visible. Most tests use the fixture's own runtime; those of the view create the global one.
 */
#include "Platform/GIKit/GIKitInputLighting.h"
#include "Platform/GIKit/Tests/GIKitBlockWriter.h"
#include "Platform/System/MonotonicClock.h"
#include "Runtime/Cameras/Settings/LightmapSettings.h"
#include "Runtime/CoreServices/Math/ColorRGBA32.h"
#include "Runtime/CoreServices/Tests/LogTestSupport.h"
#include "Runtime/GlobalIllumination/AtlasTextureSet.h"
#include "Runtime/GlobalIllumination/AtlasedSystem.h"
#include "Runtime/GlobalIllumination/EnlightenRuntimeManager.h"
#include "Runtime/GlobalIllumination/GIDataFiles.h"
#include "Runtime/GlobalIllumination/GIDebugTextures.h"
#include "Runtime/GlobalIllumination/GIDebugView.h"
#include "Runtime/GlobalIllumination/GITextures.h"
#include "Runtime/GlobalIllumination/GlobalIlluminationModule.h"
#include "Runtime/GlobalIllumination/HLRTManager.h"
#include "Runtime/ObjectModel/GameManagerTable.h"
#include "Runtime/ObjectModel/Object.h"
#include "Runtime/Serialization/Tests/FileTestFixture.h"
#include "Runtime/Texturing/EnlightenSceneMapping.h"
#include "Runtime/Texturing/SharedTextureData.h"
#include "Runtime/Texturing/Texture2D.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

using namespace gikit_test;

namespace
{
// The first word alone tells hashes apart; the second is the same for all of them.
Hash128 DebugHashOf(uint64_t value)
{
    Hash128 hash;
    hash.u64[0] = value;
    hash.u64[1] = 0x6161;
    return hash;
}

// Kit ids are 1.., data hashes 101..; system i (0-based) lies at (8 i, 0) of one 64 x 64 atlas.
Hash128 DebugKitId(int system)
{
    // Kit ids and data hashes come from separate ranges, so code that passes one where the other
    // belongs finds nothing.
    return DebugHashOf(uint64_t(system + 1));
}
Hash128 DebugDataHash(int system)
{
    return DebugHashOf(uint64_t(system + 101));
}

// Copies the four bytes as they lie in memory, the same form in which TexelAt reads a texture, so
// the two can be compared directly.
uint32_t TexelWord(const ColorRGBA32& texel)
{
    uint32_t value = 0;
    std::memcpy(&value, &texel, 4);
    return value;
}

class GIDebugTexturesTest : public FileTestFixture
{
protected:
    static constexpr int32_t kAtlasSize = 64;

    void SetUp() override
    {
        FileTestFixture::SetUp();
        m_Log = std::make_unique<LogMessageCapture>();
        // The atlas is in place before the mapping is handed over, and the update manager must
        // exist before AddSystem can add a core to it.
        EnlightenSystemAtlasInformation& atlas = m_Mapping.GetSystemAtlases().emplace_back();
        atlas.atlasSize = kAtlasSize;
        atlas.atlasHash = DebugHashOf(77);
        m_Runtime.SetSceneMapping(&m_Mapping);
        m_Runtime.RecreateUpdateManager();
        ASSERT_NE(m_Runtime.GetUpdateManager(), nullptr);
    }
    void TearDown() override
    {
        // The runtime was given plain pointers to the AtlasedSystem objects, so they are
        // unregistered here before m_Systems is cleared.
        for (size_t i = 0; i < m_Systems.size(); ++i)
        {
            m_Runtime.UnregisterSystem(DebugDataHash(int(i)));
            m_Runtime.GetDataStore().UnloadSystem(DebugDataHash(int(i)));
        }
        m_Systems.clear();
        m_Runtime.Clear();
        m_Log.reset();
        FileTestFixture::TearDown();
    }

    void WriteBlock(const Hash128& hash, const char* tag, const std::string& bytes)
    {
        const std::string name = MakeGIFileName(hash, GetGIFileExtension(tag)).c_str();
        if (!PathExists(PathTo(name.substr(0, 2))))
            MakeFolder(PathTo(name.substr(0, 2)));
        WriteText(PathTo(name), bytes);
    }

    // A system of output width x height with `points` input points (none: no input workspace),
    // lit by one renderer of that instance id, known to the runtime and, with `inKit`, to the kit.
    void AddSystem(int32_t width, int32_t height, uint32_t points, InstanceID renderer = 0, bool inKit = true)
    {
        // The index is the number of systems so far. It fixes the offset and both hashes, so
        // systems must be added in the order the tests count them.
        const int index = int(m_Mapping.GetSystems().size());
        EnlightenSystemInformation& system = m_Mapping.GetSystems().emplace_back();
        system.atlasOffsetX = 8 * index;
        system.inputSystemHash = DebugKitId(index);
        system.radiositySystemHash = DebugDataHash(index);
        // Taken before the renderer is appended, this is the position the new entry is about to
        // get.
        system.rendererIndex = uint32_t(m_Mapping.GetRenderers().size());
        system.rendererSize = 1;
        EnlightenRendererInformation& info = m_Mapping.GetRenderers().emplace_back();
        info.renderer = PPtr<Object>(renderer);
        info.systemId = index;
        // The index over the renderers has to be rebuilt after each addition to the list it
        // describes.
        m_Mapping.RebuildRendererIndex();

        WriteBlock(DebugDataHash(index), "rsc", SystemCoreFile(uint32_t(width), uint32_t(height)));
        WriteBlock(DebugDataHash(index), "rgb", RGBXFile(width, height));
        // A chart map of 0 x 0 counts as valid, and the core does not load without one.
        WriteBlock(DebugDataHash(index), "ecm", Bytes().Word(0).Word(0).data);
        ASSERT_TRUE(m_Runtime.GetDataStore().LoadSystemCore(m_Folder, DebugDataHash(index)));
        // With no points neither file is written, so the system has a core and an output but no
        // input workspace.
        if (points != 0)
        {
            WriteBlock(DebugDataHash(index), "iws", InputWorkspaceFile(points));
            ASSERT_TRUE(m_Runtime.GetDataStore().LoadInputWorkspace(m_Folder, DebugDataHash(index)));
            WriteBlock(DebugDataHash(index), "caw", MaterialDataFile(2));
            ASSERT_TRUE(m_Runtime.GetDataStore().LoadMaterialData(m_Folder, DebugDataHash(index)));
        }

        RadiosityData* data = Data(index);
        auto system_ = std::make_unique<AtlasedSystem>(&m_Runtime);
        system_->SetCore(data->system);
        const Hash128 kitId = DebugKitId(index);
        system_->SetId(Geo::GeoGuid {kitId.u64[0], kitId.u64[1]});
        // Only slot 0 gets an output texture. The test of output types relies on slot 1 being
        // absent.
        system_->SetOutputTexture(0, system_->CreateOutputTexture(nullptr, 0, 0));
        // The registration keeps the plain pointer; moving the unique_ptr into m_Systems
        // afterwards does not move the object.
        m_Runtime.RegisterSystem(DebugDataHash(index), DebugKitId(index), system_.get());
        m_Systems.push_back(std::move(system_));
        if (inKit)
        {
            // The kit looks systems up by the core's id. The kit id is put into a copy, so the
            // core in the store keeps the id it was loaded with.
            m_Cores.push_back(std::make_unique<Enlighten::RadSystemCore>(*data->system));
            std::memcpy(&m_Cores.back()->id, DebugKitId(index).u64, sizeof(Geo::GeoGuid));
            ASSERT_TRUE(m_Runtime.GetUpdateManager()->AddSystem(m_Cores.back().get(), 0));
        }
    }

    RadiosityData* Data(int system) { return m_Runtime.GetDataStore().FindSystemData(DebugDataHash(system)); }

    // Fills the rendered albedo (or emission) image of the system with texel i = base + i.
    void FillRenderedImage(int system, bool albedo, uint32_t base)
    {
        RadiosityData* data = Data(system);
        // These getters create the image if there is none, so this call alone already makes the
        // system count as rendered.
        uint8_t* image = albedo ? data->GetAlbedoTextureData() : data->GetEmissiveTextureData();
        ASSERT_NE(image, nullptr);
        int32_t width = 0;
        int32_t height = 0;
        // The albedo size serves for the emission too, as both images have the same dimensions.
        ASSERT_TRUE(data->GetAlbedoTextureSize(width, height));
        for (int32_t i = 0; i < width * height; ++i)
        {
            const uint32_t texel = base + uint32_t(i);
            std::memcpy(image + 4 * i, &texel, 4);
        }
    }

    // Writes texel (x, y) = 0xFF000000 | y << 8 | x into the atlas's slot 0 texture.
    Texture2D* FillAtlas()
    {
        // The atlas is looked up through system 0, so at least one system must have been added
        // before.
        Texture2D* atlas = m_Runtime.GetAtlasTexture(DebugDataHash(0), 0);
        EXPECT_NE(atlas, nullptr);
        if (atlas == nullptr)
            return nullptr;
        uint8_t* pixels = atlas->GetTextureData()->GetPixels();
        for (int32_t y = 0; y < atlas->GetDataHeight(); ++y)
            for (int32_t x = 0; x < atlas->GetDataWidth(); ++x)
            {
                // Coordinates stay below 64 and fit in one byte each, so a texel names its own
                // position: (13, 4) holds 0xFF00040D.
                const uint32_t texel = 0xFF000000u | uint32_t(y) << 8 | uint32_t(x);
                std::memcpy(pixels + (y * atlas->GetDataWidth() + x) * 4, &texel, 4);
            }
        return atlas;
    }

    // Rows follow each other without padding, four bytes to a texel; the coordinates are not
    // checked.
    static uint32_t TexelAt(Texture2D& texture, int32_t x, int32_t y)
    {
        uint32_t texel = 0;
        std::memcpy(&texel, texture.GetTextureData()->GetPixels() + (y * texture.GetDataWidth() + x) * 4, 4);
        return texel;
    }

    // Declared before m_Runtime and so destroyed after it, because the runtime holds a pointer to
    // the mapping.
    EnlightenSceneMapping m_Mapping;
    EnlightenRuntimeManager m_Runtime;
    std::vector<std::unique_ptr<AtlasedSystem>> m_Systems;
    // The update manager gets plain pointers to these cores, so they stay alive until after the
    // runtime is cleared in TearDown.
    std::vector<std::unique_ptr<Enlighten::RadSystemCore>> m_Cores;
    std::unique_ptr<LogMessageCapture> m_Log;
};
} // namespace

TEST_F(GIDebugTexturesTest, InputPointsGiveOneTexelEachAndTransparentBlackAfterThem)
{
    AddSystem(8, 8, 10);
    EXPECT_EQ(m_Runtime.GetInputPointCount(DebugKitId(0)), 10);
    int32_t width = 0;
    int32_t height = 0;
    ASSERT_TRUE(m_Runtime.GetGITextureSize(DebugKitId(0), kGITextureTypeInputLighting, width, height));
    // Ten points do not fill a rectangle three texels wide: 3 x 4 has room for twelve, which
    // leaves two texels over.
    EXPECT_EQ(width, 3);
    EXPECT_EQ(height, 4);

    dynamic_array<GIInputPointRecord> records(kMemTempAlloc);
    ASSERT_TRUE(m_Runtime.GetInputPointColours(DebugKitId(0), records));
    ASSERT_EQ(records.size(), 10u);
    // The stand-in's points are filled with 'p': the flags word is 0x70707070.
    EXPECT_EQ(records[3].id, 0x1707070u);
    EXPECT_EQ(records[3].colour[3], 1.0f);
    EXPECT_EQ(records[3].debug[4], 3u) << "the kit's debug data: the point's index";

    Texture2D* texture = m_Runtime.CreateGIDebugTexture(DebugKitId(0), kGITextureTypeInputLighting);
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->GetName(), std::string("Radir GI textype:7 (3x4)"));
    // The expected colours come from the kit's own lighting function, called with the same guid
    // and point index. Points lie row by row, so point 7 is at (1, 2); texels 10 and 11 have no
    // point and must be 0.
    const Geo::GeoGuid guid {DebugKitId(0).u64[0], DebugKitId(0).u64[1]};
    for (int i = 0; i < 12; ++i)
    {
        uint32_t expected = 0;
        if (i < 10)
        {
            float c[3];
            Enlighten::InputPointLighting(guid, i, 10, 1.0f, c);
            expected = TexelWord(ColorRGBA32::FromColorRGBAf(ColorRGBAf(c[0], c[1], c[2], 1.0f)));
        }
        EXPECT_EQ(TexelAt(*texture, i % 3, i / 3), expected) << "texel " << i;
    }
    // The caller owns a created debug texture and has to destroy it.
    DestroyObjectNow(texture);
}

TEST_F(GIDebugTexturesTest, InputPointsNeedTheWorkspaceAndTheKitsSystem)
{
    // System 0 has no input workspace; system 1 has one but is unknown to the kit. Each lacks just
    // one of the two sources.
    AddSystem(8, 8, 0);
    AddSystem(8, 8, 5, 0, false);
    int32_t width = 0;
    int32_t height = 0;
    // A missing workspace and an unknown system both give -1, which cannot be mistaken for a
    // system with zero points.
    EXPECT_EQ(m_Runtime.GetInputPointCount(DebugKitId(0)), -1) << "no input workspace";
    EXPECT_FALSE(m_Runtime.GetGITextureSize(DebugKitId(0), kGITextureTypeInputLighting, width, height));
    EXPECT_EQ(m_Runtime.GetInputPointCount(DebugHashOf(999)), -1) << "unknown system";
    dynamic_array<GIInputPointRecord> records(kMemTempAlloc);
    EXPECT_EQ(m_Runtime.GetInputPointCount(DebugKitId(1)), 5);
    EXPECT_TRUE(m_Runtime.GetInputPointColours(DebugKitId(1), records)) << "the lit colours are simply absent";
    // Without the kit's system the records are still there, but their colour stays black.
    EXPECT_EQ(records[0].colour[0], 0.0f);
    EXPECT_EQ(m_Runtime.CreateGIDebugTexture(DebugKitId(0), kGITextureTypeInputLighting), nullptr);
}

TEST_F(GIDebugTexturesTest, OnlyTheKnownTypesProduceATexture)
{
    AddSystem(8, 6, 4);
    FillRenderedImage(0, true, 0x10);
    int32_t width = 0;
    int32_t height = 0;
    ASSERT_TRUE(m_Runtime.GetGITextureSize(DebugKitId(0), kGITextureTypeNone, width, height));
    EXPECT_EQ(width, 8);
    EXPECT_EQ(height, 6) << "type 0 measures as type 3";
    // Type 0 has a size but yields no texture, which is why it is left out of the size check
    // below; the others have neither.
    for (int32_t type : {0, 5, 6, 8, -1})
    {
        EXPECT_EQ(m_Runtime.CreateGIDebugTexture(DebugKitId(0), type), nullptr) << "type " << type;
        if (type != 0)
        {
            EXPECT_FALSE(m_Runtime.GetGITextureSize(DebugKitId(0), type, width, height)) << "type " << type;
        }
    }
}

TEST_F(GIDebugTexturesTest, RenderedImagesAreCopiedAtHalfTheOutputSize)
{
    AddSystem(8, 6, 4);
    int32_t width = 0;
    int32_t height = 0;
    EXPECT_FALSE(m_Runtime.GetGITextureSize(DebugKitId(0), kGITextureTypeAlbedo, width, height)) << "not rendered yet";
    // The two bases differ, so an albedo texture filled from the emission image, or the reverse,
    // would fail.
    FillRenderedImage(0, true, 0x100);
    FillRenderedImage(0, false, 0x200);
    for (int32_t type : {kGITextureTypeAlbedo, kGITextureTypeEmissive})
    {
        Texture2D* texture = m_Runtime.CreateGIDebugTexture(DebugKitId(0), type);
        ASSERT_NE(texture, nullptr) << "type " << type;
        EXPECT_EQ(texture->GetDataWidth(), 4);
        EXPECT_EQ(texture->GetDataHeight(), 3);
        const uint32_t base = type == kGITextureTypeAlbedo ? 0x100 : 0x200;
        EXPECT_EQ(TexelAt(*texture, 0, 0), base);
        // Texel (3, 2) of a 4 x 3 image is number 2 * 4 + 3 = 11, the last one.
        EXPECT_EQ(TexelAt(*texture, 3, 2), base + 11);
        DestroyObjectNow(texture);
    }
}

TEST_F(GIDebugTexturesTest, OutputTypesReadTheSystemsRectangleOfTheAtlas)
{
    // Neither system has input points: the output types need only the atlas and the system's place
    // in it.
    AddSystem(4, 4, 0);
    AddSystem(6, 5, 0);
    ASSERT_NE(FillAtlas(), nullptr);
    Texture2D* texture = m_Runtime.CreateGIDebugTexture(DebugKitId(1), kGITextureTypeIrradiance);
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->GetName(), std::string("Radir GI textype:3 (6x5)"));
    EXPECT_EQ(TexelAt(*texture, 0, 0), 0xFF000008u) << "the system lies at (8, 0)";
    // Texel (5, 4) of the system lies at (8 + 5, 4) = (13, 4) in the atlas, hence 0x0D and 0x04.
    EXPECT_EQ(TexelAt(*texture, 5, 4), 0xFF00040Du);
    DestroyObjectNow(texture);
    EXPECT_EQ(m_Runtime.CreateGIDebugTexture(DebugKitId(1), kGITextureTypeDirectionality), nullptr)
        << "slot 1 never made";
}

TEST_F(GIDebugTexturesTest, TerrainChunksMakeOneImage)
{
    // A terrain renderer lit by 2 x 2 chunk systems of 16 x 16 output each.
    const InstanceID terrain = 4242;
    // The four systems name the same renderer, which the chunk record then declares to be a
    // terrain of 2 x 2 chunks starting at system 0.
    for (int i = 0; i < 4; ++i)
        AddSystem(16, 16, 4, terrain);
    EnlightenTerrainChunksInformation& chunks = m_Mapping.GetTerrainChunks().emplace_back();
    chunks.firstSystemId = 0;
    chunks.numChunksInX = 2;
    chunks.numChunksInY = 2;
    ASSERT_NE(FillAtlas(), nullptr);

    Texture2D* output = m_Runtime.CreateGIDebugTexture(DebugKitId(0), kGITextureTypeIrradiance);
    ASSERT_NE(output, nullptr);
    EXPECT_EQ(output->GetDataWidth(), 31) << "chunks share their border texels";
    EXPECT_EQ(output->GetDataHeight(), 31);
    // The width is 2 * 16 - 1 = 31, so (30, 30) is the last texel. The image starts at the first
    // chunk's offset, (0, 0), and 30 is 0x1E.
    EXPECT_EQ(TexelAt(*output, 30, 30), 0xFF001E1Eu);
    DestroyObjectNow(output);

    // An 8 x 8 image numbers its texels 0 to 63, so the chunk number in the bits from 16 up never
    // mixes with them.
    for (int i = 0; i < 4; ++i)
        FillRenderedImage(i, true, uint32_t(i) << 16);
    Texture2D* albedo = m_Runtime.CreateGIDebugTexture(DebugKitId(0), kGITextureTypeAlbedo);
    ASSERT_NE(albedo, nullptr);
    // Rendered images sit side by side without a shared border: 2 * 8 = 16, not 15 as the rule for
    // the output would give.
    EXPECT_EQ(albedo->GetDataWidth(), 16);
    EXPECT_EQ(albedo->GetDataHeight(), 16);
    // Chunk k sits at tile (k % 2, k / 2); its texel (x, y) holds k << 16 | (8 y + x).
    for (int k = 0; k < 4; ++k)
    {
        EXPECT_EQ(TexelAt(*albedo, (k % 2) * 8, (k / 2) * 8), uint32_t(k) << 16) << "chunk " << k;
        // The opposite corner of a tile is texel 8 * 7 + 7 = 63 of its chunk. Checking both
        // corners catches swapped as well as shifted tiles.
        EXPECT_EQ(TexelAt(*albedo, (k % 2) * 8 + 7, (k / 2) * 8 + 7), (uint32_t(k) << 16) + 63) << "chunk " << k;
    }
    DestroyObjectNow(albedo);
    // Only the first chunk's system stands for the whole terrain.
    Texture2D* chunk = m_Runtime.CreateGIDebugTexture(DebugKitId(1), kGITextureTypeAlbedo);
    ASSERT_NE(chunk, nullptr);
    EXPECT_EQ(chunk->GetDataWidth(), 8) << "a later chunk alone shows only itself";
    DestroyObjectNow(chunk);
}

TEST_F(GIDebugTexturesTest, ContentHashFollowsTheVersionOfItsType)
{
    LightmapSettings* settings = static_cast<LightmapSettings*>(
        Object::CreateByClassID(LightmapSettings::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    settings->Reset();
    GameManager* previous = GetGameManagerPtr(kLightmapSettingsSlot);
    SetGameManager(kLightmapSettingsSlot, settings);
    // The update manager is created anew, now that the settings object is in its slot.
    m_Runtime.RecreateUpdateManager();

    const int32_t types[] = {0, 1, 2, 3, 4, 5, 7};
    Hash128 before[7];
    // No system was added in this test; the hash can be taken for an unknown one.
    for (int i = 0; i < 7; ++i)
        before[i] = m_Runtime.GetGITextureContentHash(DebugKitId(0), types[i]);
    EXPECT_FALSE(before[1] == before[2]) << "the type is part of the hash";
    EXPECT_FALSE(before[1] == m_Runtime.GetGITextureContentHash(DebugKitId(1), 1)) << "so is the system";

    // A frame that issues an albedo update (it fails here: the system is unknown).
    m_Runtime.GetAlbedoIssueQueue().Append(DebugKitId(0));
    m_Runtime.Update();
    // The issued update must be finished before the hashes are compared, or the result would
    // depend on timing.
    m_Runtime.GetUpdateManager()->FlushAndWait();
    for (int i = 0; i < 7; ++i)
    {
        // An albedo update may outdate types 1 and 2 only; a texture of another type must not be
        // rebuilt because of it.
        const bool changes = types[i] == 1 || types[i] == 2;
        EXPECT_EQ(!(before[i] == m_Runtime.GetGITextureContentHash(DebugKitId(0), types[i])), changes)
            << "type " << types[i];
    }
    // The slot gets its former manager back before the object is destroyed, so it never points to
    // a dead one.
    SetGameManager(kLightmapSettingsSlot, previous);
    DestroyObjectNow(settings);
}

TEST_F(GIDebugTexturesTest, TheDebugViewDrawsNothingAndOnlyATestSelectionBuildsItsTexture)
{
    GIDebugView view;
    // The fixture's own runtime does not count here: the view looks for the global manager, which
    // does not exist yet.
    GIDebugView::Draw(view);
    EXPECT_EQ(view.GetTexture(), nullptr) << "without the GI module";

    CreateEnlightenRuntimeManager();
    GIDebugView::Draw(view);
    EXPECT_EQ(view.GetSelectedObject(), 0);
    EXPECT_EQ(view.GetTexture(), nullptr) << "no selection, nothing made";
    // Type 3 is what a view shows until told otherwise.
    EXPECT_EQ(view.GetTextureType(), 3);
    DestroyEnlightenRuntimeManager();
}

TEST_F(GIDebugTexturesTest, AdvanceWalksTheRenderersAndCyclingSwitchesOnItsInterval)
{
    CreateEnlightenRuntimeManager();
    GetEnlightenRuntimeManager()->SetSceneMapping(&m_Mapping);
    Object* renderers[3];
    for (int i = 0; i < 3; ++i)
    {
        // Any live object will do as a renderer, since only its instance ID is used to match it
        // with a system.
        renderers[i] = Object::CreateByClassID(LightmapSettings::kClassID, 0, kMemBaseObject, kCreateObjectDefault);
        EnlightenSystemInformation& system = m_Mapping.GetSystems().emplace_back();
        system.inputSystemHash = DebugKitId(i);
        EnlightenRendererInformation& info = m_Mapping.GetRenderers().emplace_back();
        info.renderer = PPtr<Object>(renderers[i]->GetInstanceID());
        info.systemId = i;
    }
    GIDebugView view;
    // The index wraps in both directions over the three renderers, beginning at 0. From 2 a step
    // of 5 gives 7, which is 1 modulo 3; from 1 a step of -7 gives -6, which is 0.
    const struct
    {
        int32_t step;
        int32_t index;
    } steps[] = {{1, 1}, {1, 2}, {1, 0}, {-1, 2}, {5, 1}, {-7, 0}};
    for (const auto& s : steps)
    {
        GIDebugView::Advance(view, s.step);
        EXPECT_EQ(view.GetCurrentIndex(), s.index) << "step " << s.step;
        EXPECT_EQ(view.GetSelectedObject(), renderers[s.index]->GetInstanceID());
        EXPECT_EQ(view.GetSystemHash(), DebugKitId(s.index));
    }

    view.SetCycling(true, false);
    GetMonotonicSeconds(); // the clock's first reading is its origin, 0
    GIDebugView::Draw(view);
    EXPECT_EQ(view.GetCurrentIndex(), 1) << "the first draw is past the switch time";
    EXPECT_GT(view.GetNextSwitchTime(), 0.0);
    // The first draw moved the next switch time into the future, so a second one right after it
    // keeps the selection.
    GIDebugView::Draw(view);
    EXPECT_EQ(view.GetCurrentIndex(), 1) << "not again within the interval";
    // The selection's texture: its system has no GI data, so none is built.
    EXPECT_EQ(view.GetTexture(), nullptr);

    // The mapping belongs to the fixture, so the global manager lets go of it before it is
    // destroyed; the renderers go last, when nothing selects them any more.
    GetEnlightenRuntimeManager()->SetSceneMapping(nullptr);
    DestroyEnlightenRuntimeManager();
    for (Object* renderer : renderers)
        DestroyObjectNow(renderer);
}
