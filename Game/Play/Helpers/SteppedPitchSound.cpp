/*
 * Plays one-shot clips whose pitch climbs with each quick repeat. Start builds the picker from the
 * clips; Play then draws a clip from it, sets the source's pitch and raises the pitch for the next
 * call. The pitch and the time of the last call carry over between calls.
 */
#include "Game/Play/Helpers/SteppedPitchSound.h"

#include "Game/GameNames.h"
#include "ScriptApi/Core/Time.h"

namespace Game
{
void SteppedPitchSound::Construct()
{
    repeatWindow = 0.5f;
    pitchStep = 0.1f;
    volume = 1.0f;
    pitch = 1.0f;
}

void SteppedPitchSound::Start()
{
    picker = RandomPicker<RadirEngine::AudioClip*>::New(clips, kPickInterval);
}

void SteppedPitchSound::Play()
{
    const float now = RadirEngine::Time::get_timeSinceLevelLoad();
    // The gap runs from the previous call, not from the first of the series: with the default
    // values, calls at 0, 0.3 and 0.6 seconds use pitches 1.0, 1.1 and 1.2.
    if (now - lastPlayTime > repeatWindow)
        pitch = 1.0f;
    lastPlayTime = now;
    if (source != nullptr)
        source->set_pitch(pitch);
    RadirEngine::AudioClip* clip = picker != nullptr ? picker->Pick() : nullptr;
    if (source != nullptr && clip != nullptr)
        source->PlayOneShot(clip, volume);
    pitch += pitchStep;
}

float SteppedPitchSound::get_Volume()
{
    // This is the source's own volume; the volume field is a separate scale handed to PlayOneShot.
    return source != nullptr ? source->get_volume() : 0.0f;
}

void SteppedPitchSound::set_Volume(float value)
{
    if (source != nullptr)
        source->set_volume(value);
}

RADIR_MANAGED_CLASS(SteppedPitchSound, RadirEngine::MonoBehaviour, kGameNamespace, "SteppedPitchSound")
{
    RADIR_FIELD(source);
    RADIR_FIELD(repeatWindow);
    RADIR_FIELD(pitchStep);
    RADIR_FIELD(volume);
    RADIR_FIELD(clips);
    RADIR_FIELD(picker).Private();
    RADIR_FIELD(pitch).Private();
    RADIR_FIELD(lastPlayTime).Private();
    RADIR_CONSTRUCTOR(Construct);
    RADIR_METHOD(Play);
    RADIR_METHOD(get_Volume);
    RADIR_METHOD(set_Volume);
    RADIR_METHOD(Start).Private();
}
} // namespace Game
