#pragma once

#include "Platform/ScriptingRuntime/ClassDescriptor.h"
#include "Platform/ScriptingRuntime/ClassLibrary/RuntimeType.h"
#include "Platform/ScriptingRuntime/Exception.h"
#include "Platform/ScriptingRuntime/Object.h"
#include "Platform/ScriptingRuntime/String.h"
#include "ScriptApi/Math/Rect.h"

#include <cstdint>

namespace RadirEngine
{
struct GUISkin;

// Control ids, hot and keyboard control, per-id state objects, the default skin, and the begin
// and end of one behaviour's GUI pass, which the native pass calls around its OnGUI.
struct GUIUtility : managed::Object
{
    static inline int32_t s_SkinMode = 0;
    static inline int32_t s_OwnerInstanceID = 0;

    // The automatic layout's part of a pass, installed by the layout code; unset, it is skipped.
    struct LayoutHooks
    {
        void (*selectLayoutCache)(int32_t instanceID, bool isWindow) = nullptr;
        void (*beginLayout)(int32_t instanceID) = nullptr;
        void (*performLayout)() = nullptr;
        void (*layoutToScreen)() = nullptr;
    };
    static LayoutHooks& GetLayoutHooks();

    static int32_t GetControlID(int32_t hint, int32_t focus);
    static int32_t GetControlIDForRect(int32_t hint, int32_t focus, Rect position);
    static int32_t GetHotControl();
    static void SetHotControl(int32_t id);
    static int32_t get_hotControl() { return GetHotControl(); }
    static void set_hotControl(int32_t id) { SetHotControl(id); }
    static int32_t get_keyboardControl();
    static managed::Object* StateObjectForControl(managed::SystemType* type, int32_t controlID);
    static GUISkin* GetDefaultSkin();
    static void BeginGUI(int32_t skinMode, int32_t instanceID, int32_t useLayout);
    static void EndGUI(int32_t layoutKind);
    static bool EndGUIFromException(managed::Exception* exception);
    static void RequireInsideOnGUI();
    static float GetPixelsPerPoint();
    static managed::String* get_systemCopyBuffer();
    static void set_systemCopyBuffer(managed::String* text);
    static void set_mouseUsed(bool used);
    static void Internal_ExitGUI();
    static int32_t Internal_GetGUIDepth();
};
RADIR_MANAGED_TYPE(GUIUtility);
} // namespace RadirEngine
