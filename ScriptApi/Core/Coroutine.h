#pragma once

#include "ScriptApi/Core/CoroutineWaitBase.h"

namespace RadirEngine
{
// The handle a started coroutine returns; only the engine makes one. Its one field is the
// native coroutine record, never null.
struct Coroutine : CoroutineWaitBase
{
    void* m_Ptr;

    void ReleaseCoroutine();
    // Releases the native record, then runs the base finalizer even when the release raised, and
    // raises that exception again afterwards.
    void Finalize();
};
RADIR_MANAGED_TYPE(Coroutine);
} // namespace RadirEngine
