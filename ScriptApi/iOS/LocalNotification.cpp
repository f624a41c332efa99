/*
 * Lets scripts build a local notification whose data lives in the host. The constructor has the
 * host set up the platform notification, the accessors pass each read or write straight to an
 * internal call, and the finaliser has the host destroy it. Fire dates are the exception: they are
 * converted here between DateTime ticks and seconds from the reference date. That conversion
 * depends on ReferenceTicks, which the static constructor must have set first.
 */
#include "ScriptApi/iOS/LocalNotification.h"

#include "Platform/ScriptingRuntime/ClassBuilder.h"
#include "Platform/ScriptingRuntime/InternalCalls.h"
#include "Platform/ScriptingRuntime/ThrownException.h"

// Relies on the compiler joining adjacent string literals, so Member has to be a literal and not a
// variable.
#define RADIR_LOCAL_NOTIFICATION(Member) "RadirEngine.iOS.LocalNotification::" Member

namespace RadirEngine::iOS
{
// Until this has run ReferenceTicks is 0, the first instant of year 1, and both date conversions
// would be off by about two thousand years.
void LocalNotification::StaticConstruct()
{
    managed::DateTime reference {};
    reference.ConstructWithKind(631139040000000000ll, managed::DateTimeKind::Utc);
    ReferenceTicks = reference.get_Ticks();
}

void LocalNotification::Construct()
{
    // Comes before any accessor can be called on the object, as they all work on what the host
    // sets up here.
    InitWrapper();
}

void LocalNotification::Finalize()
{
    // Destroy pairs with InitWrapper. A managed exception from it is dropped so that it does not
    // leave the finaliser.
    try
    {
        Destroy();
    }
    catch (const managed::ThrownException&)
    {
    }
}

// Adds the host's seconds to the reference ticks.
managed::DateTime LocalNotification::GetFireDateTime()
{
    const double seconds = GetFireDate();
    managed::DateTime date {};
    // A tick is 100 ns, so one second is 10,000,000 ticks: 1.5 seconds becomes 15,000,000 ticks
    // after the reference. The cast drops any fraction of a tick.
    date.Construct(ReferenceTicks + int64_t(seconds * 10000000.0));
    return date;
}

// The inverse conversion, from a DateTime to the host's seconds.
void LocalNotification::SetFireDateTime(managed::DateTime date)
{
    // The reference is in UTC, so the date must be too before the two are subtracted: 12:00 local
    // time at UTC+2 counts as 10:00.
    const managed::DateTime universal = date.ToUniversalTime();
    // One minute past the reference is 600,000,000 ticks, sent as 60.0 seconds; a date before the
    // reference gives a negative number. The subtraction is done in whole ticks, and only the
    // difference becomes a double.
    SetFireDate(double(universal.get_Ticks() - ReferenceTicks) / 10000000.0);
}

// Type is the native function's type with the object as its first parameter, while Member holds
// the managed signature, which leaves the object out. The two must be changed together.
#define RADIR_LN_CALL(Type, Member) RADIR_INTERNAL_CALL(Type, RADIR_LOCAL_NOTIFICATION(Member))

double LocalNotification::GetFireDate()
{
    return RADIR_LN_CALL(double (*)(LocalNotification*), "GetFireDate()")(this);
}
void LocalNotification::SetFireDate(double seconds)
{
    RADIR_LN_CALL(void (*)(LocalNotification*, double), "SetFireDate(System.Double)")(this, seconds);
}
managed::String* LocalNotification::get_timeZone()
{
    return RADIR_LN_CALL(managed::String* (*)(LocalNotification*), "get_timeZone()")(this);
}
void LocalNotification::set_timeZone(managed::String* value)
{
    RADIR_LN_CALL(void (*)(LocalNotification*, managed::String*), "set_timeZone(System.String)")(this, value);
}
CalendarUnit LocalNotification::get_repeatInterval()
{
    return RADIR_LN_CALL(CalendarUnit (*)(LocalNotification*), "get_repeatInterval()")(this);
}
void LocalNotification::set_repeatInterval(CalendarUnit value)
{
    // An enum parameter appears in the signature under its full managed name, not as System.Int32,
    // although its underlying type is int32_t.
    RADIR_LN_CALL(void (*)(LocalNotification*, CalendarUnit), "set_repeatInterval(RadirEngine.iOS.CalendarUnit)")(
        this, value);
}
CalendarIdentifier LocalNotification::get_repeatCalendar()
{
    return RADIR_LN_CALL(CalendarIdentifier (*)(LocalNotification*), "get_repeatCalendar()")(this);
}
void LocalNotification::set_repeatCalendar(CalendarIdentifier value)
{
    RADIR_LN_CALL(void (*)(LocalNotification*, CalendarIdentifier),
        "set_repeatCalendar(RadirEngine.iOS.CalendarIdentifier)")(this, value);
}
managed::String* LocalNotification::get_alertBody()
{
    return RADIR_LN_CALL(managed::String* (*)(LocalNotification*), "get_alertBody()")(this);
}
void LocalNotification::set_alertBody(managed::String* value)
{
    RADIR_LN_CALL(void (*)(LocalNotification*, managed::String*), "set_alertBody(System.String)")(this, value);
}
managed::String* LocalNotification::get_alertAction()
{
    return RADIR_LN_CALL(managed::String* (*)(LocalNotification*), "get_alertAction()")(this);
}
void LocalNotification::set_alertAction(managed::String* value)
{
    RADIR_LN_CALL(void (*)(LocalNotification*, managed::String*), "set_alertAction(System.String)")(this, value);
}
bool LocalNotification::get_hasAction()
{
    return RADIR_LN_CALL(bool (*)(LocalNotification*), "get_hasAction()")(this);
}
void LocalNotification::set_hasAction(bool value)
{
    RADIR_LN_CALL(void (*)(LocalNotification*, bool), "set_hasAction(System.Boolean)")(this, value);
}
managed::String* LocalNotification::get_alertLaunchImage()
{
    return RADIR_LN_CALL(managed::String* (*)(LocalNotification*), "get_alertLaunchImage()")(this);
}
void LocalNotification::set_alertLaunchImage(managed::String* value)
{
    RADIR_LN_CALL(void (*)(LocalNotification*, managed::String*), "set_alertLaunchImage(System.String)")(
        this, value);
}
int32_t LocalNotification::get_applicationIconBadgeNumber()
{
    return RADIR_LN_CALL(int32_t (*)(LocalNotification*), "get_applicationIconBadgeNumber()")(this);
}
void LocalNotification::set_applicationIconBadgeNumber(int32_t value)
{
    RADIR_LN_CALL(void (*)(LocalNotification*, int32_t), "set_applicationIconBadgeNumber(System.Int32)")(
        this, value);
}
managed::String* LocalNotification::get_soundName()
{
    return RADIR_LN_CALL(managed::String* (*)(LocalNotification*), "get_soundName()")(this);
}
void LocalNotification::set_soundName(managed::String* value)
{
    RADIR_LN_CALL(void (*)(LocalNotification*, managed::String*), "set_soundName(System.String)")(this, value);
}
managed::String* LocalNotification::get_defaultSoundName()
{
    // Static on the managed side, so no object is passed, unlike in the other accessors.
    return RADIR_LN_CALL(managed::String* (*)(), "get_defaultSoundName()")();
}
managed::IDictionary* LocalNotification::get_userInfo()
{
    return RADIR_LN_CALL(managed::IDictionary* (*)(LocalNotification*), "get_userInfo()")(this);
}
void LocalNotification::set_userInfo(managed::IDictionary* value)
{
    RADIR_LN_CALL(void (*)(LocalNotification*, managed::IDictionary*),
        "set_userInfo(System.Collections.IDictionary)")(this, value);
}
void LocalNotification::InitWrapper()
{
    RADIR_LN_CALL(void (*)(LocalNotification*), "InitWrapper()")(this);
}
// Called from the finaliser; it is private to scripts, so they cannot release the notification
// while still holding the object.
void LocalNotification::Destroy()
{
    RADIR_LN_CALL(void (*)(LocalNotification*), "Destroy()")(this);
}

#undef RADIR_LN_CALL

RADIR_MANAGED_CLASS(LocalNotification, managed::Object, "RadirEngine.iOS", "LocalNotification")
{
    builder.Sealed();
    RADIR_FIELD(notificationWrapper).Private();
    RADIR_STATIC_FIELD(ReferenceTicks).Private();
    // Registered as the static constructor so that the runtime sets ReferenceTicks as part of
    // initialising the class.
    RADIR_STATIC_CONSTRUCTOR(StaticConstruct);
    RADIR_CONSTRUCTOR(Construct);
    RADIR_METHOD(Finalize).Override().Family();
    RADIR_METHOD(GetFireDateTime);
    RADIR_METHOD(SetFireDateTime);
    // The raw seconds stay private; scripts work with the DateTime pair above.
    RADIR_METHOD(GetFireDate).Private();
    RADIR_METHOD(SetFireDate).Private();
    RADIR_METHOD(get_timeZone);
    RADIR_METHOD(set_timeZone);
    RADIR_METHOD(get_repeatInterval);
    RADIR_METHOD(set_repeatInterval);
    RADIR_METHOD(get_repeatCalendar);
    RADIR_METHOD(set_repeatCalendar);
    RADIR_METHOD(get_alertBody);
    RADIR_METHOD(set_alertBody);
    RADIR_METHOD(get_alertAction);
    RADIR_METHOD(set_alertAction);
    RADIR_METHOD(get_hasAction);
    RADIR_METHOD(set_hasAction);
    RADIR_METHOD(get_alertLaunchImage);
    RADIR_METHOD(set_alertLaunchImage);
    RADIR_METHOD(get_applicationIconBadgeNumber);
    RADIR_METHOD(set_applicationIconBadgeNumber);
    RADIR_METHOD(get_soundName);
    RADIR_METHOD(set_soundName);
    RADIR_METHOD(get_defaultSoundName);
    RADIR_METHOD(get_userInfo);
    RADIR_METHOD(set_userInfo);
    RADIR_METHOD(InitWrapper).Private();
    RADIR_METHOD(Destroy).Private();
}
} // namespace RadirEngine::iOS

#undef RADIR_LOCAL_NOTIFICATION
