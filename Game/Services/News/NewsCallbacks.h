#pragma once

#include "Platform/ScriptingRuntime/ClassDescriptor.h"
#include "Platform/ScriptingRuntime/ClassLibrary/Delegate.h"

namespace Game
{
// What the news client tells the game as a creative shows: whether to mute the game's audio.
struct ShowCallback : managed::MulticastDelegate
{
    void Invoke(bool muteAudio) { managed::InvokeDelegateWith(this, muteAudio); }
};
RADIR_MANAGED_TYPE(ShowCallback);

// What it tells the game as a creative goes: whether its positive action was taken.
struct DismissCallback : managed::MulticastDelegate
{
    void Invoke(bool positiveActionTaken) { managed::InvokeDelegateWith(this, positiveActionTaken); }
};
RADIR_MANAGED_TYPE(DismissCallback);
} // namespace Game
