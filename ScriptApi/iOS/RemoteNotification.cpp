/*
 * Gives scripts read access to a received push notification. Each getter asks the host through an
 * internal call and keeps nothing here, so repeated reads cross to the host again. There are no
 * setters, and the finaliser has the host release the record.
 */
#include "ScriptApi/iOS/RemoteNotification.h"

#include "Platform/ScriptingRuntime/ClassBuilder.h"
#include "Platform/ScriptingRuntime/InternalCalls.h"
#include "Platform/ScriptingRuntime/ThrownException.h"

// The getters pass the object as the sole native argument, which the managed signature in Member
// does not show.
#define RADIR_RN_CALL(Type, Member) RADIR_INTERNAL_CALL(Type, "RadirEngine.iOS.RemoteNotification::" Member)

namespace RadirEngine::iOS
{
void RemoteNotification::Finalize()
{
    // Keeps a managed exception from Destroy inside the finaliser.
    try
    {
        Destroy();
    }
    catch (const managed::ThrownException&)
    {
    }
}

managed::String* RemoteNotification::get_alertBody()
{
    return RADIR_RN_CALL(managed::String* (*)(RemoteNotification*), "get_alertBody()")(this);
}
bool RemoteNotification::get_hasAction()
{
    return RADIR_RN_CALL(bool (*)(RemoteNotification*), "get_hasAction()")(this);
}
int32_t RemoteNotification::get_applicationIconBadgeNumber()
{
    return RADIR_RN_CALL(int32_t (*)(RemoteNotification*), "get_applicationIconBadgeNumber()")(this);
}
managed::String* RemoteNotification::get_soundName()
{
    return RADIR_RN_CALL(managed::String* (*)(RemoteNotification*), "get_soundName()")(this);
}
managed::IDictionary* RemoteNotification::get_userInfo()
{
    return RADIR_RN_CALL(managed::IDictionary* (*)(RemoteNotification*), "get_userInfo()")(this);
}
void RemoteNotification::Destroy()
{
    RADIR_RN_CALL(void (*)(RemoteNotification*), "Destroy()")(this);
}

// No constructor is described, in line with the host being the one that makes these objects.
RADIR_MANAGED_CLASS(RemoteNotification, managed::Object, "RadirEngine.iOS", "RemoteNotification")
{
    builder.Sealed();
    RADIR_FIELD(notificationWrapper).Private();
    RADIR_METHOD(Finalize).Override().Family();
    RADIR_METHOD(get_alertBody);
    RADIR_METHOD(get_hasAction);
    RADIR_METHOD(get_applicationIconBadgeNumber);
    RADIR_METHOD(get_soundName);
    RADIR_METHOD(get_userInfo);
    RADIR_METHOD(Destroy).Private();
}
} // namespace RadirEngine::iOS

#undef RADIR_RN_CALL
