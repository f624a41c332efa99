// A frame of 200 audio sources each starting a one-shot and stopping it again, through the source
// layer (sources, clip, sound manager, channel instances), beside the same kit calls made
// directly on one kit sound.
#include "Platform/AudioKit/AudioKitDevice.h"
#include "Platform/AudioKit/Channel.h"
#include "Platform/AudioKit/Sound.h"
#include "Platform/AudioKit/System.h"
#include "Runtime/Audio/Benchmarks/AudioBenchmarkSupport.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Audio/clip/AudioClip.h"
#include "Runtime/Audio/components/AudioSource.h"
#include "Runtime/Audio/sound/SoundManager.h"
#include "Runtime/CoreServices/Threads/Thread.h"
#include "Runtime/ObjectModel/GameManagerTable.h"
#include "Runtime/ObjectModel/GameObject.h"
#include "Runtime/ObjectModel/Transform.h"

#include <benchmark/benchmark.h>
#include <filesystem>

#include <cstdio>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{
constexpr int kOneShotSources = 200;
constexpr uint32_t kOneShotFrames = 4800;

// A bank of one mono PCM16 sample of 0.1 s at 48 kHz (frequency index 9).
std::string WriteOneShotBank(uint64_t& size)
{
    std::vector<uint8_t> bank = {'F', 'S', 'B', '5'};
    // Writes the low byte first, whatever the host's byte order: 19,200 (0x4B00) becomes 00 4B 00
    // 00.
    const auto put = [&bank](uint32_t value)
    {
        for (int i = 0; i < 4; ++i)
            bank.push_back(uint8_t(value >> (8 * i)));
    };
    // The sample's packed entry: the frequency index from bit 1 and the frame count from bit 34.
    // The 64 bits go out as two words, 9 << 1 = 18 and 4,800 << 2 = 19,200.
    const uint64_t header = uint64_t(9) << 1 | uint64_t(kOneShotFrames) << 34;
    put(1);
    put(1);
    put(8);
    put(0);
    // Data size in bytes, two per frame: 9,600. It must agree with the resize that appends the
    // samples.
    put(kOneShotFrames * 2);
    put(2);
    put(0);
    put(0);
    bank.resize(bank.size() + 24, 0);
    put(uint32_t(header));
    put(uint32_t(header >> 32));
    // Sample data, every byte 0x10. The finished bank is 36 + 24 + 8 + 9,600 = 9,668 bytes, the
    // size returned through the reference.
    bank.resize(bank.size() + kOneShotFrames * 2, 0x10);
    size = bank.size();
    // The process ID keeps benchmark processes running at the same time from sharing a file. The
    // benchmark that asked for the bank removes it.
    const std::string path = (std::filesystem::temp_directory_path() / "radir-oneshot-bench-").string()
        + std::to_string(getpid()) + ".bank";
    // The temporary stream closes at the end of this statement, so the file is written out before
    // the path is returned.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bank.data()), std::streamsize(bank.size()));
    return path;
}

template<class T> T* MakeOneShotObject()
{
    T* object = static_cast<T*>(Object::CreateByClassID(T::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    object->Reset();
    return object;
}

AudioManager* StartOneShotManager()
{
    EnsureAudioBenchmarkEnvironment();
    Thread::InitializeMainThreadID();
    AudioKit::DeviceProfile profile;
    profile.manualMixing = true;
    profile.sampleRate = 48000;
    AudioKit::SetDeviceProfile(profile);
    AudioManager* manager = MakeOneShotObject<AudioManager>();
    // Set before OnAfterLoad so that it is in place for start-up; 1,024 leaves room for the 200
    // one-shots started together.
    manager->SetVirtualVoiceCount(1024);
    SetGameManager(kAudioManagerSlot, manager);
    manager->OnAfterLoad(kAwakeFromFileLoad);
    return manager;
}

void BM_SourcesStartAndStopOneShots(benchmark::State& state)
{
    AudioManager* manager = StartOneShotManager();
    uint64_t size = 0;
    const std::string path = WriteOneShotBank(size);
    AudioClip* clip = MakeOneShotObject<AudioClip>();
    // These fields have to agree with the bank: 4,800 frames at 48 kHz give the 0.1 s.
    clip->m_Frequency = 48000;
    clip->m_Channels = 1;
    clip->m_Length = 0.1f;
    clip->m_Resource.m_Source = path.c_str();
    clip->m_Resource.m_Size = size;
    clip->OnAfterLoad(kAwakeFromFileLoad);

    std::vector<Object*> objects;
    std::vector<AudioSource*> sources;
    for (int i = 0; i < kOneShotSources; ++i)
    {
        Radir::GameObject* gameObject = MakeOneShotObject<Radir::GameObject>();
        Transform* transform = MakeOneShotObject<Transform>();
        gameObject->AttachComponent(*transform);
        gameObject->Activate();
        AudioSource* source = MakeOneShotObject<AudioSource>();
        // Cleared before attaching, because the game object is already active by then.
        source->SetPlayOnAwake(false);
        gameObject->AttachComponent(*source);
        // Components come ahead of their game object, and the clean-up loop destroys in this
        // order.
        objects.insert(objects.end(), {source, transform, gameObject});
        sources.push_back(source);
    }

    // All 200 sources start before the first is stopped, so the one-shots overlap; the two updates
    // then close the frame in the order AudioModule::Update uses.
    const auto frame = [&] {
        for (AudioSource* source : sources)
            source->PlayOneShot(*clip, 0.5f);
        for (AudioSource* source : sources)
            source->Stop(true);
        manager->Update();
        manager->GetSoundManager()->Update();
    };
    // One untimed frame fills the block pools, so the count taken next leaves their first growth
    // out of the counter.
    frame();
    const auto heapBlocks = [] {
        return SoundChannelInstance::GetBlockPool().GetHeapAllocationCount()
            + AudioWeakPtr<SoundChannelInstance>::GetBlockPool().GetHeapAllocationCount();
    };
    const size_t before = heapBlocks();
    for (auto _ : state)
        frame();
    // Channel objects and weak-pointer blocks the frames took from the heap (0 once warmed up).
    state.counters["channel_heap_blocks"] = double(heapBlocks() - before) / double(state.iterations());
    for (Object* object : objects)
        DestroyObjectNow(object);
    // The clip and the manager go before the file that the clip's resource points to.
    DestroyObjectNow(clip);
    DestroyObjectNow(manager);
    std::remove(path.c_str());
}
BENCHMARK(BM_SourcesStartAndStopOneShots)->Unit(benchmark::kMicrosecond);

void BM_KitStartsAndStopsOneShots(benchmark::State& state)
{
    AudioManager* manager = StartOneShotManager();
    uint64_t size = 0;
    const std::string path = WriteOneShotBank(size);
    AudioKit::System& system = *manager->GetAudioKitSystem();
    AudioKit::CreateSoundInfo info {};
    info.cbsize = sizeof(info);
    info.length = uint32_t(size);
    info.suggestedSoundType = AudioKit::kSoundTypeBank;
    AudioKit::Sound* bank = nullptr;
    system.createSound(path.c_str(), AudioKit::kModeCreateSample, &info, &bank);
    AudioKit::Sound* sound = nullptr;
    bank->getSubSound(0, &sound);

    std::vector<AudioKit::Channel*> channels(kOneShotSources);
    for (auto _ : state)
    {
        for (AudioKit::Channel*& channel : channels)
        {
            // Started paused so the volume is set before any of the sound is mixed. The loop
            // reference stores the channel in the vector for the stop loop.
            system.playSound(sound, manager->GetChannelGroup_FX_UseVolume(), true, &channel);
            channel->setVolume(0.5f);
            channel->setPaused(false);
        }
        for (AudioKit::Channel* channel : channels)
            channel->stop();
        system.update();
    }
    bank->release();
    DestroyObjectNow(manager);
    std::remove(path.c_str());
}
BENCHMARK(BM_KitStartsAndStopsOneShots)->Unit(benchmark::kMicrosecond);
} // namespace
