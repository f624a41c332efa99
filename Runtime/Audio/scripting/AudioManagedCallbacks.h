#pragma once

#include "Runtime/Mono/ScriptingTypes.h"

// The managed methods native audio calls back: the clip's sample feed and position callbacks and
// the configuration-changed notification (and the web-camera device class).
struct AudioManagedCallbacks
{
    ScriptingMethodPtr pcmReaderCallback = nullptr;
    ScriptingMethodPtr pcmSetPositionCallback = nullptr;
    ScriptingMethodPtr configurationChanged = nullptr;
    ScriptingClassPtr webCamDevice = nullptr;
};

// Built on first use, with its builder and clean-up registered so that it is rebuilt whenever the
// assemblies load and cleared when they go; null while no scripting runtime runs. Built on the
// main thread (the kit's start asks for it); other threads get what was built, or null.
const AudioManagedCallbacks* LookupAudioManagedCallbacks();
