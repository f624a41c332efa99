#pragma once

#include "Platform/ScriptingRuntime/ClassDescriptor.h"
#include "ScriptApi/ImmediateGUI/Layout/LayoutEntry.h"

namespace RadirEngine
{
struct GUIContent;

// An entry for word-wrapped text: its width range comes from the text, its height from the width
// it was placed at, unless options fixed them.
struct WrappedTextEntry : LayoutEntry
{
    GUIContent* content;
    float forcedMinHeight;
    float forcedMaxHeight;

    void Construct(GUIStyle* entryStyle, GUIContent* entryContent, LayoutOptions* options);
    static WrappedTextEntry* Make(GUIStyle* entryStyle, GUIContent* entryContent, LayoutOptions* options);

    void MeasureWidth();
    void MeasureHeight();
};
RADIR_MANAGED_TYPE(WrappedTextEntry);
} // namespace RadirEngine
