#pragma once

#include "Runtime/CoreServices/Containers/CoreString.h"

// The installed font the system matches for a family name and style, for the engine's dynamic
// fonts. Every failure gives the empty result; nothing is logged. Any thread.
struct SystemFontInfo
{
    CoreString name;
    CoreString family;
    CoreString style;
    CoreString path; // empty when unknown or longer than 255 bytes
    bool bold = false; // of the face found, which may differ from the style asked for
    bool italic = false;
};

SystemFontInfo LookupSystemFont(const char* family, bool bold, bool italic);
// The platform's fallback family names, ended by a null entry; the font system places them
// after its own defaults.
const char* const* GetPlatformFallbackFontNames();
