/*
 * Native side of the script classes for local and remote notifications. A script object keeps a
 * pointer to its native data in a handle slot, and the functions here read that slot, work on the
 * data and hand strings, numbers or tables back to the script. A local notification is built and
 * freed through its own calls, while a remote one is filled from the host's queue by index. User
 * info crosses the border through the conversion functions of UserInfoConversion. Scripts reach
 * these functions by name, through the table that AddNotificationInternalCalls registers;
 * RegisterNotificationInternalCalls has to run first to arrange that.
 */
#include "Runtime/Platform/iOS/Services/Notifications/NotificationBindings.h"

#include "Platform/AppKit/PlatformDevice.h"
#include "Platform/AppKit/PlatformLocalNotification.h"
#include "Platform/ScriptingRuntime/String.h"
#include "Runtime/Mono/CommonScriptingClasses.h"
#include "Runtime/Mono/CoreScriptingClasses.h"
#include "Runtime/Mono/InternalCallTable.h"
#include "Runtime/Mono/ScriptingAPI.h"
#include "Runtime/Mono/ScriptingBindings.h"
#include "Runtime/Mono/ScriptingExceptions.h"
#include "Runtime/Mono/ScriptingManager.h"
#include "Runtime/Platform/iOS/HostNotifications.h"
#include "Runtime/Platform/iOS/Services/Notifications/UserInfoConversion.h"

#include <cstdlib>
#include <cstring>
#include <memory>

namespace
{
// The platform notification a script LocalNotification owns.
struct LocalNotificationHandle
{
    // Sole owner of the platform notification, so deleting the handle frees it too.
    std::unique_ptr<PlatformLocalNotification> notification;
};

// The calendars by the numbers scripts use; the last four exist from system version 4.0 on.
constexpr const char* kNotificationCalendars[] = {"gregorian", "buddhist", "chinese", "hebrew", "islamic",
    "islamic-civil", "japanese", "roc", "persian", "indian", "iso8601"};
// Must equal the number of entries above: the setter compares a script's number with it before
// indexing the table.
constexpr uint32_t kNotificationCalendarCount = 11;
// Index of "roc". Entries 0 to 6 are known on every version, 7 to 10 need the version check, so a
// new calendar has to be placed on the right side of this border. The positions are the numbers
// scripts pass, so existing entries cannot move.
constexpr uint32_t kFirstNewerCalendar = 7;

// Compares the version as a number because text order would put "10.2" before "4.0".
bool SystemVersionAtLeastFour()
{
    // strtod stops at the first character that does not fit a number, so "4.3.1" is read as 4.3
    // and passes, while "3.2" does not.
    return std::strtod(PlatformSystemVersion().c_str(), nullptr) >= 4.0;
}

// Looks up the platform notification behind a script object. The result is null for a null object
// and for one whose slot is empty, as it is after LocalNotificationDestroy, so callers test the
// result instead of the object.
PlatformLocalNotification* GetLocalNotification(ScriptingObjectPtr self)
{
    if (self == nullptr)
        return nullptr;
    // The slot is an untyped pointer. This cast holds only for LocalNotification objects, whose
    // slot is filled by LocalNotificationInitWrapper.
    auto* handle = static_cast<LocalNotificationHandle*>(*ScriptingHandleSlot(self));
    return handle != nullptr ? handle->notification.get() : nullptr;
}

// A remote notification's slot points straight at its record, with no handle struct between as for
// local ones. The two lookups are therefore not interchangeable.
RemoteNotificationData* GetRemoteNotification(ScriptingObjectPtr self)
{
    return self != nullptr ? static_cast<RemoteNotificationData*>(*ScriptingHandleSlot(self)) : nullptr;
}

// Keeps an unset property apart from an empty one: no value gives a null string, an empty value
// gives a string of length 0.
ScriptingStringPtr OptionalText(const std::optional<std::string>& text)
{
    return text ? ScriptingStringNewLength(text->data(), text->size()) : nullptr;
}

// A null string clears the property, as the platform's setters take nil.
void SetOptionalText(std::optional<std::string>& text, ScriptingStringPtr value)
{
    if (value == nullptr)
        text.reset();
    else
        text = std::string(ScriptingStringToUTF8(value).c_str());
}

// LocalNotification ---------------------------------------------------------------------------

void LocalNotificationInitWrapper(ScriptingObjectPtr self)
{
    // The slot holds a raw pointer, so the script object owns this handle until
    // LocalNotificationDestroy deletes it.
    auto* handle = new LocalNotificationHandle();
    handle->notification = std::make_unique<PlatformLocalNotification>();
    *ScriptingHandleSlot(RaiseNullReferenceIfNull(self)) = handle;
}

// Frees the handle and the notification in it. Clearing the slot afterwards turns a second call
// into a no-op and makes later property calls on the object see no notification.
void LocalNotificationDestroy(ScriptingObjectPtr self)
{
    if (self == nullptr)
        return;
    void** slot = ScriptingHandleSlot(self);
    // An empty slot needs no test, since deleting a null pointer does nothing.
    delete static_cast<LocalNotificationHandle*>(*slot);
    *slot = nullptr;
}

// An unset date reads as 0.0, so a script cannot tell it from a date set to 0 seconds. The setter
// stores every number it gets, 0 included, and has no way back to unset.
double LocalNotificationGetFireDate(ScriptingObjectPtr self)
{
    PlatformLocalNotification* notification = GetLocalNotification(self);
    return notification != nullptr && notification->fireDate ? *notification->fireDate : 0.0;
}

void LocalNotificationSetFireDate(ScriptingObjectPtr self, double seconds)
{
    if (PlatformLocalNotification* notification = GetLocalNotification(self))
        notification->fireDate = seconds;
}

// Null when no zone is set, which is also what a script reads after giving the setter an unknown
// name.
ScriptingStringPtr LocalNotificationGetTimeZone(ScriptingObjectPtr self)
{
    PlatformLocalNotification* notification = GetLocalNotification(self);
    return notification != nullptr ? OptionalText(notification->timeZone) : nullptr;
}

// Stores a zone only if the platform knows its name. Null and unknown names both leave the
// notification without a zone.
void LocalNotificationSetTimeZone(ScriptingObjectPtr self, ScriptingStringPtr name)
{
    PlatformLocalNotification* notification = GetLocalNotification(self);
    if (notification == nullptr)
        return;
    // Cleared before the name is looked at, so an unknown name does not leave the former zone in
    // place: after "Europe/Paris", setting a name the platform rejects reads back as null.
    notification->timeZone.reset();
    if (name != nullptr)
    {
        // Copied into a string of its own because the converted temporary is gone after this
        // statement, while the text is used twice below.
        const std::string text(ScriptingStringToUTF8(name).c_str());
        if (PlatformIsKnownTimeZone(text))
            notification->timeZone = text;
    }
}

int32_t LocalNotificationGetRepeatInterval(ScriptingObjectPtr self)
{
    PlatformLocalNotification* notification = GetLocalNotification(self);
    // Narrows the 64-bit mask to the script's 32-bit enum value; whatever the setter below stored
    // comes back unchanged, because it fills the low 32 bits only.
    return notification != nullptr ? int32_t(notification->repeatInterval) : 0;
}

// The detour through uint32_t keeps the upper half zero. An interval of -1 is stored as
// 4294967295, where a direct cast to 64 bits would extend the sign and set all the upper bits as
// well.
void LocalNotificationSetRepeatInterval(ScriptingObjectPtr self, int32_t interval)
{
    if (PlatformLocalNotification* notification = GetLocalNotification(self))
        notification->repeatInterval = uint64_t(uint32_t(interval));
}

// Turns the calendar's identifier back into its number by searching the table. A notification
// without a calendar of its own reports the user's current one.
int32_t LocalNotificationGetRepeatCalendar(ScriptingObjectPtr self)
{
    PlatformLocalNotification* notification = GetLocalNotification(self);
    // The fallback also covers a missing notification, so the search always has an identifier to
    // work with.
    const std::string identifier = notification != nullptr && notification->repeatCalendar
        ? *notification->repeatCalendar
        : std::string(PlatformCurrentCalendarIdentifier());
    // Before version 4.0 only the first seven entries are searched, so a current calendar of
    // "persian" is not found there and is reported as 0 instead of 8.
    const uint32_t known = SystemVersionAtLeastFour() ? kNotificationCalendarCount : kFirstNewerCalendar;
    for (uint32_t i = 0; i < known; ++i)
    {
        if (identifier == kNotificationCalendars[i])
            return int32_t(i);
    }
    // An identifier outside the table gives 0, the same number as "gregorian".
    return 0;
}

// Numbers that cannot be used are ignored without an error, and the calendar set before stays.
void LocalNotificationSetRepeatCalendar(ScriptingObjectPtr self, int32_t number)
{
    PlatformLocalNotification* notification = GetLocalNotification(self);
    // As an unsigned value a negative number becomes very large, -1 for example 4294967295, so the
    // one upper bound check below rejects both ends.
    const uint32_t index = uint32_t(number);
    if (notification == nullptr || index >= kNotificationCalendarCount)
        return;
    // On version 3.2 the number 6 ("japanese") is accepted, while 7 ("roc") stops here.
    if (index >= kFirstNewerCalendar && !SystemVersionAtLeastFour())
        return;
    notification->repeatCalendar = kNotificationCalendars[index];
}

// Defines a getter and a setter for one optional text field. Field is pasted in as a member name,
// so it has to be an std::optional<std::string> of PlatformLocalNotification. The getter gives
// null both for an unset field and for a missing notification; the setter does nothing when there
// is no notification.
#define RADIR_LOCAL_NOTIFICATION_TEXT(Getter, Setter, Field)                                                           \
    ScriptingStringPtr Getter(ScriptingObjectPtr self)                                                                 \
    {                                                                                                                  \
        PlatformLocalNotification* notification = GetLocalNotification(self);                                         \
        return notification != nullptr ? OptionalText(notification->Field) : nullptr;                                 \
    }                                                                                                                  \
    void Setter(ScriptingObjectPtr self, ScriptingStringPtr value)                                                     \
    {                                                                                                                  \
        if (PlatformLocalNotification* notification = GetLocalNotification(self))                                      \
            SetOptionalText(notification->Field, value);                                                               \
    }

// Each use expands to two complete function definitions, which is why no semicolon follows. The
// names generated here are the ones the call table refers to, so a search for their definitions
// ends at these lines.
RADIR_LOCAL_NOTIFICATION_TEXT(LocalNotificationGetAlertBody, LocalNotificationSetAlertBody, alertBody)
RADIR_LOCAL_NOTIFICATION_TEXT(LocalNotificationGetAlertAction, LocalNotificationSetAlertAction, alertAction)
RADIR_LOCAL_NOTIFICATION_TEXT(
    LocalNotificationGetAlertLaunchImage, LocalNotificationSetAlertLaunchImage, alertLaunchImage)
RADIR_LOCAL_NOTIFICATION_TEXT(LocalNotificationGetSoundName, LocalNotificationSetSoundName, soundName)
#undef RADIR_LOCAL_NOTIFICATION_TEXT

bool LocalNotificationGetHasAction(ScriptingObjectPtr self)
{
    PlatformLocalNotification* notification = GetLocalNotification(self);
    // Without a notification the answer is false, which looks the same as an action that was
    // switched off.
    return notification != nullptr && notification->hasAction;
}

void LocalNotificationSetHasAction(ScriptingObjectPtr self, bool value)
{
    if (PlatformLocalNotification* notification = GetLocalNotification(self))
        notification->hasAction = value;
}

int32_t LocalNotificationGetBadgeNumber(ScriptingObjectPtr self)
{
    PlatformLocalNotification* notification = GetLocalNotification(self);
    return notification != nullptr ? int32_t(notification->applicationIconBadgeNumber) : 0;
}

void LocalNotificationSetBadgeNumber(ScriptingObjectPtr self, int32_t value)
{
    // Widening keeps the sign here, so -1 stays -1, unlike in the repeat interval's setter.
    if (PlatformLocalNotification* notification = GetLocalNotification(self))
        notification->applicationIconBadgeNumber = int64_t(value);
}

ScriptingStringPtr LocalNotificationGetDefaultSoundName()
{
    // Depends on no object, so the call takes no self; a new script string is made on each call.
    return ScriptingStringNew(kPlatformDefaultSoundName);
}

// Null means there is no notification, while a notification without user info gives an empty
// table. The table is built anew on every call, so changes a script makes to it reach the
// notification only when it is assigned back.
ScriptingObjectPtr LocalNotificationGetUserInfo(ScriptingObjectPtr self)
{
    PlatformLocalNotification* notification = GetLocalNotification(self);
    if (notification == nullptr)
        return nullptr;
    return UserInfoToManaged(notification->userInfo.get());
}

// A null dictionary clears the user info, as the platform's setter does with nil; a dictionary
// that cannot be converted raises before anything changes.
void LocalNotificationSetUserInfo(ScriptingObjectPtr self, ScriptingObjectPtr dictionary)
{
    PlatformLocalNotification* notification = GetLocalNotification(self);
    if (notification == nullptr)
        return;
    PlatformValue::Ref userInfo = dictionary != nullptr ? UserInfoFromManaged(dictionary) : nullptr;
    notification->userInfo = std::move(userInfo);
}

// RemoteNotification --------------------------------------------------------------------------

ScriptingStringPtr RemoteNotificationGetAlertBody(ScriptingObjectPtr self)
{
    RemoteNotificationData* record = GetRemoteNotification(self);
    // The record holds a plain string, so a missing text would read as an empty string here and
    // not as null, unlike the optional texts of a local notification.
    return record != nullptr ? ScriptingStringNewLength(record->alertBody.data(), record->alertBody.size()) : nullptr;
}

bool RemoteNotificationGetHasAction(ScriptingObjectPtr self)
{
    RemoteNotificationData* record = GetRemoteNotification(self);
    return record != nullptr && record->hasAction;
}

int32_t RemoteNotificationGetBadgeNumber(ScriptingObjectPtr self)
{
    RemoteNotificationData* record = GetRemoteNotification(self);
    return record != nullptr ? record->applicationIconBadgeNumber : 0;
}

ScriptingStringPtr RemoteNotificationGetSoundName(ScriptingObjectPtr self)
{
    RemoteNotificationData* record = GetRemoteNotification(self);
    return record != nullptr ? ScriptingStringNewLength(record->soundName.data(), record->soundName.size()) : nullptr;
}

// Follows the same pattern as the local getter: null without a record, an empty table without user
// info, and a fresh table on each call.
ScriptingObjectPtr RemoteNotificationGetUserInfo(ScriptingObjectPtr self)
{
    RemoteNotificationData* record = GetRemoteNotification(self);
    if (record == nullptr)
        return nullptr;
    return UserInfoToManaged(record->userInfo.get());
}

// Counterpart of NotificationServicesGetRemoteNotification, which puts the record into the slot.
// Emptying the slot lets the call be repeated without deleting the record twice.
void RemoteNotificationDestroy(ScriptingObjectPtr self)
{
    if (self == nullptr)
        return;
    void** slot = ScriptingHandleSlot(self);
    delete static_cast<RemoteNotificationData*>(*slot);
    *slot = nullptr;
}

// NotificationServices ------------------------------------------------------------------------

void NotificationServicesScheduleLocalNotification(ScriptingObjectPtr notification)
{
    // A null argument raises, but an object whose slot is empty passes this check and is then
    // skipped without an error.
    if (notification == nullptr)
        RaiseNullReference("(null)");
    if (PlatformLocalNotification* platform = GetLocalNotification(notification))
        PlatformScheduleLocalNotification(*platform);
}

int32_t NotificationServicesGetRemoteNotificationCount()
{
    return int32_t(GetRemoteNotificationCount());
}

// Wraps one received notification for the script. The wrapper takes over the record released into
// its slot and keeps it until RemoteNotificationDestroy.
ScriptingObjectPtr NotificationServicesGetRemoteNotification(int32_t index)
{
    // The sign is tested first so that the cast to size_t only sees values from 0 up. With two
    // notifications, 0 and 1 pass and 2 raises.
    if (index < 0 || size_t(index) >= GetRemoteNotificationCount())
        RaiseRadirException("%s", "Index out of bounds.");
    ScriptingObjectPtr wrapper = ScriptingObjectNew(GetCoreScriptingClasses().remoteNotification);
    // Leaves before the record is made, so that none is left without an owner when the wrapper
    // cannot be created.
    if (wrapper == nullptr)
        return nullptr;
    *ScriptingHandleSlot(wrapper) = CopyRemoteNotificationAt(size_t(index)).release();
    return wrapper;
}

void NotificationServicesClearRemoteNotifications()
{
    // Wrappers that scripts already hold are not touched, since each owns its record through its
    // own slot.
    ClearRemoteNotifications();
}

// The platform always has the newer registration call, which takes no type mask; the mask only
// reaches the older call, which the platform no longer offers.
void RegisterForRemoteNotifications(uint32_t /*typeMask*/)
{
    // The host's own step runs before the request goes out, so it is finished by the time the
    // platform answers.
    BeginRemoteNotificationRegistration();
    PlatformRegisterForRemoteNotifications();
}

// Asks for the user-visible notification types first and then, if wanted, for remote delivery; the
// mask matters to the first request only.
void RegisterForNotifications(uint32_t typeMask, bool alsoRemote)
{
    PlatformRegisterUserNotificationSettings(typeMask);
    if (alsoRemote)
        RegisterForRemoteNotifications(typeMask);
}

void NotificationServicesRegisterForNotifications(int32_t types, bool registerForRemote)
{
    // The cast keeps the bits of the script's enum value, which is a mask and not a quantity.
    RegisterForNotifications(uint32_t(types), registerForRemote);
}

// Null as long as there is no token, so scripts can poll it after registering. A token that is
// present is copied into a new byte array on each call.
ScriptingArrayPtr NotificationServicesGetDeviceToken()
{
    const std::optional<std::string>& token = GetRemoteNotificationDeviceToken();
    if (!token)
        return nullptr;
    const CommonScriptingClasses& classes = GetScriptingManager().GetCommonClasses();
    ScriptingArrayPtr bytes = ScriptingArrayNew(classes.byteClass, 1, uint32_t(token->size()));
    // An empty token gives an array of length 0, which has no element 0 to take a pointer to, so
    // the copy is left out.
    if (bytes != nullptr && !token->empty())
        std::memcpy(ScriptingArrayElementPtr(bytes, 0, 1), token->data(), token->size());
    return bytes;
}

// Joins the namespace and the name as adjacent string literals, so Name must be a literal too:
// "LocalNotification::Destroy" becomes "RadirEngine.iOS.LocalNotification::Destroy". The cast
// drops the function's signature, so the compiler cannot notice when a parameter list differs from
// the script declaration; the two have to be kept in step by hand.
#define RADIR_IOS_CALL(Name, Function) InternalCallEntry {"RadirEngine.iOS." Name, reinterpret_cast<const void*>(&Function)}

void AddNotificationInternalCalls()
{
    // Static, so the entries outlive this function. Names with "get_" and "set_" are property
    // accessors as the script runtime spells them, the others are ordinary methods, and the
    // spelling must match the script side exactly.
    static const InternalCallEntry calls[] = {
        RADIR_IOS_CALL("LocalNotification::InitWrapper", LocalNotificationInitWrapper),
        RADIR_IOS_CALL("LocalNotification::Destroy", LocalNotificationDestroy),
        RADIR_IOS_CALL("LocalNotification::GetFireDate", LocalNotificationGetFireDate),
        RADIR_IOS_CALL("LocalNotification::SetFireDate", LocalNotificationSetFireDate),
        RADIR_IOS_CALL("LocalNotification::get_timeZone", LocalNotificationGetTimeZone),
        RADIR_IOS_CALL("LocalNotification::set_timeZone", LocalNotificationSetTimeZone),
        RADIR_IOS_CALL("LocalNotification::get_repeatInterval", LocalNotificationGetRepeatInterval),
        RADIR_IOS_CALL("LocalNotification::set_repeatInterval", LocalNotificationSetRepeatInterval),
        RADIR_IOS_CALL("LocalNotification::get_repeatCalendar", LocalNotificationGetRepeatCalendar),
        RADIR_IOS_CALL("LocalNotification::set_repeatCalendar", LocalNotificationSetRepeatCalendar),
        RADIR_IOS_CALL("LocalNotification::get_alertBody", LocalNotificationGetAlertBody),
        RADIR_IOS_CALL("LocalNotification::set_alertBody", LocalNotificationSetAlertBody),
        RADIR_IOS_CALL("LocalNotification::get_alertAction", LocalNotificationGetAlertAction),
        RADIR_IOS_CALL("LocalNotification::set_alertAction", LocalNotificationSetAlertAction),
        RADIR_IOS_CALL("LocalNotification::get_hasAction", LocalNotificationGetHasAction),
        RADIR_IOS_CALL("LocalNotification::set_hasAction", LocalNotificationSetHasAction),
        RADIR_IOS_CALL("LocalNotification::get_alertLaunchImage", LocalNotificationGetAlertLaunchImage),
        RADIR_IOS_CALL("LocalNotification::set_alertLaunchImage", LocalNotificationSetAlertLaunchImage),
        RADIR_IOS_CALL("LocalNotification::get_applicationIconBadgeNumber", LocalNotificationGetBadgeNumber),
        RADIR_IOS_CALL("LocalNotification::set_applicationIconBadgeNumber", LocalNotificationSetBadgeNumber),
        RADIR_IOS_CALL("LocalNotification::get_soundName", LocalNotificationGetSoundName),
        RADIR_IOS_CALL("LocalNotification::set_soundName", LocalNotificationSetSoundName),
        RADIR_IOS_CALL("LocalNotification::get_defaultSoundName", LocalNotificationGetDefaultSoundName),
        RADIR_IOS_CALL("LocalNotification::get_userInfo", LocalNotificationGetUserInfo),
        RADIR_IOS_CALL("LocalNotification::set_userInfo", LocalNotificationSetUserInfo),
        RADIR_IOS_CALL("NotificationServices::ScheduleLocalNotification", NotificationServicesScheduleLocalNotification),
        RADIR_IOS_CALL("NotificationServices::get_remoteNotificationCount", NotificationServicesGetRemoteNotificationCount),
        RADIR_IOS_CALL("NotificationServices::GetRemoteNotification", NotificationServicesGetRemoteNotification),
        RADIR_IOS_CALL("NotificationServices::ClearRemoteNotifications", NotificationServicesClearRemoteNotifications),
        RADIR_IOS_CALL("NotificationServices::RegisterForNotifications", NotificationServicesRegisterForNotifications),
        RADIR_IOS_CALL("NotificationServices::get_deviceToken", NotificationServicesGetDeviceToken),
        RADIR_IOS_CALL("RemoteNotification::get_alertBody", RemoteNotificationGetAlertBody),
        RADIR_IOS_CALL("RemoteNotification::get_hasAction", RemoteNotificationGetHasAction),
        RADIR_IOS_CALL("RemoteNotification::get_applicationIconBadgeNumber", RemoteNotificationGetBadgeNumber),
        RADIR_IOS_CALL("RemoteNotification::get_soundName", RemoteNotificationGetSoundName),
        RADIR_IOS_CALL("RemoteNotification::get_userInfo", RemoteNotificationGetUserInfo),
        RADIR_IOS_CALL("RemoteNotification::Destroy", RemoteNotificationDestroy),
    };
    ScriptingAddInternalCalls(calls);
}
#undef RADIR_IOS_CALL
} // namespace

void RegisterNotificationInternalCalls()
{
    // Makes repeated calls harmless: the registration is handed over once per process. The flag is
    // plain and unlocked, so calls belong on one thread.
    static bool s_Added = false;
    if (s_Added)
        return;
    s_Added = true;
    // Passes the function on instead of calling it, which leaves the moment of the actual binding
    // to the engine's registration step.
    AddEngineInternalCallRegistration(&AddNotificationInternalCalls);
}
