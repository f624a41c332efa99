#pragma once

#include "Platform/ScriptingRuntime/ClassLibrary/SystemExceptions.h"
#include "Platform/ScriptingRuntime/Registry.h"
#include "ScriptApi/Core/MonoBehaviour.h"

#include <functional>
#include <string>
#include <vector>

// Script classes of the GUI pass tests, in their own image "IMGUITests.dll". The GUI's script side
// is not built, so these stand in for the parts the native pass calls: the begin and end of a
// behaviour's GUI, the exit-GUI signal and the window call. Every call is noted in one log.
namespace IMGUITests
{
std::vector<std::string>& ScriptLog();

// Runs the test's body in OnGUI.
struct GUIProbe : RadirEngine::MonoBehaviour
{
    void OnGUI();
    static inline std::function<void(GUIProbe&)> s_Body;
};
RADIR_MANAGED_TYPE(GUIProbe);

struct ExitGUIStandIn : managed::Exception
{
};
RADIR_MANAGED_TYPE(ExitGUIStandIn);

struct GUIUtilityStandIn : managed::Object
{
    static void BeginGUI(int32_t skinMode, int32_t instanceID, int32_t layout);
    static void EndGUI(int32_t layout);
    static bool EndGUIFromException(managed::Exception* exception);
};
RADIR_MANAGED_TYPE(GUIUtilityStandIn);

// The script side's window call: runs the test's window body with the window's id.
struct GUIStandIn : managed::Object
{
    static void CallWindowDelegate(managed::Object* function, int32_t id, managed::Object* skin, int32_t forceRect,
        float width, float height, managed::Object* style);
    static inline std::function<void(int32_t)> s_WindowBody;
};
RADIR_MANAGED_TYPE(GUIStandIn);

extern const managed::ImageDefinition kIMGUITestImage;
} // namespace IMGUITests
