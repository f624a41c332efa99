// The source's place in space: the 3D update of its channels, the distance curves and the gain
// the kit's rolloff callback asks for.
#include "Runtime/Audio/components/AudioSource.h"

#include "Platform/AudioKit/Channel.h"
#include "Runtime/Audio/AudioKitCheck.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Audio/components/AudioListener.h"
#include "Runtime/Audio/sound/SoundUserData.h"
#include "Runtime/ObjectModel/GameObject.h"
#include "Runtime/ObjectModel/Transform.h"
#include "Runtime/Player/ModuleInterfaces.h"
#include "Runtime/Player/Modules/IPhysics.h"
#include "Runtime/Player/TimeManager.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr float kSourceMinimumStep = 1e-5f;

// Non-numbers (from a position that is not one) become `low`, so nothing unnumbered reaches the kit.
float ClampNumber(float value, float low, float high)
{
    return std::isnan(value) ? low : std::clamp(value, low, high);
}

// A curve read at the normalized distance: its first key when it has one key or there is no
// maximum distance.
float EvaluateDistanceCurve(const AnimationCurve& curve, float distance, float maxDistance)
{
    if (curve.GetKeyCount() == 0)
        return 0.0f;
    if (curve.GetKeyCount() == 1 || !(maxDistance > 0.0f))
        return curve.GetKey(0).value;
    return curve.EvaluateWithoutCache(distance / maxDistance);
}

Transform* SourceTransform(const AudioSource& source)
{
    return source.GetGameObjectPtr() != nullptr ? source.GetGameObject().GetTransform() : nullptr;
}
} // namespace

void AudioSource::AudioUpdate()
{
    if (m_VelocityUpdateMode == kVelocityUndecided)
        m_VelocityUpdateMode = AudioManager::GetAutomaticUpdateMode(GetGameObjectPtr());
    if (m_VelocityUpdateMode == kVelocityFrame && IsAddedToManager())
        UpdateChannels3D();
}

void AudioSource::AudioFixedUpdate()
{
    if (m_VelocityUpdateMode == kVelocityUndecided)
        m_VelocityUpdateMode = AudioManager::GetAutomaticUpdateMode(GetGameObjectPtr());
    if (m_VelocityUpdateMode == kVelocityFixedStep && IsAddedToManager())
        UpdateChannels3D();
}

float AudioSource::DistanceToListener(const Vector3f& position) const
{
    const AudioManager* manager = GetAudioManagerPtr();
    const auto* listener
        = manager != nullptr ? static_cast<const AudioListener*>(manager->GetAudioListener()) : nullptr;
    return listener != nullptr ? Magnitude(position - listener->GetPosition()) : 0.0f;
}

// The velocity is worked out once for the pass and given to every channel: storing the position
// after the first channel would leave the others with none.
void AudioSource::UpdateChannels3D()
{
    Transform* transform = SourceTransform(*this);
    if (transform == nullptr)
        return;
    const Vector3f position = transform->GetPosition();
    const TimeManager* time = GetTimeManagerPtr();
    const float delta = time != nullptr ? time->GetDeltaTime() : 0.0f;
    Vector3f velocity = (position - m_LastPosition) * (delta > kSourceMinimumStep ? 1.0f / delta : 1.0f);
    // A source on a body hears the body's own velocity. The class id says the component is the
    // physics module's Rigidbody, a class this library cannot name beyond its declaration.
    constexpr int kRigidbodyClassID = 54;
    IPhysics* physics = GetIPhysics();
    if (Radir::Component* body = GetGameObject().GetComponentExactClass(kRigidbodyClassID); body && physics)
        velocity = physics->GetRigidbodyVelocity(*reinterpret_cast<Rigidbody*>(body));
    for (const SoundChannel& oneShot : m_OneShots)
    {
        if (SoundChannelInstance* channel = oneShot.Get())
            UpdateChannel3D(*channel, position, velocity);
    }
    if (SoundChannelInstance* main = m_Channel.Get())
        UpdateChannel3D(*main, position, velocity);
    m_LastPosition = position;
    SetVolume(m_Data.m_Volume);
}

void AudioSource::UpdateChannel3D(SoundChannelInstance& channel, const Vector3f& position, const Vector3f& velocity)
{
    bool playing = false;
    if (channel.isPlaying(&playing) == AudioKit::kResultInvalidHandle)
        return;
    const AudioKit::Vector3 kitPosition {position.x, position.y, position.z};
    const AudioKit::Vector3 kitVelocity {velocity.x, velocity.y, velocity.z};
    channel.set3DAttributes(&kitPosition, &kitVelocity);

    float distance = DistanceToListener(position);
    // A position that is not a number is nowhere: silent, read at the curves' far end.
    const bool lost = !std::isfinite(distance);
    if (lost)
        distance = m_Data.m_MaxDistance;
    const float maxDistance = m_Data.m_MaxDistance;

    const bool spatializer = false; // no spatializer plug-in is ever registered here
    if (!spatializer)
    {
        const float spatialBlendLevel
            = ClampNumber(EvaluateDistanceCurve(m_Data.m_PanLevelCustomCurve, distance, maxDistance), 0.0f, 1.0f);
        const float spread
            = ClampNumber(EvaluateDistanceCurve(m_Data.m_SpreadCustomCurve, distance, maxDistance), 0.0f, 1.0f);
        const float stereoPan = ClampNumber(m_Data.m_Pan2D, -1.0f, 1.0f);
        AUDIO_KIT_CHECK(channel.set3DPanLevel(spatialBlendLevel), "channel->set3DPanLevel (spatialBlendLevel)");
        AUDIO_KIT_CHECK(channel.set3DSpread(spread * 360.0f), "channel->set3DSpread (spread * 360.0f)");
        AUDIO_KIT_CHECK(channel.setPan(stereoPan), "channel->setPan (stereoPan)");
    }

    const float mix = m_Data.m_BypassReverbZones
        ? 0.0f
        : ClampNumber(EvaluateDistanceCurve(m_Data.m_ReverbZoneMixCustomCurve, distance, maxDistance), 0.0f, 1.1f);
    AudioKit::ReverbChannelProperties properties {};
    if (AUDIO_KIT_CHECK(channel.getReverbProperties(&properties), "channel->getReverbProperties (&props)"))
    {
        float room = -10000.0f;
        if (mix > 1.0f)
            room = (mix - 1.0f) * 10000.0f;
        else if (mix > 0.0f)
            room = std::log10(mix) * 2000.0f;
        properties.room = int(room);
        AUDIO_KIT_CHECK(channel.setReverbProperties(&properties), "channel->setReverbProperties(&props)");
    }

    channel.distanceGain.store(lost ? 0.0f : GetRolloffGain(distance), std::memory_order_relaxed);
}

float AudioSource::GetRolloffGain(float distance) const
{
    const AudioManager* manager = GetAudioManagerPtr();
    const float scale = manager != nullptr ? manager->GetRolloffScale() : 1.0f;
    const float minDistance = m_Data.m_MinDistance;
    const float maxDistance = m_Data.m_MaxDistance;
    float gain = 1.0f;
    switch (m_Data.m_RolloffMode)
    {
    case kRolloffLogarithmic:
        if (scale != 1.0f && distance > minDistance)
            distance = minDistance + scale * (distance - minDistance);
        gain = minDistance / std::max(distance, 0.000001f);
        break;
    case kRolloffLinear:
        if (maxDistance - minDistance > 0.0f)
            gain = (maxDistance - distance) / (maxDistance - minDistance);
        break;
    case kRolloffCustom:
        if (maxDistance > 0.0f)
            gain = m_Data.m_RolloffCustomCurve.EvaluateWithoutCache(distance / maxDistance);
        break;
    default:
        break;
    }
    return ClampNumber(gain, 0.0f, 1.0f);
}

float AudioSource::GetDistanceGain() const
{
    Transform* transform = SourceTransform(*this);
    const float distance = transform != nullptr ? DistanceToListener(transform->GetPosition()) : 0.0f;
    return std::isfinite(distance) ? GetRolloffGain(distance) : 0.0f;
}

// Runs on the mixer thread: it reads only the gain the source left in the channel object (the
// channel object itself lives until the kit's end callback, which runs under the mix lock too).
float AudioSource::RolloffCallback(AudioKit::Channel* channel, float /*distance*/)
{
    void* userData = nullptr;
    if (channel == nullptr || channel->getUserData(&userData) != AudioKit::kResultOK || userData == nullptr)
        return 1.0f;
    const auto* record = static_cast<const SoundUserData*>(userData);
    if (record->tag != SoundChannelInstanceUserDataTag() || record->owner == nullptr)
        return 1.0f;
    return static_cast<const SoundChannelInstance*>(record->owner)->distanceGain.load(std::memory_order_relaxed);
}

void AudioSource::SetDopplerLevel(float level)
{
    m_Data.m_DopplerLevel = ClampNumber(level, 0.0f, 5.0f);
    ForEachChannel([this](SoundChannelInstance& channel, bool) { channel.set3DDopplerLevel(m_Data.m_DopplerLevel); });
}

void AudioSource::SetMinDistance(float distance)
{
    m_Data.m_MinDistance = std::max(distance, 0.0f);
    ForEachChannel([this](SoundChannelInstance& channel, bool)
        { channel.set3DMinMaxDistance(m_Data.m_MinDistance, m_Data.m_MaxDistance); });
}

void AudioSource::SetMaxDistance(float distance)
{
    m_Data.m_MaxDistance = std::max(distance, m_Data.m_MinDistance);
    ForEachChannel([this](SoundChannelInstance& channel, bool)
        { channel.set3DMinMaxDistance(m_Data.m_MinDistance, m_Data.m_MaxDistance); });
}

void AudioSource::BuildLegacyRolloffCurve(
    AudioSourceLayout& source, float rolloffFactor, float minVolume, float maxVolume)
{
    const float volume = source.m_Volume;
    auto gain = [&](float e)
    {
        const float divisor = (e - 1.0f) * rolloffFactor + 1.0f;
        const float k = divisor > 0.0f ? 1.0f / divisor : 1.0f;
        return std::max(minVolume, std::min(maxVolume, volume * k));
    };
    AnimationCurve& curve = source.m_RolloffCustomCurve;
    curve.RemoveKeys(0, curve.GetKeyCount());
    curve.AddKey(AnimationCurve::KeyframeType(0.0f, gain(0.0f)));
    for (float e = 0.1f; source.m_MaxDistance > e; e *= 2.0f)
    {
        AnimationCurve::KeyframeType key(e, gain(e));
        key.inSlope = (gain(e) - gain(e - e / 10.0f)) / (e / 10.0f);
        key.outSlope = (gain(e + e / 10.0f) - gain(e)) / (e / 10.0f);
        curve.AddKey(key);
    }
    curve.AddKey(AnimationCurve::KeyframeType(source.m_MaxDistance, gain(source.m_MaxDistance)));
}
