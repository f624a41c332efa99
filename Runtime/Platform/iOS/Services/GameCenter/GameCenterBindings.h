#pragma once

// Registers the internal calls of the game-service script classes (GameCenterPlatform and
// GcLeaderboard); before the scripting runtime starts.
void RegisterGameCenterInternalCalls();
// Installs the player loop's two service steps this layer owns: the main queue's drain (where
// the service's completions run) and the delivery of one queued answer at each frame's end.
void InstallPlatformServiceLoopSteps();
