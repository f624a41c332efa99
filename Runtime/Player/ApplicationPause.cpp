/*
 * Passes the host's pause, focus and quit reports on to audio, time, input, networking and game
 * objects. One file-wide variable holds the pause state; ChangePauseState compares each request
 * with it and stores the new value between telling the managers and invoking the callbacks.
 * Optional managers and hooks are tested for null and skipped when absent.
 */
#include "Runtime/Player/ApplicationPause.h"

#include "Runtime/CoreServices/Callbacks/GlobalCallbacks.h"
#include "Runtime/CoreServices/Strings/VersionNumber.h"
#include "Runtime/ObjectModel/GameManager.h"
#include "Runtime/ObjectModel/GameManagerTable.h"
#include "Runtime/ObjectModel/GameObjectUtility.h"
#include "Runtime/ObjectModel/NativeMessages.h"
#include "Runtime/Player/BuildSettings.h"
#include "Runtime/Player/InputManager.h"
#include "Runtime/Player/ModuleInterfaces.h"
#include "Runtime/Player/PlayerLoopServices.h"
#include "Runtime/Player/PlayerSettings.h"
#include "Runtime/Player/TimeManager.h"

namespace
{
int gPauseState = kPlayerRunning;

void ClearCursorFlags()
{
    if (GetPlayerLoopServices().clearCursorFlags != nullptr)
        GetPlayerLoopServices().clearCursorFlags();
}

// Content made before focus messages existed must not receive them. Computed once, on first use;
// a function-local static makes the one-time computation thread-safe.
bool ContentExpectsFocusMessages()
{
    // The comparison is strict, so content of exactly this version gets no focus messages. The
    // first call fixes the answer for the whole run, so build settings must be loaded by then;
    // NotifyApplicationFocus checks that before calling.
    static const bool expects = GetBuildSettings().GetContentVersionNumber() > VersionStringToNumber("2.6.1f3");
    return expects;
}
} // namespace

void ChangePauseState(int newState, bool notify)
{
    if (newState == gPauseState || (newState == kPlayerPausedSoft && gPauseState == kPlayerPaused))
        return;
    if (GetBuildSettingsPtr() == nullptr)
        return;

    // Audio and the time manager are told before the state is stored, so CurrentPauseState still
    // returns the old value during these calls; the callbacks further down see the new one.
    SetAudioPaused(newState);
    if (TimeManager* time = GetTimeManagerPtr())
        time->NotifyPauseChanged();
    if (newState == kPlayerPaused)
        ClearCursorFlags();
    gPauseState = newState;
    // A soft pause is silent here. Listeners get true for a full pause and false for a return to
    // running, including a return from a soft pause.
    if (notify && newState != kPlayerPausedSoft)
        GetGlobalCallbacks().playerPauseChanged.Invoke(newState == kPlayerPaused);
}

int CurrentPauseState()
{
    return gPauseState;
}

void SetPauseStateWithoutNotification(int state)
{
    gPauseState = state;
}

void SetAudioPaused(int state)
{
    // Both pause levels, 1 and 2, count as paused for audio.
    if (IAudio* audio = GetIAudio())
        audio->SetPausedByPlayer(state != kPlayerRunning);
}

void NotifyApplicationFocus(bool focused)
{
    if (GetBuildSettingsPtr() == nullptr)
        return;
    // Losing focus would reset the input axes here; this platform has none to reset.
    if (!ContentExpectsFocusMessages())
        return;
    MessageArgument argument = MessageArgument::Bool(focused);
    DispatchMessageToAllActiveGameObjects(kApplicationFocus, argument);
}

bool RequestApplicationQuit(bool /*force*/)
{
    if (GetPlayerSettingsPtr() == nullptr)
        return true;

    // The flag goes up before the message is sent, so that quit handlers already find it set.
    if (InputManager* input = GetInputManagerPtr())
        input->SetQuitRequested();
    MessageArgument none;
    DispatchMessageToAllActiveGameObjects(kApplicationQuit, none);
    if (IAudio* audio = GetIAudio())
        audio->NotifyHook4();
    // The network managers hear of the quit after the game objects, so scripts handle their quit
    // message first. An empty slot is passed over.
    for (int slot : {kNetworkManagerSlot, kMasterServerInterfaceSlot})
    {
        if (GameManager* manager = GetGameManagerPtr(slot))
            manager->NetworkOnApplicationQuit();
    }
    ClearCursorFlags();
    if (GetPlayerLoopServices().releaseCursorOnQuit != nullptr)
        GetPlayerLoopServices().releaseCursorOnQuit();
    if (GetPlayerLoopServices().finishLoadingForQuit != nullptr)
        GetPlayerLoopServices().finishLoadingForQuit();
    return true;
}
