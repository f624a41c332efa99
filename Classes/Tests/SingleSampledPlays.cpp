// The set-up of plays whose frames no check reads (PlayerRunTest::RunPlay).
#include "Classes/Tests/PlayerSetUps.h"
#include "Runtime/CoreServices/Callbacks/GlobalCallbacks.h"
#include "Runtime/Player/QualitySettings.h"

namespace
{
// Every level, so that a level switch keeps it; the view rebuilds its surface at the next frame.
void DrawSingleSampled()
{
    if (const QualitySettings* quality = GetQualitySettingsPtr())
        for (const QualitySetting& level : quality->GetLevels())
            const_cast<QualitySetting&>(level).antiAliasing = 0;
}

// The settings load with the first scene, after the graphics start: both callbacks, so that the
// first frame is already drawn single-sampled.
[[maybe_unused]] const bool s_SingleSampledSetUp = RegisterPlayerSetUp(kSingleSampledSetUp,
    []
    {
        GetGlobalCallbacks().graphicsInitialized.Register(&DrawSingleSampled);
        GetGlobalCallbacks().sceneLoadIntegrated.Register(&DrawSingleSampled);
    });
} // namespace
