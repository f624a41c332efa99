// The mixer's cost per 1,024-frame block at 48 kHz (21.3 ms of sound) with 32 3D voices asking the
// engine's rolloff callback every block, with and without two script filters in the listener's
// effect group. The filters are script behaviours running through the scripting runtime, as in the
// player.
#include "Platform/AudioKit/AudioKitDevice.h"
#include "Platform/AudioKit/Channel.h"
#include "Platform/AudioKit/ChannelGroup.h"
#include "Platform/AudioKit/DSP.h"
#include "Platform/AudioKit/Sound.h"
#include "Platform/AudioKit/System.h"
#include "Platform/ScriptingRuntime/ClassBuilder.h"
#include "Platform/ScriptingRuntime/MetadataFile.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Audio/AudioModule.h"
#include "Runtime/Audio/Benchmarks/AudioBenchmarkSupport.h"
#include "Runtime/CoreServices/Threads/Thread.h"
#include "Runtime/Mono/EngineScriptImage.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingClassLookup.h"
#include "Runtime/Mono/ScriptingStartup.h"
#include "Runtime/ObjectModel/Behaviour.h"
#include "Runtime/ObjectModel/GameManagerTable.h"
#include "Runtime/ObjectModel/GameObject.h"
#include "Runtime/ObjectModel/GameObjectUtility.h"
#include "ScriptApi/Core/MonoBehaviour.h"
#include "ScriptApi/ScriptApiRegistration.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace AudioFilterBench
{
// Halves every sample: a filter with the work of a typical volume or mix script.
struct HalvingFilter : RadirEngine::MonoBehaviour
{
    // Scales the block in place. The array's length already counts every float in it, so the
    // second argument isn't needed.
    void OnAudioFilterRead(managed::ArrayOf<float>* data, int32_t)
    {
        float* samples = data->Data();
        for (size_t i = 0; i < size_t(data->length); ++i)
            samples[i] *= 0.5f;
    }
};
RADIR_MANAGED_TYPE(HalvingFilter);

RADIR_MANAGED_CLASS(HalvingFilter, RadirEngine::MonoBehaviour, "", "HalvingFilter")
{
    RADIR_METHOD(OnAudioFilterRead);
}

// The image name has to match the one passed to FindScriptingClass in the benchmark, or the lookup
// finds no class there.
const managed::ImageDefinition kFilterBenchImage
    = managed::MakeImageDefinition<HalvingFilter>("AudioFilterBenchScripts.dll");
} // namespace AudioFilterBench

namespace
{
constexpr int kFilterBenchVoices = 32;
constexpr unsigned int kFilterBenchBlock = 1024;
constexpr int kFilterBenchRate = 48000;

// Brings up scripting once per process, since the benchmark function can be entered several times.
// The image is registered before the metadata is written and the runtime started, and the runtime
// is started before the MonoManager loads its assemblies.
void EnsureFilterBenchScripting()
{
    static bool ready = false;
    if (ready)
        return;
    ready = true;
    EnsureAudioBenchmarkEnvironment();
    Thread::InitializeMainThreadID();
    InstallComponentRulesInGameObject();
    Behaviour::InitializeClass();
    CreateAudioModule();
    RegisterScriptApi();
    RegisterEngineScriptImage();
    managed::Registry::RegisterImage(AudioFilterBench::kFilterBenchImage);
    // Static so the captureless exit handler can use it. It is also constructed before std::atexit
    // is called, and exit work runs in reverse order, so the string is still alive when the
    // handler removes the folder.
    static const std::string folder = (std::filesystem::temp_directory_path() / "radir-audio-filter-bench").string();
    std::filesystem::create_directories(folder + "/Metadata");
    // A run leaves nothing behind.
    std::atexit([] { std::filesystem::remove_all(folder); });
    std::string error;
    managed::MetadataFile::Write(folder + "/Metadata/global-metadata.dat", &error);
    const char* arguments[] = {""};
    InitScriptingRuntime(folder.c_str(), folder.c_str(), 1, arguments);
    auto* scripts = static_cast<MonoManager*>(
        Object::CreateByClassID(MonoManager::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    scripts->SetAssemblyNames({kEngineScriptImageName, AudioFilterBench::kFilterBenchImage.name});
    scripts->OnAfterLoad(kAwakeFromFileLoad);
}

void BM_Mixer32ThreeDVoicesWithScriptFilters(benchmark::State& state)
{
    EnsureFilterBenchScripting();
    AudioManager* manager = StartManualMixAudioManager(kFilterBenchRate);
    AudioKit::System& system = *manager->GetAudioKitSystem();

    std::vector<std::vector<float>> buffers(kFilterBenchVoices, std::vector<float>(kFilterBenchRate));
    for (int voice = 0; voice < kFilterBenchVoices; ++voice)
    {
        // Each voice gets one second of sine at a whole number of hertz, from 110 for voice 0 to
        // 730 for voice 31. A second therefore holds complete cycles and the loop point has no
        // jump.
        for (int i = 0; i < kFilterBenchRate; ++i)
            buffers[voice][i] = float(std::sin(6.283185307 * (110.0 + 20.0 * voice) * i / kFilterBenchRate));
        AudioKit::CreateSoundInfo info {};
        info.cbsize = sizeof(info);
        // Raw memory carries no header, so the length in bytes and the format must be given:
        // 48,000 mono floats are 192,000 bytes.
        info.length = unsigned(kFilterBenchRate * sizeof(float));
        info.numChannels = 1;
        info.defaultFrequency = kFilterBenchRate;
        info.format = AudioKit::kFormatPCMFloat;
        AudioKit::Sound* sound = nullptr;
        system.createSound(reinterpret_cast<const char*>(buffers[voice].data()),
            AudioKit::kModeOpenMemory | AudioKit::kModeOpenRaw | AudioKit::kModeLoopNormal | AudioKit::kMode3D, &info,
            &sound);
        AudioKit::Channel* channel = nullptr;
        system.playSound(sound, manager->GetChannelGroup_FX_UseVolume(), false, &channel);
        // 32 voices at 0.02 add up to at most 0.64, before any 3D attenuation.
        channel->setVolume(0.02f);
        const AudioKit::Vector3 position {float(voice), 1.0f, 0.0f};
        channel->set3DAttributes(&position, nullptr);
    }

    std::vector<Radir::GameObject*> holders;
    ScriptingClassPtr filterClass = FindScriptingClass("AudioFilterBenchScripts.dll", "", "HalvingFilter");
    // The benchmark argument is the number of filters, 0 or 2. A null class ends the loop at once,
    // so no holders are made.
    for (int64_t i = 0; i < state.range(0) && filterClass != nullptr; ++i)
    {
        Radir::GameObject* holder = CreateGameObject("Filter", "Transform", nullptr);
        CoreString error;
        auto* behaviour = static_cast<MonoBehaviour*>(AddComponent(*holder, MonoBehaviour::kClassID, filterClass, &error));
        // Without a behaviour or a DSP nothing is added to the group, but the holder is still
        // recorded for destruction.
        if (AudioKit::DSP* dsp = behaviour != nullptr ? behaviour->GetOrCreateFilterDSP() : nullptr)
            manager->GetChannelGroup_FX_IgnoreVolume()->addDSP(dsp, nullptr);
        holders.push_back(holder);
    }

    std::vector<float> out(kFilterBenchBlock * 2);
    for (auto _ : state)
    {
        system.mixFrames(out.data(), kFilterBenchBlock);
        benchmark::DoNotOptimize(out.data());
    }
    // Share of real time spent mixing: run time over sound produced. 1,000 iterations make about
    // 21.33 s of sound, so 0.2133 s of run time reports 0.01.
    state.counters["block_share"] = benchmark::Counter(double(state.iterations()) * kFilterBenchBlock / kFilterBenchRate,
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    // Filter holders go before the manager, and the slot is emptied before the manager is
    // destroyed, so it doesn't keep a pointer to a dead object.
    for (Radir::GameObject* holder : holders)
        DestroyObjectWithChecks(holder, true);
    SetGameManager(kAudioManagerSlot, nullptr);
    DestroyObjectNow(manager);
}
BENCHMARK(BM_Mixer32ThreeDVoicesWithScriptFilters)->Arg(0)->Arg(2)->Unit(benchmark::kMicrosecond);
} // namespace
