#include "Runtime/Canvas/Batching/CanvasBatchJobs.h"
#include "Runtime/Canvas/Batching/CanvasDepthGrid.h"
#include "Runtime/Canvas/Tests/CanvasDrawingTestSupport.h"
#include "Runtime/CoreServices/Memory/BaseAllocator.h"
#include "Runtime/CoreServices/Memory/MemoryManager.h"
#include "Runtime/ShaderSystem/FastPropertyName.h"
#include "Runtime/ShaderSystem/ShaderColorSpace.h"
#include "Runtime/ShaderSystem/ShaderPropertySheet.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iterator>
#include <sstream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace
{
using UI::CanvasBatchData;
using UI::CanvasDrawCommand;

// What a build leaves for drawing, bytes and all.
struct BuiltBatches
{
    std::vector<uint8_t> vertices;
    std::vector<uint8_t> indices;
    std::vector<CanvasDrawCommand> commands;
    std::vector<DeviceDrawRange> ranges;
};

class CanvasBatchTest : public CanvasDrawingTest
{
protected:
    // Overlapping quads of three materials and five textures: depths, merges and breaks.
    void AddOverlappingQuads(int count)
    {
        Mesh& quad = MakeQuads(1);
        const int32_t materials[3]
            = {MakeMaterial().GetInstanceID(), MakeMaterial().GetInstanceID(), MakeMaterial().GetInstanceID()};
        for (int i = 0; i < count; ++i)
        {
            AddEntry(quad, materials[i % 3], Placed(float(i % 70) * 7.0f, float(i / 70) * 5.0f, 9, 6), i % 5);
            m_Entries.back().color = Vector4f(float(i % 11) / 10.0f, 1, 1, 1);
        }
    }
    // The entries built on a job system of `workers` workers of its own.
    BuiltBatches BuildWith(int workers)
    {
        DestroyJobSystem();
        CreateJobSystem(workers);
        EXPECT_EQ(GetJobQueueWorkerThreadCount(), workers);
        CanvasBatchData data;
        Build(data);
        BuiltBatches built;
        built.vertices = VertexBytes(data);
        built.indices = IndexBytes(data);
        built.commands.assign(data.GetDrawCommands().begin(), data.GetDrawCommands().end());
        for (int32_t i = 0; i < data.GetSubBatchesUsed(); ++i)
            built.ranges.push_back(data.GetSubBatches()[size_t(i)].range);
        data.Release();
        DestroyJobSystem();
        return built;
    }
    static void ExpectSame(const BuiltBatches& built, const BuiltBatches& expected, const std::string& label)
    {
        EXPECT_EQ(built.vertices, expected.vertices) << label;
        EXPECT_EQ(built.indices, expected.indices) << label;
        ASSERT_EQ(built.commands.size(), expected.commands.size()) << label;
        EXPECT_EQ(std::memcmp(built.commands.data(), expected.commands.data(),
                      expected.commands.size() * sizeof(CanvasDrawCommand)),
            0)
            << label;
        ASSERT_EQ(built.ranges.size(), expected.ranges.size()) << label;
        EXPECT_EQ(
            std::memcmp(built.ranges.data(), expected.ranges.data(), expected.ranges.size() * sizeof(DeviceDrawRange)), 0)
            << label;
    }
    // The sub-batch's "_ClipRect" vector.
    static Vector4f ClipRectOf(const UI::CanvasSubBatch& subBatch)
    {
        int32_t id = FastPropertyName::kInvalid;
        FastPropertyName::Init(id, "_ClipRect");
        const int offset = subBatch.properties->FindVector(id);
        return offset >= 0 ? subBatch.properties->GetVector(offset) : Vector4f(0, 0, 0, 0);
    }
};

// A sub-batch's sheet is kept from build to build and filled again only when what fills it
// changes: after each build it holds what the sheet of a first build does.
TEST_F(CanvasBatchTest, ASheetKeptFromTheLastBuildHoldsWhatAFirstBuildsWould)
{
    Mesh& quad = MakeQuads(1);
    AddEntry(quad, MakeMaterial().GetInstanceID(), Placed(0, 0, 10, 10), 1);
    struct Step
    {
        const char* name;
        int32_t texture;
        float texelWidth;
        bool alphaOnly;
        bool clipped;
        float clipX;
    };
    const Step steps[] = {
        {"first", 1, 0.5f, false, false, 0},
        {"the same again", 1, 0.5f, false, false, 0},
        {"another texture", 2, 0.5f, false, false, 0},
        {"another texel size", 2, 0.25f, false, false, 0},
        {"alpha only", 2, 0.25f, true, false, 0},
        {"clipped", 2, 0.25f, true, true, 5},
        {"the clip moved", 2, 0.25f, true, true, 6},
        {"no longer clipped", 2, 0.25f, true, false, 7},
    };
    auto flat = [](const CanvasBatchData& data)
    {
        const ShaderPropertySheet& sheet = *data.GetSubBatches()[0].properties;
        std::vector<uint8_t> bytes(sheet.GetFlatSize());
        sheet.WriteFlat(bytes.data());
        return bytes;
    };
    CanvasBatchData kept;
    for (const Step& step : steps)
    {
        UI::CanvasDrawEntry& entry = m_Entries[0];
        entry.textureID = step.texture;
        entry.textureInfo[0] = step.texelWidth;
        entry.alphaOnly = step.alphaOnly;
        entry.clipped = step.clipped;
        entry.clipRect = Vector4f(step.clipX, 0, 100, 100);
        Build(kept);
        CanvasBatchData first;
        Build(first);
        ASSERT_EQ(kept.GetSubBatchesUsed(), 1) << step.name;
        ASSERT_EQ(first.GetSubBatchesUsed(), 1) << step.name;
        EXPECT_EQ(flat(kept), flat(first)) << step.name;
        first.Release();
    }
}

TEST_F(CanvasBatchTest, NonOverlappingElementsOfOneTextureShareASubBatchAcrossAnotherTexture)
{
    Mesh& quad = MakeQuads(1);
    const int32_t material = MakeMaterial().GetInstanceID();
    // A and C (texture 1) around B (texture 2); none overlaps.
    AddEntry(quad, material, Placed(0, 0, 10, 10), 1);
    AddEntry(quad, material, Placed(20, 0, 10, 10), 2);
    AddEntry(quad, material, Placed(40, 0, 10, 10), 1);
    CanvasBatchData data;
    Build(data);
    ASSERT_EQ(data.GetDrawCommands().size(), 1u);
    const CanvasDrawCommand& command = data.GetDrawCommands()[0];
    EXPECT_EQ(command.materialID, material);
    ASSERT_EQ(command.subBatchCount, 2);
    EXPECT_EQ(data.GetSubBatches()[0].range.vertexCount, 8) << "A and C together";
    EXPECT_EQ(data.GetSubBatches()[1].range.vertexCount, 4);
    EXPECT_EQ(data.GetSubBatches()[1].range.baseVertex, 8);
    // Two quads in one sub-batch: the second's indices follow the first's vertices.
    EXPECT_EQ(Indices(data, 12), (std::vector<uint16_t> {0, 1, 2, 2, 3, 0, 4, 5, 6, 6, 7, 4}));
}

// Made at run time, a material's instance id is negative; loaded, positive. At one depth the
// order is by the signed id.
TEST_F(CanvasBatchTest, MaterialsAtOneDepthAreOrderedByTheirSignedIds)
{
    Mesh& quad = MakeQuads(1);
    const int32_t runtime = MakeMaterial().GetInstanceID();
    ASSERT_LT(runtime, 0);
    ::Object* loaded = Object::CreateByClassID(Radir::Material::kClassID, 424242, kMemBaseObject, kCreateObjectDefault);
    m_Objects.push_back(loaded);
    ASSERT_EQ(loaded->GetInstanceID(), 424242);
    AddEntry(quad, loaded->GetInstanceID(), Placed(0, 0, 10, 10), 1);
    AddEntry(quad, runtime, Placed(20, 0, 10, 10), 1);
    AddEntry(quad, loaded->GetInstanceID(), Placed(40, 0, 10, 10), 1);
    CanvasBatchData data;
    Build(data);
    ASSERT_EQ(data.GetDrawCommands().size(), 2u);
    EXPECT_EQ(data.GetDrawCommands()[0].materialID, runtime);
    EXPECT_EQ(data.GetDrawCommands()[1].materialID, 424242);
    EXPECT_EQ(data.GetSubBatches()[1].range.vertexCount, 8) << "both loaded-material quads in one sub-batch";
}

TEST_F(CanvasBatchTest, AnOverlapDecidesWhetherAnElementMovesAcrossAnother)
{
    Mesh& quad = MakeQuads(1);
    const int32_t material = MakeMaterial().GetInstanceID();
    struct Case
    {
        const char* name;
        float cx;
        int32_t cTexture;
        int subBatches;
    } cases[] = {
        {"C over B, other texture: drawn after B", 25, 1, 3},
        {"C over A only, same texture: joins A", 5, 1, 2},
        {"C touching B's edge only: no overlap, joins A", 30, 1, 2},
    };
    for (const Case& c : cases)
    {
        for (UI::CanvasDrawEntry& entry : m_Entries)
            entry.ReleaseMeshData();
        m_Entries.clear();
        AddEntry(quad, material, Placed(0, 0, 10, 10), 1);
        AddEntry(quad, material, Placed(20, 0, 10, 10), 2);
        AddEntry(quad, material, Placed(c.cx, 0, 10, 10), c.cTexture);
        CanvasBatchData data;
        Build(data);
        ASSERT_EQ(data.GetDrawCommands().size(), 1u) << c.name;
        EXPECT_EQ(data.GetDrawCommands()[0].subBatchCount, c.subBatches) << c.name;
    }
}

// A line (no width) inside an element still overlaps it, wherever it lies in the cells of
// the grid; a line on a cell's border too. Cells are 120 wide here.
TEST_F(CanvasBatchTest, AnElementOfNoWidthInsideAnotherIsDrawnAfterIt)
{
    Mesh& quad = MakeQuads(1);
    const int32_t material = MakeMaterial().GetInstanceID();
    UI::CanvasBatchParams world;
    world.screenSpaceCulling = false;
    for (const float lineX : {13.0f, 30.0f, 60.0f, 90.0f})
    {
        for (UI::CanvasDrawEntry& entry : m_Entries)
            entry.ReleaseMeshData();
        m_Entries.clear();
        // Texture 2 around the line of texture 1: at one depth the line would sort first.
        AddEntry(quad, material, Placed(0, 0, 100, 10), 2);
        AddEntry(quad, material, Placed(lineX, 2, 0, 5), 1);
        AddEntry(quad, material, Placed(200, 0, 10, 10), 2);
        CanvasBatchData data;
        Build(data, 1.0f, world);
        ASSERT_EQ(data.GetDrawCommands().size(), 1u) << lineX;
        ASSERT_EQ(data.GetDrawCommands()[0].subBatchCount, 2) << lineX;
        EXPECT_EQ(data.GetSubBatches()[0].range.vertexCount, 8) << lineX << ": the two of texture 2 first";
    }
}

TEST_F(CanvasBatchTest, ARotatedElementIsABarrierNothingMovesAcross)
{
    Mesh& quad = MakeQuads(1);
    const int32_t material = MakeMaterial().GetInstanceID();
    AddEntry(quad, material, Placed(0, 0, 10, 10), 1);
    Matrix4x4f tilted;
    tilted.SetTRS(Vector3f(20, 0, 0), Quaternionf::identity, Vector3f(10, 10, 10));
    AddEntry(quad, material, tilted, 2).localBounds.max.z = 1.0f;
    m_Entries.back().UpdateCanvasBounds();
    ASSERT_FALSE(m_Entries.back().flat);
    AddEntry(quad, material, Placed(40, 0, 10, 10), 1);
    CanvasBatchData data;
    Build(data);
    ASSERT_EQ(data.GetDrawCommands().size(), 1u);
    EXPECT_EQ(data.GetDrawCommands()[0].subBatchCount, 3) << "A, the rotated one, then C: C cannot join A";
}

TEST_F(CanvasBatchTest, ClipRectanglesWithinOneMillionthMerge)
{
    Mesh& quad = MakeQuads(1);
    const int32_t material = MakeMaterial().GetInstanceID();
    for (const auto& [offset, subBatches] : {std::pair {0.000001f, 1}, std::pair {0.000002f, 2}})
    {
        for (UI::CanvasDrawEntry& entry : m_Entries)
            entry.ReleaseMeshData();
        m_Entries.clear();
        AddEntry(quad, material, Placed(0, 0, 10, 10));
        AddEntry(quad, material, Placed(20, 0, 10, 10));
        m_Entries[0].clipped = m_Entries[1].clipped = true;
        m_Entries[0].clipRect = Vector4f(0, 0, 100, 100);
        m_Entries[1].clipRect = Vector4f(offset, 0, 100, 100);
        CanvasBatchData data;
        Build(data);
        ASSERT_EQ(data.GetDrawCommands().size(), 1u);
        EXPECT_EQ(data.GetDrawCommands()[0].subBatchCount, subBatches) << offset;
        EXPECT_EQ(ClipRectOf(data.GetSubBatches()[0]).z, 100.0f) << "x + width";
    }
    // Unclipped: the whole plane.
    m_Entries[0].clipped = m_Entries[1].clipped = false;
    CanvasBatchData data;
    Build(data);
    EXPECT_TRUE(std::isinf(ClipRectOf(data.GetSubBatches()[0]).x) && ClipRectOf(data.GetSubBatches()[0]).x < 0);
    EXPECT_TRUE(std::isinf(ClipRectOf(data.GetSubBatches()[0]).w) && ClipRectOf(data.GetSubBatches()[0]).w > 0);
}

TEST_F(CanvasBatchTest, SeventyThousandCompatibleVerticesMakeOneCommandOfTwoSubBatches)
{
    // 17,500 quads in one submesh each of 35 entries: 500 quads, 2,000 vertices an entry.
    Mesh& strip = MakeQuads(500);
    const int32_t material = MakeMaterial().GetInstanceID();
    for (int i = 0; i < 35; ++i)
        AddEntry(strip, material, Placed(0, 0, 1, 1));
    CanvasBatchData data;
    Build(data);
    ASSERT_EQ(data.GetDrawCommands().size(), 1u);
    ASSERT_EQ(data.GetDrawCommands()[0].subBatchCount, 2);
    const DeviceDrawRange& first = data.GetSubBatches()[0].range;
    const DeviceDrawRange& second = data.GetSubBatches()[1].range;
    EXPECT_LE(first.vertexCount, 65535);
    EXPECT_EQ(first.vertexCount + second.vertexCount, 70000);
    EXPECT_EQ(second.baseVertex, first.vertexCount);
    EXPECT_EQ(second.firstIndexByte, 2 * first.indexCount);
    // The second sub-batch's first item counts its indices from 0 again.
    const std::vector<uint8_t>& bytes = IndexBytes(data);
    uint16_t firstIndex;
    std::memcpy(&firstIndex, bytes.data() + second.firstIndexByte, 2);
    EXPECT_EQ(firstIndex, 0);
}

TEST_F(CanvasBatchTest, CanvasAlphaAndLinearColourReachTheVertexBytes)
{
    const ColorRGBA32 white(255, 255, 255, 255);
    Mesh& quad = MakeQuads(1, false, &white);
    const int32_t material = MakeMaterial().GetInstanceID();
    AddEntry(quad, material, Placed(0, 0, 10, 10));
    {
        CanvasBatchData data;
        Build(data, 0.5f);
        EXPECT_EQ(VertexColor(data, 0).a, 128) << "alpha byte 128 of 0.5";
        EXPECT_EQ(VertexColor(data, 0).r, 255);
    }
    m_Entries[0].color = Vector4f(0.5f, 0.5f, 0.5f, 1.0f);
    UI::CanvasBatchParams linear;
    linear.linearColorSpace = true;
    CanvasBatchData data;
    Build(data, 1.0f, linear);
    // ((0.5 + 0.055) / 1.055)^2.4 = 0.2140, as bytes 55.
    EXPECT_NEAR(GammaToLinearSpace(0.5f), 0.214f, 0.0005f);
    EXPECT_EQ(VertexColor(data, 0).r, 55);
    EXPECT_EQ(VertexColor(data, 0).a, 255);
}

// A white item, on a canvas at full alpha, keeps its mesh's colour bytes whatever they are;
// the same bytes under a tint of one lane below white are those of the tint's arithmetic.
TEST_F(CanvasBatchTest, AWhiteItemKeepsItsMeshsColourBytes)
{
    for (const ColorRGBA32 bytes :
        {ColorRGBA32(0, 1, 127, 128), ColorRGBA32(254, 255, 3, 77), ColorRGBA32(200, 9, 255, 0)})
    {
        for (UI::CanvasDrawEntry& entry : m_Entries)
            entry.ReleaseMeshData();
        m_Entries.clear();
        Mesh& quad = MakeQuads(1, false, &bytes);
        AddEntry(quad, MakeMaterial().GetInstanceID(), Placed(0, 0, 10, 10));
        {
            CanvasBatchData data;
            Build(data, 1.0f);
            const ColorRGBA32 written = VertexColor(data, 0);
            EXPECT_EQ(std::make_tuple(written.r, written.g, written.b, written.a),
                std::make_tuple(bytes.r, bytes.g, bytes.b, bytes.a));
        }
        m_Entries[0].color = Vector4f(1.0f, 1.0f, 1.0f, 0.5f);
        CanvasBatchData data;
        Build(data, 1.0f);
        const ColorRGBA32 written = VertexColor(data, 0);
        EXPECT_EQ(written.r, bytes.r);
        EXPECT_EQ(written.a, UI::UnitFloatToByte(float(bytes.a) / 255.0f * 0.5f));
    }
}

// The published sRGB transfer formula, worked out by Python from the same inputs, gives the
// bytes the batches write in the linear colour space: the vertex's colour byte and the entry's
// colour each linearised, multiplied and rounded.
TEST_F(CanvasBatchTest, LinearColourBytesAreThoseOfThePublishedTransferFormula)
{
    const struct
    {
        ColorRGBA32 vertex;
        Vector4f entry;
    } cases[] = {
        {ColorRGBA32(255, 255, 255, 255), Vector4f(0.0f, 0.02f, 0.04045f, 1.0f)},
        {ColorRGBA32(255, 255, 255, 255), Vector4f(0.1f, 0.25f, 0.5f, 1.0f)},
        {ColorRGBA32(255, 255, 255, 255), Vector4f(0.75f, 0.9f, 1.0f, 1.0f)},
        {ColorRGBA32(200, 100, 30, 255), Vector4f(0.6f, 1.0f, 0.33f, 1.0f)},
        {ColorRGBA32(10, 128, 254, 255), Vector4f(1.0f, 0.8f, 0.05f, 1.0f)},
    };
    std::string inputs;
    std::vector<int> written;
    UI::CanvasBatchParams linear;
    linear.linearColorSpace = true;
    const int32_t material = MakeMaterial().GetInstanceID();
    for (const auto& entry : cases)
    {
        Mesh& quad = MakeQuads(1, false, &entry.vertex);
        for (UI::CanvasDrawEntry& old : m_Entries)
            old.ReleaseMeshData();
        m_Entries.clear();
        AddEntry(quad, material, Placed(0, 0, 10, 10)).color = entry.entry;
        CanvasBatchData data;
        Build(data, 1.0f, linear);
        const ColorRGBA32 color = VertexColor(data, 0);
        const uint8_t bytes[3] = {color.r, color.g, color.b};
        const uint8_t vertexBytes[3] = {entry.vertex.r, entry.vertex.g, entry.vertex.b};
        for (int c = 0; c < 3; ++c)
        {
            inputs += " " + std::to_string(int(vertexBytes[c])) + ":" + std::to_string(entry.entry[c]);
            written.push_back(bytes[c]);
        }
    }
    const std::string program = "import sys\n"
                                "def lin(c):\n"
                                "    return c / 12.92 if c <= 0.04045 else ((c + 0.055) / 1.055) ** 2.4\n"
                                "for item in sys.argv[1:]:\n"
                                "    byte, value = item.split(':')\n"
                                "    x = lin(int(byte) / 255.0) * lin(float(value))\n"
                                "    print(int(min(max(x, 0.0), 1.0) * 255.0 + 0.5))\n";
    const std::string command = "python3 -c \"" + program + "\"" + inputs + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string output;
    char buffer[256];
    for (size_t read; (read = fread(buffer, 1, sizeof(buffer), pipe)) > 0;)
        output.append(buffer, read);
    ASSERT_EQ(pclose(pipe), 0) << output;
    std::vector<int> expected;
    std::istringstream lines(output);
    for (int value; lines >> value;)
        expected.push_back(value);
    EXPECT_EQ(written, expected) << inputs;
}

TEST_F(CanvasBatchTest, InvisibleEntriesAddNoVertices)
{
    Mesh& quad = MakeQuads(1);
    const int32_t material = MakeMaterial().GetInstanceID();
    Radir::Material& gone = MakeMaterial();
    const int32_t goneID = gone.GetInstanceID();
    m_Objects.pop_back();
    DestroyObjectNow(&gone);
    AddEntry(quad, material, Placed(0, 0, 10, 10)).color.w = 0.0f;
    AddEntry(quad, material, Placed(0, 0, 10, 10)).groupAlpha = 0.0f;
    AddEntry(quad, material, Placed(0, 0, 10, 10)).cull = true;
    AddEntry(quad, goneID, Placed(0, 0, 10, 10));
    AddEntry(quad, 0, Placed(0, 0, 10, 10));
    AddEntry(quad, material, Placed(0, 0, 0, 10)); // no width on a screen canvas
    CanvasBatchData data;
    Build(data);
    EXPECT_TRUE(data.GetDrawCommands().empty());

    // On a world canvas the zero-width one stays.
    UI::CanvasBatchParams world;
    world.screenSpaceCulling = false;
    Build(data, 1.0f, world);
    ASSERT_EQ(data.GetDrawCommands().size(), 1u);
    EXPECT_EQ(data.GetSubBatches()[0].range.vertexCount, 4);
}

// Each bound from its own element, in its own lane: the box of what was merged, a dropped element
// left out, emptied by each build.
TEST_F(CanvasBatchTest, TheContentBoundsHoldWhatWasMergedAlone)
{
    Mesh& quad = MakeQuads(1);
    const int32_t material = MakeMaterial().GetInstanceID();
    AddEntry(quad, material, Placed(-30, 2, 10, 10), 1);
    AddEntry(quad, material, Placed(50, 15, 10, 10), 2);
    AddEntry(quad, material, Placed(4, -5, 3, 3), 1);
    AddEntry(quad, material, Placed(1000, -1000, 10, 10)).color.w = 0.0f;
    CanvasBatchData data;
    Build(data);
    const UI::CanvasBounds& box = data.GetBounds();
    EXPECT_EQ(box.min, Vector3f(-30, -5, 0));
    EXPECT_EQ(box.max, Vector3f(60, 25, 0));

    for (size_t i = 1; i < m_Entries.size(); ++i)
        m_Entries[i].ReleaseMeshData();
    m_Entries.resize(1);
    Build(data);
    EXPECT_EQ(data.GetBounds().min, Vector3f(-30, 2, 0));
    EXPECT_EQ(data.GetBounds().max, Vector3f(-20, 12, 0));
}

TEST_F(CanvasBatchTest, ANestedCanvasPlaceholderIsACommandOfItsOwn)
{
    Mesh& quad = MakeQuads(1);
    const int32_t material = MakeMaterial().GetInstanceID();
    AddEntry(quad, material, Placed(0, 0, 10, 10));
    UI::CanvasDrawEntry& placeholder = m_Entries.emplace_back();
    placeholder.nestedCanvas = true;
    placeholder.localBounds.min = Vector3f(0, 0, 0);
    placeholder.localBounds.max = Vector3f(5, 5, 0);
    placeholder.UpdateCanvasBounds();
    AddEntry(quad, material, Placed(40, 0, 10, 10));
    CanvasBatchData data;
    Build(data);
    ASSERT_EQ(data.GetDrawCommands().size(), 3u);
    EXPECT_EQ(data.GetDrawCommands()[0].nestedCanvas, 0);
    EXPECT_EQ(data.GetDrawCommands()[1].nestedCanvas, 1);
    EXPECT_EQ(data.GetDrawCommands()[1].subBatchCount, 0);
    EXPECT_EQ(data.GetDrawCommands()[2].nestedCanvas, 0);
}

TEST_F(CanvasBatchTest, BuffersGrowToTheExactNeedAndNeverShrink)
{
    CanvasBatchData data;
    data.EnsureBuffers(100, 150);
    EXPECT_EQ(data.GetVertexBufferBytes(), 6000u);
    data.EnsureBuffers(200, 300);
    EXPECT_EQ(data.GetVertexBufferBytes(), 12000u);
    EXPECT_EQ(data.GetIndexBufferBytes(), 600u);
    EXPECT_EQ(data.GetVertexBuffer()->size, 12000);
    data.EnsureBuffers(100, 150);
    EXPECT_EQ(data.GetVertexBufferBytes(), 12000u);
    EXPECT_EQ(data.GetVertexStride(), 60u);
}

TEST_F(CanvasBatchTest, AShrunkCanvasWritesOnlyWhatItsBuildNeedsOfItsLargerBuffers)
{
    const int32_t material = MakeMaterial().GetInstanceID();
    AddEntry(MakeQuads(3), material, Placed(0, 0, 10, 10));
    CanvasBatchData data;
    Build(data);
    m_Entries.clear();
    AddEntry(MakeQuads(1), material, Placed(0, 0, 10, 10));
    GetCamerasTestDevice().m_EndWriteBytes.clear();
    Build(data);
    EXPECT_EQ(data.GetVertexBufferBytes(), 12u * 60u) << "the buffers keep their size";
    EXPECT_EQ(GetCamerasTestDevice().m_EndWriteBytes, (std::vector<size_t> {4 * 60, 6 * 2}));
    ASSERT_EQ(data.GetDrawCommands().size(), 1u);
}

TEST_F(CanvasBatchTest, AVertexWithoutNormalsColoursOrTangentsGetsTheDefaults)
{
    Mesh& quad = MakeQuads(1);
    const int32_t material = MakeMaterial().GetInstanceID();
    AddEntry(quad, material, Placed(3, 4, 2, 2));
    m_Entries[0].matrix.SetTRS(Vector3f(3, 4, 0), Quaternionf::identity, Vector3f(2, 2, 2));
    m_Entries[0].color = Vector4f(1, 0.5f, 1, 1);
    CanvasBatchData data;
    Build(data);
    float vertex[15];
    std::memcpy(vertex, VertexBytes(data).data() + 2 * 60, 60);
    // Quad vertex 2 is (1, 1, 0): doubled and moved.
    EXPECT_EQ(vertex[0], 5.0f);
    EXPECT_EQ(vertex[1], 6.0f);
    EXPECT_EQ(vertex[3], 0.0f);
    EXPECT_EQ(vertex[5], -1.0f) << "normal (0, 0, -1), length kept under scale 2";
    EXPECT_EQ(VertexColor(data, 2).g, 128) << "white times the item colour";
    EXPECT_EQ(vertex[7], 1.0f) << "uv0 copied";
    EXPECT_EQ(vertex[9], 0.0f) << "uv1 absent";
    EXPECT_EQ(vertex[10], 0.0f);
    EXPECT_EQ(vertex[11], 1.0f) << "tangent (1, 0, 0, -1), length kept";
    EXPECT_EQ(vertex[12], 0.0f);
    EXPECT_EQ(vertex[14], -1.0f);
}

// The defaults of a mesh without tangents are worked out once for a run of items that share their
// rotation and colour; a turned item must get its own.
TEST_F(CanvasBatchTest, ATurnedItemAfterAnUnturnedOneGetsItsOwnDefaultTangent)
{
    Mesh& quad = MakeQuads(1);
    const int32_t material = MakeMaterial().GetInstanceID();
    AddEntry(quad, material, Placed(0, 0, 2, 2));
    Matrix4x4f turned;
    turned.SetTRS(Vector3f(10, 0, 0), AxisAngleToQuaternion(Vector3f(0, 0, 1), 1.5707964f), Vector3f(2, 2, 2));
    AddEntry(quad, material, turned);
    CanvasBatchData data;
    Build(data);
    const std::vector<uint8_t> bytes = VertexBytes(data);
    ASSERT_GE(bytes.size(), size_t(8 * 60));
    int alongX = 0;
    int alongY = 0;
    for (int v = 0; v < 8; ++v)
    {
        float tangent[4];
        std::memcpy(tangent, bytes.data() + v * 60 + 44, sizeof(tangent));
        alongX += std::fabs(tangent[0] - 1.0f) < 1e-5f && std::fabs(tangent[1]) < 1e-5f ? 1 : 0;
        alongY += std::fabs(tangent[1] - 1.0f) < 1e-5f && std::fabs(tangent[0]) < 1e-5f ? 1 : 0;
        EXPECT_EQ(tangent[3], -1.0f);
    }
    EXPECT_EQ(alongX, 4) << "the unturned quad's tangent (1, 0, 0)";
    EXPECT_EQ(alongY, 4) << "the turned quad's tangent, turned a quarter to (0, 1, 0)";
}

// A mesh whose channels are all in the buffers' own forms is written vertex by vertex in one
// loop; any other goes channel by channel. Both must give the same bytes: the same mesh content
// with its first uvs stored in three components (a third the buffers drop) takes the other path.
// At full canvas alpha the first item is white, its colour bytes copied, and the next tinted.
TEST_F(CanvasBatchTest, AMeshInTheBuffersFormsGivesTheBytesOfTheChannelByChannelWrite)
{
    const Vector3f positions[4] = {Vector3f(0, 0, 0.25f), Vector3f(0, 1, 0), Vector3f(1, 1, -0.5f), Vector3f(1, 0, 0)};
    const Vector3f normals[4] = {Vector3f(0, 0, -1), Vector3f(0.6f, 0, -0.8f), Vector3f(0, 1, 0), Vector3f(1, 0, 0)};
    const Vector4f tangents[4] = {Vector4f(1, 0, 0, -1), Vector4f(0, 1, 0, 1), Vector4f(0.6f, 0.8f, 0, -1), Vector4f(0, 0, 1, 1)};
    const ColorRGBA32 colors[4] = {ColorRGBA32(255, 255, 255, 255), ColorRGBA32(200, 10, 0, 255), ColorRGBA32(1, 128, 254, 7),
        ColorRGBA32(0, 0, 0, 0)};
    const float uv0[12] = {0, 0, 9, 0.25f, 1, 9, 1, 1, 9, 1, 0.5f, 9};
    const Vector2f uv1[4] = {Vector2f(3, 4), Vector2f(5, 6), Vector2f(7, 8), Vector2f(9, 10)};
    const uint32_t quad[6] = {0, 1, 2, 2, 3, 0};
    // Which channels the mesh has besides positions and first uvs.
    constexpr uint32_t kNormals = 1, kColors = 2, kUv1 = 4, kTangents = 8;
    auto makeMesh = [&](int uv0Dimension, uint32_t channels) -> Mesh& {
        auto* mesh = static_cast<Mesh*>(Object::CreateByClassID(Mesh::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        m_Objects.push_back(mesh);
        mesh->SetVertices(positions, 4);
        if (channels & kNormals)
            mesh->SetNormals(normals, 4);
        if (channels & kColors)
            mesh->SetColors32(colors, 4);
        std::vector<float> uvs;
        for (int v = 0; v < 4; ++v)
            uvs.insert(uvs.end(), uv0 + 3 * v, uv0 + 3 * v + uv0Dimension);
        mesh->SetUVs(0, uvs.data(), uv0Dimension, 4);
        if (channels & kUv1)
            mesh->SetUV(1, uv1, 4);
        if (channels & kTangents)
            mesh->SetTangents(tangents, 4);
        mesh->SetTriangles(quad, 6, 0);
        return *mesh;
    };
    const int32_t material = MakeMaterial().GetInstanceID();
    Matrix4x4f turned;
    turned.SetTRS(Vector3f(7, -3, 2), AxisAngleToQuaternion(Vector3f(0.3f, 0.4f, 0.866f), 0.7f), Vector3f(3, 2, 1.5f));
    const Vector4f tints[2] = {Vector4f(1, 1, 1, 1), Vector4f(0.9f, 0.3f, 1, 0.6f)};
    for (uint32_t channels : {0u, kColors, kNormals | kColors | kUv1 | kTangents, kNormals | kTangents})
    {
        for (const auto& [linear, canvasAlpha] : {std::pair(false, 0.8f), std::pair(true, 0.8f), std::pair(false, 1.0f)})
        {
            std::vector<uint8_t> written[2];
            for (int form = 0; form < 2; ++form)
            {
                Mesh& mesh = makeMesh(form == 0 ? 2 : 3, channels);
                m_Entries.clear();
                // Two entries of each tint, a shared matrix: the defaults kept from one item to the next.
                for (int e = 0; e < 4; ++e)
                {
                    UI::CanvasDrawEntry& entry = AddEntry(mesh, material, e < 2 ? Placed(float(e) * 2, 0) : turned);
                    entry.color = tints[e % 2];
                }
                UI::CanvasBatchParams params;
                params.linearColorSpace = linear;
                CanvasBatchData data;
                Build(data, canvasAlpha, params);
                written[form] = VertexBytes(data);
                for (UI::CanvasDrawEntry& entry : m_Entries)
                    entry.ReleaseMeshData();
                m_Entries.clear();
            }
            ASSERT_EQ(written[0].size(), size_t(16 * 60));
            EXPECT_TRUE(written[0] == written[1])
                << "channels " << channels << (linear ? ", linear" : ", gamma") << ", canvas alpha " << canvasAlpha;
        }
    }
}

// Items of one sub-batch whose meshes take turns, all of the buffers' own forms: each item's
// vertices are its own mesh's.
TEST_F(CanvasBatchTest, ItemsOfMeshesTakingTurnsInOneSubBatchEachReadTheirOwnMesh)
{
    const ColorRGBA32 red(255, 0, 0, 255);
    const ColorRGBA32 blue(0, 0, 255, 255);
    Mesh* meshes[2] = {&MakeQuads(1, false, &red), &MakeQuads(1, false, &blue)};
    const int32_t material = MakeMaterial().GetInstanceID();
    for (int e = 0; e < 4; ++e)
        AddEntry(*meshes[e % 2], material, Placed(float(e) * 2, 0));
    CanvasBatchData data;
    Build(data);
    ASSERT_EQ(data.GetSubBatchesUsed(), 1);
    for (int e = 0; e < 4; ++e)
    {
        const ColorRGBA32 expected = e % 2 == 0 ? red : blue;
        const ColorRGBA32 written = VertexColor(data, size_t(4 * e));
        EXPECT_EQ(std::make_tuple(written.r, written.g, written.b), std::make_tuple(expected.r, expected.g, expected.b))
            << "item " << e;
    }
}

// Gather splits the entries over the workers; the batches must not depend on how.
TEST_F(CanvasBatchTest, BatchesAreByteIdenticalWithZeroOneAndSevenWorkers)
{
    if (!m_CreatedJobs)
        GTEST_SKIP() << "a job system of the program's own runs";
    // Past one gather job's share: seven workers split it.
    AddOverlappingQuads(CanvasBatchData::kMinEntriesPerGatherJob + 3000);
    std::vector<BuiltBatches> results;
    for (int workers : {0, 1, 7})
        results.push_back(BuildWith(workers));
    CreateJobSystem(2);
    ASSERT_FALSE(results[0].commands.empty());
    for (size_t r = 1; r < results.size(); ++r)
        ExpectSame(results[r], results[0], std::to_string(r));
}

// Each size takes its own road with workers: one thread for all (1k), the write spread (3k,
// 10k), the depths shared too (20k); each worker count must give the bytes of none.
TEST_F(CanvasBatchTest, BatchesOfEachSizeAreByteIdenticalForAnyWorkerCount)
{
    if (!m_CreatedJobs)
        GTEST_SKIP() << "a job system of the program's own runs";
    for (int size : {1000, 3000, 10000, 20000})
    {
        AddOverlappingQuads(size);
        const BuiltBatches alone = BuildWith(0);
        ASSERT_FALSE(alone.commands.empty()) << size;
        for (int workers : {1, 2, 7})
            ExpectSame(BuildWith(workers), alone, std::to_string(size) + " entries, " + std::to_string(workers) + " workers");
        for (UI::CanvasDrawEntry& entry : m_Entries)
            entry.ReleaseMeshData();
        m_Entries.clear();
    }
    CreateJobSystem(2);
}

// The sort passes over the bytes every key shares; keys that differ in any byte of any word, signs
// included, must still come out as a comparison sort orders them.
TEST(CanvasSortKeys, ComeOutInTheOrderOfDepthMaterialTextureAndIndex)
{
    struct Spread
    {
        int32_t depths;
        int32_t materialStep;
        uint32_t textureStep;
    };
    const Spread spreads[] = {
        {1, 0, 0}, // all alike: nothing moves
        {3, 1, 1}, // low bytes only
        {700, -40001, 0x01010101u}, // every byte of every word, negative materials
        {2, int32_t(0x80000000u), 0x80000000u}, // only the top bytes
        {5, 3 << 20, 3u << 11}, // few bits, high in their words: one pass over them packed, at its widest
        {16, 1 << 7, 1u << 9}, // packed, bits across byte borders
        {1, 1 << 7, 3u}, // packed, one depth: materials and textures alone
    };
    for (const Spread& spread : spreads)
    {
        std::vector<UI::CanvasSortKey> keys;
        uint32_t state = 12345;
        for (int32_t i = 0; i < 3000; ++i)
        {
            state = state * 1664525u + 1013904223u;
            const uint32_t pick = state >> 8;
            keys.push_back({i, int32_t(pick % uint32_t(spread.depths)),
                int32_t((pick % 5) * uint32_t(spread.materialStep)), (pick % 7) * spread.textureStep});
        }
        std::vector<UI::CanvasSortKey> expected = keys;
        std::sort(expected.begin(), expected.end(),
            [](const UI::CanvasSortKey& a, const UI::CanvasSortKey& b)
            {
                return std::tie(a.depth, a.materialID, a.textureID, a.index)
                    < std::tie(b.depth, b.materialID, b.textureID, b.index);
            });
        std::vector<UI::CanvasSortKey> spare(keys.size());
        const UI::CanvasSortKey* sorted = UI::SortKeysInDrawOrder(keys.data(), spare.data(), int32_t(keys.size()));
        for (size_t i = 0; i < expected.size(); ++i)
            ASSERT_EQ(sorted[i].index, expected[i].index) << spread.depths << " at " << i;
    }
}

// The depth an element gets from every earlier one it overlaps, found without a grid. A line on
// a border of the coarse cells (`cellSize`, whole numbers here) covers none of them: depth 0,
// and it is not there for the others.
std::vector<int32_t> DepthsByComparingAll(
    const std::vector<UI::CanvasSortEntry>& entries, int32_t clearAt, float cellSize)
{
    auto coversNoCell = [cellSize](const UI::CanvasBounds& b)
    {
        return (b.min.x == b.max.x && std::fmod(b.min.x, cellSize) == 0.0f)
            || (b.min.y == b.max.y && std::fmod(b.min.y, cellSize) == 0.0f);
    };
    std::vector<int32_t> depths(entries.size(), 0);
    for (size_t i = 0; i < entries.size(); ++i)
    {
        const UI::CanvasBounds& b = entries[i].canvasBounds;
        if (coversNoCell(b))
            continue;
        int32_t highest = -1;
        bool sharesWithHighest = true;
        for (size_t j = i < size_t(clearAt) ? 0 : size_t(clearAt); j < i; ++j)
        {
            const UI::CanvasBounds& o = entries[j].canvasBounds;
            if (coversNoCell(o))
                continue;
            if (!(b.max.x > o.min.x && b.max.y > o.min.y && b.min.x < o.max.x && b.min.y < o.max.y))
                continue;
            const bool shares = UI::CanShareBatch(entries[i], entries[j]);
            if (depths[j] > highest)
            {
                highest = depths[j];
                sharesWithHighest = shares;
            }
            else if (depths[j] == highest)
                sharesWithHighest = sharesWithHighest && shares;
        }
        depths[i] = highest < 0 ? 0 : (sharesWithHighest ? highest : highest + 1);
    }
    return depths;
}

// Mostly small elements, some a fifth of the canvas, a few over all of it, some lines; on a
// 4-unit lattice so that edges meet and fall on cell borders. Element 450 is moved `farX` away
// (0: not moved).
std::vector<UI::CanvasSortEntry> MixedElements(float farX, UI::CanvasBounds& content, double& sizeSum)
{
    std::vector<UI::CanvasSortEntry> entries(900);
    uint32_t state = 99;
    auto next = [&state](uint32_t range)
    {
        state = state * 1664525u + 1013904223u;
        return (state >> 8) % range;
    };
    sizeSum = 0.0;
    for (size_t i = 0; i < entries.size(); ++i)
    {
        UI::CanvasSortEntry& e = entries[i];
        const uint32_t kind = next(10);
        const float w = kind == 0 ? 0.0f : kind == 1 ? 600.0f : kind < 4 ? 120.0f : float(4 + 4 * next(4));
        const float h = kind == 9 ? 0.0f : kind == 1 ? 400.0f : kind < 4 ? 80.0f : float(4 + 4 * next(4));
        const float x = kind == 1 ? 0.0f : float(4 * next(150));
        const float y = kind == 1 ? 0.0f : float(4 * next(100));
        e.canvasBounds.min = Vector3f(x, y, 0);
        e.canvasBounds.max = Vector3f(x + w, y + h, 0);
        if (farX != 0.0f && i == 450)
        {
            e.canvasBounds.min.x += farX;
            e.canvasBounds.max.x += farX;
        }
        const UI::CanvasBounds& b = e.canvasBounds;
        e.rectA = Vector4f(b.min.x, b.min.y, -b.max.x, -b.max.y);
        e.rectB = Vector4f(b.max.x, b.max.y, -b.min.x, -b.min.y);
        e.materialID = 1 + int32_t(next(2));
        e.textureID = 1 + int32_t(next(2));
        content.Encapsulate(e.canvasBounds);
        sizeSum += std::max(w, h);
    }
    return entries;
}

// However the grid cuts the canvas (dense cells of any size, or its table), an element's depth is
// the one a comparison with every earlier element gives: tiny, large and line elements mixed,
// edges on and off cell borders, the grid emptied halfway as a barrier does.
TEST(CanvasDepthGridTest, DepthsAreThoseOfComparingEveryPair)
{
    struct Scene
    {
        const char* name;
        float farX; // one element placed this far away (0: none)
    };
    for (const Scene scene : {Scene {"near", 0.0f}, Scene {"one far element", 3.0e8f}})
    {
        UI::CanvasBounds content;
        double sizeSum = 0.0;
        const std::vector<UI::CanvasSortEntry> entries = MixedElements(scene.farX, content, sizeSum);
        const int32_t clearAt = 600;
        const std::vector<int32_t> expected = DepthsByComparingAll(entries, clearAt, 120.0f);
        const float mean = float(sizeSum / double(entries.size()));
        const int32_t count = int32_t(entries.size());
        // The table, dense cells of the elements' size, and dense cells far smaller than asked
        // for would make (held to a few per element); each element placed on its own, and runs
        // of them placed at once (cut before and at the barrier).
        for (const float meanSize : {-1.0f, mean, 0.01f})
        {
            for (const bool inRuns : {false, true})
            {
                UI::CanvasDepthGrid grid(1);
                if (meanSize < 0.0f)
                    grid.Reset(120);
                else
                    grid.Reset(120, content, count, meanSize);
                if (scene.farX == 0.0f)
                {
                    EXPECT_EQ(grid.GetDenseCellSize() > 0.0f, meanSize >= 0.0f) << scene.name << " " << meanSize;
                }
                if (!inRuns)
                {
                    for (int32_t i = 0; i < count; ++i)
                    {
                        if (i == clearAt)
                            grid.Clear();
                        ASSERT_EQ(grid.PlaceEntry(entries.data(), i), expected[size_t(i)])
                            << scene.name << ", mean " << meanSize << ", element " << i;
                    }
                    continue;
                }
                constexpr int32_t kBase = 7;
                std::vector<UI::CanvasSortKey> keys(entries.size(), UI::CanvasSortKey {0, -1, 0, 0});
                const int32_t cuts[] = {0, 250, clearAt, count};
                for (size_t run = 0; run + 1 < std::size(cuts); ++run)
                {
                    if (cuts[run] == clearAt)
                        grid.Clear();
                    const int32_t greatest = grid.PlaceEntries(entries.data(), cuts[run], cuts[run + 1], kBase, keys.data());
                    EXPECT_EQ(greatest, *std::max_element(expected.begin() + cuts[run], expected.begin() + cuts[run + 1]))
                        << scene.name << ", mean " << meanSize << ", run " << run;
                }
                for (int32_t i = 0; i < count; ++i)
                    ASSERT_EQ(keys[size_t(i)].depth, kBase + expected[size_t(i)])
                        << scene.name << ", mean " << meanSize << ", element " << i << " in a run";
            }
        }
    }
}

// Cut into ranges that enter their cells in any order, the shared phases give each key the depth
// the one-thread sort gives it: a barrier takes the depth above its run, the run after it starts
// above that, and a range after the barrier's compares its elements with that run alone.
TEST(CanvasSharedDepthsTest, KeysAreThoseOfTheRunsAroundABarrierHoweverCut)
{
    UI::CanvasBounds content;
    double sizeSum = 0.0;
    std::vector<UI::CanvasSortEntry> entries = MixedElements(0.0f, content, sizeSum);
    // Two elements over all of the canvas rather than some ninety, and the panels of a fifth of
    // it halved: each element then overlaps a few earlier ones, as the phases keep room for.
    int bigOnes = 0;
    for (UI::CanvasSortEntry& e : entries)
    {
        UI::CanvasBounds& b = e.canvasBounds;
        const float width = b.max.x - b.min.x;
        if ((width == 600.0f && ++bigOnes > 2) || width == 120.0f)
        {
            b.max = Vector3f(b.min.x + 60.0f, b.min.y + 40.0f, 0);
            e.rectA = Vector4f(b.min.x, b.min.y, -b.max.x, -b.max.y);
            e.rectB = Vector4f(b.max.x, b.max.y, -b.min.x, -b.min.y);
            sizeSum -= double(width) - 60.0;
        }
    }
    const int32_t count = int32_t(entries.size());
    constexpr int32_t kBarrier = 600;
    entries[size_t(kBarrier)].flat = false;
    const std::vector<int32_t> before = DepthsByComparingAll(entries, count, 120.0f);
    const std::vector<int32_t> after = DepthsByComparingAll(entries, kBarrier + 1, 120.0f);
    std::vector<int32_t> expected(entries.size());
    const int32_t top = *std::max_element(before.begin(), before.begin() + kBarrier);
    for (int32_t i = 0; i < count; ++i)
        expected[size_t(i)] = i < kBarrier ? before[size_t(i)] : i == kBarrier ? top + 1 : top + 2 + after[size_t(i)];
    const float mean = float(sizeSum / double(count));
    for (const int rangeCount : {4, 7})
    {
        JobRange ranges[kMaxJobRanges];
        const int made = SplitIndicesIntoJobRangesWithCount(ranges, uint64_t(count), rangeCount);
        UI::CanvasSharedDepths depths;
        ASSERT_TRUE(depths.Prepare(120, content, mean, entries.data(), count, ranges, made));
        std::vector<UI::CanvasSortKey> keys(entries.size(), UI::CanvasSortKey {-1, -1, -1, 0});
        for (int r = 0; r < made; ++r)
            depths.Count(r, keys.data());
        depths.Share();
        // The last range's elements first in every cell.
        for (int r = made - 1; r >= 0; --r)
            depths.Enter(r);
        for (int r = 0; r < made; ++r)
            depths.Find(r);
        ASSERT_TRUE(depths.TakeDepths(keys.data()));
        for (int32_t i = 0; i < count; ++i)
        {
            const UI::CanvasSortEntry& e = entries[size_t(i)];
            ASSERT_EQ(keys[size_t(i)].index, i);
            ASSERT_EQ(keys[size_t(i)].materialID, i == kBarrier ? 0 : e.materialID) << i;
            ASSERT_EQ(keys[size_t(i)].depth, expected[size_t(i)]) << rangeCount << " ranges, element " << i;
        }
    }
}

// Elements that all overlap one another make more pairs than the phases keep room for: the
// depths are not taken, and the sort places the build on one thread.
TEST(CanvasSharedDepthsTest, TooManyOverlapsAreNotTaken)
{
    std::vector<UI::CanvasSortEntry> entries(600);
    UI::CanvasBounds content;
    for (size_t i = 0; i < entries.size(); ++i)
    {
        UI::CanvasSortEntry& e = entries[i];
        e.canvasBounds.min = Vector3f(0, 0, 0);
        e.canvasBounds.max = Vector3f(50, 50, 0);
        e.rectA = Vector4f(0, 0, -50, -50);
        e.rectB = Vector4f(50, 50, 0, 0);
        e.materialID = 1 + int32_t(i % 2);
        content.Encapsulate(e.canvasBounds);
    }
    JobRange ranges[kMaxJobRanges];
    const int made = SplitIndicesIntoJobRangesWithCount(ranges, entries.size(), 2);
    UI::CanvasSharedDepths depths;
    const int32_t count = int32_t(entries.size());
    ASSERT_TRUE(depths.Prepare(120, content, 50.0f, entries.data(), count, ranges, made));
    std::vector<UI::CanvasSortKey> keys(entries.size());
    for (int r = 0; r < made; ++r)
        depths.Count(r, keys.data());
    depths.Share();
    for (int r = 0; r < made; ++r)
        depths.Enter(r);
    for (int r = 0; r < made; ++r)
        depths.Find(r);
    EXPECT_FALSE(depths.TakeDepths(keys.data()));
}

// The workers take their holds on a shared mesh per run of it, and the write gives them back on
// one thread: after each build the mesh is held by its entries alone, however the work was cut.
TEST_F(CanvasBatchTest, AMeshSharedByManyEntriesIsHeldByThemAloneAfterEachBuild)
{
    if (!m_CreatedJobs)
        GTEST_SKIP() << "a job system of the program's own runs";
    Mesh& quad = MakeQuads(1);
    Mesh& other = MakeQuads(1);
    const int32_t material = MakeMaterial().GetInstanceID();
    // Runs of one mesh broken by the other, across every gather range.
    const int count = CanvasBatchData::kMinEntriesPerGatherJob + 3000;
    for (int i = 0; i < count; ++i)
        AddEntry(i % 7 == 0 ? other : quad, material, Placed(float(i % 60) * 7.0f, float(i / 60) * 5.0f, 6, 4));
    SharedMeshData* shared = m_Entries[1].meshData;
    SharedMeshData* broken = m_Entries[0].meshData;
    const int heldBefore = shared->GetRefCount();
    const int brokenBefore = broken->GetRefCount();
    for (int workers : {0, 7})
    {
        DestroyJobSystem();
        CreateJobSystem(workers);
        CanvasBatchData data;
        for (int build = 0; build < 2; ++build)
        {
            Build(data);
            EXPECT_EQ(shared->GetRefCount(), heldBefore) << workers;
            EXPECT_EQ(broken->GetRefCount(), brokenBefore) << workers;
        }
        EXPECT_EQ(VertexBytes(data).size(), size_t(count) * 4 * CanvasBatchData::kVertexStride) << workers;
        data.Release();
    }
    DestroyJobSystem();
    CreateJobSystem(2);
}

TEST_F(CanvasBatchTest, AFailedBufferMapDropsTheBuildsCommandsAndSaysSo)
{
    Mesh& quad = MakeQuads(1);
    const int32_t material = MakeMaterial().GetInstanceID();
    AddEntry(quad, material, Placed(0, 0, 10, 10));
    CanvasBatchData data;
    GetCamerasTestDevice().m_BufferWritesSucceed = false;
    Build(data);
    GetCamerasTestDevice().m_BufferWritesSucceed = true;
    EXPECT_TRUE(data.GetDrawCommands().empty());
    EXPECT_EQ(CountLogged("Canvas batch geometry could not be written"), 1);
    const int refs = m_Entries[0].meshData->GetRefCount();
    Build(data);
    EXPECT_EQ(data.GetDrawCommands().size(), 1u);
    EXPECT_EQ(m_Entries[0].meshData->GetRefCount(), refs) << "the build's references all released";
}

// The build's last job fills the sub-batch sheets, making more when it needs them: releasing a
// build still in flight waits for that job before it frees them, so none is left over.
TEST_F(CanvasBatchTest, ReleasingABuildInFlightFreesEverySheetItMade)
{
    if (!m_CreatedJobs)
        GTEST_SKIP() << "a job system of the program's own runs";
    // Without workers the jobs run only when waited for: the release meets the whole build.
    DestroyJobSystem();
    CreateJobSystem(0);
    Mesh& quad = MakeQuads(1);
    const int32_t material = MakeMaterial().GetInstanceID();
    for (int i = 0; i < 3; ++i)
        AddEntry(quad, material, Placed(float(i) * 20.0f, 0, 10, 10), 1);
    auto textures = [this](bool differ) {
        for (int i = 0; i < 3; ++i)
            m_Entries[size_t(i)].textureID = differ ? 1 + i : 1;
    };
    const BaseAllocator& allocator = *GetMemoryManager().GetAllocator(kMemShader);
    // The allocations two builds leave behind once their batch data is released, the second
    // waited for or still in flight: the device's records of them, the same either way.
    auto leftBy = [&](bool inFlight) {
        const int before = allocator.GetNumberOfAllocations();
        CanvasBatchData data;
        textures(false);
        Build(data);
        EXPECT_EQ(data.GetSubBatchesUsed(), 1);
        textures(true);
        ScheduleBuild(data);
        if (!inFlight)
            data.Sync();
        data.Release();
        return allocator.GetNumberOfAllocations() - before;
    };
    // What is made once (names, the depth grid, job memory) is made here.
    leftBy(false);
    const int settled = leftBy(false);
    EXPECT_EQ(leftBy(true), settled) << "the sheets of the three sub-batches are freed";
    DestroyJobSystem();
    CreateJobSystem(2);
}

TEST_F(CanvasBatchTest, TinyContentOnATinyCanvasStillSortsAndAnOversizedSubmeshIsDropped)
{
    Mesh& quad = MakeQuads(1);
    const int32_t material = MakeMaterial().GetInstanceID();
    AddEntry(quad, material, Placed(0, 0, 0.001f, 0.001f));
    AddEntry(quad, material, Placed(0.002f, 0, 0.001f, 0.001f));
    UI::CanvasBatchParams tiny;
    tiny.rectCellSize = 0;
    tiny.normalizedGridSize = 0.1f;
    CanvasBatchData data;
    Build(data, 1.0f, tiny);
    ASSERT_EQ(data.GetDrawCommands().size(), 1u) << "a cell size of 0 is raised to 1";

    m_Entries[1].subMeshes[0].vertexCount = 70000;
    Build(data);
    EXPECT_EQ(data.GetSubBatches()[0].range.vertexCount, 4);
    EXPECT_EQ(CountLogged("has more than 65535 vertices"), 1);
}
} // namespace
