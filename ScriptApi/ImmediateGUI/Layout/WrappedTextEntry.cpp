#include "ScriptApi/ImmediateGUI/Layout/WrappedTextEntry.h"

#include "Platform/ScriptingRuntime/ClassBuilder.h"
#include "Platform/ScriptingRuntime/Objects.h"
#include "ScriptApi/ImmediateGUI/GUIContent.h"
#include "ScriptApi/ImmediateGUI/GUIStyle.h"

namespace RadirEngine
{
void WrappedTextEntry::Construct(GUIStyle* entryStyle, GUIContent* entryContent, LayoutOptions* options)
{
    LayoutEntry::Construct(0.0f, 0.0f, 0.0f, 0.0f, entryStyle);
    content = static_cast<GUIContent*>(managed::NewObject(managed::ClassOf<GUIContent>()));
    if (content == nullptr)
        managed::RaiseOutOfMemory();
    content->ConstructCopy(entryContent);
    ApplyLayoutOptionsOf(this, options);
    forcedMinHeight = minHeight;
    forcedMaxHeight = maxHeight;
}

WrappedTextEntry* WrappedTextEntry::Make(GUIStyle* entryStyle, GUIContent* entryContent, LayoutOptions* options)
{
    auto* entry = static_cast<WrappedTextEntry*>(managed::NewObject(managed::ClassOf<WrappedTextEntry>()));
    if (entry == nullptr)
        managed::RaiseOutOfMemory();
    entry->Construct(entryStyle, entryContent, options);
    return entry;
}

void WrappedTextEntry::MeasureWidth()
{
    if (minWidth != 0.0f && maxWidth != 0.0f)
        return;
    float textMin = 0.0f;
    float textMax = 0.0f;
    style->CalcMinMaxWidth(content, textMin, textMax);
    if (minWidth == 0.0f)
        minWidth = textMin;
    if (maxWidth == 0.0f)
        maxWidth = textMax;
}

void WrappedTextEntry::MeasureHeight()
{
    if (forcedMinHeight != 0.0f && forcedMaxHeight != 0.0f)
        return;
    const float height = style->CalcHeight(content, rect.m_Width);
    minHeight = forcedMinHeight != 0.0f ? forcedMinHeight : height;
    maxHeight = forcedMaxHeight != 0.0f ? forcedMaxHeight : height;
}

RADIR_MANAGED_CLASS(WrappedTextEntry, LayoutEntry, "RadirEngine", "WrappedTextEntry")
{
    RADIR_FIELD(content);
    RADIR_FIELD(forcedMinHeight);
    RADIR_FIELD(forcedMaxHeight);
    RADIR_CONSTRUCTOR(Construct);
    RADIR_METHOD(MeasureWidth).Override();
    RADIR_METHOD(MeasureHeight).Override();
}
} // namespace RadirEngine
