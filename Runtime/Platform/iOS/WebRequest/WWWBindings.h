#pragma once

// Registers the internal calls of RadirEngine.WWW and installs this platform's request class
// behind WWW::Create; before the scripting runtime starts.
void RegisterWWWInternalCalls();
// Only the request class, for programs and tests without scripts.
void InstallPlatformWWW();
