/*
 * Ties the slider to GameSettings while the component is enabled. Changes reach OnChanged, which
 * stores the volume and stamps the time, and Update polls that stamp and the change count to
 * decide when a sample is due. Disabling leaves the count as it is.
 */
#include "Game/Flow/Screens/EffectsSlider.h"

#include "Game/Flow/EventHandlers.h"
#include "Game/Flow/GameSettings.h"
#include "Game/Flow/Sound/UiSoundPlayer.h"
#include "Game/GameNames.h"
#include "Game/Play/SceneSetup.h"
#include "ScriptApi/Core/Time.h"

namespace Game
{
namespace
{
using SliderAction = RadirEngine::UI::SliderEvent::Action;
} // namespace

void EffectsSlider::OnEnable()
{
    if (!SceneSetup::IsLive(slider))
        return;
    // Attached before the value is set, so a notification raised by set_value already counts as
    // the first change, the one Update leaves silent.
    slider->GetValueChangedEvent()->AddRuntimeListener(HandlerOf<SliderAction>(this, "OnChanged", 1));
    slider->set_value(GameSettings::get_EffectsVolume());
}

void EffectsSlider::OnDisable()
{
    // The handler is built anew here, so the removal depends on the same target and method name as
    // in OnEnable.
    if (SceneSetup::IsLive(slider))
        slider->GetValueChangedEvent()->RemoveRuntimeListener(HandlerOf<SliderAction>(this, "OnChanged", 1));
}

void EffectsSlider::OnChanged(float v)
{
    GameSettings::set_EffectsVolume(v);
    lastChangeTime = RadirEngine::Time::get_timeSinceLevelLoad();
    ++changeCount;
}

void EffectsSlider::Update()
{
    if (changeCount < 2)
        return;
    const float now = RadirEngine::Time::get_timeSinceLevelLoad();
    // With the last change at 10.0 s and the last sample at 9.8 s, a frame at 10.05 s is silent,
    // one at 10.15 s plays, and one at 10.5 s is silent again.
    if (now - lastChangeTime < kDragPause && now - lastSampleTime > kSampleInterval)
    {
        lastSampleTime = now;
        UiSoundPlayer::get_Instance()->PlaySound1();
    }
}

RADIR_MANAGED_CLASS(EffectsSlider, RadirEngine::MonoBehaviour, kGameNamespace, "EffectsSlider")
{
    RADIR_FIELD(slider);
    RADIR_FIELD(lastSampleTime).Private();
    RADIR_FIELD(lastChangeTime).Private();
    RADIR_FIELD(changeCount).Private();
    RADIR_METHOD(OnEnable).Private();
    RADIR_METHOD(OnDisable).Private();
    RADIR_METHOD(Update).Private();
    RADIR_METHOD(OnChanged).Private();
}
} // namespace Game
