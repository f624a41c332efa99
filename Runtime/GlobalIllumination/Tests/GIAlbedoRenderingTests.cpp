/*
 * Checks how meta passes and emissive colours become the albedo and emission input of a global
 * illumination system. The early tests use hand-built data, parsed test shaders and a device that
 * records draw calls. The later fixtures build on one another: one adds a quad with a working meta
 * pass on OpenGL ES, the next loads a small system from a temporary folder and maps the quad's
 * renderer to it. Set-up runs from the base class outwards and tear-down the other way, since
 * later objects depend on earlier ones. Expected texels follow from the quad's rectangle, one
 * dilation and a 2 x 2 average.
 */
#include "Platform/GIKit/GIKitMaterials.h"
#include "Platform/GIKit/Tests/GIKitBlockWriter.h"
#include "Runtime/Cameras/Tests/CamerasTestSupport.h"
#include "Runtime/Cameras/Tests/TestShaders.h"
#include "Runtime/CoreServices/Tests/LogTestSupport.h"
#include "Runtime/Device/GLES/Tests/GLESTestDeviceSwap.h"
#include "Runtime/Device/GfxDeviceSetup.h"
#include "Runtime/GlobalIllumination/EnlightenRuntimeManager.h"
#include "Runtime/GlobalIllumination/GIAlbedoRendering.h"
#include "Runtime/GlobalIllumination/GIDataFiles.h"
#include "Runtime/GlobalIllumination/GIImageProcessing.h"
#include "Runtime/GlobalIllumination/GlobalIlluminationModule.h"
#include "Runtime/GlobalIllumination/RadiosityData.h"
#include "Runtime/GlobalIllumination/Tests/GIOnMesaTest.h"
#include "Runtime/Materials/Material.h"
#include "Runtime/MeshRendering/Mesh.h"
#include "Runtime/MeshRendering/MeshFilter.h"
#include "Runtime/MeshRendering/MeshRenderer.h"
#include "Runtime/MeshRendering/MeshVertexFormat.h"
#include "Runtime/ObjectModel/GameObjectUtility.h"
#include "Runtime/Serialization/Files/FileSystem.h"
#include "Runtime/ShaderSystem/FastPropertyName.h"
#include "Runtime/Texturing/EnlightenSceneMapping.h"
#include "Runtime/Texturing/RenderBufferManager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace
{
// A system of 8 x 8 output texels (4 x 4 albedo) with two input points and one cluster, owned
// by the test; the albedo workspaces are made by the code under test.
class GISystemFixture
{
public:
    // Wires `data` to the members below, so the fixture must outlive any use of `data`. The
    // material id is what an instance hash is matched against: a fixture made with 0x1234 accepts
    // InstanceHash(0x1234) and refuses InstanceHash(0x999).
    explicit GISystemFixture(uint32_t material)
    {
        m_Core.outputWidth = m_Core.outputHeight = 8;
        m_Input.pointCount = 2;
        m_ClusterMaterial = material;
        m_Material.clusterCount = 1;
        m_Material.clusterMaterials = &m_ClusterMaterial;
        data.system = &m_Core;
        data.inputWorkspace = &m_Input;
        data.materialData = &m_Material;
    }
    // Members are destroyed in reverse order of declaration, so `data` goes last, after the
    // structs it points to. Clearing the three pointers here keeps it from holding dangling ones
    // at that moment. The workspaces are released first, while the system they were made for is
    // still attached.
    ~GISystemFixture()
    {
        data.ReleaseAlbedoWorkspaces();
        data.system = nullptr;
        data.inputWorkspace = nullptr;
        data.materialData = nullptr;
    }
    // A copy would carry pointers into the source object's members, so copying is ruled out.
    GISystemFixture(const GISystemFixture&) = delete;
    GISystemFixture& operator=(const GISystemFixture&) = delete;

    RadiosityData data;

private:
    Enlighten::RadSystemCore m_Core;
    Enlighten::InputWorkspace m_Input;
    Enlighten::ClusterAlbedoWorkspaceMaterialData m_Material;
    uint32_t m_ClusterMaterial = 0;
};

// The low word carries the id that is compared with a cluster's material. The high word is fixed
// and non-zero, so a match also shows that it does not have to equal anything in the cluster.
Hash128 InstanceHash(uint64_t low)
{
    Hash128 hash;
    hash.u64[0] = low;
    hash.u64[1] = 0x55;
    return hash;
}

// Two curves are expected. The 0.5 channel follows the sRGB formula, ((0.5 + 0.055) / 1.055)^2.4 =
// 0.2140411, and the tolerance of 1e-6 tells it from 0.5^2.2 = 0.2176. The 1.5 channel lies above
// one and follows the plain 2.2 power.
TEST(GIAlbedoRenderingTest, EmissiveColourIsMadeLinearAndReachesTheBuffer)
{
    GISystemFixture system(0x1234);
    const float colour[4] = {1.5f, 0.5f, 0.0f, 0.25f};
    // The fixture sets no emissive buffer itself, so this call has to create it. The assert stops
    // the test before the next line would go through a null pointer.
    ASSERT_TRUE(SetSystemEmissiveColour(InstanceHash(0x1234), &system.data, colour));
    const float* values = system.data.emissiveBuffer->values;
    // Values are stored as four floats per input point, so point 1 starts at index 4. Both points
    // belong to the single cluster and must get the same colour.
    for (int point = 0; point < 2; ++point)
    {
        EXPECT_FLOAT_EQ(std::pow(1.5f, 2.2f), values[point * 4]);
        EXPECT_NEAR(0.2140411f, values[point * 4 + 1], 1e-6f);
        EXPECT_EQ(0.0f, values[point * 4 + 2]);
        EXPECT_EQ(0.25f, values[point * 4 + 3]) << "alpha passes through";
    }
    EXPECT_FALSE(SetSystemEmissiveColour(InstanceHash(0x999), &system.data, colour)) << "no cluster of it";
    EXPECT_FALSE(SetSystemEmissiveColour(InstanceHash(0x1234), nullptr, colour));
}

TEST(GIAlbedoRenderingTest, AlbedoWithoutARenderingDeviceLogsAndFails)
{
    GfxDevice* device = GetGfxDeviceNoCheck();
    LogMessageCapture log;
    SetGfxDevice(nullptr);
    // 4 x 4 rendered texels halve to 2 x 2, which at four bytes each makes 16. The 0xAB fill makes
    // a stray write visible, including one of zeros.
    std::vector<uint8_t> destination(16, 0xAB);
    const dynamic_array<GIMetaRendererRecord> records(kMemTempAlloc);
    const bool rendered = RenderAlbedoImage(4, 4, records, destination.data(), 1, 1, kGIMetaAlbedo, true, nullptr);
    // The device is put back before anything is checked, so later tests find it again whatever the
    // outcome here.
    SetGfxDevice(device);
    EXPECT_FALSE(rendered);
    EXPECT_EQ(1, LogMessageCapture::Count("Error: Global Illumination requires a graphics device to render albedo."));
    EXPECT_EQ(std::vector<uint8_t>(16, 0xAB), destination) << "the destination is untouched";
}

TEST(GIAlbedoRenderingTest, EmissionFlagsSelectMaterialsByLightmapFlags)
{
    TestScriptMapper shaders;
    Shader* shader = shaders.Add("Plain", 1);
    Radir::Material* material = Radir::Material::CreateMaterial(*shader, 0);
    // Bit 1 selects real-time emission, bit 2 baked emission, and bit 4 switches both off. For
    // example 3 = 1 + 2 gives both kinds, while 5 = 1 + 4 and 7 = 1 + 2 + 4 give none.
    const struct
    {
        uint32_t flags;
        bool realtime;
        bool baked;
    } cases[] = {{0, false, false}, {1, true, false}, {5, false, false}, {2, false, true}, {6, false, false},
        {3, true, true}, {7, false, false}};
    for (const auto& entry : cases)
    {
        material->SetLightmapFlags(entry.flags);
        EXPECT_EQ(entry.realtime, HasRealtimeEmission(*material)) << entry.flags;
        EXPECT_EQ(entry.baked, HasBakedEmission(*material)) << entry.flags;
    }
    DestroyObjectNow(material);
}

TEST(GIAlbedoRenderingTest, MetaPassIsTheLastPassOfLightModeMeta)
{
    TestScriptMapper shaders;
    const char* pass = "Program \"vp\" { SubProgram { \"ok\" } } Program \"fp\" { SubProgram { \"ok\" } }";
    const std::string meta = std::string("Pass { Tags { \"LightMode\" = \"Meta\" } ") + pass + " } ";
    const std::string plain = std::string("Pass { ") + pass + " } ";
    // The passes are numbered 0 meta, 1 plain, 2 meta, 3 plain. The expected index 2 thus differs
    // from the first meta pass (0) and from the last pass of the subshader (3), so neither mistake
    // could slip through.
    const std::string text = "Shader \"MetaTwice\" { SubShader { " + meta + plain + meta + plain + "} Fallback Off }";
    Shader* twice = shaders.AddText("MetaTwice", text.c_str());
    Shader* none = shaders.Add("NoMeta", 2);
    Radir::Material* withMeta = Radir::Material::CreateMaterial(*twice, 0);
    Radir::Material* withoutMeta = Radir::Material::CreateMaterial(*none, 0);
    EXPECT_EQ(2, GetMetaPassIndex(withMeta));
    EXPECT_EQ(-1, GetMetaPassIndex(withoutMeta));
    DestroyObjectNow(withMeta);
    DestroyObjectNow(withoutMeta);
}

// A material without a meta pass, and a default material without one either: one message per
// such submesh, nothing drawn; a record that is not a mesh renderer is skipped.
class GIMetaPassRecordingTest : public CameraTest
{
};

// The expected count of two comes from the two submeshes of one renderer. The second record names
// a material, so it must add neither a message nor a draw.
TEST_F(GIMetaPassRecordingTest, SubmeshesWithoutAnyMetaPassAreReportedAndNotDrawn)
{
    TestScriptMapper shaders;
    Radir::Material* plain = Radir::Material::CreateMaterial(*shaders.Add("Plain", 1), 0);
    Mesh* mesh = static_cast<Mesh*>(ProduceObjectOfClass<Mesh>(kMemBaseObject, kCreateObjectDefault));
    Object::AssignNewInstanceID(mesh);
    const Vector3f positions[3] = {{0, 0, 0}, {0, 1, 0}, {1, 0, 0}};
    mesh->SetVertices(positions, 3);
    const uint32_t triangle[3] = {0, 1, 2};
    // The count is raised before the triangles are set, so that index 1 exists when the second
    // list is assigned. Both submeshes use the same triangle.
    mesh->SetSubMeshCount(2);
    mesh->SetTriangles(triangle, 3, 0);
    mesh->SetTriangles(triangle, 3, 1);
    Radir::GameObject* object = CreateGameObject("Lit", "Transform", "MeshFilter", "MeshRenderer", nullptr);
    m_GameObjects.push_back(object);
    static_cast<MeshFilter*>(object->GetComponentByClass(MeshFilter::kClassID))->SetMesh(mesh);
    auto* renderer = static_cast<MeshRenderer*>(object->GetComponentByClass(MeshRenderer::kClassID));
    // Two slots are made but just slot 0 is filled, which leaves slot 1 empty for the second
    // submesh.
    renderer->SetMaterialCount(2);
    renderer->SetMaterialInstanceID(plain->GetInstanceID(), 0);
    // Guards the premise of the test: if the standard material had a meta pass, it could stand in
    // for the missing one, and neither the messages nor the absence of draws would be certain.
    ASSERT_EQ(-1, GetMetaPassIndex(GetStandardMaterial())) << "no default material with a meta pass here";

    dynamic_array<GIMetaRendererRecord> records(kMemTempAlloc);
    GIMetaRendererRecord record;
    record.instanceID = renderer->GetInstanceID();
    records.push_back(record);
    record.instanceID = plain->GetInstanceID(); // not a renderer
    records.push_back(record);
    LogMessageCapture log;
    // Drops calls recorded during set-up, so the count below covers the meta pass alone.
    GetCamerasTestDevice().ClearCalls();
    RenderMetaPass(kGIMetaAlbedo, records, kGIMaterialImageAlbedo);
    EXPECT_EQ(2,
        LogMessageCapture::Count("GI: material does not have Meta pass, and could not find default material. "
                                 "Object will not be affecting GI."))
        << "one per submesh: a material without the pass and an empty slot";
    EXPECT_EQ(0, GetCamerasTestDevice().Count("DrawBuffers"));
    DestroyObjectWithChecks(object, true);
    // The list still holds a pointer to the object just destroyed, so it is emptied before the
    // fixture is torn down.
    m_GameObjects.clear();
    DestroyObjectNow(mesh);
    DestroyObjectNow(plain);
}

// A meta pass for the OpenGL ES device: the second uv set placed by the renderer's rectangle in
// the system, drawn in `_Color`.
constexpr const char* kMetaProgram
    = "#version 300 es\n"
      "#ifdef VERTEX\n"
      "uniform highp mat4 glstate_matrix_mvp; uniform highp vec4 radir_DynamicLightmapST;\n"
      "in highp vec4 in_POSITION0; in highp vec2 in_TEXCOORD1;\n"
      "void main() { vec2 uv = in_TEXCOORD1 * radir_DynamicLightmapST.xy"
      " + radir_DynamicLightmapST.zw;\n"
      "  gl_Position = glstate_matrix_mvp * vec4(uv, 0.0, 1.0); }\n"
      "#endif\n"
      "#ifdef FRAGMENT\n"
      "precision mediump float; uniform vec4 _Color; out vec4 color;\n"
      "void main() { color = _Color; }\n"
      "#endif\n";

std::string MetaShaderText()
{
    // The same source serves as vertex and fragment program, and its VERTEX and FRAGMENT blocks
    // separate the two. It is pasted between quotes without escaping, so kMetaProgram must not
    // contain a double quote. It also has to begin with its #version line, which GLSL ES requires
    // to come first.
    const std::string program = std::string("{ SubProgram \"gles3 \" { \"") + kMetaProgram + "\" } }";
    // Culling and the depth test are off because the position comes from the uvs: a triangle may
    // end up with either winding, and everything lies at the same depth.
    return std::string("Shader \"GI/Meta\" { Properties { _Color (\"Color\", Color) = (1, 1, 1, 1) }\n")
        + "SubShader { Pass { Tags { \"LightMode\" = \"Meta\" } Cull Off ZTest Always ZWrite Off\n"
        + "  Program \"vp\" " + program + "\n  Program \"fp\" " + program + "\n} }\nFallback Off\n}\n";
}

// The albedo of a mesh renderer drawn by its meta pass on the OpenGL ES device on Mesa.
class GIAlbedoOnMesaTest : public GIOnMesaTest
{
protected:
    void SetUp() override
    {
        GIOnMesaTest::SetUp();
        // Leaves the pointers null when the device is not ready; TearDown checks the mesh and the
        // material for that.
        if (!Ready())
            return;
        m_Shaders = std::make_unique<TestScriptMapper>();
        const std::string text = MetaShaderText();
        Shader* shader = m_Shaders->AddText("GI/Meta", text.c_str());
        m_Material = Radir::Material::CreateMaterial(*shader, 0);
        int32_t color = FastPropertyName::kInvalid;
        FastPropertyName::Init(color, "_Color");
        // In bytes this is 204, 102 and 51 (0.8, 0.4 and 0.2 times 255), the numbers the tests
        // look for. The three differ so that a swapped channel shows up.
        m_Material->SetColor(color, ColorRGBAf(0.8f, 0.4f, 0.2f, 1.0f));

        m_Mesh = static_cast<Mesh*>(ProduceObjectOfClass<Mesh>(kMemBaseObject, kCreateObjectDefault));
        Object::AssignNewInstanceID(m_Mesh);
        const Vector3f positions[4] = {{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}};
        // The second uv set spans the full unit square, so the scale and offset of a record alone
        // decide which texels the quad covers.
        const Vector2f uvs[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
        m_Mesh->SetVertices(positions, 4);
        m_Mesh->SetUV(1, uvs, 4);
        const uint32_t triangles[6] = {0, 1, 2, 0, 2, 3};
        m_Mesh->SetTriangles(triangles, 6, 0);

        Radir::GameObject* object = CreateGameObject("Lit", "Transform", "MeshFilter", "MeshRenderer", nullptr);
        m_GameObjects.push_back(object);
        static_cast<MeshFilter*>(object->GetComponentByClass(MeshFilter::kClassID))->SetMesh(m_Mesh);
        m_Renderer = static_cast<MeshRenderer*>(object->GetComponentByClass(MeshRenderer::kClassID));
        m_Renderer->SetMaterialCount(1);
        m_Renderer->SetMaterialInstanceID(m_Material->GetInstanceID(), 0);
    }
    // Users go before what they use: the game objects first, then the mesh and the material they
    // refer to, then the shaders behind the material, and the base fixture last.
    void TearDown() override
    {
        for (Radir::GameObject* gameObject : m_GameObjects)
            DestroyObjectWithChecks(gameObject, true);
        m_GameObjects.clear();
        if (m_Mesh != nullptr)
            DestroyObjectNow(m_Mesh);
        if (m_Material != nullptr)
            DestroyObjectNow(m_Material);
        m_Shaders.reset();
        GIOnMesaTest::TearDown();
    }

    // Held by pointer so that it can be made after the base set-up and released before the base
    // tear-down.
    std::unique_ptr<TestScriptMapper> m_Shaders;
    Radir::Material* m_Material = nullptr;
    Mesh* m_Mesh = nullptr;
    MeshRenderer* m_Renderer = nullptr;
};

// Rendered at 16 x 16 with the quad on the middle half, dilated once and halved: 8 x 8 texels,
// the quad's colour inside, the dilated rim half covered, the corners empty.
TEST_F(GIAlbedoOnMesaTest, AQuadRendersAtTwiceTheSizeAndComesBackDilatedAndHalved)
{
    dynamic_array<GIMetaRendererRecord> records(kMemTempAlloc);
    GIMetaRendererRecord record;
    record.instanceID = m_Renderer->GetInstanceID();
    // The quad runs from 0.25 to 0.75 of the image, which at 16 texels is 4 up to but not
    // including 12. That makes 8 x 8 = 64 covered texels.
    record.scaleX = record.scaleY = 0.5f;
    record.offsetX = record.offsetY = 0.25f;
    records.push_back(record);
    dynamic_array<uint8_t> image(kMemTempAlloc);
    // This call returns the render as drawn, without dilation or halving, so the coverage count is
    // exact here.
    ASSERT_TRUE(RenderGIMaterialImage(kGIMaterialImageAlbedo, 16, 16, records, kGIMetaAlbedo, image));
    int covered = 0;
    for (size_t i = 0; i < image.size(); i += 4)
        covered += image[i + 3] != 0 ? 1 : 0;
    EXPECT_EQ(64, covered) << "the middle 8 x 8 texels";
    const uint8_t* centre = &image[(8 * 16 + 8) * 4];
    EXPECT_NEAR(204, centre[0], 1);
    EXPECT_NEAR(102, centre[1], 1);
    EXPECT_NEAR(51, centre[2], 1);
    EXPECT_EQ(255, centre[3]) << "alpha last after the swizzle";

    std::vector<uint8_t> destination(8 * 8 * 4, 0);
    // Dilation widens the covered range from 4..11 to 3..12, and each result texel then averages a
    // 2 x 2 block. Texel (1, 3) reads columns 2 and 3, of which column 3 is covered: (255 + 255 +
    // 0 + 0) / 4 = 127.5, stored as 127. Texel (6, 4) is the mirror case with columns 12 and 13.
    ASSERT_TRUE(RenderAlbedoImage(16, 16, records, destination.data(), 1, 1, kGIMetaAlbedo, true, nullptr));
    auto alpha = [&](int x, int y) { return int(destination[size_t(y * 8 + x) * 4 + 3]); };
    EXPECT_EQ(0, alpha(0, 0));
    EXPECT_EQ(127, alpha(1, 3)) << "texels 2 and 3: one dilated, one empty";
    EXPECT_EQ(255, alpha(3, 3));
    EXPECT_EQ(255, alpha(2, 5));
    EXPECT_EQ(127, alpha(6, 4));
    EXPECT_NEAR(204, destination[size_t(3 * 8 + 3) * 4], 1);
}
} // namespace

namespace
{
// The helper returns void because ASSERT_NE needs that. A failed open leaves this function and
// marks the test as failed, but the caller still goes on to its next file.
void WriteBytes(const std::string& path, const void* data, size_t size)
{
    FILE* file = std::fopen(path.c_str(), "wb");
    ASSERT_NE(file, nullptr) << path;
    EXPECT_EQ(size, std::fwrite(data, 1, size, file));
    std::fclose(file);
}

// Run by Tests/GIAlbedoImages.py: a slanted triangle's read-back, a chart map splitting it, and
// the engine's dilation and halving of it, for a numpy reference to recompute.
TEST_F(GIAlbedoOnMesaTest, ReadBackAndPostProcessForTheOutsideCheck)
{
    // The variable names the folder to write into. It must exist already, since opening a file
    // does not create folders.
    const char* folder = std::getenv("RADIR_GI_ALBEDO_IMAGES");
    if (folder == nullptr)
        GTEST_SKIP() << "run by GIAlbedoImages.py";
    constexpr int kSize = 64;
    // Just the uvs change. The index list from SetUp stays, so the shape is drawn from corners 0,
    // 1, 2 and 0, 2, 3, with slanted edges that give uneven texel borders.
    const Vector2f uvs[4] = {{0.1f, 0.12f}, {0.93f, 0.31f}, {0.42f, 0.87f}, {0.2f, 0.6f}};
    m_Mesh->SetUV(1, uvs, 4);
    int32_t color = FastPropertyName::kInvalid;
    FastPropertyName::Init(color, "_Color");
    // An alpha of 0.6 (153 as a byte) lets the outside check see how partial alpha is carried
    // through, which an opaque colour would hide.
    m_Material->SetColor(color, ColorRGBAf(0.9f, 0.35f, 0.05f, 0.6f));
    dynamic_array<GIMetaRendererRecord> records(kMemTempAlloc);
    GIMetaRendererRecord record;
    record.instanceID = m_Renderer->GetInstanceID();
    records.push_back(record);
    dynamic_array<uint8_t> image(kMemTempAlloc);
    ASSERT_TRUE(RenderGIMaterialImage(kGIMaterialImageAlbedo, kSize, kSize, records, kGIMetaAlbedo, image));
    std::vector<int32_t> charts(size_t(kSize) * kSize);
    // Splits the image along a slanted line. Because y / 2 is an integer division, the border
    // moves one texel to the left every two rows: in row 0 id 9 starts at x = 48, in row 63 at x =
    // 17 (17 + 31 = 48).
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x)
            charts[size_t(y) * kSize + x] = x + y / 2 < 48 ? 3 : 9;
    // The result is half as large in each direction, 32 x 32 texels of four bytes, or 4096 bytes.
    std::vector<uint8_t> withCharts(size_t(kSize / 2) * (kSize / 2) * 4);
    std::vector<uint8_t> without(withCharts.size());
    // The same image is processed with and without the chart map, so that differences between the
    // two results come from the charts alone.
    ASSERT_TRUE(DilateAndDownsample(image.data(), kSize, kSize, 1, 2, withCharts.data(), charts.data()));
    ASSERT_TRUE(DilateAndDownsample(image.data(), kSize, kSize, 1, 2, without.data(), nullptr));
    const std::string base(folder);
    // The files are raw bytes without a header, so the reader has to know the sizes: 64 x 64 for
    // the image and the charts, 32 x 32 for the two results. Chart ids are four bytes each in the
    // machine's own byte order.
    WriteBytes(base + "/image.rgba", image.data(), image.size());
    WriteBytes(base + "/charts.i32", charts.data(), charts.size() * 4);
    WriteBytes(base + "/charts.rgba", withCharts.data(), withCharts.size());
    WriteBytes(base + "/plain.rgba", without.data(), without.size());
}
} // namespace

namespace
{
// The fixed high word keeps these hashes apart from other values, and the low word tells one from
// another.
Hash128 AlbedoSystemHash(uint64_t value)
{
    Hash128 hash;
    hash.u64[0] = value;
    hash.u64[1] = 0xA1BE;
    return hash;
}

// A loaded system of 8 x 8 output texels (4 x 4 albedo, an 8 x 8 chart map of one chart, two
// input points, one cluster) whose one renderer is the fixture's quad on the middle half.
class GISystemOnMesaTest : public GIAlbedoOnMesaTest
{
protected:
    // The order matters: the files must be on disk before the store loads them, the data is loaded
    // before its system is registered, and the mapping is complete before the manager gets it.
    void SetUp() override
    {
        GIAlbedoOnMesaTest::SetUp();
        if (!Ready())
            return;
        CreateFileSystem();
        // mkdtemp replaces the XXXXXX in place, which is why the path sits in a writable string.
        // m_Folder is set after it succeeds, so a non-empty m_Folder tells TearDown that there is
        // a folder to remove.
        std::string pattern = (std::filesystem::temp_directory_path() / "radir-gi-albedo-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        m_Folder = pattern;
        gikit_test::Bytes charts;
        // The chart map is written as width, height and then one id per texel. With the same id in
        // all 64 texels, no chart border affects the dilation.
        charts.Word(8).Word(8);
        for (int i = 0; i < 64; ++i)
            charts.Word(1);
        const std::pair<const char*, std::string> files[]
            = {{"rsc", gikit_test::SystemCoreFile(8, 8)}, {"rgb", gikit_test::RGBXFile(8, 8)}, {"ecm", charts.data},
                {"iws", gikit_test::InputWorkspaceFile(2)}, {"caw", gikit_test::MaterialDataFile(1)}};
        for (const auto& [tag, bytes] : files)
        {
            // The name is made from the data hash and the tag's extension, and the file goes into
            // a subfolder named after its first two characters. The loads below pass just the root
            // folder and the hash, so the layout has to agree with theirs.
            const std::string name = MakeGIFileName(kData, GetGIFileExtension(tag)).c_str();
            std::filesystem::create_directories(m_Folder + "/" + name.substr(0, 2));
            // The stream is a temporary, so the file is flushed and closed at the end of this
            // statement, before anything tries to load it.
            std::ofstream(m_Folder + "/" + name, std::ios::binary) << bytes;
        }
        CreateEnlightenRuntimeManager();
        m_Manager = GetEnlightenRuntimeManager();
        ASSERT_NE(m_Manager, nullptr);
        GIDataStore& store = m_Manager->GetDataStore();
        ASSERT_TRUE(store.LoadSystemCore(m_Folder, kData));
        ASSERT_TRUE(store.LoadInputWorkspace(m_Folder, kData));
        ASSERT_TRUE(store.LoadMaterialData(m_Folder, kData));
        // The system goes by two hashes: loaded data is found under kData, while render requests
        // and the queues use kKit. Mixing them up makes a lookup fail.
        m_Manager->RegisterSystem(kData, kKit, nullptr);

        EnlightenSystemInformation& system = m_Mapping.GetSystems().emplace_back();
        // The system owns a range of the renderer list, here the one entry starting at 0, and that
        // entry names its system in turn through systemId.
        system.rendererIndex = 0;
        system.rendererSize = 1;
        system.inputSystemHash = kKit;
        system.radiositySystemHash = kData;
        EnlightenRendererInformation& renderer = m_Mapping.GetRenderers().emplace_back();
        renderer.renderer.SetInstanceID(m_Renderer->GetInstanceID());
        // Scale in xy and offset in zw, as the shader reads them. At the 8 x 8 render size this
        // covers 0.25 * 8 = 2 up to but not including 6, so texels 2..5.
        renderer.dynamicLightmapSTInSystem = Vector4f(0.5f, 0.5f, 0.25f, 0.25f);
        renderer.systemId = 0;
        renderer.instanceHash.u64[0] = 0x63636363; // the material id of the written cluster ("cccc")
        // The index is rebuilt after the renderer has its instance id, otherwise the lookup by
        // renderer could not find it.
        m_Mapping.RebuildRendererIndex();
        m_Manager->SetSceneMapping(&m_Mapping);
    }
    // The system is unregistered before its data is unloaded, and the manager lets go of
    // m_Mapping, which belongs to this fixture, before it is destroyed. The null check covers a
    // set-up that ended before the manager was made.
    void TearDown() override
    {
        if (m_Manager != nullptr)
        {
            m_Manager->UnregisterSystem(kData);
            m_Manager->GetDataStore().UnloadSystem(kData);
            m_Manager->SetSceneMapping(nullptr);
            DestroyEnlightenRuntimeManager();
        }
        if (!m_Folder.empty())
        {
            std::filesystem::remove_all(m_Folder);
            DestroyFileSystem();
        }
        GIAlbedoOnMesaTest::TearDown();
    }

    // Returns the live data, so a test that changes it changes what the manager sees. The lookup
    // result is dereferenced unchecked: call it while kData is loaded.
    RadiosityData& Data() { return *m_Manager->GetDataStore().FindSystemData(kData); }

    const Hash128 kKit = AlbedoSystemHash(1);
    const Hash128 kData = AlbedoSystemHash(101);
    std::string m_Folder;
    EnlightenRuntimeManager* m_Manager = nullptr;
    EnlightenSceneMapping m_Mapping;
};

TEST_F(GISystemOnMesaTest, AlbedoAndEmissionRenderAtTwiceTheSizeIntoTheKitsBuffers)
{
    m_Material->SetLightmapFlags(1); // real-time emission
    ASSERT_TRUE(RenderSystemAlbedoAndEmission(kKit, false, false));
    const uint8_t* albedo = Data().PeekAlbedoTextureData();
    // 4 x 4 texels from 8 x 8: the quad covers texels 2..5 of the render, 1..2 here.
    EXPECT_EQ(255, albedo[(1 * 4 + 1) * 4 + 3]);
    EXPECT_NEAR(204, albedo[(2 * 4 + 2) * 4], 1);
    // Dilation widens the covered texels to 1..6. This texel reads rows 0 and 1 of the render, and
    // just row 1 is covered, which gives half of 255.
    EXPECT_EQ(127, albedo[(0 * 4 + 1) * 4 + 3]) << "the dilated rim, half covered";
    const uint8_t* emissive = Data().PeekEmissiveTextureData();
    EXPECT_EQ(std::vector<uint8_t>(64, 0), std::vector<uint8_t>(emissive, emissive + 64)) << "emission off";
    EXPECT_EQ(1.0f, Data().emissiveBuffer->values[3]) << "the emissive buffer is initialised all the same";
    EXPECT_FLOAT_EQ(float(albedo[0]) / 255.0f, Data().albedoBuffer->values[0]) << "point 0 samples texel 0";
    // The block of texel 0 holds render texels (0, 0) to (1, 1), and dilation reaches just (1, 1),
    // diagonally from the quad's corner. The colour is averaged over all four: 204 / 4 = 51.
    EXPECT_NEAR(51, albedo[0], 1) << "a quarter of the corner block dilated";

    // `emissive` still comes from the first render, so this also expects a later render to write
    // into the same memory.
    ASSERT_TRUE(RenderSystemAlbedoAndEmission(kKit, true, false));
    EXPECT_NEAR(204, emissive[(2 * 4 + 2) * 4], 1) << "the real-time emissive material is drawn";

    m_Material->SetLightmapFlags(5); // real-time but black: left out
    ASSERT_TRUE(RenderSystemAlbedoAndEmission(kKit, true, false));
    // Alpha is checked rather than colour: zero shows that nothing was drawn here, whereas a
    // material drawn in black would have left coverage behind.
    EXPECT_EQ(0, emissive[(2 * 4 + 2) * 4 + 3]);

    EXPECT_FALSE(RenderSystemAlbedoAndEmission(AlbedoSystemHash(2), true, false)) << "no such system";
}

// The chart map comes from a data file: one that does not cover the rendered image is not used
// (reading it as one id per texel would run past its end).
TEST_F(GISystemOnMesaTest, AChartMapOfAnotherSizeIsNotRead)
{
    // The map holds two ids, while the 8 x 8 render would need 64.
    uint32_t ids[2] = {1, 1};
    EcmData small;
    small.data = ids;
    small.width = 2;
    small.height = 1;
    EcmData* loaded = Data().ecmData;
    Data().ecmData = &small;
    const bool rendered = RenderSystemAlbedoAndEmission(kKit, false, false);
    // The loaded map is put back before the assert, which may leave the test at once. Otherwise
    // tear-down would find a pointer to `small`, a local that is gone by then.
    Data().ecmData = loaded;
    ASSERT_TRUE(rendered);
    EXPECT_EQ(255, Data().PeekAlbedoTextureData()[(1 * 4 + 1) * 4 + 3]);
}

// A renderer's emission goes into its system's emissive buffer without drawing, and the system
// is queued for the albedo issue.
TEST_F(GISystemOnMesaTest, RendererEmissionReachesTheBufferAndQueuesTheSystem)
{
    ASSERT_TRUE(m_Manager->SetRendererEmission(m_Renderer, ColorRGBAf(1.5f, 0.0f, 1.0f, 1.0f)));
    EXPECT_FLOAT_EQ(std::pow(1.5f, 2.2f), Data().emissiveBuffer->values[0]);
    // Exactly one is a fixed point of the conversion, so no tolerance is needed.
    EXPECT_EQ(1.0f, Data().emissiveBuffer->values[2]);
    ASSERT_EQ(1u, m_Manager->GetAlbedoIssueQueue().size());
    EXPECT_EQ(kKit, m_Manager->GetAlbedoIssueQueue().GetElements()[0]);
    EXPECT_FALSE(m_Manager->SetRendererEmission(nullptr, ColorRGBAf(1, 1, 1, 1)));
    // Changes the id in the mapping directly, without registering it again. The written cluster
    // carries 0x63636363, so 7 matches nothing and the call must fail although the renderer is
    // still found.
    m_Mapping.GetRenderers()[0].instanceHash.u64[0] = 7;
    EXPECT_FALSE(m_Manager->SetRendererEmission(m_Renderer, ColorRGBAf(1, 1, 1, 1))) << "no cluster of the instance";
}

// The manager serves its material queue in the frame: a rendered system is issued.
TEST_F(GISystemOnMesaTest, TheMaterialQueueFeedsTheAlbedoIssue)
{
    m_Manager->GetMaterialRenderQueue().Append(kKit);
    // No system is registered under this hash. It must leave the material queue as well, so a
    // failed entry is dropped and not tried again, and it must not reach the issue queue.
    m_Manager->GetMaterialRenderQueue().Append(AlbedoSystemHash(2));
    m_Manager->ProcessMaterialRenderQueue();
    EXPECT_TRUE(m_Manager->GetMaterialRenderQueue().empty());
    ASSERT_EQ(1u, m_Manager->GetAlbedoIssueQueue().size()) << "only the system that rendered";
    EXPECT_EQ(kKit, m_Manager->GetAlbedoIssueQueue().GetElements()[0]);
    // Nothing has rendered before in this test, so a texture here shows that processing the queue
    // did the drawing.
    EXPECT_NE(nullptr, Data().PeekAlbedoTextureData());
}
} // namespace
