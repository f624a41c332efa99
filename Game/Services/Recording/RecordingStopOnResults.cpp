/*
 * Subscribes a static callback to the results screen's event, so that showing the results stops
 * the recorder.
 */
#include "Game/Services/Recording/RecordingStopOnResults.h"

#include "Game/GameNames.h"
#include "Game/Play/SceneSetup.h"
#include "Platform/Recording/RecordingClient.h"
#include "Platform/ScriptingRuntime/ClassLibrary/Delegate.h"

namespace Game
{
void RecordingStopOnResults::Start()
{
    if (stopCallback == nullptr)
    {
        // The lookup is by name, so it depends on StopRecording staying registered below as a
        // static method without parameters. Being static, it needs no target, which lets one
        // delegate serve every instance.
        const managed::Method* method
            = managed::ClassOf<RecordingStopOnResults>()->FindMethod("StopRecording", 0, managed::kSearchStaticOnly);
        stopCallback = static_cast<ResultsScreen::Handler*>(
            managed::CreateDelegate(managed::ClassOf<ResultsScreen::Handler>(), nullptr, method));
    }
    SceneSetup::Present(results)->add_ResultsShown(stopCallback);
}

void RecordingStopOnResults::StopRecording()
{
    RecordingClient::StopRecording();
}

RADIR_MANAGED_CLASS(RecordingStopOnResults, RadirEngine::MonoBehaviour, kGameNamespace, "RecordingStopOnResults")
{
    RADIR_FIELD(results);
    RADIR_STATIC_FIELD(stopCallback).Private();
    RADIR_METHOD(Start).Private();
    RADIR_METHOD(StopRecording);
}
} // namespace Game
