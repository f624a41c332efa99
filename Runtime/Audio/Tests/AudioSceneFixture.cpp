/*
 * Builds a small scene for audio tests: it initialises the classes, writes a bank file, starts the
 * manager and hands out clips, game objects and sources. What the factories create goes into
 * m_Objects, which TearDown empties from the back while the manager still exists; Destroy takes an
 * object out of that list early. Frame runs the updates and Mix pulls output, so a test typically
 * plays a source, calls Frame and then reads samples.
 */
#include "Runtime/Audio/Tests/AudioSceneFixture.h"

#include "Platform/AudioKit/System.h"
#include "Platform/AudioKit/Tests/SoundBankBuilder.h"
#include "Runtime/Audio/sound/SoundManager.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/CoreServices/Threads/Thread.h"
#include "Runtime/ObjectModel/MessageDispatchTable.h"
#include "Runtime/ObjectModel/Transform.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <unistd.h>

// Each axis is compared by itself, to 0.0001. A NaN fails, since every such comparison with it is
// false.
testing::AssertionResult VectorsNear(const Vector3f& expected, const Vector3f& actual)
{
    const Vector3f difference = actual - expected;
    if (std::fabs(difference.x) <= 1e-4f && std::fabs(difference.y) <= 1e-4f && std::fabs(difference.z) <= 1e-4f)
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << "expected (" << expected.x << ", " << expected.y << ", " << expected.z
                                       << "), got (" << actual.x << ", " << actual.y << ", " << actual.z << ")";
}

void AudioSceneFixture::SetUp()
{
    AudioManagerFixture::SetUp();
    Thread::InitializeMainThreadID();
    CreateMessageDispatchTable();
    AudioSource::InitializeClass();
    AudioListener::InitializeClass();
    MonoBehaviour::InitializeClass();
    BuildMessageDispatchTable();

    BankBuilder bank;
    BankSample sample;
    sample.length = kBankFrames;
    bank.samples = {sample};
    // 0.25 * 32768 is 8192, or 0x2000, stored low byte first as 00 20. The value is exact in 16
    // bits, so tests can compare output with kBankValue by equality.
    const int16_t value = int16_t(kBankValue * 32768.0f);
    for (uint32_t i = 0; i < kBankFrames; ++i)
    {
        bank.data.push_back(uint8_t(value));
        bank.data.push_back(uint8_t(uint16_t(value) >> 8));
    }
    const std::vector<uint8_t> bytes = bank.Build();
    m_BankSize = bytes.size();
    m_BankPath = testing::TempDir() + "audio-scene-" + std::to_string(getpid()) + ".bank";
    std::ofstream file(m_BankPath, std::ios::binary);
    file.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    // Closed here so that the bank is fully written before a clip points at it.
    file.close();
    StartManager();
}

void AudioSceneFixture::TearDown()
{
    while (!m_Objects.empty())
    {
        Object* object = m_Objects.back();
        m_Objects.pop_back();
        DestroyObjectNow(object);
    }
    AudioManagerFixture::TearDown();
    CleanupMessageDispatchTable();
    std::remove(m_BankPath.c_str());
}

AudioClip& AudioSceneFixture::MakeClip(bool preload)
{
    AudioClip* clip
        = static_cast<AudioClip*>(Object::CreateByClassID(AudioClip::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    m_Objects.push_back(clip);
    clip->m_Frequency = 48000;
    clip->m_Channels = 1;
    clip->m_BitsPerSample = 16;
    clip->m_Length = float(kBankFrames) / 48000.0f;
    clip->m_PreloadAudioData = preload;
    clip->m_Resource.m_Source = m_BankPath.c_str();
    clip->m_Resource.m_Size = m_BankSize;
    // Comes last so that it sees the fields set above; the length, for one, is 4800 / 48000 = 0.1
    // s.
    clip->OnAfterLoad(kAwakeFromFileLoad);
    return *clip;
}

Radir::GameObject& AudioSceneFixture::MakeGameObject(const char* name, bool active)
{
    Radir::GameObject* gameObject = static_cast<Radir::GameObject*>(
        Object::CreateByClassID(Radir::GameObject::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    m_Objects.push_back(gameObject);
    gameObject->Reset();
    gameObject->SetName(name);
    // Listed after its game object, the Transform is destroyed before it. It is also in place
    // before activation.
    AddComponent<Transform>(*gameObject);
    if (active)
        gameObject->Activate();
    return *gameObject;
}

AudioSource& AudioSceneFixture::MakeSource(AudioClip* clip)
{
    Radir::GameObject& gameObject = MakeGameObject("Source");
    AudioSource& source = AddComponent<AudioSource>(gameObject);
    source.SetClip(clip);
    return source;
}

void AudioSceneFixture::Destroy(Object* object)
{
    // Taken off the list first, or TearDown would destroy it a second time.
    m_Objects.erase(std::remove(m_Objects.begin(), m_Objects.end(), object), m_Objects.end());
    DestroyObjectNow(object);
}

void AudioSceneFixture::Frame()
{
    m_Manager->Update();
    m_Manager->GetSoundManager()->Update();
}

std::vector<float> AudioSceneFixture::Mix(uint32_t frames)
{
    // Two floats a frame, left then right: 1,024 frames give 2,048 values, the last at index 2047.
    std::vector<float> output(size_t(frames) * 2);
    m_Manager->GetAudioKitSystem()->mixFrames(output.data(), frames);
    return output;
}
