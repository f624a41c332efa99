#pragma once

#include "Platform/ScriptingRuntime/ClassDescriptor.h"
#include "Platform/ScriptingRuntime/Object.h"
#include "Platform/ScriptingRuntime/String.h"
#include "ScriptApi/ImmediateGUI/Layout/LayoutOption.h"
#include "ScriptApi/Math/Rect.h"

#include <cstdint>
#include <string>

namespace RadirEngine
{
struct GUIStyle;
struct RectOffset;

// One control's rectangle in an automatic layout: the size range it accepts, how strongly it
// takes extra space, and where the layout put it. The measure, place, style and option steps are
// virtual; groups, scroll groups and wrapped text override them (call them through the static
// forms, which dispatch).
struct LayoutEntry : managed::Object
{
    float minWidth;
    float maxWidth;
    float minHeight;
    float maxHeight;
    Rect rect;
    int32_t stretchWidth;
    int32_t stretchHeight;
    GUIStyle* style;

    static inline int32_t debugIndent = 0;

    void Construct(float minW, float maxW, float minH, float maxH, GUIStyle* entryStyle);
    void ConstructWithOptions(
        float minW, float maxW, float minH, float maxH, GUIStyle* entryStyle, LayoutOptions* options);
    static LayoutEntry* Make(
        float minW, float maxW, float minH, float maxH, GUIStyle* entryStyle, LayoutOptions* options);

    void SetStyle(GUIStyle* value);
    GUIStyle* GetStyle() { return style; }
    bool IsSpacer() const;

    // Virtual operations, in slot order.
    RectOffset* GetMargin();
    void MeasureWidth() { }
    void MeasureHeight() { }
    void PlaceHorizontally(float x, float width);
    void PlaceVertically(float y, float height);
    void ApplyStyle(GUIStyle* value);
    void ApplyLayoutOptions(LayoutOptions* options);
    managed::String* DebugText();

    // Dispatching forms.
    static RectOffset* MarginOf(LayoutEntry* entry);
    static void MeasureWidthOf(LayoutEntry* entry);
    static void MeasureHeightOf(LayoutEntry* entry);
    static void PlaceHorizontallyOf(LayoutEntry* entry, float x, float width);
    static void PlaceVerticallyOf(LayoutEntry* entry, float y, float height);
    static void ApplyStyleOf(LayoutEntry* entry, GUIStyle* value);
    static void ApplyLayoutOptionsOf(LayoutEntry* entry, LayoutOptions* options);
    static managed::String* DebugTextOf(LayoutEntry* entry);

    // The value, limited to the maximum and then to the minimum: an inverted range lets the
    // minimum win.
    static float Clamp(float value, float min, float max)
    {
        if (value > max)
            value = max;
        if (value < min)
            value = min;
        return value;
    }

protected:
    std::string EntryText(const char* className);
};
RADIR_MANAGED_TYPE(LayoutEntry);
} // namespace RadirEngine
