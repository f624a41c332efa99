#pragma once

#include "ScriptApi/Audio/AudioClip.h"
#include "ScriptApi/Audio/AudioSource.h"
#include "ScriptApi/Core/MonoBehaviour.h"

namespace Game
{
// A clip on a source of its own that fades in to the effects volume times `level` and fades out
// before it stops (the results screens' jingles).
struct FadedClipPlayer : RadirEngine::MonoBehaviour
{
    RadirEngine::AudioSource* source;
    RadirEngine::AudioClip* clip;
    float level;
    bool playOnStart;
    bool loop;

    void Play();
    void FadeOut();

    void Awake();
    void Start();
};
RADIR_MANAGED_TYPE(FadedClipPlayer);

// One fade of a source's volume: each frame it closes the gap by the scaled frame time times 8,
// until within 0.01, where it sets the target exactly and stops the source at silence. Earlier
// fades of the same source are not cancelled.
struct SourceFade : managed::Object
{
    static constexpr float kRate = 8.0f;
    static constexpr float kClose = 0.01f;

    RadirEngine::AudioSource* source;
    float target;
    bool done;

    static SourceFade* New(RadirEngine::AudioSource* source, float target);
    bool MoveNext();
    managed::Object* get_Current();
    void Reset();
};
RADIR_MANAGED_TYPE(SourceFade);
} // namespace Game
