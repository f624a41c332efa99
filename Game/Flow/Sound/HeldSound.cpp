/*
 * Starts a sound at full strength and keeps it there until Release clears `active`, after which
 * Update hands over to the base class fade.
 */
#include "Game/Flow/Sound/HeldSound.h"

#include "Game/GameNames.h"
#include "Game/Play/SceneSetup.h"
#include "ScriptApi/Math/Random.h"

namespace Game
{
void HeldSound::Play()
{
    RadirEngine::AudioSource* live = SceneSetup::Present(source);
    // Stopping first keeps a quick second press from layering its one-shot over the previous one.
    if (live->get_isPlaying())
        live->Stop();
    live->set_pitch(RadirEngine::Random::Range(0.9f, 1.1f));
    if (clip != nullptr)
        live->PlayOneShot(clip, kPlayVolume);
    active = true;
    // Set directly, so there is no fade-in and a release fade still under way is dropped.
    fade = 1.0f;
}

void HeldSound::Resume()
{
    SceneSetup::Present(source)->Play();
    set_enabled(true);
}

void HeldSound::Update()
{
    if (active)
        SceneSetup::Present(source)->set_volume(volume * fade);
    else
        FadeTowards(0.0f, kReleaseRate);
}

RADIR_MANAGED_CLASS(HeldSound, FadingSound, kGameNamespace, "HeldSound")
{
    RADIR_FIELD(clip);
    RADIR_METHOD(Play);
    RADIR_METHOD(Resume);
    RADIR_METHOD(Start).Private();
    RADIR_METHOD(Update).Private();
}
} // namespace Game
