#pragma once

#include "Platform/ScriptingRuntime/Registry.h"
#include "ScriptApi/Core/MonoBehaviour.h"
#include "ScriptApi/Rendering/Graphics.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace RadirEngine
{
struct GUIStyle;
struct GUIWindowFunction;
} // namespace RadirEngine

// The test program's script classes, in their own image "ImmediateGUITests.dll", and the internal
// calls it replaces to see what the script side calls.
namespace ImmediateGUITests
{
// A behaviour with a stored style field.
struct StyleHolder : RadirEngine::MonoBehaviour
{
    RadirEngine::GUIStyle* style;
};
RADIR_MANAGED_TYPE(StyleHolder);

// OnGUI draws on displays 0 and 2; Draw carries no display mask.
struct TargetedProbe : managed::Object
{
    void OnGUI() { }
    void Draw() { }
};
RADIR_MANAGED_TYPE(TargetedProbe);

// A behaviour whose OnGUI runs the test's body, for passes run by the native OnGUI pass.
struct LayoutPanelProbe : RadirEngine::MonoBehaviour
{
    static inline std::function<void()> s_Body;
    void OnGUI()
    {
        if (s_Body)
            s_Body();
    }
};
RADIR_MANAGED_TYPE(LayoutPanelProbe);

// Window functions for the tests: the body runs with the window id.
struct WindowProbe : managed::Object
{
    static inline std::function<void(int32_t)> s_Body;
    void Run(int32_t windowID)
    {
        if (s_Body)
            s_Body(windowID);
    }
    // A window function (GUI.WindowFunction) bound to a new probe.
    static RadirEngine::GUIWindowFunction* NewFunction();
};
RADIR_MANAGED_TYPE(WindowProbe);

// The texture draws the script side hands on, in order.
std::vector<RadirEngine::InternalDrawTextureArguments>& DrawnTextures();

// Control-id requests of either kind, counted on their way to the native side.
inline int g_ControlIdRequests = 0;

// Every replaced call in order: "exit" for the exit-GUI call.
std::vector<std::string>& NativeLog();
// What the replaced line-height call answers.
inline float g_LineHeight = 0.0f;

extern const managed::ImageDefinition kImmediateGUITestImage;
} // namespace ImmediateGUITests
