#pragma once

// For checks of whole runs (the smoke run of scripts/test): when the environment variable
// RADIR_ERROR_LOG names a file, the message of every error-level log entry (errors, asserts,
// exceptions) is appended to it, one entry per line, continuation lines indented by two spaces.
// The console shows no level, so this is how a run's errors are told from its other lines.
// Installed by StartRuntime, removed by StopRuntime; entries from any thread. The error-level
// entries are counted with or without the file: a run that logged one did not go as it should
// (the player then ends with status 1).
void InstallErrorLogFileFromEnvironment();
void RemoveErrorLogFile();
// Error-level entries since the runtime started, but for the allocator's note that the heap lies
// above its page map's inline range (every sanitizer run); kept after the runtime stopped.
int GetErrorLogEntryCount();
