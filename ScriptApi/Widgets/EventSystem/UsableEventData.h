#pragma once

#include "Platform/ScriptingRuntime/ClassDescriptor.h"
#include "Platform/ScriptingRuntime/Object.h"

namespace RadirEngine::UI
{
// The base of every event record: handlers mark a record used to tell its module the event was
// consumed. Records are reused from frame to frame, so modules reset them before each use.
struct UsableEventData : managed::Object
{
    bool m_Used;

    void Construct() { m_Used = false; }
    void Reset() { m_Used = false; }
    void Use() { m_Used = true; }
    bool IsUsed() { return m_Used; }
};
RADIR_MANAGED_TYPE(UsableEventData);
} // namespace RadirEngine::UI
