/*
 * Draws one particle through the renderer's own path and then the same square from static buffers,
 * and requires the two frames to match pixel for pixel. The program, its values, the viewport and
 * the identity view and projection are set once, before both draws, so only the geometry can
 * differ. Each frame is cleared to the same blue and read back before the next clear overwrites
 * it.
 */
#include "Platform/GLContext/DriverLeakScope.h"
#include "Runtime/Device/GLES/Tests/GLESTestDeviceSwap.h"
#include "Runtime/Device/Programs/GpuProgram.h"
#include "Runtime/Device/Programs/ProgramParameterSet.h"
#include "Runtime/Device/VertexChannelBinding.h"
#include "Runtime/Device/VertexDeclaration.h"
#include "Runtime/ObjectModel/GameObjectUtility.h"
#include "Runtime/Particles/ParticleStore.h"
#include "Runtime/Particles/Rendering/ParticleGeometry.h"
#include "Runtime/Particles/Tests/ParticlesTestSupport.h"
#include "Runtime/ShaderSystem/FastPropertyName.h"
#include "Runtime/ShaderSystem/ShaderPassContext.h"
#include "Runtime/ShaderSystem/ShaderPropertySheet.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

// A billboard prepared on job workers and drawn from the dynamic vertex buffer covers on Mesa the
// pixels that two triangles fanned over its four corners cover.
TEST(ParticleBillboardOnMesa, ABillboardCoversTheTriangleFanOverItsCorners)
{
    // Declared before the swap, so it is destroyed after it and spans the whole life of the test's
    // GL objects.
    DriverLeakScope driver;
    GLESTestDeviceSwap swap;
    if (!swap.Install())
        GTEST_SKIP() << "EGL cannot make a GL ES context here: " << GetGraphicsContextFailureGLES();
    GfxDeviceGLES* device = swap.Get();
    ASSERT_NE(device, nullptr);
    const int width = GetMasterBackBufferWidthGLES();
    const int height = GetMasterBackBufferHeightGLES();
    device->SetViewport(RectInt {0, 0, width, height});
    // With identity view and projection, world coordinates are clip coordinates. The turned square
    // spans about -0.49 to 0.69 in x and -0.79 to 0.39 in y, so the frame's border clips none of
    // it.
    device->SetViewMatrix(Matrix4x4f::identity);
    device->SetProjectionMatrix(Matrix4x4f::identity);

    CreateGpuProgramOutput output;
    output.Init();
    GpuProgram* program = device->CreateGpuProgram(
        kGpuProgramGlslEs30, kGLESTestColorProgram, std::strlen(kGLESTestColorProgram), output);
    ASSERT_TRUE(program != nullptr && program->IsSupported() && output.parameters != nullptr);
    dynamic_array<uint8_t> values(kMemTempAlloc);
    ShaderPropertySheet sheet(kMemShader);
    int32_t color = FastPropertyName::kInvalid;
    FastPropertyName::Init(color, "_Color");
    sheet.SetVector(color, Vector4f(1.0f, 0.5f, 0.25f, 1.0f), false);
    output.parameters->PrepareValues(&sheet, nullptr, values, 0, nullptr, nullptr);
    // The same slot, 1, carries the program, its parameter set and its values. values.data() is
    // taken only after PrepareValues has filled the array, as filling may move its storage.
    GpuProgram* programs[6] = {nullptr, program};
    const ProgramParameterSet* sets[6] = {nullptr, output.parameters};
    const uint8_t* valueData[6] = {nullptr, values.data()};
    device->SetShadersThreadable(programs, sets, valueData);
    // One uint32_t holds the four bytes of an RGBA pixel. Rows are therefore a multiple of four
    // bytes long, and GL's default pack alignment adds no padding.
    auto readFrame = [&]
    {
        std::vector<uint32_t> pixels(size_t(width) * size_t(height));
        device->GetGLInterface().gl.glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        return pixels;
    };

    // One turned particle; clip space is world space here.
    Radir::GameObject& gameObject = NewParticleGameObject("Effect");
    CoreString error;
    auto* system = static_cast<ParticleSystem*>(AddComponent(gameObject, ParticleSystem::kClassID, nullptr, &error));
    ASSERT_NE(system, nullptr) << error.c_str();
    system->GetParameters().moveWithTransform = false;
    ParticleStore& store = system->GetParticles();
    store.Resize(1);
    store.position[0] = Vector3f(0.1f, -0.2f, 0.5f);
    store.rotationZ[0] = 0.4f;
    store.size[0] = 0.9f;
    store.color[0] = ColorRGBA32(255, 255, 255, 255);
    auto* renderer
        = static_cast<ParticleSystemRenderer*>(gameObject.GetComponentExactClass(ParticleSystemRenderer::kClassID));
    ASSERT_NE(renderer, nullptr);
    ParticleCameraView view;
    view.worldToCamera = Matrix4x4f::identity;
    view.orthographic = true;
    view.viewWidth = 10.0f;

    device->Clear(kGfxClearColor, ColorRGBAf(0, 0, 1, 1), 1.0f, 0, ShaderPassContext {});
    // The geometry must be prepared before RenderMultiple, which draws what the preparation left
    // for this renderer.
    PrepareParticleGeometry(&renderer, 1, view);
    BatchInstance instance;
    instance.renderer = renderer;
    renderer->RenderMultiple(&instance, 1, *output.channelBinding);
    const std::vector<uint32_t> particles = readFrame();

    // The same corners, computed apart from the job, as a fan of two triangles.
    const float h = 0.45f, s = std::sin(0.4f), c = std::cos(0.4f);
    const Vector3f p = store.position[0];
    const Vector3f c0 = Vector3f(h * (s - c), h * (s + c), 0.0f), c1 = Vector3f(h * (s + c), h * (c - s), 0.0f);
    const Vector3f corners[4] = {p + c0, p + c1, p - c0, p - c1};
    VertexChannelsLayout layout {};
    layout.channels[0] = {0, 0, kVertexFormatFloat, 3};
    VertexDeclaration* declaration = device->GetVertexDeclaration(layout);
    VertexBuffer* vertices = device->CreateVertexBuffer();
    device->UpdateBuffer(vertices, kGfxBufferUsageStatic, 0, sizeof(corners), corners, 0);
    const uint16_t fan[6] = {0, 1, 2, 0, 2, 3};
    IndexBuffer* indices = device->CreateIndexBuffer();
    device->UpdateBuffer(indices, kGfxBufferUsageStatic, 0, sizeof(fan), fan, 0);
    // The stride of 12 bytes is three floats, matching the single position channel of the layout.
    const VertexStreamSource stream {vertices, 12};
    const DeviceDrawRange range {kPrimitiveTriangles, 0, 6, 0, 0, 4, 1};
    device->Clear(kGfxClearColor, ColorRGBAf(0, 0, 1, 1), 1.0f, 0, ShaderPassContext {});
    device->SetWorldMatrix(Matrix4x4f::identity);
    device->DrawBuffers(indices, &stream, 1, &range, 1, declaration, *output.channelBinding);
    const std::vector<uint32_t> reference = readFrame();

    size_t lit = 0, differing = 0;
    for (size_t i = 0; i < reference.size(); ++i)
    {
        // Pixel 0 is the lower left corner, which the square never reaches, so it stands for the
        // background. Without this count two blank frames would pass. The square covers 0.81 of
        // clip space's area of 4, about a fifth, well above the twentieth asked for.
        lit += reference[i] != reference[0] ? 1 : 0;
        differing += particles[i] != reference[i] ? 1 : 0;
    }
    EXPECT_GT(lit, reference.size() / 20) << "the quad covers part of the frame";
    EXPECT_EQ(differing, 0u) << "pixels where the billboard differs from the fan";

    // Buffers and program go while the device is still installed, and the context they live in
    // goes last.
    device->DeleteBuffer(vertices);
    device->DeleteBuffer(indices);
    delete program;
    output.Destroy();
    DestroyGameObjectHierarchy(gameObject);
    swap.Remove();
    DestroyMasterGraphicsContext();
}
