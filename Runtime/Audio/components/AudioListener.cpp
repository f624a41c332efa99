/*
 * Feeds the listener's position, velocity and orientation to the audio manager and puts the
 * filters of its game object on the manager's effects channel group. Joining the manager records
 * the position, applies the filters and sends a first update. After that the frame update and the
 * fixed update both call in, but only the one matching the velocity mode does the work. Each
 * update derives the velocity from the position that the previous one stored.
 */
#include "Runtime/Audio/components/AudioListener.h"

#include "Platform/AudioKit/ChannelGroup.h"
#include "Platform/AudioKit/DSP.h"
#include "Runtime/Audio/AudioKitCheck.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Audio/filters/AudioCustomFilter.h"
#include "Runtime/CoreServices/Logging/LogEntry.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/ObjectModel/MessageDispatchTable.h"
#include "Runtime/ObjectModel/NativeMessages.h"
#include "Runtime/ObjectModel/ClassRegistry.h"
#include "Runtime/ObjectModel/GameObject.h"
#include "Runtime/ObjectModel/Transform.h"
#include "Runtime/Player/TimeManager.h"
#include "Runtime/Serialization/Transfer/TransferInstantiation.h"

RADIR_IMPLEMENT_OBJECT_CLASS(AudioListener)
RADIR_IMPLEMENT_RUN_TRANSFER(AudioListener)

namespace
{
// Serves two tests: the shortest direction that is normalised and the smallest time step that is
// divided by.
constexpr float kListenerMinimumLength = 1e-5f;

// A component added later may bring a filter, so the whole chain is applied again. The cast holds
// because the callback is registered for this class.
void ListenerComponentAdded(Object* receiver, int, MessageArgument&)
{
    static_cast<AudioListener*>(receiver)->ApplyFilters();
}

Vector3f ListenerUnitDirection(const Vector3f& direction)
{
    const float length = Magnitude(direction);
    // A transform scaled to zero yields a zero-length direction; it stays zero instead of being
    // divided by its length.
    return length > kListenerMinimumLength ? direction / length : Vector3f(0.0f, 0.0f, 0.0f);
}
} // namespace

AudioListener::AudioListener(MemoryLabel label, ObjectCreationMode mode)
    : AudioBehaviour(label, mode)
{
    m_WorldToLocal.SetIdentity();
}

AudioListener::~AudioListener() = default;

void AudioListener::InitializeClass()
{
    RegisterMessageCallback(kClassID, kDidAddComponent, &ListenerComponentAdded, Radir::Component::kClassID);
}

// May run any number of times, as every filter is detached before it is added. Without a manager,
// its effects group or a game object it does nothing.
void AudioListener::ApplyFilters()
{
    AudioManager* manager = GetAudioManagerPtr();
    Radir::GameObject* gameObject = GetGameObjectPtr();
    if (manager == nullptr || manager->GetChannelGroup_FX_IgnoreVolume() == nullptr || gameObject == nullptr)
        return;
    for (int i = 0; i < gameObject->GetComponentCount(); ++i)
    {
        auto* behaviour = dynamic_cast<MonoBehaviour*>(&gameObject->GetComponentAtIndex(i));
        AudioKit::DSP* dsp = behaviour != nullptr ? behaviour->GetOrCreateFilterDSP() : nullptr;
        if (dsp == nullptr)
            continue;
        if (AudioCustomFilter* filter = GetCustomFilterOfDSP(dsp))
        {
            // A script filter has a single DSP, so one already claimed by a playing source is left
            // there and skipped with a warning.
            if (filter->GetPlayingSource() != nullptr)
            {
                WriteLogEntry("GameObject has both an AudioSource and an AudioListener attached. While built-in "
                              "filters like lowpass are instantiated separately, the custom script DSP filter "
                              "components may only be used by either the AudioSource or AudioListener at a time. In "
                              "this case it was attached to the AudioListener first, so it remains connected to this.",
                    0, __FILE__, __LINE__, kLogModeScriptWarning, GetInstanceID());
                continue;
            }
            filter->SetListener(this);
        }
        // Taken out of wherever it was connected first; otherwise a repeated run would add a DSP
        // that is still linked.
        AUDIO_KIT_CHECK(dsp->remove(), "dsp->remove()");
        AUDIO_KIT_CHECK(manager->GetChannelGroup_FX_IgnoreVolume()->addDSP(dsp, nullptr),
            "GetAudioManager().GetChannelGroup_FX_IgnoreVolume()->addDSP(dsp, 0)");
    }
}

// Destructors may run on the batch deletion thread: leave the manager's list on the main thread.
void AudioListener::CleanupBeforeDestroy()
{
    GetAudioNode().RemoveFromList();
    AudioBehaviour::CleanupBeforeDestroy();
}

void AudioListener::AddToManager()
{
    // Sets the starting point for the velocity. Without it, a listener last seen at x = 0 and
    // enabled at x = 100 would report 5000 units per second at a time step of 0.02.
    if (Transform* transform = GetGameObjectPtr() != nullptr ? GetGameObject().GetTransform() : nullptr)
        m_LastPosition = transform->GetPosition();
    if (AudioManager* manager = GetAudioManagerPtr())
        manager->AddAudioListener(*this);
    ApplyFilters();
    // Sends the attributes at once, so the manager need not wait for the next update; the velocity
    // is zero as the position was just recorded.
    DoUpdate();
}

void AudioListener::RemoveFromManager()
{
    if (AudioManager* manager = GetAudioManagerPtr())
        manager->RemoveAudioListener(*this);
    else
        GetAudioNode().RemoveFromList();
}

void AudioListener::DecideVelocityUpdateMode()
{
    m_VelocityUpdateMode = AudioManager::GetAutomaticUpdateMode(GetGameObjectPtr());
}

// The mode is settled by whichever of the two updates comes first. Doing the work in both would
// measure a move against the wrong step, as each run overwrites the last position.
void AudioListener::AudioUpdate()
{
    if (m_VelocityUpdateMode == kVelocityUndecided)
        DecideVelocityUpdateMode();
    if (m_VelocityUpdateMode == kVelocityFrame)
        DoUpdate();
}

void AudioListener::AudioFixedUpdate()
{
    if (m_VelocityUpdateMode == kVelocityUndecided)
        DecideVelocityUpdateMode();
    if (m_VelocityUpdateMode == kVelocityFixedStep)
        DoUpdate();
}

void AudioListener::DoUpdate()
{
    Transform* transform = GetGameObjectPtr() != nullptr ? GetGameObject().GetTransform() : nullptr;
    if (transform == nullptr)
        return;
    const Vector3f position = transform->GetPosition();
    m_WorldToLocal = transform->GetWorldToLocalMatrix();

    const TimeManager* time = GetTimeManagerPtr();
    const float delta = time != nullptr ? time->GetDeltaTime() : 0.0f;
    // A move of 0.5 in a step of 0.02 is multiplied by 50, giving 25 units per second. With a step
    // near zero, or no time manager, the factor is 1 and the velocity is the plain displacement.
    const float inverseStep = delta > kListenerMinimumLength ? 1.0f / delta : 1.0f;
    m_LastVelocity = (position - m_LastPosition) * inverseStep;
    const Vector3f up = ListenerUnitDirection(transform->TransformDirection(Vector3f(0.0f, 1.0f, 0.0f)));
    const Vector3f forward = ListenerUnitDirection(transform->TransformDirection(Vector3f(0.0f, 0.0f, 1.0f)));

    if (AudioManager* manager = GetAudioManagerPtr())
    {
        const float p[3] = {position.x, position.y, position.z};
        const float v[3] = {m_LastVelocity.x, m_LastVelocity.y, m_LastVelocity.z};
        const float u[3] = {up.x, up.y, up.z};
        const float f[3] = {forward.x, forward.y, forward.z};
        manager->SetListenerAttributes(p, v, u, f);
    }
    // Stored only after the velocity has been computed from the old value, and also when there is
    // no manager, so the next difference spans one update.
    m_LastPosition = position;
}
