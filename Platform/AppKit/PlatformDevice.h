#pragma once

#include <string>

// The device the application runs on, as the system reports it. Values a test may set stand in
// for other devices; main thread only.

// The system version text ("9.3" on this machine unless set).
std::string GetSystemVersion();
void SetSystemVersion(const std::string& version);

// The folder of the application bundle: its player data folder is "<bundle>/Data". Set by the
// program at start; empty until then.
std::string GetMainBundlePath();
void SetMainBundlePath(const std::string& path);
