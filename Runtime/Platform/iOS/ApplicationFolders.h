#pragma once

#include <cstdint>

// The host's small platform answers: the bundle and caches folders the engine's local file
// system asks for, backup exclusion, the system language number, the launch storyboard and the
// idle timer. Folder texts are computed once and kept for the process. Main thread.

const char* GetBundlePath();
// The caches folder inside the player data folder; null when there is none.
const char* GetCachesPathText();

// Sets (the one byte 1) or removes the extended attribute "com.apple.MobileBackup".
bool SetExcludedFromBackup(const char* path, bool excluded);
// Flag bits 1 and 8 both mark a file for exclusion: a mask with 8 sets the exclusion to whether
// the flags hold 1 or 8; a mask with 1 only sets it when they do; any other mask does nothing.
bool SetFileBackupFlags(const char* path, uint32_t mask, uint32_t flags);
// Answers the engine's local file system's folder and flag queries from here; at start-up.
void InstallLocalFileSystemHostServices();

// The engine's number of the preferred language; 42 when there is none. Computed once.
int GetSystemLanguage();
// Exact code first, else the first code agreeing in the first two characters, else 42.
int SystemLanguageFromCode(const char* code);

// Null: this application has no launch storyboard.
const char* GetLaunchStoryboardName();
bool IsIdleTimerEnabled();
void SetIdleTimerEnabled(bool enabled);
int GetDeviceGenerationForEngine();
