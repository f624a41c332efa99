#pragma once

#include <string>

// The headless player's periodic screenshots: every N frames a request whose file lands in a
// folder of the caller's, which stands in for the documents folder. Main thread.

// Makes the folder (and its parents); false with the reason when it cannot be made.
bool SetUpPeriodicScreenshots(int everyFrames, const std::string& folder, std::string& error);
// Queues "frame-NNNNNN.png" when the frame about to run is one of every N; the capture happens
// at that frame's present.
void QueuePeriodicScreenshot(int frame);
