/*
 * Connects a script behaviour to a kit DSP through a tagged record in the DSP's user data, and
 * runs the script on the blocks the mixer delivers. SetupDSP makes the record and the DSP. From
 * then on the mixer enters at ScriptFilterReadCallback, which finds the filter from the DSP, and
 * Process copies the block into a managed array, invokes the script and copies the result out.
 * ReleaseDSP undoes the set-up, and the destructor cuts the behaviour link before calling it.
 */
#include "Runtime/Audio/filters/AudioCustomFilter.h"

#include "Platform/AudioKit/DSP.h"
#include "Platform/AudioKit/System.h"
#include "Runtime/Audio/AudioKitCheck.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Audio/components/AudioListener.h"
#include "Runtime/Audio/components/AudioSource.h"
#include "Runtime/Audio/filters/ScriptFilterBufferPool.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoScriptCache.h"
#include "Runtime/Mono/ScriptingAPI.h"
#include "Runtime/Mono/ScriptingInvocation.h"
#include "Runtime/Mono/ScriptingStackTrace.h"
#include "Runtime/Mono/ScriptingThreadAttachTable.h"

#include <cstring>

namespace
{
// Every filter DSP's user data starts with this, so a DSP of another kind is told apart.
constexpr uint32_t kCustomFilterTag = 0x46696c74; // "Filt"

// The tag has to stay the first member, since GetCustomFilterOfDSP reads it before it knows what
// kind of record it has. The filter pointer is not owned.
struct CustomFilterUserData
{
    uint32_t tag;
    AudioCustomFilter* filter;
};
} // namespace

AudioCustomFilter::AudioCustomFilter(MonoBehaviour* behaviour)
    : m_Behaviour(behaviour)
{
}

AudioCustomFilter::~AudioCustomFilter()
{
    // The callback may be waiting for the filter mutex: it finds no behaviour from now on.
    if (AudioManager* manager = GetAudioManagerPtr(); manager != nullptr && manager->GetScriptBufferPool() != nullptr)
    {
        // Waits for a running Process to finish, so the behaviour is not taken away in the middle
        // of a script call. Without a pool Process returns before it reads the link, so the other
        // branch needs no lock.
        Mutex::ScopedLock lock(manager->GetScriptBufferPool()->GetFilterMutex());
        m_Behaviour = nullptr;
    }
    else
        m_Behaviour = nullptr;
    // The filter mutex is already free here. The mixer takes the kit's mix lock first and the
    // filter mutex second, so calling the kit with the mutex held would invert that order and risk
    // a deadlock.
    ReleaseDSP();
}

AudioCustomFilter* GetCustomFilterOfDSP(AudioKit::DSP* dsp)
{
    void* userData = nullptr;
    if (dsp == nullptr || dsp->getUserData(&userData) != 0 || userData == nullptr)
        return nullptr;
    const auto* record = static_cast<const CustomFilterUserData*>(userData);
    return record->tag == kCustomFilterTag ? record->filter : nullptr;
}

AudioListener* AudioCustomFilter::GetListener() const
{
    return m_ListenerID != 0 ? Object::DynamicCast<AudioListener>(Object::IDToPointer(InstanceID(m_ListenerID))) : nullptr;
}

void AudioCustomFilter::SetListener(AudioListener* listener)
{
    m_ListenerID = listener != nullptr ? int32_t(listener->GetInstanceID()) : 0;
}

void AudioCustomFilter::SetupDSP()
{
    AudioManager* manager = GetAudioManagerPtr();
    // Leaves m_DSP null when audio is not running, so a later call can try again.
    if (manager == nullptr || manager->IsAudioDisabled() || manager->GetAudioKitSystem() == nullptr)
        return;
    if (m_DSP == nullptr)
    {
        AudioKit::DSPDescription description {};
        description.read = &ScriptFilterReadCallback;
        // Made once per filter; the DSP keeps only the pointer.
        static_assert(sizeof(CustomFilterUserData) <= 16);
        auto* userData = new CustomFilterUserData {kCustomFilterTag, this};
        description.userData = userData;
        if (!AUDIO_KIT_CHECK(manager->GetAudioKitSystem()->createDSP(&description, &m_DSP),
                "GetAudioManager().GetFMODSystem()->createDSP(&dspdesc, &m_DSP)"))
        {
            // No DSP took the record, so it is freed here; ReleaseDSP returns early on a null
            // m_DSP and would not reach it.
            delete userData;
            m_DSP = nullptr;
            return;
        }
        m_DSP->setBypass(true);
    }
    // Refreshed even when the DSP already exists, because the callback attaches its thread to this
    // domain. A new DSP is still bypassed and in no group, so setting the domain after creation is
    // early enough.
    m_Domain = ScriptingGetDomain();
}

void AudioCustomFilter::ReleaseDSP()
{
    if (m_DSP == nullptr)
        return;
    // A channel may be playing this DSP, so the source is stopped while the DSP still exists.
    if (m_Source != nullptr)
        m_Source->Stop(true);
    // The record's address is fetched while the DSP is still valid, but the record is deleted only
    // after the release, because the read callback may use it until then.
    void* userData = nullptr;
    m_DSP->getUserData(&userData);
    AUDIO_KIT_CHECK(m_DSP->release(), "m_DSP->release()");
    delete static_cast<CustomFilterUserData*>(userData);
    m_DSP = nullptr;
}

int AudioCustomFilter::ScriptFilterReadCallback(
    AudioKit::DSPState* state, float* in, float* out, unsigned int length, int inChannels, int /*outChannels*/)
{
    AudioCustomFilter* filter = GetCustomFilterOfDSP(state->instance);
    // Relaxed order is enough because the flag only switches the script on or off and publishes no
    // other data. The behaviour link has its own mutex.
    if (filter == nullptr || !filter->m_OwnerActive.load(std::memory_order_relaxed))
        return 0;
    // The calling thread must be attached to the scripting runtime before Process touches managed
    // objects, and the scope keeps it attached until Process returns.
    ScriptingThreadAttachScope attach(filter->m_Domain);
    return filter->Process(in, out, length, inChannels);
}

int AudioCustomFilter::Process(const float* in, float* out, unsigned int length, int inChannels)
{
    AudioManager* manager = GetAudioManagerPtr();
    ScriptFilterBufferPool* pool = manager != nullptr ? manager->GetScriptBufferPool() : nullptr;
    if (pool == nullptr)
        return 0;
    // One filter at a time across all filters.
    Mutex::ScopedLock lock(pool->GetFilterMutex());
    MonoBehaviour* behaviour = m_Behaviour;
    if (behaviour == nullptr)
        return 0;
    // Samples are interleaved, so 1024 frames of 2 channels make 2048 floats. If the pooled array
    // holds 8192, that length does not match and a fresh array is lent.
    const uint32_t count = length * uint32_t(inChannels);
    ScriptingArrayPtr array = pool->LendFilterArray(count);
    ScriptingObjectPtr instance = behaviour->GetInstance();
    ScriptingMethodPtr method = behaviour->GetMethod(kScriptOnAudioFilterRead);
    if (array == nullptr || instance == nullptr || method == nullptr)
        return 0;
    float* samples = static_cast<float*>(ScriptingArrayElementPtr(array, 0, sizeof(float)));
    std::memcpy(samples, in, count * sizeof(float));
    ScriptingInvocation invocation(method);
    invocation.object = instance;
    invocation.objectInstanceIDContextForException = int32_t(behaviour->GetInstanceID());
    // The exception comes back through Invoke and is logged below with the behaviour's id, so the
    // invocation does not log it as well.
    invocation.logException = false;
    invocation.arguments.AddArray(array);
    invocation.arguments.AddInt(inChannels);
    ScriptingExceptionPtr exception = nullptr;
    invocation.Invoke(&exception);
    if (exception != nullptr)
    {
        LogScriptingException(exception, int(behaviour->GetInstanceID()), "");
        return 0;
    }
    // The script edits the array in place, so `samples` now holds its result. After an exception
    // this copy is skipped, and a half-processed block does not reach the output.
    std::memcpy(out, samples, count * sizeof(float));
    return 0;
}
