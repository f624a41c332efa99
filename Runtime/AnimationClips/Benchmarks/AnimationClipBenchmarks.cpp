// Loading clips from their streams beside a plain copy of the same bytes, and firing a frame's
// animation events beside calling the same script method directly.
#include "Runtime/AnimationClips/Benchmarks/AnimationBenchmarkEngine.h"
#include "Runtime/AnimationClips/Benchmarks/AnimationEventBenchScripts.h"
#include "Runtime/AnimationClips/Clip/AnimationClip.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/ScriptingAPI.h"
#include "Runtime/Mono/ScriptingClassLookup.h"
#include "Runtime/Mono/ScriptingInvocation.h"
#include "Runtime/ObjectModel/GameObject.h"
#include "Runtime/ObjectModel/GameObjectUtility.h"
#include "Runtime/Serialization/Transfer/BlockMemoryCacheWriter.h"
#include "Runtime/Serialization/Transfer/MemoryCacherReadBlocks.h"
#include "Runtime/Serialization/Transfer/TransferInstantiation.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <vector>

namespace
{
// Together 200 clips of 50 curves with 30 keys each, or 300,000 keys loaded per iteration.
constexpr int kBenchClipCount = 200;
constexpr int kBenchCurvesPerClip = 50;
constexpr int kBenchKeysPerCurve = 30;
constexpr int kBenchEventsPerFrame = 100;

AnimationClip* NewBenchClip()
{
    return static_cast<AnimationClip*>(
        Object::CreateByClassID(AnimationClip::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
}

// 50 curves of 30 keys: 10 rotations, 20 positions, 20 float properties.
std::vector<uint8_t> BenchClipStream(int seed)
{
    // The clip is only a source for the stream: it is filled, written out and destroyed, and the
    // bytes are what the caller keeps.
    AnimationClip* clip = NewBenchClip();
    clip->SetName("Bench");
    for (int c = 0; c < kBenchCurvesPerClip; ++c)
    {
        const CoreString path(("Root/Bone" + std::to_string(c)).c_str());
        for (int k = 0; k < kBenchKeysPerCurve; ++k)
        {
            const float time = float(k) / 30.0f;
            // The seed shifts the sine, so each clip gets its own values: seed 1, curve 2 and key
            // 3 give sin(6).
            const float value = std::sin(float(seed + c + k));
            // Curves 0 to 9 are rotations, 10 to 29 positions and 30 to 49 floats.
            if (c < 10)
            {
                // The first key opens a new curve, and the later keys of the same c reach it
                // through back().
                if (k == 0)
                    clip->m_RotationCurves.emplace_back().path = path;
                clip->m_RotationCurves.back().curve.AddKey(
                    KeyframeTpl<Quaternionf>(time, Quaternionf(value, 0.0f, 0.0f, 1.0f)));
            }
            else if (c < 30)
            {
                if (k == 0)
                    clip->m_PositionCurves.emplace_back().path = path;
                clip->m_PositionCurves.back().curve.AddKey(KeyframeTpl<Vector3f>(time, Vector3f(value, 0.0f, 1.0f)));
            }
            else
            {
                if (k == 0)
                {
                    clip->m_FloatCurves.emplace_back().path = path;
                    clip->m_FloatCurves.back().attribute = "m_Alpha";
                    clip->m_FloatCurves.back().classID = 212;
                }
                clip->m_FloatCurves.back().curve.AddKey(Keyframe(time, value));
            }
        }
    }
    BlockMemoryCacheWriter writer(kMemSerialization);
    StreamWriteTransfer transfer(0);
    transfer.SetWriter(writer);
    clip->RunTransfer(transfer);
    // The transfer is completed before the length is read, because the buffer below is sized from
    // that length.
    transfer.Complete();
    std::vector<uint8_t> bytes(writer.GetFileLength());
    // The writer keeps its data in blocks; reading them back through a cache reader joins them
    // into one contiguous vector.
    MemoryCacherReadBlocks reader(writer.GetBlocks(), uint32_t(bytes.size()), writer.GetCacheSize());
    ReadFileCache(reader, bytes.data(), 0, bytes.size());
    DestroyObjectNow(clip);
    return bytes;
}

// Each stream as one block, the way a file's cache hands a small object over.
struct BenchClipStreams
{
    BenchClipStreams()
    {
        // The engine has to be up before BenchClipStream creates its first clip.
        StartAnimationBenchmarkEngine();
        for (int i = 0; i < kBenchClipCount; ++i)
        {
            // The clip's index is its seed.
            streams.push_back(BenchClipStream(i));
            // The bytes handled in one iteration. Loading and copying both report this number, so
            // their bytes per second can be compared directly.
            total += streams.back().size();
        }
    }
    std::vector<std::vector<uint8_t>> streams;
    size_t total = 0;
};

// The streams are built once, on the first call, and serve both the load benchmark and its peer.
BenchClipStreams& Streams()
{
    static BenchClipStreams streams;
    return streams;
}

void BM_LoadClips(benchmark::State& state)
{
    BenchClipStreams& source = Streams();
    // Holds the loaded clips until the timer is paused, so that destroying them stays out of the
    // load time.
    std::vector<AnimationClip*> clips(kBenchClipCount, nullptr);
    for (auto _ : state)
    {
        for (int i = 0; i < kBenchClipCount; ++i)
        {
            std::vector<uint8_t>& bytes = source.streams[size_t(i)];
            uint8_t* block = bytes.data();
            // The reader takes an array of block pointers, so it gets the address of a single one.
            // With the cache size equal to the stream's length, the whole stream is block 0.
            MemoryCacherReadBlocks reader(&block, uint32_t(bytes.size()), bytes.size());
            AnimationClip* clip = NewBenchClip();
            StreamReadTransfer transfer(0);
            transfer.SetReader(reader, 0, bytes.size());
            clip->RunTransfer(transfer);
            transfer.End();
            // Timed as part of the load, since a clip read from a file goes through this step too.
            clip->OnAfterLoad(kAwakeFromFileLoad);
            clips[size_t(i)] = clip;
        }
        // Only reading and the after-load step are measured; the clips are destroyed here so that
        // each iteration starts without them.
        state.PauseTiming();
        for (AnimationClip*& clip : clips)
            DestroyObjectNow(clip);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kBenchClipCount);
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(source.total));
}
BENCHMARK(BM_LoadClips)->Unit(benchmark::kMillisecond);

// The peer: the same bytes copied.
void BM_CopyClipBytes(benchmark::State& state)
{
    BenchClipStreams& source = Streams();
    // Allocated once, large enough for all streams end to end, so the loop times nothing but
    // copying.
    std::vector<uint8_t> destination(source.total);
    for (auto _ : state)
    {
        // Offset of the next stream in the destination; it reaches source.total after the last
        // one.
        size_t at = 0;
        for (const std::vector<uint8_t>& bytes : source.streams)
        {
            std::memcpy(destination.data() + at, bytes.data(), bytes.size());
            at += bytes.size();
        }
        benchmark::DoNotOptimize(destination.data());
        // Makes the compiler assume the copied bytes are read, so it cannot drop the copies.
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kBenchClipCount);
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(source.total));
}
BENCHMARK(BM_CopyClipBytes)->Unit(benchmark::kMillisecond);

// A game object with the script component, and a clip of 100 float events across one second.
struct EventScene
{
    EventScene()
    {
        // Starts the engine as well, and must come before the script class is looked up by name.
        StartAnimationBenchmarkScripting();
        gameObject = CreateGameObject("Animated", "Transform", nullptr);
        CoreString error;
        ScriptingClassPtr klass = ScriptingClassFromName("", "AnimationEventBench", "EventSink");
        // The script class is passed along with the native class ID, which makes this component an
        // EventSink.
        behaviour = static_cast<MonoBehaviour*>(AddComponent(*gameObject, MonoBehaviour::kClassID, klass, &error));
        clip = NewBenchClip();
        for (int i = 0; i < kBenchEventsPerFrame; ++i)
        {
            AnimationEvent event;
            // Times run from 0.01 for the first event to 1.0 for the last, with none at 0, where
            // the fired window begins.
            event.time = float(i + 1) / kBenchEventsPerFrame;
            event.functionName = "OnStep";
            event.floatParameter = 1.0f;
            clip->m_Events.push_back(event);
        }
    }
    Radir::GameObject* gameObject = nullptr;
    MonoBehaviour* behaviour = nullptr;
    AnimationClip* clip = nullptr;
};

EventScene& Events()
{
    static EventScene scene;
    return scene;
}

void BM_FireAnimationEvents(benchmark::State& state)
{
    EventScene& scene = Events();
    // The window from 0 to 1 second spans the times of all 100 events, which is the count reported
    // as items below.
    for (auto _ : state)
        scene.clip->FireAnimationEvents(*scene.behaviour, nullptr, nullptr, false, 0.0f, 1.0f);
    state.SetItemsProcessed(state.iterations() * kBenchEventsPerFrame);
}
BENCHMARK(BM_FireAnimationEvents)->Unit(benchmark::kMicrosecond);

// The peer: the same method invoked directly with the same argument, the lookup done once.
void BM_CallEventMethodsDirectly(benchmark::State& state)
{
    EventScene& scene = Events();
    // Looked up from the component's own class, so both benchmarks call the same OnStep on the
    // same object.
    ScriptingMethodPtr method = FindMethodInHierarchy("OnStep", scene.behaviour->GetClass(), nullptr);
    for (auto _ : state)
    {
        for (int i = 0; i < kBenchEventsPerFrame; ++i)
        {
            // A new invocation for each call, because AddFloat appends to its argument list.
            ScriptingInvocation invocation(method);
            invocation.object = scene.behaviour->GetInstance();
            // The same value that the clip's events carry.
            invocation.arguments.AddFloat(1.0f);
            ScriptingExceptionPtr exception = nullptr;
            benchmark::DoNotOptimize(invocation.Invoke(&exception));
        }
    }
    state.SetItemsProcessed(state.iterations() * kBenchEventsPerFrame);
}
BENCHMARK(BM_CallEventMethodsDirectly)->Unit(benchmark::kMicrosecond);
} // namespace
