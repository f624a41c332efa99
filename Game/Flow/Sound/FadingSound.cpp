/*
 * Holds the fade and pause steps that the derived sounds share. A derived Update calls FadeTowards
 * each frame; Pause disables the component, which freezes the fade until the derived Resume
 * enables it again.
 */
#include "Game/Flow/Sound/FadingSound.h"

#include "Game/GameNames.h"
#include "Game/Play/SceneSetup.h"
#include "ScriptApi/Core/Time.h"

#include <algorithm>

namespace Game
{
void FadingSound::StartSilent()
{
    SceneSetup::Present(source)->set_volume(0.0f);
}

void FadingSound::Pause()
{
    SceneSetup::Present(source)->Pause();
    set_enabled(false);
}

void FadingSound::FadeTowards(float target, float rate)
{
    // Without the clamp a long frame would overshoot: 0.125 s at rate 12 gives 1.5, which is cut
    // to 1 and lands on the target.
    const float factor = std::clamp(RadirEngine::Time::get_unscaledDeltaTime() * rate, 0.0f, 1.0f);
    fade += (target - fade) * factor;
    RadirEngine::AudioSource* live = SceneSetup::Present(source);
    if (!active && fade < kSilence && live->get_isPlaying())
        live->Stop();
    live->set_volume(volume * fade);
}

RADIR_MANAGED_CLASS(FadingSound, RadirEngine::MonoBehaviour, kGameNamespace, "FadingSound")
{
    RADIR_FIELD(source);
    RADIR_FIELD(active).Private();
    RADIR_FIELD(fade).Private();
    RADIR_FIELD(volume).Private();
    RADIR_METHOD(get_Volume);
    RADIR_METHOD(set_Volume);
    RADIR_METHOD(Release);
    RADIR_METHOD(Pause);
}
} // namespace Game
