// The frame's two particle hooks over 500 systems of 20 particles and over 5 systems of 2,000,
// beside the job system's round trip of as many empty jobs; shape placement of 10,000 cone
// particles beside a plain loop drawing the same randoms; and a script Emit(10) through its
// internal call beside EmitFromModules called directly.
#include "Runtime/CoreServices/Jobs/JobSystem.h"
#include "Runtime/CoreServices/Utilities/StartupShutdownTable.h"
#include "Runtime/MeshRendering/MeshRenderingRegistration.h"
#include "Runtime/Mono/ScriptingObjectWrapper.h"
#include "Runtime/ObjectModel/ClassRegistry.h"
#include "Runtime/ObjectModel/GameManagerTable.h"
#include "Runtime/ObjectModel/GameObject.h"
#include "Runtime/ObjectModel/GameObjectUtility.h"
#include "Runtime/ObjectModel/MessageDispatchTable.h"
#include "Runtime/Particles/Modules/InitialModule.h"
#include "Runtime/Particles/ParticleSystem.h"
#include "Runtime/Particles/ParticleSystemRunState.h"
#include "Runtime/Particles/ParticlesRegistration.h"
#include "Runtime/Particles/Tests/ParticleScriptingStart.h"
#include "Runtime/Player/PlayerLoopHooks.h"
#include "Runtime/Player/RegisterEngineClasses.h"
#include "Runtime/Player/Tests/TimeManagerTestStart.h"
#include "Runtime/Player/TimeManager.h"
#include "Runtime/Serialization/Files/FileSystem.h"
#include "ScriptApi/Particles/ParticleSystem.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace
{
constexpr int kConeParticles = 10000;

// Null until EnsureFrameEnvironment sets it. BM_ParticleFrameHooks advances it by hand, because no
// player loop runs here.
TimeManager* s_FrameTime = nullptr;

// Every benchmark here that touches engine objects goes through this function first, since the
// benchmark library can filter or repeat benchmarks and none can count on an earlier one having
// run. The static flag makes the second and later calls return at once, so nothing is registered
// or created twice.
void EnsureFrameEnvironment()
{
    static bool ready = false;
    if (ready)
        return;
    ready = true;
    RunStartupCallbacks();
    CreateFileSystem();
    CreateJobSystem();
    // Registration comes before BuildClassRegistry, and the class registry before the manager IDs,
    // the message table and the class initializers. Keep new steps in that order: a class
    // registered after the build would come too late for it.
    RegisterMeshRendering();
    RegisterParticles();
    RegisterEngineClasses();
    Object::BuildClassRegistry();
    GetGameManagerTable().InitializeClassIDs();
    CreateMessageDispatchTable();
    BuildMessageDispatchTable();
    Object::RunClassInitializers();
    s_FrameTime = &InstallTimeManagerForTests();
    // A fixed capture rate of 60 frames per second keeps a frame's step independent of how fast
    // the benchmark loop happens to run.
    s_FrameTime->SetCaptureFramerate(60);
}

// Systems holding about `particles` each at a steady state: their rate refills what dies.
std::vector<Radir::GameObject*> MakeFrameSystems(int count, int particles)
{
    std::vector<Radir::GameObject*> objects;
    for (int i = 0; i < count; ++i)
    {
        Radir::GameObject* gameObject = CreateGameObject("Effect", "Transform", nullptr);
        CoreString error;
        auto* system
            = static_cast<ParticleSystem*>(AddComponent(*gameObject, ParticleSystem::kClassID, nullptr, &error));
        system->GetParameters().randomSeed = uint32_t(i + 1);
        // Lifetime times rate gives the steady count. For 20 particles the rate is 10 per second,
        // and 10 x 2 s = 20; for 2,000 it is 1,000 per second, and 1,000 x 2 s = 2,000. The cap on
        // the next line is that same number, so changing the lifetime alone would break the
        // balance.
        system->GetInitialModule().startLifetime = MinMaxCurve(2.0f);
        system->GetInitialModule().maxNumParticles = particles;
        system->GetEmissionModule().rate = MinMaxCurve(float(particles) / 2.0f);
        // Prewarm makes the system start filled, so the first measured frames do not run on nearly
        // empty systems. The restart flag has to be set before Play, which acts on it.
        system->GetParameters().prewarm = true;
        system->GetRunState().needsRestart = true;
        system->Play(true);
        objects.push_back(gameObject);
    }
    return objects;
}

void BM_ParticleFrameHooks(benchmark::State& state)
{
    EnsureFrameEnvironment();
    const std::vector<Radir::GameObject*> objects = MakeFrameSystems(int(state.range(0)), int(state.range(1)));
    const PlayerLoopHooks& hooks = GetPlayerLoopHooks();
    for (auto _ : state)
    {
        // Each iteration is one frame: time moves on first, then both hooks run, so the measured
        // time covers the frame's particle work from its start to its completion.
        s_FrameTime->Update();
        hooks.ParticlesUpdate();
        hooks.ParticlesComplete();
    }
    // Counted after the loop, outside the timing. Both argument pairs should report about 10,000,
    // as 500 x 20 = 5 x 2,000, so the two results differ by how the particles are split among
    // systems.
    double particles = 0.0;
    for (Radir::GameObject* gameObject : objects)
        particles += double(static_cast<ParticleSystem*>(gameObject->GetComponentExactClass(ParticleSystem::kClassID))
                                ->GetParticles()
                                .Count());
    state.counters["particles"] = particles;
    // The hooks take no list of systems, so systems left alive could be updated in later runs too.
    // The library may also call this function several times while it settles on an iteration
    // count.
    for (Radir::GameObject* gameObject : objects)
        DestroyObjectWithChecks(gameObject, true);
}
// Wall-clock time is used because job threads can do part of the work, which the calling thread's
// CPU time would leave out.
BENCHMARK(BM_ParticleFrameHooks)
    ->ArgNames({"systems", "particles"})
    ->Args({500, 20})
    ->Args({5, 2000})
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime();

void EmptyJob(void*) { }

// Peer: scheduling as many empty jobs and waiting for them.
void BM_EmptyJobRoundTrip(benchmark::State& state)
{
    EnsureFrameEnvironment();
    // Built once outside the loop, so filling the array is not timed and the entries outlive each
    // wait.
    std::vector<JobArrayEntry> jobs(size_t(state.range(0)), JobArrayEntry {&EmptyJob, nullptr});
    for (auto _ : state)
    {
        JobWaitHandle handle;
        ScheduleJobArray(handle, jobs.data(), uint32_t(jobs.size()));
        WaitForJobHandle(handle);
    }
}
// 500 and 5 match the system counts of BM_ParticleFrameHooks.
BENCHMARK(BM_EmptyJobRoundTrip)->ArgName("jobs")->Arg(500)->Arg(5)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_ConePlacement(benchmark::State& state)
{
    EnsureFrameEnvironment();
    ParticleStore store;
    store.Resize(kConeParticles);
    ShapeModule cone;
    cone.random.Seed(5);
    for (auto _ : state)
    {
        for (int i = 0; i < kConeParticles; ++i)
        {
            // Place changes these rows, so each pass puts them back to the origin with a speed of
            // 5 along z; otherwise it would start from the previous pass's result. This reset is
            // part of the measured time.
            store.position[size_t(i)] = Vector3f();
            store.velocity[size_t(i)] = Vector3f(0.0f, 0.0f, 5.0f);
        }
        cone.Place(Matrix4x4f::identity, Vector3f(1.0f, 1.0f, 1.0f), store, 0, true);
        benchmark::DoNotOptimize(store.velocity.data());
    }
}
BENCHMARK(BM_ConePlacement)->Unit(benchmark::kMicrosecond);

// Peer: the same two draws and the base-disc point in a plain loop.
void BM_PlainConeDraws(benchmark::State& state)
{
    std::vector<float> px(kConeParticles), py(kConeParticles);
    XorShiftRandom random;
    random.Seed(5);
    for (auto _ : state)
    {
        for (int i = 0; i < kConeParticles; ++i)
        {
            // The angle is drawn before the radius, two draws per particle. The constant is two
            // pi, which maps a draw from 0 to 1 onto a full turn.
            const float phi = 6.28318530718f * (1.0f - random.NextFloat());
            // The square root spreads the points evenly over the disc's area. A draw of 0.75 gives
            // sqrt(0.25) = 0.5, so a quarter of the points fall within half the radius, which is a
            // quarter of the area. Without the root they would crowd the centre.
            const float rho = std::sqrt(1.0f - random.NextFloat());
            px[size_t(i)] = rho * std::cos(phi);
            py[size_t(i)] = rho * std::sin(phi);
        }
        benchmark::DoNotOptimize(px.data());
        benchmark::DoNotOptimize(py.data());
    }
}
BENCHMARK(BM_PlainConeDraws)->Unit(benchmark::kMicrosecond);

// Returns a system that has not been played, so particles come from explicit emits. The caller
// destroys the game object, which takes the system with it.
ParticleSystem& EmittingSystem()
{
    EnsureFrameEnvironment();
    Radir::GameObject* gameObject = CreateGameObject("Emitter", "Transform", nullptr);
    CoreString error;
    auto* system = static_cast<ParticleSystem*>(AddComponent(*gameObject, ParticleSystem::kClassID, nullptr, &error));
    return *system;
}

void BM_ScriptEmitThroughInternalCall(benchmark::State& state)
{
    ParticleSystem& system = EmittingSystem();
    // A static, so the scripting runtime is started once per process and a null result is
    // remembered for later runs as well.
    static MonoManager* scripts = StartParticleScripting();
    if (scripts == nullptr)
    {
        state.SkipWithError("the scripting runtime did not start");
        return;
    }
    auto* wrapper = static_cast<RadirEngine::ParticleSystem*>(GetManagedWrapper(&system));
    // One emit before the loop supplies the counter and keeps first-call costs out of the timing.
    wrapper->Emit(10);
    state.counters["emitted"] = double(system.GetParticles().Count());
    system.ClearParticles();
    for (auto _ : state)
    {
        wrapper->Emit(10);
        // Emptying the system every pass keeps the particles from piling up. The direct benchmark
        // clears in the same place, so the difference between the two is the route of the call.
        system.ClearParticles();
    }
    DestroyObjectWithChecks(system.GetGameObjectPtr(), true);
}
BENCHMARK(BM_ScriptEmitThroughInternalCall)->Unit(benchmark::kMicrosecond);

// Peer: the same emit called directly, with no sync and no wrapper.
void BM_EmitFromModulesDirectly(benchmark::State& state)
{
    ParticleSystem& system = EmittingSystem();
    system.EmitFromModules(10);
    state.counters["emitted"] = double(system.GetParticles().Count());
    system.ClearParticles();
    for (auto _ : state)
    {
        system.EmitFromModules(10);
        system.ClearParticles();
    }
    DestroyObjectWithChecks(system.GetGameObjectPtr(), true);
}
BENCHMARK(BM_EmitFromModulesDirectly)->Unit(benchmark::kMicrosecond);
} // namespace
