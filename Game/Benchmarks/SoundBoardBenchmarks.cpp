// The sound board's per-frame fades: a released whoosh and a running boost loop stepping their
// fade and setting their source's volume each frame, with the managed bytes a frame allocates
// (the goal is none). The source's natives and the frame time are stand-ins (the audio module and
// the time manager are not in this program), so the figure is the script side's own cost.
#include "Game/Flow/Sound/HeldSound.h"
#include "Game/Flow/Sound/LoopingSound.h"
#include "Game/GameNames.h"
#include "Game/GameRegistration.h"
#include "Game/Tests/LevelBuilder.h"
#include "Platform/ScriptingRuntime/GCHandle.h"
#include "Platform/ScriptingRuntime/InternalCalls.h"
#include "Platform/ScriptingRuntime/Objects.h"
#include "Runtime/Mono/ScriptingObjectWrapper.h"
#include "Runtime/ObjectModel/GameObjectUtility.h"
#include "Runtime/ObjectModel/Transform.h"
#include "ScriptApi/Benchmarks/ScriptApiBenchmarkEngine.h"
#include "ScriptApi/Widgets/WidgetsNames.h"

#include <benchmark/benchmark.h>

namespace
{
float s_Volume = 0.0f;
bool s_Playing = true;

void SetVolume(RadirEngine::AudioSource*, float value)
{
    s_Volume = value;
}

bool IsPlaying(RadirEngine::AudioSource*)
{
    return s_Playing;
}

void Stop(RadirEngine::AudioSource*)
{
    s_Playing = false;
}

// A frame of 60 Hz: the program has no time manager.
float FrameTime()
{
    return 1.0f / 60.0f;
}

struct Fades
{
    Game::HeldSound* held;
    Game::LoopingSound* loop;
};

// The source wraps a live native object (a transform), as scripts hold a source.
Fades MakeFades()
{
    GameTests::LevelBuilder::RegisterLevelModules();
    SetBenchmarkProgramImage(&RegisterGame, kGameImageName, RadirEngine::UI::kWidgetsImageName);
    StartEngineForBenchmarks();
    using managed::InternalCalls::Add;
    Add("RadirEngine.AudioSource::set_volume(System.Single)", reinterpret_cast<const void*>(&SetVolume));
    Add("RadirEngine.AudioSource::get_isPlaying()", reinterpret_cast<const void*>(&IsPlaying));
    Add("RadirEngine.AudioSource::Stop()", reinterpret_cast<const void*>(&Stop));
    managed::InternalCalls::Replace(
        "RadirEngine.Time::get_unscaledDeltaTime()", reinterpret_cast<const void*>(&FrameTime));
    Radir::GameObject* holder = CreateGameObject("fades", "Transform", nullptr);
    auto* source
        = static_cast<RadirEngine::AudioSource*>(managed::NewObject(managed::ClassOf<RadirEngine::AudioSource>()));
    auto* wrapper = static_cast<RadirEngine::Object*>(static_cast<void*>(GetManagedWrapper(holder->GetTransform())));
    source->instanceID = wrapper->instanceID;
    source->cachedPtr = wrapper->cachedPtr;
    Fades fades {managed::New<Game::HeldSound>(), managed::New<Game::LoopingSound>()};
    for (Game::FadingSound* sound :
        {static_cast<Game::FadingSound*>(fades.held), static_cast<Game::FadingSound*>(fades.loop)})
    {
        managed::GCHandle::NewPinned(sound);
        sound->source = source;
        sound->volume = 0.8f;
    }
    fades.loop->targetLevel = 0.8f;
    fades.loop->active = true;
    return fades;
}

void BM_SoundBoardFades(benchmark::State& state)
{
    static const Fades fades = MakeFades();
    const ManagedAllocationMark before = MarkManagedAllocations();
    for (auto _ : state)
    {
        // A whoosh released anew each frame, so every frame does the whole fading step.
        fades.held->active = false;
        fades.held->fade = 1.0f;
        s_Playing = true;
        fades.held->Update();
        fades.loop->Update();
        benchmark::DoNotOptimize(s_Volume);
    }
    CountManagedBytes(state, before);
}
BENCHMARK(BM_SoundBoardFades);
} // namespace
