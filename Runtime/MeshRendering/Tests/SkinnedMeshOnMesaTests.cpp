/*
 * Draws a quad through a GL ES device and compares frame buffer pixels with where the bones should
 * have put its corners. The fixture swaps the device in and registers player settings; the test
 * then walks one renderer through a table of skinning ways and bone counts. Each round chooses the
 * way, clears, skins, applies the program, draws and reads back, in that order. Device, program
 * and parameter values live in the fixture, so a round reuses what the setup made.
 */
#include "Platform/GLContext/DriverLeakScope.h"
#include "Runtime/Device/DeviceStateDescs.h"
#include "Runtime/Device/GLES/Tests/GLESTestDeviceSwap.h"
#include "Runtime/Device/Programs/GpuProgram.h"
#include "Runtime/Device/Programs/ProgramParameterSet.h"
#include "Runtime/Device/VertexChannelBinding.h"
#include "Runtime/MeshRendering/Skinning/SkinnedMeshRenderer.h"
#include "Runtime/MeshRendering/Tests/MeshTestSupport.h"
#include "Runtime/ObjectModel/GameManagerTable.h"
#include "Runtime/Player/PlayerSettings.h"
#include "Runtime/ShaderSystem/FastPropertyName.h"
#include "Runtime/ShaderSystem/ShaderPassContext.h"
#include "Runtime/ShaderSystem/ShaderPropertySheet.h"

#include <cstring>
#include <vector>

// A skinned quad through the per-frame skinning update and the renderer's draw on Mesa: the
// pixels show the vertices where the bones put them, whether job workers or the device skinned
// them.
namespace
{
class SkinnedMeshOnMesa : public MeshTest
{
protected:
    void SetUp() override
    {
        MeshTest::SetUp();
        // A skip returns from here with m_Device and m_Settings still null, yet TearDown runs all
        // the same, so it tests both.
        if (!m_Swap.Install())
            GTEST_SKIP() << "EGL cannot make a GL ES context here: " << GetGraphicsContextFailureGLES();
        m_Device = m_Swap.Get();
        ASSERT_NE(m_Device, nullptr);
        // Declarations the other tests' device made mean nothing to this one, and the other way.
        GetMeshVertexFormatManager().ForgetDeclarations();
        m_Width = GetMasterBackBufferWidthGLES();
        m_Height = GetMasterBackBufferHeightGLES();
        m_Device->SetViewport(RectInt {0, 0, m_Width, m_Height});
        m_Settings = static_cast<PlayerSettings*>(
            Object::CreateByClassID(PlayerSettings::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        SetGameManager(kPlayerSettingsSlot, m_Settings);
    }
    void TearDown() override
    {
        // Meshes and renderers give their buffers back to the device that made them.
        MeshTest::TearDown();
        SetGameManager(kPlayerSettingsSlot, nullptr);
        if (m_Settings != nullptr)
            DestroyObjectNow(m_Settings);
        const bool made = m_Device != nullptr;
        if (made)
        {
            // Program and parameters were made by the swapped-in device, so they go before the
            // swap is removed. Deleting null is harmless when BindProgram did not run.
            delete m_Program;
            m_Output.Destroy();
        }
        m_Swap.Remove();
        GetMeshVertexFormatManager().ForgetDeclarations();
        if (made)
            DestroyMasterGraphicsContext();
    }

    // Compiles the program and packs its parameter values into m_Stream once. The property sheet
    // is gone when this returns, so ApplyProgram works from the stream. False means that no usable
    // program came out.
    bool BindProgram()
    {
        m_Output.Init();
        m_Program = m_Device->CreateGpuProgram(
            kGpuProgramGlslEs30, kGLESTestColorProgram, std::strlen(kGLESTestColorProgram), m_Output);
        if (m_Program == nullptr || !m_Program->IsSupported() || m_Output.parameters == nullptr)
            return false;
        ShaderPropertySheet sheet(kMemShader);
        int32_t color = FastPropertyName::kInvalid;
        FastPropertyName::Init(color, "_Color");
        sheet.SetVector(color, Vector4f(1.0f, 0.5f, 0.25f, 1.0f), false);
        m_Output.parameters->PrepareValues(&sheet, nullptr, m_Stream, 0, nullptr, nullptr);
        return true;
    }
    // As a pass does before it draws: skinning on the device ran programs of its own.
    void ApplyProgram()
    {
        // Entries without an initializer are null, so slot 1 alone has a program, with its
        // parameters and values in the same slot of the other arrays.
        GpuProgram* programs[6] = {nullptr, m_Program};
        const ProgramParameterSet* sets[6] = {nullptr, m_Output.parameters};
        const uint8_t* values[6] = {nullptr, m_Stream.data()};
        m_Device->SetShadersThreadable(programs, sets, values);
    }

    // The square from -0.5 to 0.5, its left corners on bone 0 and its right ones on bone 1.
    Mesh& MakeSkinnedQuad()
    {
        Mesh& mesh = MakeMesh();
        BoneInfluence skin[4];
        for (int i = 0; i < 4; ++i)
        {
            // One influence of weight 1 per corner gives the same position at four, two or one
            // bones per vertex, so the cases share one set of expected pixels.
            skin[i].weight[0] = 1.0f;
            skin[i].boneIndex[0] = i < 2 ? 0 : 1;
        }
        // The skin first: the position then lands in the stream the skinning rewrites.
        mesh.SetSkin(skin, 4);
        const Vector3f corners[4] = {{-0.5f, -0.5f, 0}, {-0.5f, 0.5f, 0}, {0.5f, 0.5f, 0}, {0.5f, -0.5f, 0}};
        mesh.SetVertices(corners, 4);
        const uint32_t triangles[6] = {0, 1, 2, 0, 2, 3};
        EXPECT_TRUE(mesh.SetTriangles(triangles, 6, 0));
        Matrix4x4f poses[2];
        // With identity bind poses a bone's transform moves its corners directly: 0.5 plus the
        // right bone's 0.4 is 0.9.
        poses[0].SetIdentity();
        poses[1].SetIdentity();
        mesh.SetBindPoses(poses, 2);
        return mesh;
    }

    // Tells whether a point, given from -1 to 1 on both axes, differs from the pixel at the lower
    // left corner, which the quad does not reach. At a width of 100, x = -0.45 becomes column 27.
    // Both coordinates must stay below 1, since 1 would index one past the row or the last row.
    bool Lit(const std::vector<uint32_t>& pixels, float x, float y) const
    {
        const int px = int((x + 1.0f) * 0.5f * float(m_Width));
        const int py = int((y + 1.0f) * 0.5f * float(m_Height));
        return pixels[size_t(py) * size_t(m_Width) + size_t(px)] != pixels[0];
    }

    std::vector<uint32_t> ReadFrame()
    {
        std::vector<uint32_t> pixels(size_t(m_Width) * size_t(m_Height));
        // Rows come bottom first, which is why Lit needs no flip of y, and the four bytes of a
        // pixel fill one uint32_t.
        m_Device->GetGLInterface().gl.glReadPixels(0, 0, m_Width, m_Height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        return pixels;
    }

    DriverLeakScope m_Driver;
    GLESTestDeviceSwap m_Swap;
    GfxDeviceGLES* m_Device = nullptr;
    PlayerSettings* m_Settings = nullptr;
    GpuProgram* m_Program = nullptr;
    CreateGpuProgramOutput m_Output;
    dynamic_array<uint8_t> m_Stream = dynamic_array<uint8_t>(kMemTempAlloc);
    int m_Width = 0;
    int m_Height = 0;
};
} // namespace

TEST_F(SkinnedMeshOnMesa, ASkinnedQuadDrawsWhereItsBonesPutIt)
{
    ASSERT_TRUE(BindProgram());
    // Identity view and projection leave world positions as clip positions, so the probes below
    // can be given in the quad's own units.
    m_Device->SetViewMatrix(Matrix4x4f::identity);
    m_Device->SetProjectionMatrix(Matrix4x4f::identity);
    RasterStateDesc noCulling;
    noCulling.cullMode = kCullOff;
    m_Device->SetRasterState(m_Device->CreateRasterState(noCulling));

    Mesh& mesh = MakeSkinnedQuad();
    Radir::GameObject& left = MakeGameObject("Left");
    Radir::GameObject& right = MakeGameObject("Right");
    right.GetTransform()->SetLocalPosition(Vector3f(0.4f, 0.1f, 0));
    dynamic_array<PPtr<Transform>> bones(kMemTempAlloc);
    bones.push_back(PPtr<Transform>(left.GetTransform()));
    bones.push_back(PPtr<Transform>(right.GetTransform()));

    struct Case
    {
        bool gpuSkinning;
        int bonesPerVertex;
    };
    // One renderer throughout: its output buffer is re-specified as the way of skinning changes.
    SkinnedMeshRenderer& renderer = Add<SkinnedMeshRenderer>(MakeGameObject("Skinned"));
    renderer.SetMesh(&mesh);
    renderer.SetBones(bones);
    const Case cases[] = {{false, 4}, {true, 4}, {true, 2}, {false, 1}, {true, 1}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "gpu " << c.gpuSkinning << ", bones " << c.bonesPerVertex);
        m_Settings->gpuSkinning = c.gpuSkinning;
        renderer.SetQuality(c.bonesPerVertex);

        // Blue lacks the red and green of the quad's colour, and wiping the frame keeps an earlier
        // round's quad from passing for this one's.
        m_Device->Clear(kGfxClearColor, ColorRGBAf(0, 0, 1, 1), 1.0f, 0, ShaderPassContext {});
        m_Device->GetFrameStats().Reset();
        dynamic_array<SkinnedMeshRenderer*> prepared(kMemTempAlloc);
        UpdateAllSkinnedMeshes(true, prepared);
        ASSERT_EQ(prepared.size(), 1u);
        EXPECT_EQ(renderer.IsSkinnedOnGPU(), c.gpuSkinning);
        EXPECT_EQ(m_Device->GetFrameStats().skinnedMeshes, c.gpuSkinning ? 1 : 0);
        renderer.UpdateTransformInfo();
        ApplyProgram();
        m_Device->SetWorldMatrix(renderer.GetWorldMatrix());
        renderer.Render(0, *m_Output.channelBinding);
        const std::vector<uint32_t> pixels = ReadFrame();

        EXPECT_TRUE(Lit(pixels, -0.45f, 0.0f)) << "the left edge stays";
        EXPECT_TRUE(Lit(pixels, 0.8f, 0.0f)) << "the right edge moved to 0.9";
        // The skinned top edge climbs from (-0.5, 0.5) to (0.9, 0.6). At x = 0.8 it lies near
        // 0.593, above this probe; at x = -0.45 it lies near 0.504, so the same height there must
        // miss.
        EXPECT_TRUE(Lit(pixels, 0.8f, 0.55f)) << "and up by 0.1";
        EXPECT_FALSE(Lit(pixels, 0.95f, 0.0f));
        EXPECT_FALSE(Lit(pixels, -0.45f, 0.55f)) << "the left corners did not move up";
    }
}
