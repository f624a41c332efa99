#pragma once

#include <cstdarg>

// The host's process set-up before the application starts, in main's order.

// The exception hook, the system-version flags and, when standard output cannot be positioned,
// the console log handler.
void InitHostEnvironment();
// Keeps the handler installed before (called after the log line), installs ours.
void InstallUncaughtExceptionHandler();
// Logs "Uncaught exception: <type>: <reason>\n<call stack>" to the system log, then hands over to
// the previous handler.
void HandleUncaughtException();
// The console handler: the line goes to the system log and, answering 1, to standard output too.
int LogToSystemConsole(int logType, const char* format, va_list args);
// Statically linked scripting modules would register here; this configuration has none.
void RegisterScriptingModules();
void SetHostFeatureFlags();
// Fills the developer kit's hooks: pause, root view controller, engine view, game service.
void InstallNativeKitHost();
// Mesa's software rasteriser reads LP_NUM_THREADS once, when the driver loads, and otherwise
// starts a thread per processor beside the job workers: it is given the job system's worker
// count, before any GL context exists, unless the user set it. True when this set it. Not capped
// below that: on 15 processors, 2 to 8 threads left the release player's peak resident size where
// 14 have it (the rasteriser's threads hold little of it) and made level frames slower.
bool SetRasteriserThreadCount(int workerCount);
// The program's one place to register the classes and modules of the libraries above the player
// (each library's registration function), before the engine starts.
// The Metal back end's hooks into the host, and its device creator for renderer 16.
void InstallMetalHostHooks();
void RegisterProgramModules();
