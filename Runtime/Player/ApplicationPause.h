#pragma once

// The player's pause state: 0 running, 1 a soft pause that a full pause overrides, 2 paused.
enum PlayerPauseState : int
{
    kPlayerRunning = 0,
    kPlayerPausedSoft = 1,
    kPlayerPaused = 2,
};

// Pause, focus and quit as the host reports them. Every entry runs on the main thread and does
// nothing (quit: succeeds at once) before the global managers are loaded.
//
// A change of state tells audio, the time manager and, for 0 and 2 with notify set, the
// playerPauseChanged callbacks; 2 -> 1 and a repeat of the current state are ignored.
void ChangePauseState(int newState, bool notify);
int CurrentPauseState();
// ShutdownPlayer's direct write, without any notification.
void SetPauseStateWithoutNotification(int state);
void SetAudioPaused(int state);

// Sends "OnApplicationFocus" to every active game object when the content is new enough to
// expect it; losing focus resets the input axes first.
void NotifyApplicationFocus(bool focused);

// Sets the quit-requested flag (scripts see it set), sends "OnApplicationQuit", stops audio and
// networking, and finishes every pending load. Always true; `force` changes nothing.
bool RequestApplicationQuit(bool force);
