/*
 * Start derives one tint per mode from the source materials, applies the current one and
 * subscribes to mode changes, which then only choose between the two stored tints. Changes to
 * brightness or to a source material after Start are not picked up.
 */
#include "Game/Play/Character/ModeTint.h"

#include "Game/Flow/EventHandlers.h"
#include "Game/GameNames.h"
#include "Game/Play/SceneSetup.h"
#include "Game/Services/ColorHsv.h"

namespace Game
{
using RadirEngine::Color;

void ModeTint::Construct()
{
    brightness = 0.7f;
}

Color ModeTint::WithBrightness(Color colour, float value)
{
    const Hsv hsv = ColorHsv::RgbToHsv(colour.r, colour.g, colour.b);
    // The value is replaced, not scaled: at 0.7 both (1, 0.5, 0) and the darker (0.2, 0.1, 0)
    // become (0.7, 0.35, 0).
    return ColorHsv::HsvToRgb(hsv.h, hsv.s, value);
}

void ModeTint::Apply(int32_t mode)
{
    if (SceneSetup::IsLive(target))
        target->SetColorProperty(mode == 2 ? tintMode2 : tintMode1);
}

void ModeTint::Start()
{
    if (SceneSetup::Require(materialMode1, this, "materialMode1"))
        tintMode1 = WithBrightness(materialMode1->GetColorProperty(), brightness);
    if (SceneSetup::Require(materialMode2, this, "materialMode2"))
        tintMode2 = WithBrightness(materialMode2->GetColorProperty(), brightness);
    SceneSetup::Require(target, this, "target");
    if (!SceneSetup::Require(colourMode, this, "colourMode"))
        return;
    // The event reports only changes, so the starting mode is applied by hand, after both tints
    // are ready.
    Apply(colourMode->Mode());
    colourMode->add_ModeChanged(HandlerOf<RunnerColourMode::ModeHandler>(this, "OnModeChanged", 2));
}

void ModeTint::OnModeChanged(int32_t mode, bool)
{
    Apply(mode);
}

RADIR_MANAGED_CLASS(ModeTint, RadirEngine::MonoBehaviour, kGameNamespace, "ModeTint")
{
    RADIR_FIELD(materialMode1);
    RADIR_FIELD(materialMode2);
    RADIR_FIELD(colourMode);
    RADIR_FIELD(target);
    RADIR_FIELD(brightness);
    RADIR_FIELD(tintMode1).Private();
    RADIR_FIELD(tintMode2).Private();
    RADIR_CONSTRUCTOR(Construct);
    RADIR_METHOD(WithBrightness);
    RADIR_METHOD(Apply);
    RADIR_METHOD(Start).Private();
    RADIR_METHOD(OnModeChanged).Private();
}
} // namespace Game
