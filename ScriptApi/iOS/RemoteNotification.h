#pragma once

#include "Platform/ScriptingRuntime/ClassDescriptor.h"
#include "Platform/ScriptingRuntime/ClassLibrary/Collections.h"
#include "Platform/ScriptingRuntime/Object.h"
#include "Platform/ScriptingRuntime/String.h"

#include <cstdint>

namespace RadirEngine::iOS
{
// A read-only copy of a push notification the application received; made only by the host, each
// with its own copy of the record.
struct RemoteNotification : managed::Object
{
    void* notificationWrapper;

    void Finalize();
    managed::String* get_alertBody();
    bool get_hasAction();
    int32_t get_applicationIconBadgeNumber();
    managed::String* get_soundName();
    managed::IDictionary* get_userInfo();
    void Destroy();
};
RADIR_MANAGED_TYPE(RemoteNotification);
} // namespace RadirEngine::iOS
