#pragma once

#include "Runtime/Fonts/SystemFontHooks.h"

// The installed font the system matches for a family name and style, for the engine's dynamic
// fonts. Every failure gives the empty result; nothing is logged. Any thread.
SystemFontInfo LookupSystemFont(const char* family, bool bold, bool italic);
// The platform's fallback family names, ended by a null entry; the font system places them
// after its own defaults.
const char* const* GetPlatformFallbackFontNames();
// Hands both to the fonts (SetSystemFontHooks); the program calls it before the engine starts.
void InstallSystemFontLookup();
