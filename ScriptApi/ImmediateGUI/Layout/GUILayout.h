#pragma once

#include "Platform/ScriptingRuntime/ClassDescriptor.h"
#include "Platform/ScriptingRuntime/Object.h"
#include "Platform/ScriptingRuntime/String.h"
#include "ScriptApi/ImmediateGUI/Layout/LayoutOption.h"
#include "ScriptApi/Math/Rect.h"
#include "ScriptApi/Math/Vector2.h"

#include <cstdint>

namespace RadirEngine
{
struct GUIContent;
struct GUIStyle;
struct GUIWindowFunction;

// Controls, groups, areas, scroll areas and windows placed by the automatic layout: each pairs a
// layout step with the plain control drawn at the rectangle the layout hands back. Every begin
// must be matched by its end in the same event.
struct GUILayout : managed::Object
{
    static void TextLabel(managed::String* text, LayoutOptions* options);
    static void LabelWithContent(GUIContent* content, GUIStyle* style, LayoutOptions* options);
    static bool TextButton(managed::String* text, LayoutOptions* options);
    static bool ButtonWithContent(GUIContent* content, GUIStyle* style, LayoutOptions* options);
    static void BeginVerticalGroup(LayoutOptions* options);
    static void BeginVerticalGroupWithContent(GUIContent* content, GUIStyle* style, LayoutOptions* options);
    static void EndVerticalGroup();
    static void BeginFixedArea(Rect rect);
    static void BeginFixedAreaWithContent(Rect rect, GUIContent* content, GUIStyle* style);
    static void EndFixedArea();
    static Vector2 BeginScrollArea(Vector2 scrollPosition, LayoutOptions* options);
    static Vector2 BeginScrollAreaWithStyles(Vector2 scrollPosition, bool alwaysHorizontal, bool alwaysVertical,
        GUIStyle* horizontalBar, GUIStyle* verticalBar, GUIStyle* background, LayoutOptions* options);
    static void EndScrollArea();
    static void EndScrollAreaHandlingWheel(bool handleScrollWheel);
    static Rect LayoutWindow(
        int32_t id, Rect rect, GUIWindowFunction* function, managed::String* text, LayoutOptions* options);
    static Rect LayoutWindowWithContent(int32_t id, Rect rect, GUIWindowFunction* function, GUIContent* content,
        GUIStyle* style, LayoutOptions* options);
    static LayoutOption* FixedWidth(float width);
    static LayoutOption* FixedHeight(float height);
};
RADIR_MANAGED_TYPE(GUILayout);
} // namespace RadirEngine
