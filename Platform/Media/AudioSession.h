#pragma once

// The shared audio session: whether it is active, and the route-change notification that tests
// post (headphones pulled out, for example). Main thread only.
extern const char* const kAudioSessionRouteChangeNotification;

void SetAudioSessionActive(bool active);
bool IsAudioSessionActive();
