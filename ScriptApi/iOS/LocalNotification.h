#pragma once

#include "Platform/ScriptingRuntime/ClassDescriptor.h"
#include "Platform/ScriptingRuntime/ClassLibrary/Collections.h"
#include "Platform/ScriptingRuntime/Object.h"
#include "Platform/ScriptingRuntime/String.h"
#include "ScriptApi/iOS/NotificationEnums.h"

#include <cstdint>

namespace RadirEngine::iOS
{
// A notification the application schedules for itself; the host owns the platform notification
// behind the first field from the constructor to the finaliser.
struct LocalNotification : managed::Object
{
    void* notificationWrapper;

    // Ticks of 2001-01-01 00:00:00 UTC, the platform's reference date: fire dates cross to the
    // host as seconds since then.
    static inline int64_t ReferenceTicks = 0;

    static void StaticConstruct();
    void Construct();
    void Finalize();

    managed::DateTime GetFireDateTime();
    void SetFireDateTime(managed::DateTime date);

    double GetFireDate();
    void SetFireDate(double seconds);
    managed::String* get_timeZone();
    void set_timeZone(managed::String* value);
    CalendarUnit get_repeatInterval();
    void set_repeatInterval(CalendarUnit value);
    CalendarIdentifier get_repeatCalendar();
    void set_repeatCalendar(CalendarIdentifier value);
    managed::String* get_alertBody();
    void set_alertBody(managed::String* value);
    managed::String* get_alertAction();
    void set_alertAction(managed::String* value);
    bool get_hasAction();
    void set_hasAction(bool value);
    managed::String* get_alertLaunchImage();
    void set_alertLaunchImage(managed::String* value);
    int32_t get_applicationIconBadgeNumber();
    void set_applicationIconBadgeNumber(int32_t value);
    managed::String* get_soundName();
    void set_soundName(managed::String* value);
    static managed::String* get_defaultSoundName();
    managed::IDictionary* get_userInfo();
    void set_userInfo(managed::IDictionary* value);
    void InitWrapper();
    void Destroy();
};
RADIR_MANAGED_TYPE(LocalNotification);
} // namespace RadirEngine::iOS
