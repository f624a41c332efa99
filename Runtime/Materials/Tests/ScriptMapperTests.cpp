/*
 * Exercises shader lookup by name and the streaming of the registry behind it. ScopedShader
 * creates and destroys real Shader objects, and a test can let one die while the mapper is still
 * in use. A lookup tries the exact name first and then a fixed table of alternate names. The two
 * stream helpers run the mapper's transfer with chosen flags, because these help decide whether
 * the registry is part of the stream.
 */
#include "Runtime/Player/Tests/SettingsTestSupport.h"
#include "Runtime/Materials/AlternateShaderNames.h"
#include "Runtime/Materials/ScriptMapper.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace
{
// Owns a shader for the length of a scope. Copying is deleted because two owners would destroy the
// same object twice.
struct ScopedShader
{
    Shader* object = static_cast<Shader*>(Object::CreateByClassID(Shader::kClassID, 0, kMemShader, kCreateObjectDefault));
    ScopedShader() = default;
    ~ScopedShader() { DestroyObjectNow(object); }
    ScopedShader(const ScopedShader&) = delete;
    ScopedShader& operator=(const ScopedShader&) = delete;
};

// Returns what the mapper writes under the given flags. Complete runs before the file length is
// taken, since that length sizes the result.
std::vector<uint8_t> StreamWithFlags(ScriptMapper& mapper, TransferFlags flags)
{
    BlockMemoryCacheWriter writer(kMemSerialization);
    StreamWriteTransfer transfer(flags);
    transfer.SetWriter(writer);
    mapper.RunTransfer(transfer);
    transfer.Complete();
    std::vector<uint8_t> bytes(writer.GetFileLength());
    MemoryCacherReadBlocks reader(writer.GetBlocks(), uint32_t(bytes.size()), writer.GetCacheSize());
    ReadFileCache(reader, bytes.data(), 0, bytes.size());
    return bytes;
}

// Returns the position where the read ended instead of checking it, because under the skip flag a
// read may be expected to stop before the end of the bytes.
size_t ReadWithFlags(ScriptMapper& mapper, const std::vector<uint8_t>& bytes, TransferFlags flags)
{
    SettingsImage image(bytes);
    StreamReadTransfer transfer(flags);
    transfer.SetReader(image.Reader(), 0, bytes.size());
    mapper.RunTransfer(transfer);
    return transfer.End();
}
} // namespace

TEST(ScriptMapperTests, FindsByNameThenByAlternateName)
{
    ScopedManager<ScriptMapper> mapper;
    ScopedShader legacy;
    ScopedShader sprites;
    mapper->GetShaders().Add(legacy.object, CoreString("Legacy Shaders/Diffuse"));
    mapper->GetShaders().Add(sprites.object, CoreString("Sprites/Default"));

    // No shader was added under this name, so it is found through its alternate, "Legacy
    // Shaders/Diffuse".
    EXPECT_EQ(mapper->FindShader("Diffuse"), legacy.object);
    EXPECT_EQ(mapper->FindShader("Legacy Shaders/Diffuse"), legacy.object);
    EXPECT_EQ(mapper->FindShader("Sprites/Default"), sprites.object);
    // Only exact, case-sensitive names are translated, and the plain lookup never translates.
    EXPECT_EQ(mapper->FindShader("diffuse"), nullptr);
    EXPECT_EQ(mapper->FindShader("Sprites/Default "), nullptr);
    EXPECT_EQ(mapper->GetShaders().Find("Diffuse"), nullptr);
}

TEST(ScriptMapperTests, EqualNamesPreferTheLastShaderNotHiddenAsUtility)
{
    struct Case
    {
        int firstFlags;
        int secondFlags;
        int expected; // 0 first, 1 second
    };
    // With both flags at 0 the second shader wins, being last in id order; with both at 61 the
    // first one does. If only one has 61, the other wins wherever it stands. 63 has every bit of
    // 61 while 1 has just one of them, so the second wins there too.
    for (const Case& c : {Case {61, 0, 1}, Case {61, 61, 0}, Case {0, 61, 0}, Case {0, 0, 1}, Case {63, 1, 1}})
    {
        ScopedManager<ScriptMapper> mapper;
        ScopedShader a;
        ScopedShader b;
        // Equal names are indexed in ascending instance-id order.
        Shader* first = a.object->GetInstanceID() < b.object->GetInstanceID() ? a.object : b.object;
        Shader* second = first == a.object ? b.object : a.object;
        first->SetHideFlags(c.firstFlags);
        second->SetHideFlags(c.secondFlags);
        // Added in reverse, so a lookup that went by insertion order would give the first shader
        // in the 0, 0 case and fail.
        mapper->GetShaders().Add(second, CoreString("Hidden/BlitCopy"));
        mapper->GetShaders().Add(first, CoreString("Hidden/BlitCopy"));
        EXPECT_EQ(mapper->FindShader("Hidden/BlitCopy"), c.expected == 0 ? first : second)
            << c.firstFlags << " " << c.secondFlags;
    }
}

TEST(ScriptMapperTests, SkipsShadersThatDoNotResolve)
{
    ScopedManager<ScriptMapper> mapper;
    ScopedShader kept;
    mapper->GetShaders().Add(kept.object, CoreString("Legacy Shaders/VertexLit"));
    {
        // Destroyed at the end of this block, without the test taking its entry out of the
        // registry.
        ScopedShader gone;
        mapper->GetShaders().Add(gone.object, CoreString("VertexLit"));
    }
    // The only "VertexLit" entry is gone, so the lookup goes on to the alternate name.
    EXPECT_EQ(mapper->FindShader("VertexLit"), kept.object);
    EXPECT_EQ(mapper->FindShader("Standard"), nullptr);
}

TEST(ScriptMapperTests, AlternateNameTableRows)
{
    const std::vector<std::pair<const char*, const char*>> rows = {
        {"Diffuse", "Legacy Shaders/Diffuse"},
        {"Decal", "Legacy Shaders/Decal"},
        {"RenderFX/Skybox Cubed", "Skybox/Cubemap"},
        {"RenderFX/Skybox", "Skybox/6 Sided"},
        {"Glossy", "Legacy Shaders/Specular"},
        {"Alpha/BumpedSpecular", "Legacy Shaders/Transparent/Bumped Specular"},
        {"Diffuse (fast)", "Legacy Shaders/Diffuse Fast"},
        {"Hidden/TerrainEngine/Splatmap/Lightmap-AddPass", "Hidden/TerrainEngine/Splatmap/Diffuse-AddPass"},
    };
    // "RenderFX/Skybox" is the start of "RenderFX/Skybox Cubed", so a match on prefixes could pick
    // the wrong row.
    for (const auto& [requested, alternate] : rows)
    {
        const char* found = GetAlternateShaderName(requested);
        ASSERT_NE(found, nullptr) << requested;
        EXPECT_STREQ(found, alternate);
    }
    // Besides a name with no row, these include other case, a trailing space, a bare prefix and a
    // name from the alternate side, which is not translated further.
    for (const char* none : {"Standard", "DIFFUSE", "Diffuse ", "Legacy Shaders/Diffuse", "RenderFX", ""})
        EXPECT_EQ(GetAlternateShaderName(none), nullptr) << none;
}

TEST(ScriptMapperTests, StreamsPairsInInstanceIdOrderAndRebuildsTheIndex)
{
    ScopedShader one;
    ScopedShader two;
    Shader* lower = one.object->GetInstanceID() < two.object->GetInstanceID() ? one.object : two.object;
    Shader* higher = lower == one.object ? two.object : one.object;
    ScopedManager<ScriptMapper> mapper;
    // Added in descending id order; stored by ascending id.
    mapper->GetShaders().Add(higher, CoreString("Sprites/Default"));
    mapper->GetShaders().Add(lower, CoreString("UI/Default"));
    mapper->SetPreloadShaders(true);
    const std::vector<uint8_t> bytes = StreamWithFlags(*mapper, 0);

    // count, then per pair file id (4) + path id (8) + name length, bytes and padding; one flag byte.
    ASSERT_EQ(bytes.size(), 4 + (12 + 4 + 12) + (12 + 4 + 16) + 1u);
    EXPECT_EQ(Int32At(bytes, 0), 2);
    EXPECT_EQ(Int32At(bytes, 4), lower->GetInstanceID());
    // "UI/Default" has 10 characters, padded to 12, so the first pair takes 12 + 4 + 12 = 28 bytes
    // and the second starts at 4 + 28 = 32.
    EXPECT_EQ(Int32At(bytes, 16), 10);
    EXPECT_EQ(std::memcmp(bytes.data() + 20, "UI/Default", 10), 0);
    EXPECT_EQ(Int32At(bytes, 32), higher->GetInstanceID());
    EXPECT_EQ(bytes.back(), 1);

    ScopedManager<ScriptMapper> read;
    EXPECT_EQ(ReadWithFlags(*read, bytes, 0), bytes.size());
    EXPECT_TRUE(read->GetPreloadShaders());
    EXPECT_EQ(read->FindShader("UI/Default"), lower);
    EXPECT_EQ(read->FindShader("Sprites/Default"), higher);
    EXPECT_EQ(StreamWithFlags(*read, 0), bytes);
}

TEST(ScriptMapperTests, SkipFlagLeavesTheRegistryOutUnlessPreloadWasAlreadySet)
{
    ScopedShader shader;
    ScopedManager<ScriptMapper> mapper;
    mapper->GetShaders().Add(shader.object, CoreString("UI/Default"));
    // With the skip flag and no preloading, the count and the pairs are absent and just the
    // preload byte remains.
    EXPECT_EQ(StreamWithFlags(*mapper, ScriptMapper::kTransferSkipsShaderRegistry), std::vector<uint8_t> {0});
    mapper->SetPreloadShaders(true);
    const std::vector<uint8_t> full = StreamWithFlags(*mapper, ScriptMapper::kTransferSkipsShaderRegistry);
    EXPECT_EQ(full.size(), 4 + 12 + 4 + 12 + 1u);

    // The condition looks at the flag held before the read, not the one the bytes carry.
    ScopedManager<ScriptMapper> cleared;
    // The read ends after one byte: with the registry skipped, the first byte of the pair count is
    // taken as the preload flag.
    EXPECT_EQ(ReadWithFlags(*cleared, full, ScriptMapper::kTransferSkipsShaderRegistry), 1u);
    EXPECT_EQ(cleared->FindShader("UI/Default"), nullptr);
    ScopedManager<ScriptMapper> preloading;
    preloading->SetPreloadShaders(true);
    EXPECT_EQ(ReadWithFlags(*preloading, full, ScriptMapper::kTransferSkipsShaderRegistry), full.size());
    EXPECT_EQ(preloading->FindShader("UI/Default"), shader.object);
}

// "Zeta" is stored first although "Alpha" sorts before it, so keeping the first pair differs from
// keeping the alphabetically first name.
TEST(ScriptMapperTests, ReadingKeepsTheFirstNameOfAShaderStoredTwice)
{
    ScopedShader shader;
    // Two pairs for one shader: count, then (id, path id, name) twice, then the flag.
    std::vector<uint8_t> bytes;
    const auto put32 = [&](int32_t value) { bytes.insert(bytes.end(), (uint8_t*)&value, (uint8_t*)&value + 4); };
    // Padding goes by the size of the whole buffer: the 5 characters of "Alpha" get three zeros,
    // the 4 of "Zeta" none.
    const auto putPair = [&](const char* name)
    {
        put32(shader.object->GetInstanceID());
        put32(0);
        put32(0);
        put32(int32_t(std::strlen(name)));
        bytes.insert(bytes.end(), name, name + std::strlen(name));
        while (bytes.size() % 4 != 0)
            bytes.push_back(0);
    };
    put32(2);
    putPair("Zeta");
    putPair("Alpha");
    bytes.push_back(0);

    ScopedManager<ScriptMapper> read;
    EXPECT_EQ(ReadWithFlags(*read, bytes, 0), bytes.size());
    EXPECT_EQ(read->FindShader("Zeta"), shader.object);
    EXPECT_EQ(read->FindShader("Alpha"), nullptr);
}
