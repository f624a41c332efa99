/*
 * Describes the three notification enums to the scripting runtime under the managed names that the
 * internal-call signatures use.
 */
#include "ScriptApi/iOS/NotificationEnums.h"

#include "Platform/ScriptingRuntime/ClassBuilder.h"

namespace RadirEngine::iOS
{
RADIR_MANAGED_ENUM(CalendarUnit, "RadirEngine.iOS", "CalendarUnit")
RADIR_MANAGED_ENUM(CalendarIdentifier, "RadirEngine.iOS", "CalendarIdentifier")
RADIR_MANAGED_ENUM(NotificationType, "RadirEngine.iOS", "NotificationType")
} // namespace RadirEngine::iOS
