#include "Runtime/Platform/iOS/HostQueryBindings.h"

#include "Runtime/Mono/InternalCallTable.h"
#include "Runtime/Mono/ScriptingAPI.h"
#include "Runtime/Mono/ScriptingExceptions.h"
#include "Runtime/Platform/iOS/ApplicationFolders.h"
#include "Runtime/Platform/iOS/HostApi.h"
#include "Runtime/Platform/iOS/TouchTable.h"

namespace
{
int32_t ApplicationGetSystemLanguage()
{
    return GetSystemLanguage();
}

// A null or malformed URL opens nothing, as the system's URL object would not be made.
void ApplicationOpenURL(ScriptingStringPtr url)
{
    if (url != nullptr)
        HostApiOpenURL(ScriptingStringToUTF8(url).c_str());
}

// The record goes to the script byte for byte.
TouchData InputGetTouch(int32_t index)
{
    if (index < 0 || index >= GetTouchCount())
        RaiseArgumentException("%s", "Index out of bounds.");
    TouchData touch {};
    if (!GetTouch(index, touch))
        RaiseRadirException("%s", "Internal error.");
    return touch;
}

void InputSetMultiTouchEnabled(bool enabled)
{
    SetMultiTouchEnabled(enabled);
}

int32_t InputGetTouchCount()
{
    return GetTouchCount();
}

void AddHostQueryInternalCalls()
{
    // Grouped by class, classes in case-insensitive order. The screen's calls are the texturing
    // library's, over whichever screen manager is installed (the host's here).
    static const InternalCallEntry calls[] = {
        RADIR_ENGINE_CALL("Application::get_systemLanguage", ApplicationGetSystemLanguage),
        RADIR_ENGINE_CALL("Application::OpenURL", ApplicationOpenURL),
        RADIR_ENGINE_CALL("Input::get_touchCount", InputGetTouchCount),
        RADIR_ENGINE_CALL("Input::GetTouch", InputGetTouch),
        RADIR_ENGINE_CALL("Input::set_multiTouchEnabled", InputSetMultiTouchEnabled),
    };
    ScriptingAddInternalCalls(calls);
}
} // namespace

void RegisterHostQueryInternalCalls()
{
    static bool s_Added = false;
    if (s_Added)
        return;
    s_Added = true;
    AddEngineInternalCallRegistration(&AddHostQueryInternalCalls);
}
