#pragma once

#include "Platform/ScriptingRuntime/Class.h"
#include "Platform/ScriptingRuntime/ClassDescriptor.h"
#include "Platform/ScriptingRuntime/ClassLibrary/Dictionary.h"
#include "Platform/ScriptingRuntime/ClassLibrary/RuntimeType.h"
#include "Platform/ScriptingRuntime/Object.h"
#include "ScriptApi/ImmediateGUI/Layout/LayoutOption.h"
#include "ScriptApi/Math/Rect.h"

#include <cstdint>

namespace RadirEngine
{
struct GUIContent;
struct GUIStyle;
struct LayoutCache;
struct LayoutGroup;

// Automatic layout across the events of one GUI pass: the layout event records what every call
// asks for, the layout computation sizes and places it, and every later event replays the
// recorded entries in order through the groups' cursors. One cache per owner and per window,
// kept for the process.
//
// Main thread only, inside the GUI pass.
struct GUILayoutUtility : managed::Object
{
    static inline managed::Dictionary<int32_t, LayoutCache*>* storedLayouts = nullptr;
    static inline managed::Dictionary<int32_t, LayoutCache*>* storedWindowLayouts = nullptr;
    // The selection: its three references are overwritten by each SelectLayoutCache.
    static inline LayoutCache* current = nullptr;
    static inline Rect placeholderRect {0.0f, 0.0f, 1.0f, 1.0f};
    static inline GUIStyle* s_SpacerStyle = nullptr;

    static void StaticConstruct();
    // The hooks of the GUI pass's begin and end.
    static void InstallLayoutHooks();

    static LayoutCache* SelectLayoutCache(int32_t id, bool isWindow);
    static void BeginLayout(int32_t instanceID);
    static void BeginWindowLayout(int32_t windowID, GUIStyle* style, LayoutOptions* options);
    static void PerformLayout();
    static void LayoutToScreen();
    static void LayoutAreaGroups(LayoutGroup* collector);
    static void LayoutOneGroup(LayoutGroup* group);
    static LayoutGroup* CreateGroupOfKind(managed::Class* groupClass);
    static LayoutGroup* CreateGroupOfType(managed::SystemType* groupType);
    static LayoutGroup* OpenGroup(GUIStyle* style, LayoutOptions* options, managed::Class* groupClass);
    static void CloseGroup();
    static LayoutGroup* OpenArea(GUIStyle* style, managed::Class* groupClass);
    static Rect ReserveRect(GUIContent* content, GUIStyle* style, LayoutOptions* options);
    static GUIStyle* SpacerStyle();
    static Rect Internal_GetWindowRect(int32_t windowID);
    static void Internal_MoveWindow(int32_t windowID, Rect rect);

    static LayoutCache& Current();

private:
    static void EnsureMaps();
    static void StartTree(LayoutCache* cache);
    static LayoutGroup* NextGroup(LayoutGroup* parent);
    static LayoutGroup* OpenIn(
        LayoutGroup* parent, GUIStyle* style, LayoutOptions* options, managed::Class* groupClass);
};
RADIR_MANAGED_TYPE(GUILayoutUtility);
} // namespace RadirEngine
