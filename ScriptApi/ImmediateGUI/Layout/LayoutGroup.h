#pragma once

#include "Platform/ScriptingRuntime/ClassDescriptor.h"
#include "Platform/ScriptingRuntime/ClassLibrary/List.h"
#include "ScriptApi/ImmediateGUI/Layout/LayoutEntry.h"

#include <cstdint>

namespace RadirEngine
{
// An entry that stacks its children top to bottom or left to right. Widths are measured
// bottom-up and placed top-down before heights are measured, so wrapped text can take its final
// width into account. A group's stretch weights grow on every measurement: a tree is measured
// once, and each layout event builds a new one.
struct LayoutGroup : LayoutEntry
{
    managed::List<LayoutEntry*>* entries;
    bool isVertical;
    bool resetCoords;
    float spacing;
    bool isWindow;
    int32_t windowId;
    int32_t cursor;
    int32_t stretchableCountX;
    int32_t stretchableCountY;
    // Crossed on purpose: the width measurement reads the height flag and the other way round.
    bool hasHeightOption;
    bool hasWidthOption;
    float childMinWidth;
    float childMaxWidth;
    float childMinHeight;
    float childMaxHeight;
    RectOffset* ownMargin;

    void Construct();
    static LayoutGroup* Make();

    void AddEntry(LayoutEntry* entry);
    LayoutEntry* NextEntry();
    void RewindCursor() { cursor = 0; }
    int32_t EntryCount() const { return entries->get_Count(); }
    LayoutEntry* EntryAt(int32_t index) const { return entries->items->Data()[index]; }

    // Overrides.
    RectOffset* GetMargin() { return ownMargin; }
    void MeasureWidth();
    void MeasureHeight();
    void PlaceHorizontally(float x, float width);
    void PlaceVertically(float y, float height);
    void ApplyStyle(GUIStyle* value);
    void ApplyLayoutOptions(LayoutOptions* options);
    managed::String* DebugText();

    struct Axis;

private:
    void Measure(const Axis& axis);
    void Place(const Axis& axis, float position, float size);
    void MeasureSpanning(const Axis& axis, int32_t& lead, int32_t& trail);
    void MeasureStacking(const Axis& axis, int32_t& lead, int32_t& trail);
    void PlaceSpanning(const Axis& axis, float origin, float size);
    void PlaceStacking(const Axis& axis, float origin, float size);
};
RADIR_MANAGED_TYPE(LayoutGroup);
} // namespace RadirEngine
