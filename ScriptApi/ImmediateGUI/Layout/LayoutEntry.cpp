/*
 * Gives an entry its size range, stretch weights and style, and records the rectangle that its
 * parent group assigns. Construction stores the range, applies the style and only then the
 * options: both steps write the stretch weights, and the later one wins. Both go through the
 * dispatching static forms even during construction, so a derived type's override runs at that
 * point and must find the fields it uses already set. Measuring does nothing for a plain entry,
 * because its range is given up front.
 */
#include "ScriptApi/ImmediateGUI/Layout/LayoutEntry.h"

#include "Platform/ScriptingRuntime/ClassBuilder.h"
#include "Platform/ScriptingRuntime/Objects.h"
#include "Platform/ScriptingRuntime/VirtualCall.h"
#include "ScriptApi/ImmediateGUI/GUIStyle.h"
#include "ScriptApi/ImmediateGUI/Layout/GUILayoutUtility.h"
#include "ScriptApi/Math/RectOffset.h"

#include <cstdio>

namespace RadirEngine
{
// Replaces a null style with NoStyle(), whereas ConstructWithOptions passes null on and lets
// ApplyStyle raise.
void LayoutEntry::Construct(float minW, float maxW, float minH, float maxH, GUIStyle* entryStyle)
{
    rect = {0.0f, 0.0f, 0.0f, 0.0f};
    minWidth = minW;
    maxWidth = maxW;
    minHeight = minH;
    maxHeight = maxH;
    SetStyle(entryStyle != nullptr ? entryStyle : GUIStyle::NoStyle());
}

void LayoutEntry::ConstructWithOptions(
    float minW, float maxW, float minH, float maxH, GUIStyle* entryStyle, LayoutOptions* options)
{
    rect = {0.0f, 0.0f, 0.0f, 0.0f};
    minWidth = minW;
    maxWidth = maxW;
    minHeight = minH;
    maxHeight = maxH;
    SetStyle(entryStyle);
    ApplyLayoutOptionsOf(this, options);
}

LayoutEntry* LayoutEntry::Make(
    float minW, float maxW, float minH, float maxH, GUIStyle* entryStyle, LayoutOptions* options)
{
    auto* entry = static_cast<LayoutEntry*>(managed::NewObject(managed::ClassOf<LayoutEntry>()));
    if (entry == nullptr)
        managed::RaiseOutOfMemory();
    entry->ConstructWithOptions(minW, maxW, minH, maxH, entryStyle, options);
    return entry;
}

// The field is written before ApplyStyle is dispatched, so an override can already read it. A null
// value is therefore stored before the null error is raised.
void LayoutEntry::SetStyle(GUIStyle* value)
{
    style = value;
    ApplyStyleOf(this, value);
}

// Spacers are recognised by the identity of their style object. The null test keeps an entry
// without a style from matching while s_SpacerStyle is itself null.
bool LayoutEntry::IsSpacer() const
{
    return style != nullptr && style == GUILayoutUtility::s_SpacerStyle;
}

RectOffset* LayoutEntry::GetMargin()
{
    if (style == nullptr)
        managed::RaiseNullReference();
    return style->get_margin();
}

void LayoutEntry::PlaceHorizontally(float x, float width)
{
    rect.m_XMin = x;
    rect.m_Width = width;
}

void LayoutEntry::PlaceVertically(float y, float height)
{
    rect.m_YMin = y;
    rect.m_Height = height;
}

void LayoutEntry::ApplyStyle(GUIStyle* value)
{
    if (value == nullptr)
        managed::RaiseNullReference();
    // A fixed size rules out stretching: fixedWidth 80 with the stretch flag set gives 0,
    // fixedWidth 0 with the flag set gives 1. The previous weight is overwritten either way.
    stretchWidth = value->get_fixedWidth() == 0.0f && value->get_stretchWidth() ? 1 : 0;
    stretchHeight = value->get_fixedHeight() == 0.0f && value->get_stretchHeight() ? 1 : 0;
    style = value;
}

// Options act in array order, so later ones win: StretchWidth 1 followed by FixedWidth 80 ends
// with weight 0, the reverse order with weight 1. A null array is allowed; a null element raises
// after the options before it have taken effect.
void LayoutEntry::ApplyLayoutOptions(LayoutOptions* options)
{
    if (options == nullptr)
        return;
    for (size_t i = 0; i < options->GetLength(); ++i)
    {
        LayoutOption* option = options->Data()[i];
        if (option == nullptr)
            managed::RaiseNullReference();
        switch (option->kind)
        {
        case LayoutOptionKind::FixedWidth:
            minWidth = maxWidth = option->FloatValue();
            stretchWidth = 0;
            break;
        case LayoutOptionKind::FixedHeight:
            minHeight = maxHeight = option->FloatValue();
            stretchHeight = 0;
            break;
        case LayoutOptionKind::MinWidth:
            // The option applied last keeps its value and the other bound gives way. On a range of
            // 0 to 0, MinWidth 50 gives 50 to 50, and a following MaxWidth 30 gives 30 to 30.
            minWidth = option->FloatValue();
            if (maxWidth < minWidth)
                maxWidth = minWidth;
            break;
        case LayoutOptionKind::MaxWidth:
            maxWidth = option->FloatValue();
            if (minWidth > maxWidth)
                minWidth = maxWidth;
            stretchWidth = 0;
            break;
        case LayoutOptionKind::MinHeight:
            minHeight = option->FloatValue();
            if (maxHeight < minHeight)
                maxHeight = minHeight;
            break;
        case LayoutOptionKind::MaxHeight:
            maxHeight = option->FloatValue();
            if (minHeight > maxHeight)
                minHeight = maxHeight;
            stretchHeight = 0;
            break;
        case LayoutOptionKind::StretchWidth:
            stretchWidth = option->IntValue();
            break;
        case LayoutOptionKind::StretchHeight:
            stretchHeight = option->IntValue();
            break;
        default:
            break;
        }
    }
    // Repairs a range that came in inverted, such as 100 to 40, which becomes 100 to 100. A
    // maximum of 0 stays, because LayoutGroup::Measure reads it as not set.
    if (maxWidth != 0.0f && maxWidth < minWidth)
        maxWidth = minWidth;
    if (maxHeight != 0.0f && maxHeight < minHeight)
        maxHeight = minHeight;
}

// The indent is shared by all entries and raised by LayoutGroup::DebugText around its children.
// Position 10 with width 80 prints as x:10-90, a + after a range marks a nonzero stretch weight,
// and the formatted part is cut at 255 characters.
std::string LayoutEntry::EntryText(const char* className)
{
    std::string text(size_t(debugIndent > 0 ? debugIndent : 0), ' ');
    managed::String* name = style != nullptr ? style->get_name() : nullptr;
    char line[256];
    std::snprintf(line, sizeof(line), "%s-%s (x:%g-%g, y:%g-%g) - W: %g-%g%s, H: %g-%g%s",
        name != nullptr ? name->ToUTF8().c_str() : "NULL", className, double(rect.m_XMin),
        double(rect.m_XMin + rect.m_Width), double(rect.m_YMin), double(rect.m_YMin + rect.m_Height), double(minWidth),
        double(maxWidth), stretchWidth != 0 ? "+" : "", double(minHeight), double(maxHeight),
        stretchHeight != 0 ? "+" : "");
    return text + line;
}

managed::String* LayoutEntry::DebugText()
{
    return managed::String::NewFromUTF8(EntryText(GetClass()->GetName()).c_str());
}

// GetMargin is not a C++ virtual, so calling it on a LayoutEntry pointer would run the base
// version even when the object is a group, and miss the group's own margin.
RectOffset* LayoutEntry::MarginOf(LayoutEntry* entry)
{
    return managed::CallVirtual<&LayoutEntry::GetMargin>(entry);
}

// A direct call would reach the empty base method and leave a nested group unmeasured.
void LayoutEntry::MeasureWidthOf(LayoutEntry* entry)
{
    managed::CallVirtual<&LayoutEntry::MeasureWidth>(entry);
}

void LayoutEntry::MeasureHeightOf(LayoutEntry* entry)
{
    managed::CallVirtual<&LayoutEntry::MeasureHeight>(entry);
}

void LayoutEntry::PlaceHorizontallyOf(LayoutEntry* entry, float x, float width)
{
    managed::CallVirtual<&LayoutEntry::PlaceHorizontally>(entry, x, width);
}

void LayoutEntry::PlaceVerticallyOf(LayoutEntry* entry, float y, float height)
{
    managed::CallVirtual<&LayoutEntry::PlaceVertically>(entry, y, height);
}

void LayoutEntry::ApplyStyleOf(LayoutEntry* entry, GUIStyle* value)
{
    managed::CallVirtual<&LayoutEntry::ApplyStyle>(entry, value);
}

void LayoutEntry::ApplyLayoutOptionsOf(LayoutEntry* entry, LayoutOptions* options)
{
    managed::CallVirtual<&LayoutEntry::ApplyLayoutOptions>(entry, options);
}

managed::String* LayoutEntry::DebugTextOf(LayoutEntry* entry)
{
    return managed::CallVirtual<&LayoutEntry::DebugText>(entry);
}

// The steps behind the dispatching forms are marked Virtual here; LayoutGroup registers its
// versions of them as Override.
RADIR_MANAGED_CLASS(LayoutEntry, managed::Object, "RadirEngine", "LayoutEntry")
{
    RADIR_FIELD(minWidth);
    RADIR_FIELD(maxWidth);
    RADIR_FIELD(minHeight);
    RADIR_FIELD(maxHeight);
    RADIR_FIELD(rect);
    RADIR_FIELD(stretchWidth);
    RADIR_FIELD(stretchHeight);
    RADIR_FIELD(style);
    RADIR_STATIC_FIELD(debugIndent).Private();
    RADIR_CONSTRUCTOR(Construct);
    RADIR_CONSTRUCTOR(ConstructWithOptions);
    RADIR_METHOD(SetStyle);
    RADIR_METHOD(GetStyle);
    RADIR_METHOD_AS("ToString", &LayoutEntry::DebugText).Virtual();
    RADIR_METHOD(GetMargin).Virtual();
    RADIR_METHOD(MeasureWidth).Virtual();
    RADIR_METHOD(MeasureHeight).Virtual();
    RADIR_METHOD(PlaceHorizontally).Virtual();
    RADIR_METHOD(PlaceVertically).Virtual();
    RADIR_METHOD(ApplyStyle).Virtual();
    RADIR_METHOD(ApplyLayoutOptions).Virtual();
}
} // namespace RadirEngine
