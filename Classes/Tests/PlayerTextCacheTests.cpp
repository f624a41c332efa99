// The text-mesh cache as the player drives it: aged once a frame by the loop and emptied after each
// loaded scene, with nothing installed by the test but a probe that asks for one new text a frame.
#include "Classes/Tests/PlayerRunTest.h"
#include "Runtime/CoreServices/Callbacks/GlobalCallbacks.h"
#include "Runtime/Fonts/Layout/TextMeshCache.h"
#include "Runtime/Player/TimeManager.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace
{
using PlayerTextCache = PlayerRunTest;

int gLastFrame = -1;
int gLargestCache = 0;
int gCacheAtFirstFrame = -1;

void RequestText(const std::string& text)
{
    TextRenderingPrivate::GetCachedTextMesh(UTF16String(text.c_str()), nullptr, 0, 0, false, false,
        ColorRGBA32(255, 255, 255, 255), 0, 0.0f, 4.0f, 1.0f, 1.0f, 0);
}

// The loaded scene's own text: the flush that follows the load drops it.
void RequestTextAtSceneLoad()
{
    RequestText("scene loaded");
}

// One distinct text a frame, at the frame's first camera; the cache is measured before it.
void RequestTextOncePerFrame(Camera&)
{
    const int frame = GetTimeManager().GetFrameCount();
    if (frame == gLastFrame)
        return;
    gLastFrame = frame;
    const int size = TextRenderingPrivate::GetTextMeshCacheSize();
    if (gCacheAtFirstFrame < 0)
        gCacheAtFirstFrame = size;
    gLargestCache = std::max(gLargestCache, size);
    RequestText("frame " + std::to_string(frame));
}

void ReportCache()
{
    std::printf("text cache: first %d, largest %d\n", gCacheAtFirstFrame, gLargestCache);
}
} // namespace

TEST_F(PlayerTextCache, TextsUnusedForFiveFramesAgeOutAndASceneLoadEmptiesTheCache)
{
    BuildData(SampleDataOptions {});
    const ChildResult run = RunPlayer({"--frames", "30"}, nullptr,
        []
        {
            GetGlobalCallbacks().sceneLoadIntegrated.Register(&RequestTextAtSceneLoad);
            GetGlobalCallbacks().cameraRender.Register(&RequestTextOncePerFrame);
            GetGlobalCallbacks().engineCleanupStarted.Register(&ReportCache);
        });
    ASSERT_EQ(run.exitCode, 0) << run.output;
    int first = -1;
    int largest = -1;
    const size_t at = run.output.find("text cache: ");
    ASSERT_NE(at, std::string::npos) << run.output;
    ASSERT_EQ(std::sscanf(run.output.c_str() + at, "text cache: first %d, largest %d", &first, &largest), 2);
    EXPECT_EQ(first, 0) << "the scene load's text was flushed after the load";
    // An entry lives through at most five frames without a request, plus the current frame's.
    EXPECT_GE(largest, 5);
    EXPECT_LE(largest, 7) << "one text a frame for 30 frames";
}
