/*
 * Runs the script-side rendering classes through their binding calls and checks what reaches the
 * engine. Most results are read from a recording device that the fixture installs as the current
 * graphics device; others come from the global shader property sheet, the graphics caps or a
 * caught managed exception. The fixture registers the binding calls before a test and then swaps
 * in the device, so script calls and direct calls on m_Device meet in the same object. Device and
 * caps are process-wide state, which is why both are put back after a test.
 */
#include "Runtime/Cameras/Camera/CameraBindingCalls.h"
#include "Runtime/Cameras/Tests/TestShaders.h"
#include "Runtime/Device/GfxDeviceSetup.h"
#include "Runtime/Device/Tests/RecordingGfxDevice.h"
#include "Runtime/Materials/Material.h"
#include "Runtime/Materials/ShaderBindingCalls.h"
#include "Runtime/Mono/ScriptingAPI.h"
#include "Runtime/Mono/ScriptingObjectWrapper.h"
#include "Runtime/RenderLoops/GraphicsBindingCalls.h"
#include "Runtime/ShaderSystem/FastPropertyName.h"
#include "Runtime/ShaderSystem/GraphicsCaps.h"
#include "Runtime/ShaderSystem/ShaderPassContext.h"
#include "Runtime/Texturing/Texture.h"
#include "ScriptApi/Rendering/Font.h"
#include "ScriptApi/Rendering/GL.h"
#include "ScriptApi/Rendering/Gradient.h"
#include "ScriptApi/Rendering/Graphics.h"
#include "ScriptApi/Rendering/Material.h"
#include "ScriptApi/Rendering/Shader.h"
#include "ScriptApi/Rendering/SystemInfo.h"
#include "ScriptApi/Rendering/Texture.h"
#include "ScriptApi/Tests/BindingTestSupport.h"
#include "ScriptApi/Tests/ScriptApiTestEnvironment.h"

#include "Platform/ScriptingRuntime/Objects.h"

#include <cstring>
#include <memory>
#include <string>
#include <vector>

// Named, so that its using-declarations stay out of the other sources of a unity batch.
namespace GraphicsScriptCases
{
using ScriptApiTests::CatchManaged;

// Property names cross into script calls as managed strings, so the literals are converted here.
managed::String* Text(const char* text)
{
    return managed::String::NewFromUTF8(text);
}

// Records the clear flags and the order of the matrix setters.
class ClearAndMatrixDevice : public RecordingGfxDevice
{
public:
    ClearAndMatrixDevice()
        : RecordingGfxDevice(8)
    {
    }
    // Notes the flags and stencil, then forwards, so that the base class still sees the clear.
    void Clear(uint32_t clearFlags, const ColorRGBAf& color, float depth, uint32_t stencil,
        const ShaderPassContext& context) override
    {
        m_ClearFlags.push_back(clearFlags);
        m_Stencils.push_back(stencil);
        RecordingGfxDevice::Clear(clearFlags, color, depth, stencil, context);
    }
    void SetWorldMatrix(const Matrix4x4f& matrix) override
    {
        m_Setters.push_back("world");
        RecordingGfxDevice::SetWorldMatrix(matrix);
    }
    void SetViewMatrix(const Matrix4x4f& matrix) override
    {
        m_Setters.push_back("view");
        // As the back ends do: a new view resets the world matrix.
        RecordingGfxDevice::SetViewMatrix(matrix);
        // The base setter is called by its qualified name, so this reset leaves no "world" entry
        // in m_Setters. A "world" in that list therefore stands for a call made through the
        // virtual setter, which the order test relies on.
        RecordingGfxDevice::SetWorldMatrix(Matrix4x4f::identity);
    }
    void SetProjectionMatrix(const Matrix4x4f& matrix) override
    {
        m_Setters.push_back("projection");
        RecordingGfxDevice::SetProjectionMatrix(matrix);
    }
    // The entry is added before forwarding, so it stands ahead of any setter that runs after the
    // state is dropped.
    void InvalidateState() override
    {
        m_Setters.push_back("invalidate");
        RecordingGfxDevice::InvalidateState();
    }

    // One entry per Clear call, in call order; m_Stencils runs parallel to it.
    std::vector<uint32_t> m_ClearFlags;
    std::vector<uint32_t> m_Stencils;
    // Names of the setters in call order. A test that checks a sequence clears it after its own
    // setup calls.
    std::vector<std::string> m_Setters;
};

class GraphicsScripts : public BindingTests::BindingTest
{
protected:
    // The base fixture is set up first and torn down last. The caps are copied before they are
    // changed, so the copy holds the values from before the test.
    void SetUp() override
    {
        BindingTest::SetUp();
        RegisterGraphicsBindingCalls();
        RegisterShaderBindingCalls();
        RegisterCameraBindingCalls();
        m_SavedCaps = GetGraphicsCaps();
        GetGraphicsCaps().supportsViewportClear = true;
        m_Device = std::make_unique<ClearAndMatrixDevice>();
        // The device is handed over as a raw pointer while m_Device keeps ownership.
        SetGfxDevice(m_Device.get());
    }
    void TearDown() override
    {
        // The current device is unset before the object is destroyed; the other way round the
        // global pointer would dangle for a moment.
        SetGfxDevice(nullptr);
        m_Device.reset();
        // Undoes the viewport clear flag from SetUp and also what a test changed itself, such as
        // npotSupport.
        GetGraphicsCaps() = m_SavedCaps;
        BindingTest::TearDown();
    }

    // Identity with a shift along x in element 12. One distinct number per matrix is enough to
    // tell view, world and projection apart.
    static Matrix4x4f Translation(float x)
    {
        Matrix4x4f matrix = Matrix4x4f::identity;
        matrix.m_Data[12] = x;
        return matrix;
    }

    std::unique_ptr<ClearAndMatrixDevice> m_Device;
    GraphicsCaps m_SavedCaps;
};

// The first flag (depth) adds 6 to the mask, for depth and stencil together, and the second
// (colour) adds 1. So true/true gives 7, false/true gives 1, true/false gives 6 and false/false
// gives 0. The last case still reaches the device, as an entry of 0.
TEST_F(GraphicsScripts, GLClearMasksColourAsOneAndDepthWithStencil)
{
    const RadirEngine::Color black {0, 0, 0, 1};
    RadirEngine::GL::ClearTarget(true, true, black);
    RadirEngine::GL::ClearTarget(false, true, black);
    RadirEngine::GL::ClearTargetToDepth(true, false, black, 0.5f);
    RadirEngine::GL::ClearTarget(false, false, black);
    EXPECT_EQ(m_Device->m_ClearFlags, (std::vector<uint32_t> {7, 1, 6, 0})) << "neither flag clears nothing";
    EXPECT_EQ(m_Device->m_Stencils, (std::vector<uint32_t> {0, 0, 0, 0}));

    RadirEngine::GL::set_invertCulling(true);
    EXPECT_TRUE(m_Device->GetInvertCulling());
    RadirEngine::GL::set_invertCulling(false);
}

// The view is set first here for the same reason it is restored first: setting it turns the world
// matrix into identity, so a world matrix set earlier would be lost.
TEST_F(GraphicsScripts, InvalidatingTheStateRestoresViewThenWorldThenProjection)
{
    m_Device->SetViewMatrix(Translation(2));
    m_Device->SetWorldMatrix(Translation(3));
    m_Device->SetProjectionMatrix(Translation(4));
    // Drops the three setup calls, so the list below holds just what the invalidation did.
    m_Device->m_Setters.clear();

    InvalidateGraphicsState();
    // With world before view the final world shift would read 0 instead of 3, because the view
    // setter would wipe it.
    EXPECT_EQ(m_Device->m_Setters, (std::vector<std::string> {"invalidate", "view", "world", "projection"}));
    EXPECT_EQ(m_Device->GetViewMatrix().m_Data[12], 2.0f);
    EXPECT_EQ(m_Device->GetWorldMatrix().m_Data[12], 3.0f) << "the world follows the view that reset it";
    EXPECT_EQ(m_Device->GetProjectionMatrix().m_Data[12], 4.0f);

    // The stacks are back at their start: a second call works the same.
    m_Device->SetWorldMatrix(Translation(5));
    InvalidateGraphicsState();
    EXPECT_EQ(m_Device->GetWorldMatrix().m_Data[12], 5.0f);
}

// With source, target and material all null, the message names the material. The draw count shows
// that the exception comes before any draw.
TEST_F(GraphicsScripts, BlitsWithoutAMaterialRaiseAndDrawNothing)
{
    const auto raised = CatchManaged([] { RadirEngine::Graphics::Blit(nullptr, nullptr, nullptr); });
    EXPECT_EQ(raised.className, "System.ArgumentException");
    EXPECT_EQ(raised.message, "material is null");
    EXPECT_EQ(m_Device->m_Draws.size(), 0u);
}

// The immediate-mode GUI's texture drawing from script: one quad on whole pixels in the given
// colour, drawn once per pass of the given material; without a texture nothing is written.
TEST_F(GraphicsScripts, DrawTextureDrawsTheQuadOncePerPassOfItsMaterial)
{
    auto* texture = managed::New<RadirEngine::Texture2D>();
    texture->CreateWithFormat(64, 64, RadirEngine::TextureFormat::RGBA32, false);
    // Two passes, so a quad drawn once per pass can be told from one drawn once per call.
    Shader* shader = MakeTestShader("Test/GUITwoPass", 2, "_MainTex (\"Texture\", 2D) = \"white\" {}");
    Radir::Material* material = Radir::Material::CreateMaterial(*shader, 0);
    ASSERT_NE(material, nullptr);

    RadirEngine::InternalDrawTextureArguments arguments {};
    // The fractions test the snapping: x 10.4 becomes 10, and the lower edge 20.6 + 50 = 70.6
    // becomes 71.
    arguments.screenRect = RadirEngine::Rect {10.4f, 20.6f, 100.0f, 50.0f};
    arguments.texture = texture;
    arguments.sourceRect = RadirEngine::Rect {0.0f, 0.0f, 1.0f, 1.0f};
    arguments.color = RadirEngine::Color32 {255, 0, 0, 255};
    arguments.mat = static_cast<RadirEngine::Material*>(GetManagedWrapper(material));
    RecordingDynamicVBO& recorder = m_Device->Recorder();
    // The recorder may already hold chunks, so the test compares the growth and not the total.
    const size_t drawnBefore = recorder.m_DrawnChunks.size();
    RadirEngine::Graphics::DrawTexture(&arguments);
    ASSERT_EQ(recorder.m_DrawnChunks.size() - drawnBefore, 2u) << "once per pass";
    const RecordingDynamicVBO::ChunkRecord* chunk = recorder.Find(recorder.m_DrawnChunks.back());
    ASSERT_NE(chunk, nullptr);
    // Four corners, and two triangles of three indices each.
    EXPECT_EQ(chunk->verticesReleased, 4u);
    EXPECT_EQ(chunk->indicesReleased, 6u);
    // Vertex 0 is the lower left corner (x, y + height), snapped to whole pixels.
    float corner[3];
    // A vertex starts with three position floats, followed by four colour bytes. Copying the bytes
    // out avoids reading floats through a byte pointer.
    std::memcpy(corner, chunk->vertices.data(), sizeof(corner));
    EXPECT_EQ(corner[0], 10.0f);
    EXPECT_EQ(corner[1], 71.0f);
    uint8_t color[4];
    std::memcpy(color, chunk->vertices.data() + sizeof(corner), sizeof(color));
    EXPECT_EQ(color[0], 255);
    EXPECT_EQ(color[1], 0);
    int32_t mainTex = FastPropertyName::kInvalid;
    FastPropertyName::Init(mainTex, "_MainTex");
    EXPECT_EQ(material->GetTexture(mainTex), ScriptingObjectGetCachedPtr(texture))
        << "the texture is the material's main texture";

    // This counts the chunks recorded, not just those drawn, so a quad that was written and then
    // dropped would fail the test too.
    const size_t chunksBefore = recorder.m_Chunks.size();
    arguments.texture = nullptr;
    RadirEngine::Graphics::DrawTexture(&arguments);
    EXPECT_EQ(recorder.m_Chunks.size(), chunksBefore) << "no texture, no quad";
    // The test made these two native objects itself, and this fixture keeps no list of things to
    // destroy.
    DestroyObjectNow(material);
    DestroyObjectNow(shader);
}

// A name keeps its id between calls, and a null name gives -1. Values written by id or by name
// land in the same sheet entry, which the test reads back natively.
TEST_F(GraphicsScripts, ShaderGlobalsGoToTheGlobalSheetById)
{
    EXPECT_EQ(RadirEngine::Shader::PropertyToID(nullptr), -1);
    const int32_t id = RadirEngine::Shader::PropertyToID(Text("_GlobalTint"));
    EXPECT_NE(id, -1);
    EXPECT_EQ(RadirEngine::Shader::PropertyToID(Text("_GlobalTint")), id);

    // Held by reference, so the later reads see what the script calls wrote in between.
    ShaderPropertySheet& sheet = GetDefaultPassContext().properties;
    RadirEngine::Shader::SetGlobalVectorById(id, RadirEngine::Vector4 {0.1f, 0.2f, 0.3f, 0.4f});
    const Vector4f asVector = sheet.GetVector(sheet.FindVector(id));
    RadirEngine::Shader::SetGlobalColorById(id, RadirEngine::Color {0.1f, 0.2f, 0.3f, 0.4f});
    const Vector4f asColor = sheet.GetVector(sheet.FindVector(id));
    // The vector and the colour were written with the same four numbers under one id. Equal
    // results show that a global colour is stored as given, without a colour space conversion.
    EXPECT_EQ(asVector, asColor);
    EXPECT_FLOAT_EQ(asColor.z, 0.3f);

    RadirEngine::Shader::SetGlobalColorByName(Text("_GlobalTint"), RadirEngine::Color {1, 2, 3, 4});
    // An alpha of 4 comes back as 4, so the components are not clamped to one.
    EXPECT_EQ(sheet.GetVector(sheet.FindVector(id)).w, 4.0f);
    RadirEngine::Shader::SetGlobalFloatByName(Text("_GlobalFade"), 0.75f);
    EXPECT_EQ(sheet.GetFloat(sheet.FindFloat(RadirEngine::Shader::PropertyToID(Text("_GlobalFade")))), 0.75f);
    RadirEngine::Shader::SetGlobalTexture(RadirEngine::Shader::PropertyToID(Text("_GlobalMask")), nullptr);
    // A lookup result of zero or more means the sheet has an entry for the name, even though the
    // texture in it is null.
    EXPECT_GE(sheet.FindTexture(RadirEngine::Shader::PropertyToID(Text("_GlobalMask"))), 0) << "a null texture is set";
}
TEST_F(GraphicsScripts, SmallRenderingClassesReachTheirNatives)
{
    // The native value 1 must come out as the script enum's Restricted. TearDown restores the
    // caps.
    GetGraphicsCaps().npotSupport = 1;
    EXPECT_EQ(RadirEngine::SystemInfo::get_npotSupport(), RadirEngine::NPOTSupport::Restricted);

    auto* gradient = managed::New<RadirEngine::Gradient>();
    // The test calls the constructor and, further down, the finalizer by hand as a pair.
    gradient->Construct();
    const RadirEngine::Color white = gradient->Evaluate(0.5f);
    EXPECT_EQ(white.r, 1.0f) << "the default keys are opaque white";
    EXPECT_EQ(white.a, 1.0f);
    gradient->Finalize();

    // No listener and no font: the null font raises once the (absent) listener had its turn.
    RadirEngine::Font::textureRebuilt = nullptr;
    EXPECT_EQ(CatchManaged([] { RadirEngine::Font::InvokeTextureRebuilt_Internal(nullptr); }).className,
        "System.NullReferenceException");
}
} // namespace GraphicsScriptCases
