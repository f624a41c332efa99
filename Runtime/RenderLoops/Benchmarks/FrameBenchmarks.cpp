// One frame of 2,000 sprites of one material through the camera and the forward loop on the
// OpenGL ES device (Mesa): cull, render objects, sort, pass application, batching and the
// sprite vertex writes, against the 33.3 ms budget of a 30 Hz frame; beside it a hand-written
// GLES draw of the same 2,000 quads (pre-transformed vertices, one buffer upload, one draw). The
// frame with the draw excluded runs beside a hand-written batch of the same sprites in the same
// iteration, and reports the ratio.
// Counters: the sprites the camera saw and the vertices, set-pass calls and device draws of one
// frame.
#include "Platform/GLContext/GLContext.h"
#include "Runtime/Cameras/Camera/Camera.h"
#include "Runtime/Cameras/CamerasRegistration.h"
#include "Runtime/Cameras/Culling/CullingOutput.h"
#include "Runtime/CoreServices/Benchmarks/BenchmarkClocks.h"
#include "Runtime/CoreServices/Jobs/JobSystem.h"
#include "Runtime/CoreServices/Math/Matrix4x4f.h"
#include "Runtime/CoreServices/Utilities/StartupShutdownTable.h"
#include "Runtime/Device/GLES/Device/GfxDeviceGLES.h"
#include "Runtime/Device/GfxDeviceSetup.h"
#include "Runtime/Device/GfxDeviceStats.h"
#include "Runtime/Device/RenderSurfaceBase.h"
#include "Runtime/Device/Tests/RecordingGfxDevice.h"
#include "Runtime/Materials/Material.h"
#include "Runtime/Materials/MaterialsRegistration.h"
#include "Runtime/Materials/Shader.h"
#include "Runtime/MeshRendering/MeshRenderingRegistration.h"
#include "Runtime/MeshRendering/Sprite.h"
#include "Runtime/MeshRendering/SpriteRenderer.h"
#include "Runtime/ObjectModel/ClassRegistry.h"
#include "Runtime/ObjectModel/GameObject.h"
#include "Runtime/ObjectModel/GameObjectUtility.h"
#include "Runtime/ObjectModel/Transform.h"
#include "Runtime/Player/Tests/ObjectModelTestStart.h"
#include "Runtime/RenderLoops/Benchmarks/BenchmarkDeviceStart.h"
#include "Runtime/RenderLoops/RenderLoopsRegistration.h"
#include "Runtime/ShaderSystem/ShaderPassContext.h"
#include "Runtime/Texturing/RenderSurfaceOwnerMap.h"
#include "Runtime/Texturing/ScreenManager.h"
#include "Runtime/Texturing/TexturingRegistration.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

namespace
{
constexpr int kFrameSprites = 2000;

#define FRAME_SPRITE_GLSL \
    "#version 300 es\n" \
    "#ifdef VERTEX\n" \
    "uniform highp mat4 glstate_matrix_mvp;\n" \
    "in highp vec4 in_POSITION0; in lowp vec4 in_COLOR0; in highp vec2 in_TEXCOORD0;\n" \
    "out lowp vec4 vs_COLOR0; out highp vec2 vs_TEXCOORD0;\n" \
    "void main() { vs_COLOR0 = in_COLOR0; vs_TEXCOORD0 = in_TEXCOORD0;\n" \
    "  gl_Position = glstate_matrix_mvp * in_POSITION0; }\n" \
    "#endif\n" \
    "#ifdef FRAGMENT\n" \
    "precision mediump float; uniform sampler2D _MainTex;\n" \
    "in lowp vec4 vs_COLOR0; in highp vec2 vs_TEXCOORD0; out vec4 color;\n" \
    "void main() { color = texture(_MainTex, vs_TEXCOORD0) * vs_COLOR0; }\n" \
    "#endif\n"

const char kFrameSpriteShader[] = "Shader \"Benchmark/Sprite\" {\n"
                                  "Properties { _MainTex (\"Sprite Texture\", 2D) = \"white\" {} }\n"
                                  "SubShader {\n"
                                  "  Tags { \"Queue\"=\"Transparent\" }\n"
                                  "  Cull Off ZWrite Off Blend One OneMinusSrcAlpha\n"
                                  "  Pass {\n"
                                  "    Program \"vp\" { SubProgram \"gles3 \" { \"" FRAME_SPRITE_GLSL "\" } }\n"
                                  "    Program \"fp\" { SubProgram \"gles3 \" { \"" FRAME_SPRITE_GLSL "\" } }\n"
                                  "  }\n"
                                  "}\n"
                                  "Fallback Off\n"
                                  "}\n";
#undef FRAME_SPRITE_GLSL

struct FrameFixture
{
    GfxDeviceGLES* device = nullptr;
    Camera* camera = nullptr;
    bool drawable = false;
};

// The engine's classes, the job system, a GL device, an orthographic camera and 2,000 sprite
// renderers on a 50 x 40 grid inside its view, made once for the whole run.
FrameFixture& Fixture()
{
    static FrameFixture fixture = []
    {
        FrameFixture made;
        made.device = StartBenchmarkDeviceGLES();
        if (made.device == nullptr)
            return made;

        auto* shader = static_cast<Shader*>(ProduceObjectOfClass<Shader>(kMemShader, kCreateObjectDefault));
        Object::AssignNewInstanceID(shader);
        shader->SetScript(CoreString(kFrameSpriteShader));
        made.drawable = shader->IsSupported();
        Radir::Material* material = Radir::Material::CreateMaterial(*shader, 0);
        auto* sprite = static_cast<Sprite*>(Object::CreateByClassID(Sprite::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        sprite->CreateFromTexture(nullptr, Rectf(0, 0, 16, 16), Vector2f(0.5f, 0.5f), 0, 0, Vector4f(), 64.0f);

        Radir::GameObject* cameraObject = CreateGameObject("Camera", "Transform", "Camera", nullptr);
        cameraObject->GetTransform()->SetLocalPosition(Vector3f(0.0f, 0.0f, -10.0f));
        made.camera = static_cast<Camera*>(cameraObject->GetComponentByClass(Camera::kClassID));
        made.camera->SetOrthographic(true);
        made.camera->SetOrthographicSize(5.0f);
        made.camera->SetClearFlags(Camera::kClearSolidColor);
        for (int i = 0; i < kFrameSprites; ++i)
        {
            Radir::GameObject* gameObject = CreateGameObject("Sprite", "Transform", "SpriteRenderer", nullptr);
            gameObject->GetTransform()->SetLocalPosition(
                Vector3f(-8.0f + float(i % 50) * 0.32f, -4.5f + float(i / 50) * 0.23f, 0.0f));
            auto* renderer = static_cast<SpriteRenderer*>(gameObject->GetComponentByClass(SpriteRenderer::kClassID));
            renderer->SetSprite(sprite->GetInstanceID());
            renderer->SetMaterialCount(1);
            renderer->SetMaterialInstanceID(material->GetInstanceID(), 0);
        }
        return made;
    }();
    return fixture;
}

// One frame: renderers updated, cull, render (clear, sort, batch, geometry, pass set-up, draw).
void RunSpriteFrame(FrameFixture& fixture, ShaderPassContext& context, size_t& visible)
{
    UpdateAllRenderers();
    fixture.device->GetFrameStats().Reset();
    fixture.device->BeginFrame();
    CullingOutput output;
    Camera::Cull(*fixture.camera, output);
    Camera::Render(*fixture.camera, output, context, nullptr, kRenderFlagSetTarget);
    fixture.device->EndFrame();
    fixture.device->EndDynamicVBOFrame(0);
    visible = output.visibleNodes.size();
}

void BM_Frame2000SpritesThroughCameraAndForwardLoop(benchmark::State& state)
{
    FrameFixture& fixture = Fixture();
    if (fixture.device == nullptr || fixture.camera == nullptr)
        return state.SkipWithError("no GL context");
    if (!fixture.drawable)
        return state.SkipWithError("the sprite shader does not build");
    ShaderPassContext& context = GetDefaultPassContext();
    size_t visible = 0;
    GfxDeviceStats& stats = fixture.device->GetFrameStats();
    int64_t drawnVertices = 0;
    for (auto _ : state)
    {
        RunSpriteFrame(fixture, context, visible);
        drawnVertices = stats.vertices + stats.dynamicBatchStats[3];
    }
    // What one frame did: the sprites the camera saw, and the vertices, set-pass calls and device
    // draws (one per batch of fewer than 32768 vertices when the sprites batch) it took.
    state.counters["visible"] = double(visible);
    state.counters["vertices"] = double(drawnVertices);
    state.counters["set_pass"] = double(stats.setPassCalls);
    state.counters["draws"] = double(stats.drawCalls);
    // A 30 Hz frame's budget in milliseconds, for the report beside the time.
    state.counters["budget_ms"] = 33.3;
    state.SetItemsProcessed(int64_t(state.iterations()) * kFrameSprites);
}
BENCHMARK(BM_Frame2000SpritesThroughCameraAndForwardLoop)->Unit(benchmark::kMillisecond)->UseRealTime();

// A hand-written GLES batch of the frame's sprites: their world matrices in one array, each
// quad's four corners transformed and written with its colour and texture coordinates, the
// indices, one upload of each and one draw through a program of its own, then its commands
// submitted, as the engine's frame submits its own with its end-of-frame fence: left pending,
// they would be submitted by that fence and charged to the engine. It neither culls nor sorts:
// what a game that knows its sprites would write by hand.
constexpr size_t kHandVertexBytes = 24;
const char kHandVertexShader[] = "#version 300 es\n"
                                 "uniform highp mat4 mvp;\n"
                                 "in highp vec4 position; in lowp vec4 color; in highp vec2 uv;\n"
                                 "out lowp vec4 vColor; out highp vec2 vUv;\n"
                                 "void main() { vColor = color; vUv = uv; gl_Position = mvp * position; }\n";
const char kHandFragmentShader[] = "#version 300 es\n"
                                   "precision mediump float; uniform sampler2D tex;\n"
                                   "in lowp vec4 vColor; in highp vec2 vUv; out vec4 outColor;\n"
                                   "void main() { outColor = texture(tex, vUv) * vColor; }\n";

class HandSpriteBatch
{
public:
    explicit HandSpriteBatch(GLEntryPointsGLES& gl)
        : m_GL(gl)
        , m_Vertices(size_t(kFrameSprites) * 4 * kHandVertexBytes)
        , m_Indices(size_t(kFrameSprites) * 6)
    {
        // The fixture's grid, the sprite's 0.25-unit quad about its centre.
        for (int i = 0; i < kFrameSprites; ++i)
        {
            Matrix4x4f matrix = Matrix4x4f::identity;
            matrix.SetTranslate(Vector3f(-8.0f + float(i % 50) * 0.32f, -4.5f + float(i / 50) * 0.23f, 0.0f));
            m_Matrices.push_back(matrix);
        }
        m_Program = gl.glCreateProgram();
        const GLuint shaders[2] = {Compile(GL_VERTEX_SHADER, kHandVertexShader), Compile(GL_FRAGMENT_SHADER, kHandFragmentShader)};
        for (GLuint shader : shaders)
            gl.glAttachShader(m_Program, shader);
        gl.glBindAttribLocation(m_Program, 0, "position");
        gl.glBindAttribLocation(m_Program, 1, "color");
        gl.glBindAttribLocation(m_Program, 2, "uv");
        gl.glLinkProgram(m_Program);
        for (GLuint shader : shaders)
            gl.glDeleteShader(shader);
        m_ViewProjection = gl.glGetUniformLocation(m_Program, "mvp");
        gl.glGenVertexArrays(1, &m_VertexArray);
        gl.glBindVertexArray(m_VertexArray);
        gl.glGenBuffers(2, m_Buffers);
        gl.glBindBuffer(GL_ARRAY_BUFFER, m_Buffers[0]);
        gl.glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(m_Vertices.size()), nullptr, GL_STREAM_DRAW);
        gl.glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_Buffers[1]);
        gl.glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(m_Indices.size() * 2), nullptr, GL_STREAM_DRAW);
        gl.glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, GLsizei(kHandVertexBytes), nullptr);
        gl.glVertexAttribPointer(1, 4, GL_UNSIGNED_BYTE, GL_TRUE, GLsizei(kHandVertexBytes), reinterpret_cast<void*>(12));
        gl.glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, GLsizei(kHandVertexBytes), reinterpret_cast<void*>(16));
        for (GLuint attribute = 0; attribute < 3; ++attribute)
            gl.glEnableVertexAttribArray(attribute);
        gl.glBindVertexArray(0);
    }
    ~HandSpriteBatch()
    {
        m_GL.glDeleteBuffers(2, m_Buffers);
        m_GL.glDeleteVertexArrays(1, &m_VertexArray);
        m_GL.glDeleteProgram(m_Program);
    }
    bool Linked() const
    {
        GLint linked = GL_FALSE;
        m_GL.glGetProgramiv(m_Program, GL_LINK_STATUS, &linked);
        return linked == GL_TRUE;
    }
    HandSpriteBatch(const HandSpriteBatch&) = delete;
    HandSpriteBatch& operator=(const HandSpriteBatch&) = delete;

    void Draw(const Matrix4x4f& viewProjection)
    {
        static const float kCorners[4][4] = {{-0.125f, 0.125f, 0, 1}, {0.125f, 0.125f, 1, 1}, {-0.125f, -0.125f, 0, 0},
            {0.125f, -0.125f, 1, 0}};
        static const uint16_t kQuad[6] = {0, 1, 2, 2, 1, 3};
        const uint32_t white = 0xFFFFFFFFu;
        uint8_t* out = m_Vertices.data();
        for (size_t q = 0; q < m_Matrices.size(); ++q)
        {
            for (const auto& corner : kCorners)
            {
                const Vector3f position = m_Matrices[q].MultiplyPoint3(Vector3f(corner[0], corner[1], 0.0f));
                std::memcpy(out, &position, 12);
                std::memcpy(out + 12, &white, 4);
                std::memcpy(out + 16, &corner[2], 8);
                out += kHandVertexBytes;
            }
            for (int i = 0; i < 6; ++i)
                m_Indices[q * 6 + size_t(i)] = uint16_t(kQuad[i] + 4 * q);
        }
        m_GL.glUseProgram(m_Program);
        m_GL.glUniformMatrix4fv(m_ViewProjection, 1, GL_FALSE, viewProjection.GetPtr());
        m_GL.glBindVertexArray(m_VertexArray);
        m_GL.glBindBuffer(GL_ARRAY_BUFFER, m_Buffers[0]);
        m_GL.glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(m_Vertices.size()), m_Vertices.data());
        m_GL.glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, GLsizeiptr(m_Indices.size() * 2), m_Indices.data());
        m_GL.glDrawElements(GL_TRIANGLES, GLsizei(m_Indices.size()), GL_UNSIGNED_SHORT, nullptr);
        m_GL.glBindVertexArray(0);
        m_GL.glFlush();
    }

private:
    GLuint Compile(GLenum kind, const char* source)
    {
        const GLuint shader = m_GL.glCreateShader(kind);
        m_GL.glShaderSource(shader, 1, &source, nullptr);
        m_GL.glCompileShader(shader);
        return shader;
    }

    GLEntryPointsGLES& m_GL;
    std::vector<Matrix4x4f> m_Matrices;
    std::vector<uint8_t> m_Vertices;
    std::vector<uint16_t> m_Indices;
    GLuint m_Program = 0;
    GLuint m_VertexArray = 0;
    GLuint m_Buffers[2] = {0, 0};
    GLint m_ViewProjection = -1;
};

// The same frame with the draw excluded: GL discards every primitive and clear before the
// rasteriser, so what is left is the engine's own work (cull, sort, batch, sprite geometry, pass
// set-up) and GL's API front end. The engine makes every call it makes above; only Mesa's pixel
// work is gone. sec_per_sprite is that frame's main-thread CPU time per sprite. In the same
// iteration the hand-written batch draws the same sprites, also discarded (the engine's device
// forgets its bound state after it); engine_ns_per_sprite and hand_ns_per_sprite are their
// thread CPU times, ratio the one over the other.
void BM_Frame2000SpritesDrawExcluded(benchmark::State& state)
{
    FrameFixture& fixture = Fixture();
    if (fixture.device == nullptr || fixture.camera == nullptr)
        return state.SkipWithError("no GL context");
    if (!fixture.drawable)
        return state.SkipWithError("the sprite shader does not build");
    ShaderPassContext& context = GetDefaultPassContext();
    GLEntryPointsGLES& gl = fixture.device->GetGLInterface().gl;
    HandSpriteBatch hand(gl);
    if (!hand.Linked())
        return state.SkipWithError("the hand-written batch's program does not link");
    Matrix4x4f viewProjection = Matrix4x4f::identity;
    viewProjection.SetOrtho(-8.9f, 8.9f, -5.0f, 5.0f, -1.0f, 1.0f);
    size_t visible = 0;
    double engineSeconds = 0.0;
    double handSeconds = 0.0;
    gl.glEnable(GL_RASTERIZER_DISCARD);
    for (auto _ : state)
    {
        const double start = BenchmarkClocks::ThreadCpuSeconds();
        RunSpriteFrame(fixture, context, visible);
        const double middle = BenchmarkClocks::ThreadCpuSeconds();
        hand.Draw(viewProjection);
        handSeconds += BenchmarkClocks::ThreadCpuSeconds() - middle;
        engineSeconds += middle - start;
        fixture.device->InvalidateState();
    }
    gl.glDisable(GL_RASTERIZER_DISCARD);
    gl.glFinish();
    fixture.device->InvalidateState();
    const double sprites = double(state.iterations()) * kFrameSprites;
    state.counters["visible"] = double(visible);
    state.counters["sec_per_sprite"] = benchmark::Counter(
        kFrameSprites, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["goal_sec_per_sprite"] = 0.25e-6;
    state.counters["engine_ns_per_sprite"] = engineSeconds / sprites * 1e9;
    state.counters["hand_ns_per_sprite"] = handSeconds / sprites * 1e9;
    state.counters["ratio"] = handSeconds > 0.0 ? engineSeconds / handSeconds : 0.0;
    state.counters["goal_ratio"] = 2.0;
    state.SetItemsProcessed(int64_t(state.iterations()) * kFrameSprites);
}
BENCHMARK(BM_Frame2000SpritesDrawExcluded)->Unit(benchmark::kMillisecond);

// The same frame on the recording device, which keeps no GL at all: every call the engine makes
// reaches a device that only notes it, so the time is the engine's own main-thread work (cull,
// sort, batch, sprite geometry, pass set-up) plus the recorder's bookkeeping (a note per call,
// unmarked chunk memory reused each frame). The scene, its material and its compiled shader are
// the GL fixture's.
void BM_Frame2000SpritesRecordingDevice(benchmark::State& state)
{
    FrameFixture& fixture = Fixture();
    if (fixture.device == nullptr || fixture.camera == nullptr)
        return state.SkipWithError("no GL context");
    if (!fixture.drawable)
        return state.SkipWithError("the sprite shader does not build");
    RecordingGfxDevice recorder(kGfxRendererOpenGLES3x);
    recorder.Init(3);
    RenderSurfaceBase backColor {};
    RenderSurfaceBase backDepth {};
    backColor.width = backDepth.width = kBenchmarkScreenWidth;
    backColor.height = backDepth.height = kBenchmarkScreenHeight;
    backColor.isColor = true;
    backColor.isBackBuffer = backDepth.isBackBuffer = true;
    recorder.SetBackBufferRecords(&backColor, &backDepth);
    SetGfxDevice(&recorder);
    SetRealGfxDevice(&recorder);
    recorder.Recorder().m_MarkChunks = false;
    ShaderPassContext& context = GetDefaultPassContext();
    size_t visible = 0;
    int64_t drawnChunks = 0;
    for (auto _ : state)
    {
        UpdateAllRenderers();
        recorder.BeginFrame();
        CullingOutput output;
        Camera::Cull(*fixture.camera, output);
        Camera::Render(*fixture.camera, output, context, nullptr, kRenderFlagSetTarget);
        recorder.EndFrame();
        recorder.EndDynamicVBOFrame(0);
        visible = output.visibleNodes.size();
        drawnChunks = int64_t(recorder.Recorder().m_DrawnChunks.size());
        recorder.ClearCalls();
        recorder.Recorder().RecycleChunks();
    }
    SetGfxDevice(fixture.device);
    SetRealGfxDevice(fixture.device);
    fixture.device->InvalidateState();
    state.counters["visible"] = double(visible);
    state.counters["draws"] = double(drawnChunks);
    state.counters["sec_per_sprite"] = benchmark::Counter(
        kFrameSprites, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["goal_sec_per_sprite"] = 0.25e-6;
    state.SetItemsProcessed(int64_t(state.iterations()) * kFrameSprites);
}
BENCHMARK(BM_Frame2000SpritesRecordingDevice)->Unit(benchmark::kMillisecond);

void BM_HandWrittenGLESDrawOf2000Quads(benchmark::State& state)
{
    FrameFixture& fixture = Fixture();
    if (fixture.device == nullptr)
        return state.SkipWithError("no GL context");
    constexpr size_t kVertexBytes = 24;
    std::vector<uint8_t> vertices(size_t(kFrameSprites) * 4 * kVertexBytes);
    std::vector<uint16_t> indices(size_t(kFrameSprites) * 6);
    const float corners[4][4] = {{-0.125f, 0.125f, 0, 1}, {0.125f, 0.125f, 1, 1}, {-0.125f, -0.125f, 0, 0},
        {0.125f, -0.125f, 1, 0}};
    uint8_t* out = vertices.data();
    for (int q = 0; q < kFrameSprites; ++q)
    {
        for (const auto& corner : corners)
        {
            const float position[3] = {corner[0] - 0.8f + float(q % 50) * 0.032f, corner[1] - 0.8f + float(q / 50) * 0.04f, 0.0f};
            const uint32_t white = 0xFFFFFFFFu;
            std::memcpy(out, position, 12);
            std::memcpy(out + 12, &white, 4);
            std::memcpy(out + 16, &corner[2], 8);
            out += kVertexBytes;
        }
        const uint16_t quad[6] = {0, 1, 2, 2, 1, 3};
        for (int i = 0; i < 6; ++i)
            indices[size_t(q) * 6 + size_t(i)] = uint16_t(quad[i] + 4 * q);
    }
    GLEntryPointsGLES& gl = fixture.device->GetGLInterface().gl;
    GLuint buffers[2] = {0, 0};
    gl.glGenBuffers(2, buffers);
    gl.glBindBuffer(GL_ARRAY_BUFFER, buffers[0]);
    gl.glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices.size()), nullptr, GL_STREAM_DRAW);
    gl.glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers[1]);
    gl.glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices.size() * 2), nullptr, GL_STREAM_DRAW);
    for (auto _ : state)
    {
        gl.glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(vertices.size()), vertices.data());
        gl.glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, GLsizeiptr(indices.size() * 2), indices.data());
        gl.glDrawElements(GL_TRIANGLES, GLsizei(indices.size()), GL_UNSIGNED_SHORT, nullptr);
    }
    gl.glDeleteBuffers(2, buffers);
    fixture.device->InvalidateState();
    state.SetItemsProcessed(int64_t(state.iterations()) * kFrameSprites);
}
BENCHMARK(BM_HandWrittenGLESDrawOf2000Quads)->Unit(benchmark::kMillisecond)->UseRealTime();
} // namespace
