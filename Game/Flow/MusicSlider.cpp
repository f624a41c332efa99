/*
 * Carries the music volume between the stored setting and a slider: the setting moves the slider
 * once at start, and later slider changes are written back until the component is destroyed.
 */
#include "Game/Flow/MusicSlider.h"

#include "Game/Flow/EventHandlers.h"
#include "Game/Flow/GameSettings.h"
#include "Game/GameNames.h"

namespace Game
{
namespace
{
using SliderAction = RadirEngine::UI::SliderEvent::Action;
} // namespace

void MusicSlider::Start()
{
    if (slider == nullptr)
        return;
    slider->GetValueChangedEvent()->AddRuntimeListener(HandlerOf<SliderAction>(this, "OnSliderChanged", 1));
    // The listener is attached by now, so a change notification caused by this assignment also
    // reaches `OnSliderChanged`.
    slider->set_value(GameSettings::get_MusicVolume());
}

void MusicSlider::OnDestroy()
{
    // The handler is built anew instead of being kept, so its target, name and argument count must
    // stay the same as in `Start`.
    if (slider != nullptr)
        slider->GetValueChangedEvent()->RemoveRuntimeListener(HandlerOf<SliderAction>(this, "OnSliderChanged", 1));
}

void MusicSlider::OnSliderChanged(float value)
{
    GameSettings::set_MusicVolume(value);
}

RADIR_MANAGED_CLASS(MusicSlider, RadirEngine::MonoBehaviour, kGameNamespace, "MusicSlider")
{
    RADIR_FIELD(slider);
    RADIR_METHOD(Start).Private();
    RADIR_METHOD(OnDestroy).Private();
    RADIR_METHOD(OnSliderChanged).Private();
}
} // namespace Game
