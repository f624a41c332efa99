#pragma once

#include "Game/Flow/Results/ResultsScreen.h"
#include "ScriptApi/Core/MonoBehaviour.h"

namespace Game
{
// Ends the level's recording when its results appear, so the video runs through the finish.
struct RecordingStopOnResults : RadirEngine::MonoBehaviour
{
    ResultsScreen* results;
    // One callback for every instance, made on first use.
    static inline ResultsScreen::Handler* stopCallback = nullptr;

    void Start();
    static void StopRecording();
};
RADIR_MANAGED_TYPE(RecordingStopOnResults);
} // namespace Game
