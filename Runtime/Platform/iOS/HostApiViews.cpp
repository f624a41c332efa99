/*
 * Gives the host's views the settings their surfaces depend on, keeping the defaults of whichever
 * settings object is not there yet, and lets them wait for rendering to finish.
 */
#include "Runtime/Platform/iOS/HostApiViews.h"

#include "Runtime/Device/GfxDevice.h"
#include "Runtime/Device/GfxDeviceSetup.h"
#include "Runtime/Player/PlayerSettings.h"
#include "Runtime/Player/QualitySettings.h"

HostSurfaceSettings HostApiGetSurfaceSettings()
{
    HostSurfaceSettings settings;
    if (const QualitySettings* quality = GetQualitySettingsPtr())
    {
        const int samples = quality->GetCurrent().antiAliasing;
        // Examples of the clamp: -1 becomes 0, 2 stays 2 and 8 becomes 4.
        settings.sampleCount = samples < 0 ? 0 : (samples > 4 ? 4 : samples);
    }
    if (const PlayerSettings* player = GetPlayerSettingsPtr())
    {
        settings.srgb = player->GetDesiredColorSpace() == 1;
        settings.noDepthAndStencil = player->disableDepthAndStencilBuffers;
    }
    return settings;
}

void HostApiFinishRendering()
{
    if (GfxDevice* device = GetGfxDeviceNoCheck())
        device->FinishRendering();
}

bool HostApiUseOSAutorotation()
{
    const PlayerSettings* player = GetPlayerSettingsPtr();
    // The null test comes first, so the setting is read only when it exists.
    return player == nullptr || player->useOSAutorotation;
}
