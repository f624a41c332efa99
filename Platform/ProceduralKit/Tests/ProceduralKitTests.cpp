/*
 * Tests the linker and the renderer together on small assemblies built in memory, passing linked
 * bytes from one to the other. Each test creates its own linker or renderer, and rendered buffers
 * must be freed by the test that received them. Remap callbacks are recorded in a list shared at
 * file level, so it is cleared before use.
 */
#include "Platform/ProceduralKit/SubstanceKitLinker.h"
#include "Platform/ProceduralKit/SubstanceKitRenderer.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <cstring>

namespace
{
// std::aligned_alloc expects a size that is a multiple of the alignment, so the size is rounded
// up: 20 bytes at alignment 16 become 32.
void* KitTestMalloc(size_t size, size_t alignment)
{
    return std::aligned_alloc(alignment, (size + alignment - 1) / alignment * alignment);
}

void KitTestFree(void* buffer)
{
    std::free(buffer);
}

SubstanceKitOutputDesc KitOutputDesc(uint32_t uid, uint16_t width, uint16_t height)
{
    // Zeroing all fields makes the format RGBA and keeps the reserved bytes of the assembly
    // predictable.
    SubstanceKitOutputDesc desc {};
    desc.uid = uid;
    desc.width = width;
    desc.height = height;
    return desc;
}
} // namespace

TEST(ProceduralKit, LinkAppliesRemapsAndOverridesAndRejectsDamagedAssemblies)
{
    SubstanceKitLinker linker;
    std::vector<uint8_t> linked;
    EXPECT_EQ(linker.Link(linked), kSubstanceKitNothingToLink);

    std::vector<uint8_t> assembly = MakeSubstanceKitAssembly({KitOutputDesc(7, 4, 2), KitOutputDesc(9, 1, 1)});
    // One byte short leaves a body of 31, and 31 / 16 = 1 is below the count of 2.
    EXPECT_EQ(linker.PushAssembly(assembly.data(), assembly.size() - 1), kSubstanceKitBadAssembly);
    uint32_t hostileCount = 0x10000001u;
    std::memcpy(assembly.data(), &hostileCount, 4);
    EXPECT_EQ(linker.PushAssembly(assembly.data(), assembly.size()), kSubstanceKitBadAssembly);
    // Refused pushes are not counted.
    EXPECT_EQ(linker.GetAssemblyPushCount(), 0);

    assembly = MakeSubstanceKitAssembly({KitOutputDesc(7, 4, 2), KitOutputDesc(9, 1, 1)});
    ASSERT_EQ(linker.PushAssembly(assembly.data(), assembly.size()), kSubstanceKitOk);
    linker.SetUIDRemap(7, 70);
    linker.SetOutputFormatOverride(9, kSubstanceKitFormatARGB);
    ASSERT_EQ(linker.Link(linked), kSubstanceKitOk);

    std::vector<SubstanceKitOutputDesc> descs;
    ASSERT_TRUE(SubstanceKitLinker::ParseOutputDescs(linked.data(), linked.size(), descs));
    ASSERT_EQ(descs.size(), 2u);
    // Link walks outputs by their UID before remapping, so the former 7 stays ahead of 9 although
    // it is now 70.
    EXPECT_EQ(descs[0].uid, 70u);
    EXPECT_EQ(descs[1].uid, 9u);
    EXPECT_EQ(descs[1].pixelFormat, kSubstanceKitFormatARGB);
    EXPECT_EQ(linker.GetAssemblyPushCount(), 1);
}

TEST(ProceduralKit, ComputeRendersAPatternOfUidAndInputsThroughTheAllocator)
{
    const std::vector<uint8_t> linked = MakeSubstanceKitAssembly({KitOutputDesc(3, 4, 2), KitOutputDesc(5, 2, 2)});
    SubstanceKitRenderer renderer(&KitTestMalloc);
    ASSERT_EQ(renderer.PushLinkedData(linked.data(), linked.size()), kSubstanceKitOk);
    renderer.SetInput(0, 0.5f);

    std::vector<SubstanceKitTexture> first;
    // An empty list asks for all outputs in ascending UID order, so `first[0]` is output 3 and
    // `first[1]` is output 5.
    ASSERT_EQ(renderer.Compute({}, first, &KitTestFree), kSubstanceKitOk);
    ASSERT_EQ(first.size(), 2u);
    EXPECT_EQ(first[0].size, 4u * 2 * 4);
    // Has to be read before input 0 changes below, since the digest always reflects the current
    // inputs.
    const uint32_t digest = renderer.GetInputDigest();
    for (size_t i = 0; i < first[0].size; ++i)
        ASSERT_EQ(static_cast<uint8_t*>(first[0].buffer)[i], SubstanceKitRenderer::PatternByte(3, digest, i));

    std::vector<SubstanceKitTexture> again;
    ASSERT_EQ(renderer.Compute({5}, again, &KitTestFree), kSubstanceKitOk);
    ASSERT_EQ(again.size(), 1u);
    // Output 5 rendered alone must equal output 5 rendered along with 3: the pattern does not
    // depend on what else was requested.
    EXPECT_EQ(std::memcmp(again[0].buffer, first[1].buffer, first[1].size), 0);

    renderer.SetInput(0, 0.75f);
    std::vector<SubstanceKitTexture> changed;
    ASSERT_EQ(renderer.Compute({5}, changed, &KitTestFree), kSubstanceKitOk);
    EXPECT_NE(std::memcmp(changed[0].buffer, first[1].buffer, first[1].size), 0);

    std::vector<SubstanceKitTexture> none;
    // UID 4 was never linked. The request fails before any allocation, which is why `none` is
    // missing from the cleanup loop.
    EXPECT_EQ(renderer.Compute({4}, none, &KitTestFree), kSubstanceKitUnknownOutput);
    EXPECT_TRUE(none.empty());
    for (auto* list : {&first, &again, &changed})
    {
        for (SubstanceKitTexture& texture : *list)
            KitTestFree(texture.buffer);
    }
}

namespace
{
// The callback is a plain function pointer with no context argument, so its results need storage
// outside the test.
std::vector<std::array<uint32_t, 3>> s_KitRemaps;
void RecordKitRemap(uint32_t kind, uint32_t, uint32_t oldUID, uint32_t newUID)
{
    s_KitRemaps.push_back({kind, oldUID, newUID});
}
} // namespace

TEST(ProceduralKit, ASecondPushOfAGraphGetsFreshUidsAndInputsTravelIntoTheHandle)
{
    SubstanceKitLinker linker;
    linker.SetRemapCallback(&RecordKitRemap);
    s_KitRemaps.clear();
    const std::vector<uint8_t> assembly = MakeSubstanceKitAssembly({KitOutputDesc(7, 2, 2)}, {40, 41});
    ASSERT_EQ(linker.PushAssembly(assembly.data(), assembly.size()), kSubstanceKitOk);
    EXPECT_TRUE(s_KitRemaps.empty());
    ASSERT_EQ(linker.PushAssembly(assembly.data(), assembly.size()), kSubstanceKitOk);
    // One output and two inputs collide. Outputs are renumbered before inputs, so the entries are
    // for 7, 40 and 41 in that order.
    ASSERT_EQ(s_KitRemaps.size(), 3u);
    EXPECT_EQ(s_KitRemaps[0][0], 0u);
    EXPECT_EQ(s_KitRemaps[0][1], 7u);
    EXPECT_EQ(s_KitRemaps[2][0], 1u);
    EXPECT_EQ(s_KitRemaps[2][1], 41u);
    const int32_t values[4] = {};
    // Fixes only the first copy's input 40; the second copy's counterpart has a fresh identifier
    // and stays an input.
    ASSERT_EQ(linker.SetConstantInput(40, values), kSubstanceKitOk);

    std::vector<uint8_t> linked;
    ASSERT_EQ(linker.Link(linked), kSubstanceKitOk);
    SubstanceKitRenderer renderer(&KitTestMalloc);
    ASSERT_EQ(renderer.PushLinkedData(linked.data(), linked.size()), kSubstanceKitOk);
    uint32_t identifier = 0;
    ASSERT_EQ(renderer.GetInputIdentifier(0, identifier), kSubstanceKitOk);
    EXPECT_EQ(identifier, 41u);
    // The remaining inputs are 41 and the fresh identifiers for 40 and 41, at indices 0 to 2, so
    // index 3 is past the end.
    ASSERT_EQ(renderer.GetInputIdentifier(2, identifier), kSubstanceKitOk);
    EXPECT_EQ(identifier, s_KitRemaps[2][2]);
    EXPECT_NE(renderer.GetInputIdentifier(3, identifier), kSubstanceKitOk);

    // A trailer whose count claims more identifiers than it holds is refused.
    std::vector<uint8_t> damaged = assembly;
    // Leaves 7 bytes of identifiers where the count of 2 needs 8.
    damaged.pop_back();
    EXPECT_EQ(linker.PushAssembly(damaged.data(), damaged.size()), kSubstanceKitBadAssembly);
    // In 32 bits 0x40000001 * 4 would wrap to 4. The parser divides the remaining bytes instead of
    // forming that product. The count sits at offset 4 + 16 = 20, behind the single output.
    uint32_t hostile = 0x40000001u;
    std::memcpy(damaged.data() + kSubstanceKitHeaderSize + sizeof(SubstanceKitOutputDesc), &hostile, 4);
    EXPECT_EQ(linker.PushAssembly(damaged.data(), damaged.size()), kSubstanceKitBadAssembly);
}
