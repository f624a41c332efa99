// One directional light's 2048 x 2048 shadow map with 1,000 box casters on the OpenGL ES device
// (Mesa): the job's preparation, caster culling and cascade fitting, the sorted casters drawn
// through their shadow-caster passes, until the GPU is done; beside it a hand-written GLES
// depth-only pass over the same boxes into a depth texture of the same size.
#include "Runtime/Cameras/Camera/Camera.h"
#include "Runtime/Cameras/Lights/LightCulling.h"
#include "Runtime/Cameras/Lights/SharedLightData.h"
#include "Runtime/Cameras/Renderers/SceneNode.h"
#include "Runtime/Cameras/Shadows/ShadowCulling.h"
#include "Runtime/Device/GfxDeviceStats.h"
#include "Runtime/Materials/Material.h"
#include "Runtime/Materials/Shader.h"
#include "Runtime/ObjectModel/ClassRegistry.h"
#include "Runtime/ObjectModel/GameManagerTable.h"
#include "Runtime/ObjectModel/GameObject.h"
#include "Runtime/ObjectModel/GameObjectUtility.h"
#include "Runtime/ObjectModel/Transform.h"
#include "Runtime/Player/QualitySettings.h"
#include "Runtime/RenderLoops/Benchmarks/BenchmarkDeviceStart.h"
#include "Runtime/RenderLoops/Shadows/ShadowMapJobHeader.h"
#include "Runtime/RenderLoops/Shadows/ShadowMapRendering.h"
#include "Runtime/RenderLoops/Tests/ShadowBoxRenderer.h"
#include "Runtime/ShaderSystem/ShaderPassContext.h"
#include "Runtime/Texturing/RenderBufferManager.h"
#include "Runtime/Texturing/RenderTexture.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace
{
constexpr int kShadowCasterColumns = 40;
constexpr int kShadowCasterRows = 25;
constexpr int kShadowMapCasters = kShadowCasterColumns * kShadowCasterRows;

// A camera looking down over a 80 x 50 ground, a box on every 2 x 2 cell of it, and a directional
// light whose resolution setting gives a 2048 map on any device that has the memory.
struct ShadowMapFixture
{
    // Null means that no GL device could be started; both benchmarks test it before they use
    // anything else here.
    GfxDeviceGLES* device = nullptr;
    Camera* camera = nullptr;
    std::vector<std::unique_ptr<ShadowBoxRenderer>> casters;
    // nodes, bounds and indices run parallel to casters: entry i of each belongs to box i. The
    // scene and the culling result keep raw pointers into these arrays, so they must not grow once
    // the fixture is built.
    std::vector<SceneNode> nodes;
    std::vector<AABB> bounds;
    std::vector<int32_t> indices;
    SceneCullingParameters scene;
    ShadowCullData cullData;
    ShadowCasterCullResult casterCull;
    SharedLightData lightData;
    VisibleLight light;
    MinMaxAABB receivers {Vector3f(-40, -0.1f, -25), Vector3f(40, 0, 25)};
};

// Builds the scene on the first call and hands the same instance to both benchmarks, so they draw
// identical boxes. A failed start is remembered and not tried again.
ShadowMapFixture& ShadowFixture()
{
    static ShadowMapFixture fixture;
    static const bool made = []
    {
        fixture.device = StartBenchmarkDeviceGLES();
        if (fixture.device == nullptr)
            return false;
        auto* quality = static_cast<QualitySettings*>(
            Object::CreateByClassID(QualitySettings::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        quality->Reset();
        SetGameManager(kQualitySettingsSlot, quality);
        QualitySetting& level = const_cast<QualitySetting&>(quality->GetCurrent());
        level.shadows = 1;
        level.shadowDistance = 60.0f;
        // The hand-written pass draws with the matrix of cascade 0 alone, so the comparison holds
        // only while there is a single cascade.
        level.shadowCascades = 1;
        level.shadowProjection = 1;

        Radir::GameObject* cameraObject = CreateGameObject("ShadowCamera", "Transform", "Camera", nullptr);
        cameraObject->GetTransform()->SetLocalPosition(Vector3f(0, 30, -40));
        // The pitch aims the camera at the middle of the ground. Its sine is about 0.6 and its
        // cosine about 0.8, so from height 30 the view axis reaches y = 0 after 50 units, having
        // moved 40 forward from z = -40 to z = 0. That point lies inside the shadow distance of
        // 60.
        cameraObject->GetTransform()->SetLocalRotation(AxisAngleToQuaternion(Vector3f(1, 0, 0), 0.6435f));
        fixture.camera = static_cast<Camera*>(cameraObject->GetComponentByClass(Camera::kClassID));
        fixture.camera->SetFar(100.0f);

        auto* shader = static_cast<Shader*>(ProduceObjectOfClass<Shader>(kMemShader, kCreateObjectDefault));
        Object::AssignNewInstanceID(shader);
        shader->SetScript(CoreString(ShadowTestShader("Benchmark/ShadowBox", 0.5f, true).c_str()));
        // One material serves all the boxes, and the renderers are given its instance id, not a
        // pointer.
        const InstanceID material = Radir::Material::CreateMaterial(*shader, 0)->GetInstanceID();
        for (int i = 0; i < kShadowMapCasters; ++i)
        {
            // Column and row come from the remainder and quotient by 40. Box 0 sits at (-39, 0.5,
            // -24), box 41 at (-37, 0.5, -22) and box 999 at (39, 0.5, 24), which keeps the grid
            // centred on the origin.
            const Vector3f centre(
                float(i % kShadowCasterColumns) * 2.0f - 39.0f, 0.5f, float(i / kShadowCasterColumns) * 2.0f - 24.0f);
            // Holding the renderers through unique_ptr keeps their addresses fixed while the
            // vector grows; the scene nodes store those addresses.
            fixture.casters.push_back(
                std::make_unique<ShadowBoxRenderer>(*fixture.device, material, centre, Vector3f(0.4f, 0.4f, 0.4f)));
            SceneNode node;
            node.renderer = fixture.casters.back().get();
            fixture.nodes.push_back(node);
            fixture.bounds.push_back(fixture.casters.back()->GetWorldAABB());
            fixture.indices.push_back(int32_t(i));
        }
        // The array pointers are taken only after the loop, because a push_back that reallocates
        // would leave them dangling.
        fixture.scene.nodeLists[kCullingDynamicNodes]
            = {fixture.bounds.data(), fixture.nodes.data(), fixture.nodes.size()};
        SetupShadowCullData(
            *fixture.camera, fixture.camera->GetPosition(), nullptr, -1, fixture.scene, fixture.cullData);
        fixture.cullData.sceneCullParameters = &fixture.scene;
        // A hand-filled culling result that lists all the boxes, 0 to 999, so no scene culling has
        // to run before the shadow job.
        fixture.casterCull.results.lists[kCullingDynamicNodes]
            = {fixture.indices.data(), int32_t(fixture.indices.size()), 0};

        SharedLightData& data = fixture.lightData;
        data.m_Type = kLightDirectional;
        data.m_Shadows.m_Type = 1;
        data.m_Shadows.m_Resolution = 2;
        data.m_OwnerID = 1;
        const Vector3f forward = Normalize(Vector3f(0.3f, -1, 0.2f));
        // The axes are built from the light direction: right is perpendicular to world up and
        // forward, and the cross product of forward and right then completes the basis. This works
        // because forward is not vertical; a vertical one would give a zero vector to normalise.
        const Vector3f right = Normalize(Cross(Vector3f(0, 1, 0), forward));
        data.m_LocalToWorld.SetPositionAndAxes(Vector3f(0, 0, 0), right, Cross(forward, right), forward);
        // The two matrices must stay inverses of each other, so a change to the light's direction
        // has to come before this line.
        InvertMatrixAffine(data.m_LocalToWorld, data.m_WorldToLocal);
        fixture.light.data = &data;
        fixture.light.type = kLightDirectional;
        fixture.light.shadows = true;
        return true;
    }();
    if (!made)
        fixture.device = nullptr;
    return fixture;
}

void BM_ShadowMap2048With1000CastersOnGLES(benchmark::State& state)
{
    ShadowMapFixture& fixture = ShadowFixture();
    if (fixture.device == nullptr)
        return state.SkipWithError("no GL context");
    GLEntryPointsGLES& gl = fixture.device->GetGLInterface().gl;
    ShaderPassContext context;
    int size = 0;
    size_t casters = 0;
    // The benchmark library may call this function several times with different iteration counts.
    // Resetting here makes the caster total belong to this call alone, so dividing it by the
    // iterations below gives a per-map average.
    fixture.device->GetFrameStats().Reset();
    for (auto _ : state)
    {
        ShadowMapJobHeader* job
            = PrepareShadowMap(fixture.cullData, fixture.light, &fixture.casterCull, fixture.receivers);
        if (job == nullptr)
            return state.SkipWithError("no shadow job");
        RenderTexture* map = RenderShadowMap(*job, context);
        // Waiting for the GPU inside the timed loop makes the result cover the drawing itself and
        // not just the submission of commands.
        gl.glFinish();
        if (map == nullptr)
            return state.SkipWithError("no shadow map");
        // Both figures are read before the map goes back to the pool and the job is released,
        // since neither may be used after that.
        size = map->GetWidth();
        casters = job->casters.size();
        // Returning the map in each iteration lets the pool hand it out again; otherwise a long
        // run would pile up 2048 x 2048 maps.
        GetRenderBufferManager().ReleaseTempBuffer(map);
        ReleaseShadowMapJob(job);
    }
    RenderTexture::SetBackBufferActive();
    state.counters["map_size"] = double(size);
    state.counters["casters"] = double(casters);
    state.counters["drawn_per_map"]
        = double(fixture.device->GetFrameStats().shadowCasters) / double(std::max<int64_t>(state.iterations(), 1));
    state.SetItemsProcessed(int64_t(state.iterations()) * kShadowMapCasters);
}
BENCHMARK(BM_ShadowMap2048With1000CastersOnGLES)->Unit(benchmark::kMillisecond)->UseRealTime();

// The buffers supply three floats for this vec4. GL fills the missing w with 1, which lets the
// translation part of the matrix take effect.
const char kDepthOnlyVertex[] = "#version 300 es\nuniform highp mat4 lightViewProjection;\nin highp vec4 position;\n"
                                "void main() { gl_Position = lightViewProjection * position; }\n";
// An empty main is enough, as depth is written by the fixed part of the pipeline.
const char kDepthOnlyFragment[] = "#version 300 es\nvoid main() { }\n";

// Returns a linked program that the caller must delete, or 0 on failure. Compile status is not
// queried separately: a stage that failed to compile makes the link fail, and the link status is
// checked.
GLuint CompileDepthOnlyProgram(GLEntryPointsGLES& gl)
{
    const GLuint program = gl.glCreateProgram();
    const char* sources[2] = {kDepthOnlyVertex, kDepthOnlyFragment};
    const GLenum stages[2] = {GL_VERTEX_SHADER, GL_FRAGMENT_SHADER};
    for (int i = 0; i < 2; ++i)
    {
        const GLuint shader = gl.glCreateShader(stages[i]);
        gl.glShaderSource(shader, 1, &sources[i], nullptr);
        gl.glCompileShader(shader);
        gl.glAttachShader(program, shader);
        // Deleting an attached shader only marks it; GL frees it when the program goes, so no
        // shader handles need to be kept.
        gl.glDeleteShader(shader);
    }
    // Attribute locations take effect at link time, so this must precede glLinkProgram. The vertex
    // arrays below rely on position being at 0.
    gl.glBindAttribLocation(program, 0, "position");
    gl.glLinkProgram(program);
    GLint linked = 0;
    gl.glGetProgramiv(program, GL_LINK_STATUS, &linked);
    if (linked == 0)
    {
        gl.glDeleteProgram(program);
        return 0;
    }
    return program;
}

// The peer: the same 1,000 boxes, each its own vertex and index buffer, drawn with one depth-only
// program into a 2048 x 2048 24-bit depth texture through the light's view and projection.
void BM_HandWrittenGLESDepthPassOf1000Boxes(benchmark::State& state)
{
    ShadowMapFixture& fixture = ShadowFixture();
    if (fixture.device == nullptr)
        return state.SkipWithError("no GL context");
    // The engine's own job is prepared once, outside the timing, just to borrow its light matrix
    // and map size. Both benchmarks therefore render the same view at the same resolution.
    ShadowMapJobHeader* job = PrepareShadowMap(fixture.cullData, fixture.light, &fixture.casterCull, fixture.receivers);
    if (job == nullptr)
        return state.SkipWithError("no shadow job");
    // The culling work must have ended before the job is read and released. The matrix and the
    // size are copied out because the job is gone after that.
    WaitForJobHandle(job->cullFence);
    const Matrix4x4f lightViewProjection = job->cascades[0].viewProjection;
    const int size = job->width;
    ReleaseShadowMapJob(job);

    GLEntryPointsGLES& gl = fixture.device->GetGLInterface().gl;
    const GLuint program = CompileDepthOnlyProgram(gl);
    if (program == 0)
        return state.SkipWithError("the depth-only program does not link");
    GLuint texture = 0, framebuffer = 0;
    gl.glGenTextures(1, &texture);
    gl.glBindTexture(GL_TEXTURE_2D, texture);
    gl.glTexStorage2D(GL_TEXTURE_2D, 1, GL_DEPTH_COMPONENT24, size, size);
    gl.glGenFramebuffers(1, &framebuffer);
    gl.glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    gl.glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, texture, 0);
    // The framebuffer has a depth attachment only, so colour output is switched off.
    const GLenum none = GL_NONE;
    gl.glDrawBuffers(1, &none);

    const std::vector<uint16_t> indices = ShadowBoxRenderer::Indices();
    std::vector<GLuint> arrays(static_cast<size_t>(kShadowMapCasters));
    // Two buffers per box: box i keeps its vertices in buffer 2i and its indices in 2i + 1, so box
    // 3 uses 6 and 7.
    std::vector<GLuint> buffers(static_cast<size_t>(kShadowMapCasters) * 2);
    gl.glGenVertexArrays(GLsizei(arrays.size()), arrays.data());
    gl.glGenBuffers(GLsizei(buffers.size()), buffers.data());
    for (int i = 0; i < kShadowMapCasters; ++i)
    {
        const AABB& bounds = fixture.bounds[size_t(i)];
        float corners[8][3];
        ShadowBoxRenderer::Corners(bounds.m_Center, bounds.m_Extent, corners);
        // The vertex array is bound first because it records the index buffer binding and the
        // attribute layout set below. The draw loop then needs just one bind per box.
        gl.glBindVertexArray(arrays[size_t(i)]);
        gl.glBindBuffer(GL_ARRAY_BUFFER, buffers[size_t(i) * 2]);
        gl.glBufferData(GL_ARRAY_BUFFER, sizeof(corners), corners, GL_STATIC_DRAW);
        gl.glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers[size_t(i) * 2 + 1]);
        gl.glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices.size() * 2), indices.data(), GL_STATIC_DRAW);
        gl.glEnableVertexAttribArray(0);
        // The stride of 12 bytes is three tightly packed floats, and the null pointer means offset
        // 0 in the bound vertex buffer.
        gl.glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 12, nullptr);
    }
    const GLint matrix = gl.glGetUniformLocation(program, "lightViewProjection");
    for (auto _ : state)
    {
        // The whole state is set again in each iteration, so its cost is part of the measured
        // pass.
        gl.glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        gl.glViewport(0, 0, size, size);
        // The scissor test and the depth mask also govern glClear: a leftover scissor rectangle
        // would limit the clear, and a disabled depth mask would suppress it. Both are therefore
        // set before the clear.
        gl.glDisable(GL_SCISSOR_TEST);
        gl.glDisable(GL_CULL_FACE);
        gl.glEnable(GL_DEPTH_TEST);
        gl.glDepthFunc(GL_LEQUAL);
        gl.glDepthMask(GL_TRUE);
        gl.glClearDepthf(1.0f);
        gl.glClear(GL_DEPTH_BUFFER_BIT);
        gl.glEnable(GL_POLYGON_OFFSET_FILL);
        gl.glPolygonOffset(1.0f, 1.0f);
        gl.glUseProgram(program);
        // The uniform goes to the program in use, so glUseProgram has to come first. GL_FALSE
        // passes the matrix as it lies in memory, which GL reads column by column.
        gl.glUniformMatrix4fv(matrix, 1, GL_FALSE, lightViewProjection.GetPtr());
        for (int i = 0; i < kShadowMapCasters; ++i)
        {
            gl.glBindVertexArray(arrays[size_t(i)]);
            gl.glDrawElements(GL_TRIANGLES, GLsizei(indices.size()), GL_UNSIGNED_SHORT, nullptr);
        }
        gl.glDisable(GL_POLYGON_OFFSET_FILL);
        // Ends the iteration at the same point as the engine benchmark, with the GPU idle.
        gl.glFinish();
    }
    gl.glBindVertexArray(0);
    gl.glDeleteVertexArrays(GLsizei(arrays.size()), arrays.data());
    gl.glDeleteBuffers(GLsizei(buffers.size()), buffers.data());
    gl.glDeleteFramebuffers(1, &framebuffer);
    gl.glDeleteTextures(1, &texture);
    gl.glDeleteProgram(program);
    // The raw GL calls went past the device, whose cached state no longer matches the context. The
    // cache is dropped before the back buffer is set through the engine again.
    fixture.device->InvalidateState();
    RenderTexture::SetBackBufferActive();
    state.counters["map_size"] = double(size);
    state.SetItemsProcessed(int64_t(state.iterations()) * kShadowMapCasters);
}
BENCHMARK(BM_HandWrittenGLESDepthPassOf1000Boxes)->Unit(benchmark::kMillisecond)->UseRealTime();
} // namespace
