// One frame of 10,000 particles stepped with the initial and emission modules and gravity, beside
// a plain structure-of-arrays position += velocity * dt loop over arrays of the same size; and a
// 100 s prewarm stepped at once (a world-space system, which never runs procedurally) beside the
// same prewarm rebuilt in closed form. And a whole frame of 10,000 billboards on llvmpipe: the
// step, the geometry jobs and the draw, finished on the GPU, against the 33.3 ms frame budget.
#include "Platform/GLContext/GLContext.h"
#include "Runtime/CoreServices/Jobs/JobSystem.h"
#include "Runtime/CoreServices/Utilities/StartupShutdownTable.h"
#include "Runtime/Device/GLES/Device/GfxDeviceGLES.h"
#include "Runtime/Device/GfxDeviceSetup.h"
#include "Runtime/Device/VertexChannelBinding.h"
#include "Runtime/MeshRendering/GenericDynamicVBO.h"
#include "Runtime/ObjectModel/ClassRegistry.h"
#include "Runtime/ObjectModel/GameManagerTable.h"
#include "Runtime/ObjectModel/GameObject.h"
#include "Runtime/ObjectModel/GameObjectUtility.h"
#include "Runtime/ObjectModel/MessageDispatchTable.h"
#include "Runtime/Particles/Modules/InitialModule.h"
#include "Runtime/Particles/ParticleSystem.h"
#include "Runtime/Particles/ParticleSystemRunState.h"
#include "Runtime/Particles/ParticlesRegistration.h"
#include "Runtime/Particles/Rendering/ParticleGeometry.h"
#include "Runtime/Player/ModuleInterfaces.h"
#include "Runtime/Player/RegisterEngineClasses.h"
#include "Runtime/Player/Tests/GravityOnlyPhysics.h"
#include "Runtime/Player/Tests/TimeManagerTestStart.h"
#include "Runtime/Player/TimeManager.h"
#include "Runtime/Serialization/Files/FileSystem.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace
{
constexpr int kStepParticles = 10000;
constexpr float kFrame = 1.0f / 60.0f;

// Runs its steps once per process. It leaves out the job system, which FrameDevice creates for the
// one benchmark that draws.
void EnsureEnvironment()
{
    static bool ready = false;
    if (ready)
        return;
    ready = true;
    RunStartupCallbacks();
    CreateFileSystem();
    // Classes are registered before the registry is built, and the registry before the manager IDs
    // and the message table.
    RegisterParticles();
    RegisterEngineClasses();
    Object::BuildClassRegistry();
    GetGameManagerTable().InitializeClassIDs();
    CreateMessageDispatchTable();
    BuildMessageDispatchTable();
    InstallTimeManagerForTests();
    // Static because SetIPhysics is given its address: the object has to outlive this function and
    // every system that asks for gravity.
    static GravityOnlyPhysics physics;
    SetIPhysics(&physics);
}

// Despite the name, the system is not playing yet on return. Each caller sets its own curves and
// limits and then calls Play, and destroys the game object at the end.
ParticleSystem& NewPlayingSystem(const char* name)
{
    EnsureEnvironment();
    Radir::GameObject* gameObject = CreateGameObject(name, "Transform", nullptr);
    CoreString error;
    auto* system = static_cast<ParticleSystem*>(AddComponent(*gameObject, ParticleSystem::kClassID, nullptr, &error));
    // With the shape off, placement adds nothing to the measured work. The fixed seed below makes
    // runs repeatable.
    system->GetShapeModule().enabled = false;
    system->GetParameters().randomSeed = 3;
    system->GetInitialModule().gravityModifier = 1.0f;
    return *system;
}

void BM_StepTenThousandParticles(benchmark::State& state)
{
    ParticleSystem& system = NewPlayingSystem("Step");
    system.GetInitialModule().maxNumParticles = kStepParticles;
    // Long enough that no particle dies while measuring: at 1/60 s per step it lasts 6,000,000
    // steps.
    system.GetInitialModule().startLifetime = MinMaxCurve(100000.0f);
    // 600 per second is 10 per step. The system starts 100 short of its cap, so it fills up within
    // about ten steps and then stays at 10,000 while the emission module keeps running.
    system.GetEmissionModule().rate = MinMaxCurve(600.0f);
    // The cap must be raised before this call, or the emit would be measured against the default
    // one.
    system.EmitFromModules(kStepParticles - 100);
    system.Play(false);
    for (auto _ : state)
    {
        // Steps the particles directly by one fixed frame, without the player loop's hooks or the
        // time manager.
        system.Step(system.GetParticles(), false, false, 0, kFrame);
        benchmark::DoNotOptimize(system.GetParticles().position.data());
    }
    state.counters["particles"] = double(system.GetParticles().Count());
    DestroyObjectWithChecks(system.GetGameObjectPtr(), true);
}
BENCHMARK(BM_StepTenThousandParticles)->Unit(benchmark::kMicrosecond);

// Peer: the integration alone, over plain arrays.
void BM_PlainArraysIntegrate(benchmark::State& state)
{
    std::vector<float> px(kStepParticles, 0.0f), py(kStepParticles, 0.0f), pz(kStepParticles, 0.0f);
    std::vector<float> vx(kStepParticles, 0.5f), vy(kStepParticles, -1.0f), vz(kStepParticles, 2.0f);
    for (auto _ : state)
    {
        for (int i = 0; i < kStepParticles; ++i)
        {
            px[size_t(i)] += vx[size_t(i)] * kFrame;
            py[size_t(i)] += vy[size_t(i)] * kFrame;
            pz[size_t(i)] += vz[size_t(i)] * kFrame;
        }
        // Each array is passed on its own so that the compiler cannot discard the updates of any
        // axis.
        benchmark::DoNotOptimize(px.data());
        benchmark::DoNotOptimize(py.data());
        benchmark::DoNotOptimize(pz.data());
    }
}
BENCHMARK(BM_PlainArraysIntegrate)->Unit(benchmark::kMicrosecond);

void BM_Prewarm100Seconds(benchmark::State& state)
{
    ParticleSystem& system = NewPlayingSystem("Prewarm");
    system.GetParameters().prewarm = true;
    // The argument picks the path: 0 leaves the system in world space, where the prewarm is
    // stepped, and 1 moves it with its transform, where it can be rebuilt in closed form.
    system.GetParameters().moveWithTransform = state.range(0) == 1;
    // 10 particles per second that live 100 s add up to about 1,000, so either path has the same
    // population to produce.
    system.GetInitialModule().startLifetime = MinMaxCurve(100.0f);
    system.GetEmissionModule().rate = MinMaxCurve(10.0f);
    for (auto _ : state)
    {
        // Set again for every pass, so that Play starts over and runs the whole prewarm instead of
        // continuing a system that is already playing.
        system.GetRunState().needsRestart = true;
        system.Play(true);
        benchmark::DoNotOptimize(system.GetParticles().Count());
    }
    state.counters["particles"] = double(system.GetParticles().Count());
    DestroyObjectWithChecks(system.GetGameObjectPtr(), true);
}
BENCHMARK(BM_Prewarm100Seconds)->ArgName("procedural")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The OpenGL ES device on Mesa and the job system, made once; null when EGL cannot make a context.
GfxDeviceGLES* FrameDevice()
{
    // The lambda initializes the static once, and a null result is kept as well, so a failed start
    // is not tried again.
    static GfxDeviceGLES* device = []() -> GfxDeviceGLES*
    {
        EnsureEnvironment();
        CreateJobSystem();
        SetDynamicVBOCreator(&GenericDynamicVBO::Create);
        // The context has to exist before the device, since the device's OpenGL calls need a
        // current one.
        if (!CreateMasterGraphicsContext(3))
            return nullptr;
        RegisterGfxDeviceGLES();
        SetHostRenderingApi(kHostRenderingApiOpenGLES3);
        auto* made = static_cast<GfxDeviceGLES*>(CreateRealGfxDevice(kGfxRendererOpenGLES3x, false));
        if (made == nullptr)
            return nullptr;
        // The same object serves as both the current and the real device, so drawing goes straight
        // to it.
        SetGfxDevice(made);
        SetRealGfxDevice(made);
        return made;
    }();
    return device;
}

void BM_FrameTenThousandBillboardsOnLlvmpipe(benchmark::State& state)
{
    GfxDeviceGLES* device = FrameDevice();
    if (device == nullptr)
        return state.SkipWithError("no GL context");
    ParticleSystem& system = NewPlayingSystem("Frame");
    system.GetInitialModule().maxNumParticles = kStepParticles;
    system.GetInitialModule().startLifetime = MinMaxCurve(100000.0f);
    system.GetInitialModule().startSize = MinMaxCurve(0.05f);
    // Nothing is emitted during the loop. All 10,000 particles exist from the first pass, and
    // their long lifetime keeps that number constant.
    system.GetEmissionModule().rate = MinMaxCurve(0.0f);
    system.EmitFromModules(kStepParticles);
    system.Play(false);
    // Only the particle system was added by name; its renderer is looked up on the same game
    // object.
    auto* renderer = static_cast<ParticleSystemRenderer*>(
        system.GetGameObject().GetComponentExactClass(ParticleSystemRenderer::kClassID));
    ParticleCameraView view;
    // Moving the world by -20 along z is the same as a camera at z = 20 looking along negative z,
    // so the origin is 20 units away, well within the far clip of 100.
    view.worldToCamera.SetTranslate(Vector3f(0.0f, 0.0f, -20.0f));
    view.viewWidth = 80.0f;
    view.farClip = 100.0f;
    VertexChannelBinding binding;
    binding.Assign(0, 0);
    BatchInstance instance;
    instance.renderer = renderer;
    uint32_t frame = 0;
    for (auto _ : state)
    {
        system.Step(system.GetParticles(), false, false, 0, kFrame);
        // The order is fixed by the data: the step moves the particles, the geometry is built from
        // their new positions, and the draw uses that geometry.
        PrepareParticleGeometry(&renderer, 1, view);
        renderer->RenderMultiple(&instance, 1, binding);
        // Waits until rendering has finished. Without it the time would cover little more than
        // submitting commands, and work from one frame would spill into the next.
        device->GetGLInterface().gl.glFinish();
        // Ends the frame after the wait, with a number that starts at 1 and rises by one per pass.
        device->EndDynamicVBOFrame(++frame);
    }
    state.counters["particles"] = double(system.GetParticles().Count());
    // A constant reported beside the measured time for comparison; nothing here fails when the
    // frame takes longer.
    state.counters["budget_ms"] = 33.3;
    DestroyObjectWithChecks(system.GetGameObjectPtr(), true);
}
// Wall-clock time, because the geometry jobs and the software rasterizer work on threads other
// than this one.
BENCHMARK(BM_FrameTenThousandBillboardsOnLlvmpipe)->Unit(benchmark::kMillisecond)->UseRealTime();
} // namespace
