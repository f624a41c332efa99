#pragma once

#include "Platform/ScriptingRuntime/Array.h"
#include "ScriptApi/Audio/AudioClip.h"
#include "ScriptApi/Core/MonoBehaviour.h"

namespace Game
{
// A scene's music: when it starts, one of its clips at random goes to the music player, unless it
// may keep a track of its list that already plays (or waits to).
struct MusicChooser : RadirEngine::MonoBehaviour
{
    managed::ArrayOf<RadirEngine::AudioClip*>* clips;
    float level;
    bool loop;
    bool randomStart;
    bool keepIfListed;

    void Construct();
    void Start();

private:
    bool Lists(RadirEngine::AudioClip* clip);
};
RADIR_MANAGED_TYPE(MusicChooser);
} // namespace Game
