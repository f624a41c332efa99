/*
 * Runs a routine that waits, checks the recorder and asks for a single still once a recording is
 * active and not paused. The engine alternates MoveNext, which decides whether to go on, with
 * get_Current, which supplies the next wait.
 */
#include "Game/Services/Recording/ThumbnailCapture.h"

#include "Game/Flow/DescribeEnumerator.h"
#include "Game/GameNames.h"
#include "Platform/Recording/RecordingClient.h"
#include "Platform/ScriptingRuntime/Objects.h"
#include "ScriptApi/Core/YieldInstructions.h"

namespace Game
{
managed::IEnumerator* ThumbnailCapture::Start()
{
    auto* run = managed::New<ThumbnailCaptureRun>();
    run->owner = this;
    return reinterpret_cast<managed::IEnumerator*>(run);
}

bool ThumbnailCaptureRun::MoveNext()
{
    // Step 0 yields the first delay; every later step checks and, when it cannot ask, waits again.
    if (step++ == 0)
        return true;
    if (RecordingClient::IsRecording() && !RecordingClient::IsPaused())
    {
        RecordingClient::TakeThumbnail();
        // Ending here limits each run to one still.
        return false;
    }
    return true;
}

managed::Object* ThumbnailCaptureRun::get_Current()
{
    // MoveNext has already raised step, so 1 means the first wait. With the defaults the checks
    // come after about 5, 6, 7 seconds and so on.
    return RadirEngine::WaitForSeconds::New(step <= 1 ? owner->firstDelay : owner->retryInterval);
}

RADIR_MANAGED_CLASS(ThumbnailCapture, RadirEngine::MonoBehaviour, kGameNamespace, "ThumbnailCapture")
{
    RADIR_FIELD(firstDelay);
    RADIR_FIELD(retryInterval);
    RADIR_CONSTRUCTOR(Construct);
    RADIR_METHOD(Start).Private();
}

RADIR_MANAGED_CLASS(ThumbnailCaptureRun, managed::Object, kGameNamespace, "ThumbnailCaptureRun")
{
    DescribeEnumerator(builder);
    RADIR_FIELD(owner).Private();
    RADIR_FIELD(step).Private();
}
} // namespace Game
