#pragma once

// The host's process-wide flags, main thread only. All clear at load.
struct HostState
{
    // The system version compares not below the named version.
    bool iOS7OrNewer;
    bool iOS8OrNewer;
    bool iOS81OrNewer;
    bool iOS82OrNewer;
    bool iOS9OrNewer;
    bool iOS91OrNewer;
    bool graphicsInited;     // main display rendering initialised; surfaces may be recreated
    bool engineReady;        // the first scene is loaded and frames may run
    bool pausedBeforeResign; // the player was already paused when the application resigned
    bool presentSuppressed;  // a frame that runs now must not present
    bool appInactive;        // display-link ticks run no frame
    bool msaaSupported;
    // Features other host parts consult; start-up turns both off.
    bool gyroscopeFeature;
    bool stylusPrecisionFeature;
};

HostState& GetHostState();

// Compares version texts as numbers where both have digits ("10.0" is after "9.1"), character
// by character elsewhere: negative, zero or positive.
int CompareVersionsNumeric(const char* a, const char* b);
// Sets the six version flags from the system version text.
void SetSystemVersionFlags(const char* systemVersion);

// A violation of the host's own sequence: logs the text and ends the process.
[[noreturn]] void HostAssertionFailure(const char* text);
// The same line for a violation the host survives: the caller keeps its state and goes on.
void ReportHostAssertion(const char* text);
