#pragma once

// The class registry with audio's classes, the file system and the message table, once per
// process (benchmark functions run several times).
void EnsureAudioBenchmarkEnvironment();
