#pragma once

// The class registry with audio's classes, the file system and the message table, once per
// process (benchmark functions run several times).
void EnsureAudioBenchmarkEnvironment();

class AudioManager;

// An audio manager in its slot over a kit that mixes only when asked, at `sampleRate` (0: the
// kit's default); `configure` runs on the reset manager before it starts.
AudioManager* StartManualMixAudioManager(int sampleRate, void (*configure)(AudioManager&) = nullptr);
