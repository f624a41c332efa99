#pragma once

// For checks of whole runs (the smoke run of scripts/test): when the environment variable
// RADIR_ERROR_LOG names a file, the message of every error-level log entry (errors, asserts,
// exceptions) is appended to it, one entry per line, continuation lines indented by two spaces.
// The console shows no level, so this is how a run's errors are told from its other lines.
// Installed by StartRuntime, removed by StopRuntime; entries from any thread.
void InstallErrorLogFileFromEnvironment();
void RemoveErrorLogFile();
