// The set-ups of plays that draw no pixel of what no check reads (PlayerRunTest::RunPlay).
#include "Classes/DisplayManager.h"
#include "Classes/GlesHelper.h"
#include "Classes/HostState.h"
#include "Classes/RadirAppController.h"
#include "Classes/Tests/PlayerSetUps.h"
#include "Platform/GLContext/GLContext.h"
#include "Runtime/CoreServices/Callbacks/GlobalCallbacks.h"
#include "Runtime/Platform/iOS/HostApi.h"
#include "Runtime/Platform/iOS/HostApiViews.h"
#include "Runtime/Platform/iOS/RenderingApi.h"
#include "Runtime/Player/QualitySettings.h"
#include "Runtime/Player/Screenshots.h"

#include <GLES3/gl3.h>

#include <cstdio>

namespace
{
// Whether the frame that runs draws its pixels; before the first frame, start-up draws them.
bool s_FramePixelsDrawn = true;

// A frame whose screenshot is requested draws its pixels, every other frame none: the GL driver
// discards each of its primitives and clears, while the engine makes every call it makes in any
// play. The pixels are nearly all of a play's time in the software rasteriser, and no check reads
// them; a frame the play writes is drawn whole. The engine never sets the rasteriser's discard
// itself (only the transform-feedback skinning, which the game does not use, and which clears it).
void DrawPixelsOnlyForCaptures()
{
    const DisplayConnection* main = DisplayManager::Instance().MainDisplay();
    const RadirDisplaySurfaceBase* surface = main != nullptr ? main->Surface() : nullptr;
    if (surface == nullptr || surface->api == apiMetal)
        return;
    const bool drawn = HostApiIsScreenshotPending();
    if (drawn == s_FramePixelsDrawn)
        return;
    // What a test reads to see the switches.
    std::printf(
        "pixels of captures only: frame %d draws %s\n", GetHostRunStats().frames + 1, drawn ? "its pixels" : "none");
    std::fflush(stdout);
    using Switch = void (*)(GLenum);
    static const auto enable = reinterpret_cast<Switch>(GetGLLibraryProcAddress("glEnable"));
    static const auto disable = reinterpret_cast<Switch>(GetGLLibraryProcAddress("glDisable"));
    ContextScopeGLES scope(surface);
    (drawn ? disable : enable)(GL_RASTERIZER_DISCARD);
    s_FramePixelsDrawn = drawn;
}

// A screenshot asked for while its frame ran (a script's) would read a frame drawn without pixels:
// the capture fails, loudly, rather than write what the player would not.
bool (*s_ReadbackRGBA32)(int, int, int, int, uint8_t*, int) = nullptr;

bool ReadbackDrawnFrame(int x, int y, int width, int height, uint8_t* pixels, int rowBytes)
{
    if (!s_FramePixelsDrawn)
    {
        std::fprintf(stderr,
            "pixels of captures only: frame %d was asked for its screenshot while it ran, drawn without pixels\n",
            GetHostRunStats().frames + 1);
        return false;
    }
    return s_ReadbackRGBA32 != nullptr && s_ReadbackRGBA32(x, y, width, height, pixels, rowBytes);
}

// The host installs the read-back before the graphics start.
void GuardScreenshotReadback()
{
    ScreenshotServices services = GetScreenshotServices();
    if (services.readbackRGBA32 == &ReadbackDrawnFrame)
        return;
    s_ReadbackRGBA32 = services.readbackRGBA32;
    services.readbackRGBA32 = &ReadbackDrawnFrame;
    SetScreenshotServices(services);
}

void InstallPixelsOfCapturesOnly()
{
    GetGlobalCallbacks().graphicsInitialized.Register(&GuardScreenshotReadback);
}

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
        InstallPixelsOfCapturesOnly();
        SetHostFrameObserver(&DrawPixelsOnlyForCaptures);
    });

// A frame whose screenshot is requested draws with the sample count the quality level asks for,
// every other frame without multisampling. The surface is rebuilt between frames, not through
// the view, whose rebuild draws a frame of its own. The quality settings stay as they are, so
// the render textures that take their antiAliasing (the menu blur's) are made as in any play.
void MultisampleOnlyCapturedFrames()
{
    DrawPixelsOnlyForCaptures();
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

[[maybe_unused]] const bool s_CapturedFramesMultisampledSetUp = RegisterPlayerSetUp(kCapturedFramesMultisampledSetUp,
    []
    {
        InstallPixelsOfCapturesOnly();
        SetHostFrameObserver(&MultisampleOnlyCapturedFrames);
    });
} // namespace
