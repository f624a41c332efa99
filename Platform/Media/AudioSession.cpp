/*
 * Keeps the active state in one process-wide flag that starts false; setting it posts no
 * notification.
 */
#include "Platform/Media/AudioSession.h"

const char* const kAudioSessionRouteChangeNotification = "AudioSessionRouteChangeNotification";

namespace
{
bool s_AudioSessionActive = false;
}

void SetAudioSessionActive(bool active)
{
    s_AudioSessionActive = active;
}

bool IsAudioSessionActive()
{
    return s_AudioSessionActive;
}
