#pragma once

// For errors the console shows in a form of their own (a start-up failure's line, a shader's
// error list): hands the message to the log hooks (GlobalCallbacks::logMessage) as an error entry,
// so that error logs and the run's error count see it, without printing it again. Callable from
// any thread; dropped, like any entry, on a thread already delivering one (see WriteLogEntry).
void DeliverErrorToLogHooks(const char* message);
