#pragma once

#include "Platform/ScriptingRuntime/ClassDescriptor.h"
#include "Platform/ScriptingRuntime/Object.h"
#include "ScriptApi/ImmediateGUI/Layout/LayoutOption.h"
#include "ScriptApi/Math/Rect.h"

#include <cstdint>

namespace RadirEngine
{
struct GUIContent;
struct GUIStyle;
struct GUIWindowFunction;

// Runs a layout window's function on the window's own outermost group: set up in the layout
// event, rewound in the others. One host per window call, kept by the window for that pass.
struct LayoutWindowHost : managed::Object
{
    GUIWindowFunction* windowFunction;
    Rect screenRect;
    LayoutOptions* options;
    GUIStyle* style;

    void Construct(GUIWindowFunction* function, Rect rect, GUIContent* content, LayoutOptions* windowOptions,
        GUIStyle* windowStyle);
    static LayoutWindowHost* Make(GUIWindowFunction* function, Rect rect, GUIContent* content,
        LayoutOptions* windowOptions, GUIStyle* windowStyle);
    // The window function the GUI window gets: this host's RunWindow.
    GUIWindowFunction* AsWindowFunction();

    void RunWindow(int32_t windowID);
};
RADIR_MANAGED_TYPE(LayoutWindowHost);
} // namespace RadirEngine
