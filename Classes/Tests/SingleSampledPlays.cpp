// The set-ups of plays that draw single-sampled what no check reads (PlayerRunTest::RunPlay).
#include "Classes/DisplayManager.h"
#include "Classes/GlesHelper.h"
#include "Classes/HostState.h"
#include "Classes/RadirAppController.h"
#include "Classes/Tests/PlayerSetUps.h"
#include "Runtime/CoreServices/Callbacks/GlobalCallbacks.h"
#include "Runtime/Platform/iOS/HostApi.h"
#include "Runtime/Platform/iOS/HostApiViews.h"
#include "Runtime/Player/QualitySettings.h"

#include <cstdio>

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

// A frame whose screenshot is requested draws with the sample count the quality level asks for,
// every other frame without multisampling. The surface is rebuilt between frames, not through
// the view, whose rebuild draws a frame of its own. The quality settings stay as they are, so
// the render textures that take their antiAliasing (the menu blur's) are made as in any play.
void MultisampleOnlyCapturedFrames()
{
    DisplayConnection* main = DisplayManager::Instance().MainDisplay();
    const RadirDisplaySurfaceBase* surface = main != nullptr ? main->Surface() : nullptr;
    if (surface == nullptr || !GetHostState().msaaSupported)
        return;
    const int32_t wanted = HostApiIsScreenshotPending() ? HostApiGetSurfaceSettings().sampleCount : 0;
    if (surface->sampleCount == wanted)
        return;
    // What a test reads to see the switches.
    std::printf("multisampled captures: frame %d draws with %d samples\n", GetHostRunStats().frames + 1, wanted);
    std::fflush(stdout);
    main->RecreateSurfaceWithSampleCount(wanted);
    ContextScopeGLES scope(surface);
    HostApiMainSurfaceRecreated(surface->engineColorBuffer, surface->engineDepthBuffer);
}

[[maybe_unused]] const bool s_CapturedFramesMultisampledSetUp
    = RegisterPlayerSetUp(kCapturedFramesMultisampledSetUp, [] { SetHostFrameObserver(&MultisampleOnlyCapturedFrames); });
} // namespace
