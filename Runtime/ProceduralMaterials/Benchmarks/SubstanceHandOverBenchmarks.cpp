// One step of the substance system handing 40 materials' outputs (256 x 256 RGBA each) to their
// textures, beside a plain loop that uploads the same buffers straight to the same textures. The
// worst step of each run is reported with the mean.
#include "Runtime/CoreServices/Memory/MemoryManager.h"
#include "Runtime/CoreServices/Threads/Thread.h"
#include "Runtime/CoreServices/Utilities/StartupShutdownTable.h"
#include "Runtime/Device/GfxDeviceSetup.h"
#include "Runtime/Device/Tests/RecordingGfxDevice.h"
#include "Runtime/ObjectModel/Object.h"
#include "Runtime/ProceduralMaterials/ProceduralMaterial.h"
#include "Runtime/ProceduralMaterials/ProceduralTexture.h"
#include "Runtime/ProceduralMaterials/SubstanceSystem.h"
#include "Runtime/Texturing/TexturingRegistration.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <vector>

namespace
{
// Taken from the system's own limit, so the timed Update carries the largest load it accepts in
// one step.
constexpr int kHandOverMaterials = SubstanceSystem::kMaxHandOversPerUpdate;
constexpr uint16_t kHandOverSide = 256;

// Places the object in labelled memory and gives it an instance ID, which the commands below need
// because they name materials and textures by ID. Reset and OnAfterLoad are not run, so the
// objects stay as constructed.
template<class T> T* NewHandOverObject()
{
    void* memory = MallocLabeled(sizeof(T), alignof(T), kMemBaseObject, 0, "", 0);
    T* object = new (memory) T(kMemBaseObject, kCreateObjectDefault);
    Object::AssignNewInstanceID(object);
    return object;
}

// A function-local static, so the device outlives every scene; the engine keeps using the pointer
// set in HandOverScene.
RecordingGfxDevice& HandOverDevice()
{
    static RecordingGfxDevice device(8);
    return device;
}

struct HandOverScene
{
    HandOverScene()
    {
        // The library may call a benchmark function several times while it looks for an iteration
        // count, and each call builds a scene. The static initializer limits the engine startup to
        // the first one.
        static bool started = []
        {
            RunStartupCallbacks();
            RegisterTexturing();
            Object::BuildClassRegistry();
            Thread::InitializeMainThreadID();
            SetGfxDevice(&HandOverDevice());
            SetRealGfxDevice(&HandOverDevice());
            return true;
        }();
        (void)started;
        // Material i is paired with texture i; both loops below rely on this.
        for (int i = 0; i < kHandOverMaterials; ++i)
        {
            materials.push_back(NewHandOverObject<ProceduralMaterial>());
            textures.push_back(NewHandOverObject<ProceduralTexture>());
        }
    }
    ~HandOverScene()
    {
        for (Object* object : materials)
            DestroyObjectNow(object);
        for (Object* object : textures)
            DestroyObjectNow(object);
    }

    // Makes a new 262144-byte buffer (256 x 256 x 4) on each call. Whoever receives the output has
    // to free it: the plain loop does so through FreeSubstanceOutput.
    static SubstanceOutputTexture MakeOutput()
    {
        SubstanceOutputTexture output;
        output.width = output.height = kHandOverSide;
        output.mipmapCount = 1;
        const size_t size = size_t(kHandOverSide) * kHandOverSide * 4;
        output.buffer = SubstanceSystem::OnMalloc(size, 16);
        // Writing the whole buffer here also keeps the cost of first touching its memory out of
        // the timed part.
        std::memset(output.buffer, 0x5A, size);
        return output;
    }

    std::vector<ProceduralMaterial*> materials;
    std::vector<ProceduralTexture*> textures;
};

void ReportWorst(benchmark::State& state, double worst)
{
    // Seconds to milliseconds: 0.0025 is reported as 2.5.
    state.counters["worst_ms"] = worst * 1000.0;
}

void BM_SubstanceHandOverOf40(benchmark::State& state)
{
    HandOverScene scene;
    SubstanceSystem system;
    SetSubstanceSystem(&system);
    double worst = 0;
    for (auto _ : state)
    {
        // Clearing the recorded calls and making the outputs are not part of a hand-over, so they
        // run with the timer stopped.
        state.PauseTiming();
        HandOverDevice().ClearCalls();
        for (int i = 0; i < kHandOverMaterials; ++i)
        {
            SubstanceCommand command = SubstanceCommand::WithIDs(
                kOutputReady, scene.materials[size_t(i)]->GetInstanceID(), scene.textures[size_t(i)]->GetInstanceID());
            command.SetData(HandOverScene::MakeOutput());
            system.PostToMain(command);
        }
        state.ResumeTiming();
        // The library reports the mean over the iterations, so the slowest step needs its own
        // clock around the same call.
        const auto start = std::chrono::steady_clock::now();
        system.Update(true);
        worst = std::max(worst, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        state.PauseTiming();
        // The next step hands the fence to the worker, whose wait runs here.
        system.Update(true);
        system.RunWorkerBatch();
        state.ResumeTiming();
    }
    ReportWorst(state, worst);
    // system is destroyed before scene, in reverse order of declaration. Clearing the global
    // pointer first means that the materials, when the scene destroys them, do not reach a system
    // that is gone.
    SetSubstanceSystem(nullptr);
}
BENCHMARK(BM_SubstanceHandOverOf40)->Unit(benchmark::kMillisecond);

void BM_PlainUploadOf40(benchmark::State& state)
{
    HandOverScene scene;
    std::vector<SubstanceOutputTexture> outputs(kHandOverMaterials);
    double worst = 0;
    for (auto _ : state)
    {
        state.PauseTiming();
        HandOverDevice().ClearCalls();
        // The buffers of the previous iteration were freed in the timed loop, so each entry gets a
        // new one here.
        for (SubstanceOutputTexture& output : outputs)
            output = HandOverScene::MakeOutput();
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < kHandOverMaterials; ++i)
        {
            scene.textures[size_t(i)]->UploadSubstanceTexture(outputs[size_t(i)]);
            // Freed inside the timed section, so the figure covers the whole life of a buffer
            // after generation: upload and release.
            FreeSubstanceOutput(outputs[size_t(i)].buffer);
        }
        worst = std::max(worst, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    ReportWorst(state, worst);
}
BENCHMARK(BM_PlainUploadOf40)->Unit(benchmark::kMillisecond);
} // namespace
