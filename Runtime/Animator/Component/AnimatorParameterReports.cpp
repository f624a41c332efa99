/*
 * Turns the status code of a parameter call into a script warning in the log. The name version
 * picks a message by code, and the hash version builds a name from the id and passes through it,
 * so both share one set of messages.
 */
#include "Runtime/Animator/Component/AnimatorParameterReports.h"

#include "Runtime/Animator/Playables/AnimatorControllerPlayable.h"
#include "Runtime/CoreServices/Logging/LogEntry.h"
#include "Runtime/CoreServices/Strings/StringFormat.h"
#include "Runtime/ObjectModel/Object.h"

void ReportParameterError(uint32_t code, const char* name, const Object* context)
{
    const char* format = nullptr;
    switch (code)
    {
    case kParameterDrivenByCurve:
        format = "Parameter '%s' is controlled by a curve.";
        break;
    case kParameterNotFound:
        format = "Parameter '%s' does not exist.";
        break;
    case kParameterTypeMismatch:
        format = "Parameter type '%s' does not match.";
        break;
    default:
        // A combined status such as 4 | 16 = 20 matches no case and ends here, before anything is
        // formatted.
        return;
    }
    // A null name becomes an empty string, since %s must not be given a null pointer.
    const CoreString message = FormatString(format, name != nullptr ? name : "");
    WriteLogEntry(message.c_str(), 0, __FILE_NAME__, __LINE__, kLogModeScriptWarning,
        context != nullptr ? int(context->GetInstanceID()) : 0);
}

void ReportParameterHashError(uint32_t code, int32_t id, const Object* context)
{
    // The temporary string lives until the whole call has returned, so its c_str() stays valid
    // throughout.
    ReportParameterError(code, FormatString("Hash %d", id).c_str(), context);
}
