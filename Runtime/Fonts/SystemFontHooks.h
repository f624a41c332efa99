#pragma once

#include "Runtime/CoreServices/Containers/CoreString.h"

// The installed font the host matches for a family name and style. Every failure gives the empty
// result. Declared here, below the platform layer that answers it.
struct SystemFontInfo
{
    CoreString name;
    CoreString family;
    CoreString style;
    CoreString path; // empty when unknown or longer than 255 bytes
    bool bold = false; // of the face found, which may differ from the style asked for
    bool italic = false;
};

// The host's font services, installed by the platform layer above the fonts before start-up.
// Without them every lookup answers empty and the host's fallback list is empty. Main thread.
struct SystemFontHooks
{
    SystemFontInfo (*lookupSystemFont)(const char* family, bool bold, bool italic) = nullptr;
    // The platform's fallback family names, ended by a null entry.
    const char* const* (*getPlatformFallbackFontNames)() = nullptr;
};

void SetSystemFontHooks(const SystemFontHooks& hooks);
const SystemFontHooks& GetSystemFontHooks();
