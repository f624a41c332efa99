/*
 * Follows atlas texture sets from the first output that needs one to their release. The fixture
 * gives a runtime manager a small scene mapping; adding cores to an HLRT manager then makes
 * outputs that take references on the set of their atlas, and removing systems or releasing the
 * manager drops them. The tests read reference counts, dirty flags and texels directly, so solves
 * have to be waited for first. Two plain tests cover texture creation settings and the worker
 * count without settings.
 */
#include "Platform/GIKit/GeoAllocator.h"
#include "Platform/GIKit/Tests/GIKitBlockWriter.h"
#include "Runtime/CoreServices/Tests/LogTestSupport.h"
#include "Runtime/GlobalIllumination/AtlasTextureSet.h"
#include "Runtime/GlobalIllumination/AtlasedSystem.h"
#include "Runtime/GlobalIllumination/EnlightenRuntimeManager.h"
#include "Runtime/GlobalIllumination/GIDataFiles.h"
#include "Runtime/GlobalIllumination/GITextures.h"
#include "Runtime/GlobalIllumination/HLRTManager.h"
#include "Runtime/GlobalIllumination/HLRTThreadGroup.h"
#include "Runtime/Serialization/Tests/FileTestFixture.h"
#include "Runtime/Texturing/Cubemap.h"
#include "Runtime/Texturing/EnlightenSceneMapping.h"
#include "Runtime/Texturing/SharedTextureData.h"
#include "Runtime/Texturing/Texture2D.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace gikit_test;

namespace
{
constexpr int32_t kAtlasSize = 16;

// The second word is fixed and the first carries the value, so different values give different
// hashes.
Hash128 AtlasHashOf(uint64_t value)
{
    Hash128 hash;
    hash.u64[0] = value;
    hash.u64[1] = 0x5151;
    return hash;
}

// Copies the hash byte for byte, so a core's id and its system's input hash are interchangeable as
// keys.
Geo::GeoGuid GuidOf(const Hash128& hash)
{
    Geo::GeoGuid guid;
    std::memcpy(&guid, hash.u64, sizeof(guid));
    return guid;
}

// Rows are as wide as the texture data, at 4 bytes a texel: (8, 4) in a 16-wide atlas starts at
// byte 288. On a little-endian machine the low byte is the first channel and the high byte is
// alpha. The coordinates must lie inside the image.
uint32_t TexelAt(Texture2D& texture, int32_t x, int32_t y)
{
    uint32_t texel = 0;
    std::memcpy(&texel, texture.GetTextureData()->GetPixels() + ptrdiff_t(y) * texture.GetDataWidth() * 4 + x * 4, 4);
    return texel;
}

// One atlas of 16 x 16 with systems 1 (at 0, 0) and 2 (at 8, 4), both 4 x 4, and system 3 placed
// past the atlas's edge; radiosity data hashes are the input hashes plus 100.
class AtlasTextureSetTests : public FileTestFixture
{
protected:
    void SetUp() override
    {
        FileTestFixture::SetUp();
        m_Log = std::make_unique<LogMessageCapture>();
        // With a width of 4, the third system would span columns 14 to 17, while the atlas ends at
        // 15.
        const int32_t offsets[3][2] = {{0, 0}, {8, 4}, {14, 0}};
        for (int i = 0; i < 3; ++i)
        {
            EnlightenSystemInformation& system = m_Mapping.GetSystems().emplace_back();
            system.atlasIndex = 0;
            system.atlasOffsetX = offsets[i][0];
            system.atlasOffsetY = offsets[i][1];
            system.inputSystemHash = AtlasHashOf(uint64_t(i + 1));
            system.radiositySystemHash = AtlasHashOf(uint64_t(i + 101));
            // The id has to match the input hash set above, because the core's place in the atlas
            // is looked up by it.
            m_Cores[i].id = GuidOf(system.inputSystemHash);
            m_Cores[i].outputWidth = 4;
            m_Cores[i].outputHeight = 4;
        }
        EnlightenSystemAtlasInformation& atlas = m_Mapping.GetSystemAtlases().emplace_back();
        atlas.atlasSize = kAtlasSize;
        atlas.atlasHash = AtlasHashOf(77);
        m_Runtime.SetSceneMapping(&m_Mapping);
    }
    void TearDown() override
    {
        // This runs for all three hashes whatever the test loaded, so unloading has to accept a
        // system that was not loaded.
        for (int i = 0; i < 3; ++i)
            m_Runtime.GetDataStore().UnloadSystem(AtlasHashOf(uint64_t(i + 101)));
        m_Log.reset();
        FileTestFixture::TearDown();
    }

    // Loads the "rsc", "rgb" and "ecm" of a system's radiosity data from files.
    void LoadDirectionality(int system, int32_t width, int32_t height)
    {
        // The argument is an index from 0: 1 gives hash 102, the data hash of the system whose
        // input hash is 2.
        const Hash128 hash = AtlasHashOf(uint64_t(system + 101));
        const std::pair<const char*, std::string> files[]
            = {{"rsc", SystemCoreFile(4, 4)}, {"rgb", RGBXFile(width, height)}, {"ecm", Bytes().Word(0).Word(0).data}};
        for (const auto& [tag, bytes] : files)
        {
            const std::string name = MakeGIFileName(hash, GetGIFileExtension(tag)).c_str();
            // The files go into a folder named by the first two characters of their name; it is
            // made once, as a later file may share it.
            if (!PathExists(PathTo(name.substr(0, 2))))
                MakeFolder(PathTo(name.substr(0, 2)));
            WriteText(PathTo(name), bytes);
        }
        // A failed assertion leaves this helper but not the calling test, which runs on and fails
        // at its own checks.
        ASSERT_TRUE(m_Runtime.GetDataStore().LoadSystemCore(m_Folder, hash));
    }

    // The caller must release the manager before the fixture goes, since it is given the address
    // of an allocator inside the runtime manager.
    HLRTManager* MakeManager(Enlighten::IThreadGroup* group = nullptr)
    {
        Enlighten::UpdateManagerProperties properties;
        properties.m_ThreadGroup = group;
        properties.m_GpuTextureAllocator = &m_Runtime.GetGPUTextureAllocator();
        return CreateHLRTManager(properties, &m_Runtime);
    }

    // Looks the set up afresh by the hash that SetUp gave the atlas; null before the first output
    // has made it.
    AtlasTextureSet* Set() { return m_Runtime.FindAtlasTextureSet(AtlasHashOf(77)); }

    // Declared before the runtime manager, which is given its address, and therefore destroyed
    // after it.
    EnlightenSceneMapping m_Mapping;
    EnlightenRuntimeManager m_Runtime;
    Enlighten::RadSystemCore m_Cores[3];
    std::unique_ptr<LogMessageCapture> m_Log;
};
} // namespace

TEST_F(AtlasTextureSetTests, TwoSystemsOfOneAtlasShareASetThatGoesTheFrameAfterBothDie)
{
    HLRTManager* manager = MakeManager();
    ASSERT_TRUE(manager->AddSystem(&m_Cores[0], 1u << 0));
    ASSERT_TRUE(manager->AddSystem(&m_Cores[1], 1u << 0));
    ASSERT_NE(Set(), nullptr);
    EXPECT_EQ(m_Runtime.GetAtlasTextureSetCount(), 1u);
    EXPECT_EQ(Set()->referenceCount.load(), 2);
    // The id can still be looked up once the texture is destroyed, where a kept pointer would
    // dangle.
    const int32_t slot0 = Set()->textureIds[0];
    ASSERT_NE(slot0, 0);
    EXPECT_EQ(Set()->textureIds[1], 0);
    EXPECT_EQ(Set()->textureIds[2], 0) << "output 0 makes only slot 0";
    EXPECT_EQ(Set()->GetTexture(0)->GetName(), std::string("Radir GI SystemTex RGBM"));

    manager->RemoveSystem(GuidOf(AtlasHashOf(1)));
    manager->RemoveSystem(GuidOf(AtlasHashOf(2)));
    // A set without references has to stay listed until the release call, or this lookup would
    // give null.
    EXPECT_EQ(Set()->referenceCount.load(), 0);
    EXPECT_NE(Object::IDToPointer(slot0), nullptr) << "kept until the frame's release";
    m_Runtime.ReleaseUnreferencedAtlasTextureSets();
    EXPECT_EQ(m_Runtime.GetAtlasTextureSetCount(), 0u);
    EXPECT_EQ(Object::IDToPointer(slot0), nullptr);
    manager->Release();
}

TEST_F(AtlasTextureSetTests, OutputOneMakesSlotsOneAndTwoAndCopiesTheDirectionalityImage)
{
    // Loaded before the system is added, because the pixels are expected in the atlas as soon as
    // AddSystem returns.
    LoadDirectionality(1, 3, 2);
    HLRTManager* manager = MakeManager();
    ASSERT_TRUE(manager->AddSystem(&m_Cores[1], 1u << 1));
    ASSERT_NE(Set(), nullptr);
    EXPECT_EQ(Set()->textureIds[0], 0);
    ASSERT_NE(Set()->textureIds[1], 0);
    Texture2D* directionality = Set()->GetTexture(2);
    ASSERT_NE(directionality, nullptr);
    EXPECT_EQ(directionality->GetName(), std::string("Radir GI SystemTex Directionality"));
    EXPECT_EQ(Set()->dirty[2].load(), 1);
    // Texel i of the 3 x 2 image lands at (8 + i % 3, 4 + i / 3).
    EXPECT_EQ(TexelAt(*directionality, 8, 4), 0xFF000000u);
    // Image texel (2, 1) has index 1 * 3 + 2 = 5, which is also its low byte. Column 11 is the
    // first one past the 3-wide image and stays zero.
    EXPECT_EQ(TexelAt(*directionality, 10, 5), 0xFF000005u);
    EXPECT_EQ(TexelAt(*directionality, 11, 4), 0u);
    manager->Release();
    m_Runtime.ReleaseUnreferencedAtlasTextureSets();
    EXPECT_EQ(m_Runtime.GetAtlasTextureSetCount(), 0u);
}

TEST_F(AtlasTextureSetTests, SolvedOutputLandsInTheAtlasAndCommitsMarkTheOutputsSlot)
{
    HLRTManager* manager = MakeManager(HLRTThreadGroup::Create(2));
    ASSERT_TRUE(manager->AddSystem(&m_Cores[1], 0b11111));
    // References count outputs, not slots: outputs 0, 2, 3 and 4 share slot 0 yet hold one each.
    EXPECT_EQ(Set()->referenceCount.load(), 5) << "one reference per output texture";
    EXPECT_EQ(m_Runtime.GetAtlasRowBytes(AtlasHashOf(2)), kAtlasSize * 4);
    EXPECT_EQ(m_Runtime.GetAtlasRowBytes(AtlasHashOf(9)), 0);
    // Clears the marks that creation may have left, so the flags checked below come from the
    // solve's commits.
    for (auto& flag : Set()->dirty)
        flag.store(0);

    // Whatever the solve prints is captured and dropped, which keeps it out of the test's output.
    testing::internal::CaptureStdout();
    manager->SetEnvironmentIntensity(1.5f);
    manager->Update();
    // The workers write straight into the atlas memory, so flags and texels may be read only after
    // this wait.
    manager->FlushAndWait();
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(Set()->dirty[0].load(), 1) << "outputs 0, 2, 3 and 4";
    EXPECT_EQ(Set()->dirty[1].load(), 1) << "output 1";
    EXPECT_EQ(Set()->dirty[2].load(), 0) << "directionality is never marked by a commit";

    Texture2D* rgbm = Set()->GetTexture(1);
    // The solver's value depends on coordinates within the system; the offset (8, 4) is added just
    // for the read, so a wrong offset or pitch shows up as a mismatch.
    for (int32_t y = 0; y < 4; ++y)
        for (int32_t x = 0; x < 4; ++x)
            EXPECT_EQ(
                TexelAt(*rgbm, 8 + x, 4 + y), Enlighten::ToySolver::ExpectedTexel(m_Cores[1].id, x, y, 4, 4, 1.5f));
    // The rectangle covers columns 8 to 11 and rows 4 to 7, so these are the first texels to its
    // right and below it.
    EXPECT_EQ(TexelAt(*rgbm, 12, 4), 0u) << "the row beyond the system's rectangle";
    EXPECT_EQ(TexelAt(*rgbm, 8, 8), 0u);

    m_Runtime.UploadDirtyAtlasTextures();
    EXPECT_EQ(Set()->dirty[0].load() + Set()->dirty[1].load(), 0);
    // This manager was given a thread group, so it is stopped before it is released.
    manager->Stop();
    manager->Release();
    EXPECT_EQ(Set()->referenceCount.load(), 0);
}

TEST_F(AtlasTextureSetTests, RectangleOutsideTheAtlasGetsNoMemoryAndTakesNoReference)
{
    HLRTManager* manager = MakeManager();
    // Both systems are accepted, but just the first gets output memory, which leaves the count at
    // 1 instead of 2.
    ASSERT_TRUE(manager->AddSystem(&m_Cores[0], 1));
    ASSERT_TRUE(manager->AddSystem(&m_Cores[2], 1)); // 14 + 4 > 16
    EXPECT_EQ(Set()->referenceCount.load(), 1);
    AtlasTextureSet* set = nullptr;
    EXPECT_EQ(m_Runtime.GetAtlasTextureMemory(AtlasHashOf(9), set, 0), nullptr);
    EXPECT_EQ(set, nullptr);
    manager->Release();
    EXPECT_EQ(Set()->referenceCount.load(), 0);
}

TEST_F(AtlasTextureSetTests, DirectionalityLargerThanTheAtlasIsClippedToIt)
{
    LoadDirectionality(1, 64, 64);
    AtlasTextureSet* set = nullptr;
    ASSERT_NE(m_Runtime.GetAtlasTextureMemory(AtlasHashOf(2), set, 1, 4, 4), nullptr);
    // From offset (8, 4), 8 columns and 12 rows of the image fit. The atlas's last texel is
    // therefore image texel (7, 11), with index 11 * 64 + 7 = 711.
    EXPECT_EQ(TexelAt(*set->GetTexture(2), 15, 15), 0xFF000000u | (11 * 64 + 7));
    // The direct call took a reference that no output texture will drop, so the test gives it
    // back.
    set->referenceCount.fetch_sub(1);
}

TEST_F(AtlasTextureSetTests, ReleasingAllKeepsASetThatIsStillInUseUntilItsLastOutputGoes)
{
    HLRTManager* manager = MakeManager();
    ASSERT_TRUE(manager->AddSystem(&m_Cores[0], 1));
    const int32_t slot0 = Set()->textureIds[0];
    m_Runtime.ReleaseAllAtlasTextureSets();
    // The set has left the table but is still alive for its system, so from here the test goes by
    // the texture's id and not through Set().
    EXPECT_EQ(m_Runtime.GetAtlasTextureSetCount(), 0u);
    EXPECT_EQ(
        LogMessageCapture::Count("Attempting to release atlas texture that is in use. Cannot release texture."), 1);
    EXPECT_NE(Object::IDToPointer(slot0), nullptr);
    manager->Release(); // the system drops its reference on the kept set
    m_Runtime.ReleaseUnreferencedAtlasTextureSets();
    EXPECT_EQ(Object::IDToPointer(slot0), nullptr);
}

TEST(GITextures, TypeSelectsEncodingColourSpaceAndFiltering)
{
    struct Case
    {
        int32_t type;
        int usage;
        int colorSpace;
        int filter;
    };
    // Types 2 and 3 differ in filtering alone, and types 0, 1 and 7 share the same settings.
    const Case cases[] = {{3, 2, 1, 1}, {4, 0, 0, 1}, {0, 0, 0, 0}, {1, 0, 0, 0}, {2, 2, 1, 0}, {7, 0, 0, 0}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.type);
        Texture2D* texture = CreateGITexture2D(8, 4, c.type, "Radir GI textype");
        ASSERT_NE(texture, nullptr);
        EXPECT_EQ(texture->GetUsageMode(), c.usage);
        EXPECT_EQ(texture->GetStoredColorSpace(), c.colorSpace);
        EXPECT_EQ(texture->GetSettings().m_FilterMode, c.filter);
        EXPECT_EQ(texture->GetMipmapCount(), 1);
        EXPECT_EQ(texture->GetTextureFormat(), kTexFormatRGBA32);
        EXPECT_TRUE(texture->IsUploaded());
        EXPECT_TRUE(texture->m_IsReadable);
        EXPECT_EQ(texture->GetHideFlags(), 61);
        // The last texel of the 8 x 4 image: the new pixels are expected to be cleared right to
        // the end.
        EXPECT_EQ(TexelAt(*texture, 7, 3), 0u);
        DestroyObjectNow(texture);
    }

    Cubemap* cubemap = CreateGICubemap(8, true);
    ASSERT_NE(cubemap, nullptr);
    EXPECT_EQ(cubemap->GetName(), std::string("Radir GI cubemap"));
    EXPECT_EQ(cubemap->GetImageCount(), 6);
    EXPECT_EQ(cubemap->GetSettings().m_FilterMode, 2);
    EXPECT_EQ(cubemap->GetUsageMode(), 2);
    DestroyObjectNow(cubemap);
}

TEST_F(AtlasTextureSetTests, AtlasTextureIsFoundThroughTheLoadedSystemOfItsDataHash)
{
    HLRTManager* manager = MakeManager();
    ASSERT_TRUE(manager->AddSystem(&m_Cores[0], 1));
    EXPECT_EQ(m_Runtime.GetAtlasTexture(AtlasHashOf(101), 0), nullptr) << "not loaded yet";
    // The kit's system of the loaded system's id (the factory made it; it is the last added).
    AtlasedSystem system(&m_Runtime);
    system.SetCore(&m_Cores[0]);
    system.SetId(m_Cores[0].id);
    // Takes a second reference on the set, beside the one held by the manager's own system; the
    // count of 2 further down includes both.
    system.SetOutputTexture(0, system.CreateOutputTexture(nullptr, 0, 0));
    m_Runtime.RegisterSystem(AtlasHashOf(101), AtlasHashOf(1), &system);
    EXPECT_EQ(m_Runtime.GetAtlasTexture(AtlasHashOf(101), 0), Set()->GetTexture(0));
    EXPECT_EQ(m_Runtime.GetAtlasTexture(AtlasHashOf(101), 1), nullptr) << "slot 1 was never made";
    // The slots run from 0 to 2, so 3 is out of range and must give null, not read past them.
    EXPECT_EQ(m_Runtime.GetAtlasTexture(AtlasHashOf(101), 3), nullptr);
    // The registered system lives on this test's stack, so it is taken out before it goes out of
    // scope. Unregistering does not touch its references.
    m_Runtime.UnregisterSystem(AtlasHashOf(101));
    EXPECT_EQ(m_Runtime.GetAtlasTexture(AtlasHashOf(101), 0), nullptr);
    EXPECT_EQ(Set()->referenceCount.load(), 2);
    manager->Release();
}

TEST(GIWorkerCount, ProcessorsTimesTheRuntimeUsageClampedToOneAndTheProcessors)
{
    // Without settings a quarter of the processors is used: 8 * 0.25 = 2 and 3 * 0.25 = 0.75.
    EXPECT_EQ(EnlightenRuntimeManager::ComputeWorkerCount(nullptr, 8), 2);
    EXPECT_EQ(EnlightenRuntimeManager::ComputeWorkerCount(nullptr, 3), 1) << "0.75 raised to 1";
}
