#pragma once

#include "Runtime/Audio/Tests/AudioTestSupport.h"
#include "Runtime/Audio/clip/AudioClip.h"
#include "Runtime/Audio/components/AudioListener.h"
#include "Runtime/Audio/components/AudioSource.h"
#include "Runtime/CoreServices/Math/Vector3f.h"
#include "Runtime/ObjectModel/GameObject.h"

#include <string>
#include <vector>

testing::AssertionResult VectorsNear(const Vector3f& expected, const Vector3f& actual);

// A running audio manager (manual mixing at 48 kHz), a bank file holding one mono PCM16 sample of
// 0.1 s at 48 kHz whose every value is 0.25, clips of it, and game objects with Transforms for
// sources and listeners. Everything made here is destroyed at the end, newest first.
class AudioSceneFixture : public AudioManagerFixture
{
protected:
    static constexpr uint32_t kBankFrames = 4800;
    static constexpr float kBankValue = 0.25f;

    void SetUp() override;
    void TearDown() override;

    // A clip of the bank sample (pre-loaded unless asked otherwise), after-load run.
    AudioClip& MakeClip(bool preload = true);
    Radir::GameObject& MakeGameObject(const char* name, bool active = true);
    template<class T> T& AddComponent(Radir::GameObject& gameObject)
    {
        T* component = static_cast<T*>(Object::CreateByClassID(T::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        component->Reset();
        m_Objects.push_back(component);
        gameObject.AttachComponent(*component);
        return *component;
    }
    AudioSource& MakeSource(AudioClip* clip);
    void Destroy(Object* object);

    // The audio stage of a frame (the manager with its kit update, then the sound manager) and a
    // block of mixed output.
    void Frame();
    std::vector<float> Mix(uint32_t frames);

    std::string m_BankPath;
    uint64_t m_BankSize = 0;
    std::vector<Object*> m_Objects;
};
