#pragma once

#include "Platform/ScriptingRuntime/Array.h"
#include "Platform/ScriptingRuntime/ClassDescriptor.h"
#include "ScriptApi/Core/Object.h"

namespace RadirEngine
{
// A script's sample feed of a clip: a native function called with its target.
struct PCMReaderCallback : managed::Object
{
    using Function = void (*)(managed::Object* target, managed::ArrayOf<float>* data);
    void* function;
    managed::Object* target;

    void Invoke(managed::ArrayOf<float>* data) { reinterpret_cast<Function>(function)(target, data); }
};
RADIR_MANAGED_TYPE(PCMReaderCallback);

struct PCMSetPositionCallback : managed::Object
{
    using Function = void (*)(managed::Object* target, int32_t position);
    void* function;
    managed::Object* target;

    void Invoke(int32_t position) { reinterpret_cast<Function>(function)(target, position); }
};
RADIR_MANAGED_TYPE(PCMSetPositionCallback);

// An audio asset as scripts see it: its length, and the two callbacks through which a script
// could feed a clip (no member of this script API sets them).
struct AudioClip : Object
{
    PCMReaderCallback* m_PCMReaderCallback;
    PCMSetPositionCallback* m_PCMSetPositionCallback;

    float get_length();
    // Called by the audio module, on the thread the kit asks for samples on.
    void InvokePCMReaderCallback_Internal(managed::ArrayOf<float>* data);
    void InvokePCMSetPositionCallback_Internal(int32_t position);
};
RADIR_MANAGED_TYPE(AudioClip);
} // namespace RadirEngine
