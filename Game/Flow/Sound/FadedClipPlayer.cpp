/*
 * Plays a clip whose volume is eased by a coroutine instead of jumping. Awake mutes the source so
 * that the first fade starts from silence; Play starts the source together with a SourceFade up to
 * its level, and FadeOut starts another one down to zero. SourceFade is a hand-written enumerator:
 * MoveNext does one step of the fade and get_Current supplies what the coroutine waits for before
 * the next.
 */
#include "Game/Flow/Sound/FadedClipPlayer.h"

#include "Game/Flow/DescribeEnumerator.h"
#include "Game/Flow/GameSettings.h"
#include "Game/GameNames.h"
#include "Platform/ScriptingRuntime/ClassLibrary/SystemExceptions.h"
#include "Platform/ScriptingRuntime/Exception.h"
#include "ScriptApi/Core/Time.h"
#include "ScriptApi/Core/YieldInstructions.h"
#include "ScriptApi/Math/Mathf.h"

#include <cmath>

namespace Game
{
void FadedClipPlayer::Awake()
{
    if (source == nullptr)
        return;
    source->set_volume(0.0f);
    source->set_loop(loop);
}

void FadedClipPlayer::Start()
{
    if (playOnStart)
        Play();
}

void FadedClipPlayer::Play()
{
    if (source == nullptr)
        return;
    source->set_clip(clip);
    source->Play();
    // The effects volume is read once here, so a settings change during or after the fade does not
    // alter its target.
    StartCoroutine(
        reinterpret_cast<managed::IEnumerator*>(SourceFade::New(source, GameSettings::get_EffectsVolume() * level)));
}

void FadedClipPlayer::FadeOut()
{
    if (source == nullptr)
        return;
    StartCoroutine(reinterpret_cast<managed::IEnumerator*>(SourceFade::New(source, 0.0f)));
}

SourceFade* SourceFade::New(RadirEngine::AudioSource* source, float target)
{
    auto* fade = managed::New<SourceFade>();
    fade->source = source;
    fade->target = target;
    return fade;
}

bool SourceFade::MoveNext()
{
    // The source is tested on each step, so one destroyed in mid-fade ends the coroutine before
    // its volume is touched.
    if (done || !RadirEngine::Object::op_Implicit(source))
        return false;
    const float volume = source->get_volume();
    // Each step closes only a share of the gap, so the last bit needs the snap below. With frames
    // of 0.02 s the share is 0.16: towards 0.5 the volume goes 0, 0.08, 0.147.
    if (std::fabs(volume - target) > kClose)
    {
        source->set_volume(RadirEngine::Mathf::Interpolate(volume, target, RadirEngine::Time::get_deltaTime() * kRate));
        return true;
    }
    source->set_volume(target);
    // This also covers a Play with the effects volume at zero: from a muted source the first step
    // is already close enough and stops it.
    if (target == 0.0f)
        source->Stop();
    done = true;
    return false;
}

managed::Object* SourceFade::get_Current()
{
    return done ? nullptr : managed::New<RadirEngine::WaitForEndOfFrame>();
}

void SourceFade::Reset()
{
    managed::Raise(managed::ClassOf<managed::NotSupportedException>(), "A fade cannot be restarted.");
}

RADIR_MANAGED_CLASS(FadedClipPlayer, RadirEngine::MonoBehaviour, kGameNamespace, "FadedClipPlayer")
{
    RADIR_FIELD(source);
    RADIR_FIELD(clip);
    RADIR_FIELD(level);
    RADIR_FIELD(playOnStart);
    RADIR_FIELD(loop);
    RADIR_METHOD(Play);
    RADIR_METHOD(FadeOut);
    RADIR_METHOD(Awake).Private();
    RADIR_METHOD(Start).Private();
}

RADIR_MANAGED_CLASS(SourceFade, managed::Object, kGameNamespace, "SourceFade")
{
    DescribeEnumerator(builder);
    RADIR_FIELD(source).Private();
    RADIR_FIELD(target).Private();
    RADIR_FIELD(done).Private();
}
} // namespace Game
