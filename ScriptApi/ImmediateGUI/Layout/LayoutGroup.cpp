/*
 * Lays out a group's children in two passes per axis: measuring visits the children and combines
 * their ranges into the group's own, then placing divides the granted size among them. The Axis
 * tables let one body of code serve both directions, and each pass chooses stacking or spanning by
 * comparing the axis with isVertical. Measuring leaves the content range, the stretch count and
 * sometimes the margin behind for placing, so it must run first on the same axis. NextEntry later
 * hands the entries out in the order they were added.
 */
#include "ScriptApi/ImmediateGUI/Layout/LayoutGroup.h"

#include "Platform/ScriptingRuntime/ClassBuilder.h"
#include "Platform/ScriptingRuntime/Objects.h"
#include "ScriptApi/ImmediateGUI/Event.h"
#include "ScriptApi/ImmediateGUI/GUIStyle.h"
#include "ScriptApi/Math/Mathf.h"
#include "ScriptApi/Math/RectOffset.h"

#include <string>

namespace RadirEngine
{
// One direction of the layout: which sizes, margins and style settings it reads.
struct LayoutGroup::Axis
{
    bool horizontal;
    float LayoutEntry::*min;
    float LayoutEntry::*max;
    int32_t LayoutEntry::*stretch;
    // Content totals without the group's padding, written while measuring and read again by
    // PlaceStacking.
    float LayoutGroup::*childMin;
    float LayoutGroup::*childMax;
    int32_t LayoutGroup::*stretchCount;
    bool LayoutGroup::*crossOption;
    // Lead is the left or top side, trail the right or bottom side.
    int32_t (RectOffset::*lead)();
    int32_t (RectOffset::*trail)();
    int32_t (RectOffset::*total)();
    void (RectOffset::*setLead)(int32_t);
    void (RectOffset::*setTrail)(int32_t);
    float (GUIStyle::*fixed)();
    bool (GUIStyle::*stretchFlag)();
    // These are the dispatching forms, so a child that is itself a group measures and places its
    // own children in turn.
    void (*measure)(LayoutEntry*);
    void (*place)(LayoutEntry*, float, float);

    // Children one after another along this axis, rather than each spanning it.
    bool Stacks(const LayoutGroup& group) const { return horizontal != group.isVertical; }
};

namespace
{
using Axis = LayoutGroup::Axis;

// Filled by position, in the order the Axis members are declared. Several neighbours share a type,
// so swapping min and max here would still compile.
const Axis kWidth {true, &LayoutEntry::minWidth, &LayoutEntry::maxWidth, &LayoutEntry::stretchWidth,
    &LayoutGroup::childMinWidth, &LayoutGroup::childMaxWidth, &LayoutGroup::stretchableCountX,
    &LayoutGroup::hasHeightOption, &RectOffset::get_left, &RectOffset::get_right, &RectOffset::get_horizontal,
    &RectOffset::set_left, &RectOffset::set_right, &GUIStyle::get_fixedWidth, &GUIStyle::get_stretchWidth,
    &LayoutEntry::MeasureWidthOf, &LayoutEntry::PlaceHorizontallyOf};
const Axis kHeight {false, &LayoutEntry::minHeight, &LayoutEntry::maxHeight, &LayoutEntry::stretchHeight,
    &LayoutGroup::childMinHeight, &LayoutGroup::childMaxHeight, &LayoutGroup::stretchableCountY,
    &LayoutGroup::hasWidthOption, &RectOffset::get_top, &RectOffset::get_bottom, &RectOffset::get_vertical,
    &RectOffset::set_top, &RectOffset::set_bottom, &GUIStyle::get_fixedHeight, &GUIStyle::get_stretchHeight,
    &LayoutEntry::MeasureHeightOf, &LayoutEntry::PlaceVerticallyOf};

template<class T> T Max(T a, T b)
{
    return a > b ? a : b;
}
template<class T> T Min(T a, T b)
{
    return a < b ? a : b;
}
} // namespace

void LayoutGroup::Construct()
{
    entries = managed::List<LayoutEntry*>::New();
    isVertical = true;
    resetCoords = false;
    spacing = 0.0f;
    isWindow = false;
    windowId = -1;
    cursor = 0;
    // Measure replaces these 100s once the group has children; for an empty group it returns
    // before touching them.
    stretchableCountX = stretchableCountY = 100;
    hasHeightOption = hasWidthOption = false;
    childMinWidth = childMaxWidth = childMinHeight = childMaxHeight = 100.0f;
    // Must exist before the base Construct below, which sets the style and so dispatches to
    // LayoutGroup::ApplyStyle, where the margin is written.
    ownMargin = managed::New<RectOffset>();
    // The zero maxima tell Measure that no maximum has been set, so it may derive one from the
    // children.
    LayoutEntry::Construct(0.0f, 0.0f, 0.0f, 0.0f, GUIStyle::NoStyle());
}

LayoutGroup* LayoutGroup::Make()
{
    auto* group = static_cast<LayoutGroup*>(managed::NewObject(managed::ClassOf<LayoutGroup>()));
    if (group == nullptr)
        managed::RaiseOutOfMemory();
    group->Construct();
    return group;
}

void LayoutGroup::AddEntry(LayoutEntry* entry)
{
    entries->Add(entry);
}

// Relies on the caller asking for entries in the same number and order as they were added. With
// three entries the cursor may go from 0 to 2; a fourth request raises an argument error and
// leaves the cursor at 3 until RewindCursor. The message shows event type -1 when there is no
// current event.
LayoutEntry* LayoutGroup::NextEntry()
{
    if (cursor >= EntryCount())
    {
        Event* current = Event::GetCurrent();
        const int32_t type = current != nullptr ? current->get_rawType() : -1;
        const std::string message = "Getting control " + std::to_string(cursor) + "'s position in a group with only "
            + std::to_string(EntryCount()) + " controls when doing event type " + std::to_string(type)
            + ": the layout calls differ from those of the layout event.";
        managed::RaiseArgument(message.c_str());
    }
    return EntryAt(cursor++);
}

void LayoutGroup::ApplyStyle(GUIStyle* value)
{
    // Comes first because it raises on a null style, which the margin read below depends on.
    LayoutEntry::ApplyStyle(value);
    RectOffset* margin = value->get_margin();
    // The four values are copied instead of the pointer, since Measure may later overwrite
    // ownMargin with the children's margins and must not write to the style's object.
    ownMargin->set_left(margin->get_left());
    ownMargin->set_right(margin->get_right());
    ownMargin->set_top(margin->get_top());
    ownMargin->set_bottom(margin->get_bottom());
}

void LayoutGroup::ApplyLayoutOptions(LayoutOptions* options)
{
    if (options == nullptr)
        return;
    LayoutEntry::ApplyLayoutOptions(options);
    for (size_t i = 0; i < options->GetLength(); ++i)
    {
        LayoutOption* option = options->Data()[i];
        // Needs no null test: the base call above has already raised on a null element.
        switch (option->kind)
        {
        case LayoutOptionKind::FixedWidth:
        case LayoutOptionKind::MinWidth:
        case LayoutOptionKind::MaxWidth:
            // Read by the height measurement, where it keeps the children's top and bottom margins
            // inside a group without a style instead of passing them to the parent.
            hasWidthOption = true;
            break;
        case LayoutOptionKind::FixedHeight:
        case LayoutOptionKind::MinHeight:
        case LayoutOptionKind::MaxHeight:
            hasHeightOption = true;
            break;
        case LayoutOptionKind::Spacing:
            spacing = float(option->IntValue());
            break;
        default:
            break;
        }
    }
}

void LayoutGroup::MeasureWidth()
{
    Measure(kWidth);
}

void LayoutGroup::MeasureHeight()
{
    Measure(kHeight);
}

void LayoutGroup::PlaceHorizontally(float x, float width)
{
    rect.m_XMin = x;
    rect.m_Width = width;
    Place(kWidth, x, width);
}

void LayoutGroup::PlaceVertically(float y, float height)
{
    rect.m_YMin = y;
    rect.m_Height = height;
    Place(kHeight, y, height);
}

// Turns the children's totals into the group's own range. For a content range of 86 to 116 and 10
// of padding on both sides, larger than the children's outer margins, a group with no range of its
// own gets 106 to 136. A style's fixed size, checked last, replaces whatever was computed.
void LayoutGroup::Measure(const Axis& axis)
{
    if (EntryCount() == 0)
    {
        // An empty group is as large as its style's padding; size options and the fixed size have
        // no influence here, and the stretch weight stays as it was.
        this->*axis.min = this->*axis.max = float((style->get_padding()->*axis.total)());
        return;
    }
    this->*axis.childMin = this->*axis.childMax = 0.0f;
    this->*axis.stretchCount = 0;
    int32_t lead = 0;
    int32_t trail = 0;
    if (axis.Stacks(*this))
        MeasureStacking(axis, lead, trail);
    else
        MeasureSpanning(axis, lead, trail);

    float padLead = 0.0f;
    float padTrail = 0.0f;
    if (style != GUIStyle::NoStyle() || this->*axis.crossOption)
    {
        RectOffset* padding = style->get_padding();
        // Padding and the outer child margin overlap instead of adding up: padding 10 and margin 4
        // give 10, not 14.
        padLead = float(Max((padding->*axis.lead)(), lead));
        padTrail = float(Max((padding->*axis.trail)(), trail));
    }
    else
    {
        // A style-less group hands its children's outer margins on to its parent.
        (ownMargin->*axis.setLead)(lead);
        (ownMargin->*axis.setTrail)(trail);
    }
    // Content can only raise the minimum: an option's 200 stays against content of 106, while 50
    // grows to 106.
    this->*axis.min = Max(this->*axis.min, (padLead + this->*axis.childMin) + padTrail);
    // A zero maximum means none was set, so the group takes its children's maximum and their
    // stretch weights. Any other maximum switches stretching off, even a weight set by a stretch
    // option.
    if (this->*axis.max == 0.0f)
    {
        this->*axis.stretch += this->*axis.stretchCount + ((style->*axis.stretchFlag)() ? 1 : 0);
        this->*axis.max = (padLead + this->*axis.childMax) + padTrail;
    }
    else
    {
        this->*axis.stretch = 0;
    }
    // Content beats a set maximum: a limit of 100 around a minimum of 106 becomes 106.
    this->*axis.max = Max(this->*axis.max, this->*axis.min);
    const float fixed = (style->*axis.fixed)();
    if (fixed != 0.0f)
    {
        this->*axis.min = this->*axis.max = fixed;
        this->*axis.stretch = 0;
    }
}

// Each child spans the axis: the widest child counts. Widths include the children's margins,
// less the outer ones the group takes over; heights leave margins out.
void LayoutGroup::MeasureSpanning(const Axis& axis, int32_t& lead, int32_t& trail)
{
    bool first = true;
    for (int32_t i = 0; i < EntryCount(); ++i)
    {
        LayoutEntry* entry = EntryAt(i);
        // Must precede MarginOf: a nested group without a style sets its margin while being
        // measured.
        axis.measure(entry);
        RectOffset* margin = MarginOf(entry);
        if (!entry->IsSpacer())
        {
            const int32_t l = (margin->*axis.lead)();
            const int32_t r = (margin->*axis.trail)();
            // The smallest margin on either side is the part that the children have in common.
            // Children of width 50 with margins 4 and 4, and width 70 with margins 6 and 2, give
            // lead 4, trail 2 and a content width of 78 - 6 = 72.
            lead = first ? l : Min(l, lead);
            trail = first ? r : Min(r, trail);
            const float margins = axis.horizontal ? float((margin->*axis.total)()) : 0.0f;
            this->*axis.childMin = Max(entry->*axis.min + margins, this->*axis.childMin);
            this->*axis.childMax = Max(entry->*axis.max + margins, this->*axis.childMax);
            first = false;
        }
        // Spacers are left out of the size across the stack, but their weight still counts.
        this->*axis.stretchCount += entry->*axis.stretch;
    }
    if (axis.horizontal)
    {
        this->*axis.childMin -= float(lead + trail);
        this->*axis.childMax -= float(lead + trail);
    }
}

// Children one after another: sizes add up, and adjacent margins collapse to the larger one.
void LayoutGroup::MeasureStacking(const Axis& axis, int32_t& lead, int32_t& trail)
{
    int32_t last = 0;
    bool first = true;
    for (int32_t i = 0; i < EntryCount(); ++i)
    {
        LayoutEntry* entry = EntryAt(i);
        axis.measure(entry);
        RectOffset* margin = MarginOf(entry);
        if (entry->IsSpacer())
        {
            // A spacer changes neither the last margin nor the first flag, so the margins around
            // it still collapse with each other. Between trailing margin 4 and leading margin 6, a
            // spacer of 10 yields 16 in total.
            this->*axis.childMin += entry->*axis.min;
            this->*axis.childMax += entry->*axis.max;
        }
        else
        {
            // The first child's leading margin is left out because it goes to the caller through
            // lead. With spacing 0, ranges 50 to 50 and 30 to 60, and margins of 4 and 6 on both
            // their sides, the gap is 6 and the content range 86 to 116.
            const int32_t gap = first ? 0 : Max(last, (margin->*axis.lead)());
            this->*axis.childMin += float(gap) + (entry->*axis.min + spacing);
            this->*axis.childMax += float(gap) + (entry->*axis.max + spacing);
            last = (margin->*axis.trail)();
            first = false;
        }
        this->*axis.stretchCount += entry->*axis.stretch;
    }
    // Every child that is not a spacer added one spacing, which is one more than the gaps between
    // them.
    this->*axis.childMin -= spacing;
    this->*axis.childMax -= spacing;
    // Entry 0 exists, since Measure returns early for an empty group.
    lead = (MarginOf(EntryAt(0))->*axis.lead)();
    trail = last;
}

void LayoutGroup::Place(const Axis& axis, float position, float size)
{
    if (EntryCount() == 0)
        return;
    // With resetCoords the children's coordinates start at 0 inside the group, while the group's
    // own rect keeps its position. Window groups use this.
    const float origin = resetCoords ? 0.0f : position;
    if (axis.Stacks(*this))
        PlaceStacking(axis, origin, size);
    else
        PlaceSpanning(axis, origin, size);
}

void LayoutGroup::PlaceSpanning(const Axis& axis, float origin, float size)
{
    // A stretching child takes the full extent, even beyond its maximum. Others are clamped and
    // stay at the leading edge: extent 70 with a range of 50 to 50 gives 50.
    const auto placeChild = [&](LayoutEntry* entry, float at, float extent)
    { axis.place(entry, at, entry->*axis.stretch != 0 ? extent : Clamp(extent, entry->*axis.min, entry->*axis.max)); };
    if (style != GUIStyle::NoStyle())
    {
        RectOffset* padding = style->get_padding();
        const int32_t padLead = (padding->*axis.lead)();
        const int32_t padTrail = (padding->*axis.trail)();
        for (int32_t i = 0; i < EntryCount(); ++i)
        {
            LayoutEntry* entry = EntryAt(i);
            RectOffset* margin = MarginOf(entry);
            // For size 100, padding 10 on both sides and child margins 4 and 12, the child starts
            // 10 in and is offered 100 - 12 - 10 = 78.
            const float l = float(Max((margin->*axis.lead)(), padLead));
            const float r = float(Max((margin->*axis.trail)(), padTrail));
            placeChild(entry, origin + l, (size - r) - l);
        }
        return;
    }
    // The margins taken from the children during measuring are given back here.
    RectOffset* own = MarginOf(this);
    // With own margins 4 and 2 and size 72, the start is 4 before the origin and the extent 78. A
    // child with margins 6 and 2 then begins at 2 and gets 70, ending exactly at the group's edge.
    const float start = origin - float((own->*axis.lead)());
    const float extent = size + float((own->*axis.total)());
    for (int32_t i = 0; i < EntryCount(); ++i)
    {
        LayoutEntry* entry = EntryAt(i);
        RectOffset* margin = MarginOf(entry);
        placeChild(entry, start + float((margin->*axis.lead)()), extent - float((margin->*axis.total)()));
    }
}

void LayoutGroup::PlaceStacking(const Axis& axis, float origin, float size)
{
    const int32_t count = EntryCount();
    if (style != GUIStyle::NoStyle())
    {
        RectOffset* padding = style->get_padding();
        float padLead = float((padding->*axis.lead)());
        float padTrail = float((padding->*axis.trail)());
        padLead = Max(padLead, float((MarginOf(EntryAt(0))->*axis.lead)()));
        padTrail = Max(padTrail, float((MarginOf(EntryAt(count - 1))->*axis.trail)()));
        origin += padLead;
        size -= padTrail + padLead;
    }
    size -= spacing * float(count - 1);
    const float childMin = this->*axis.childMin;
    const float childMax = this->*axis.childMax;
    // Every child moves the same fraction of the way from its minimum to its maximum. For content
    // of 86 to 116, an available 101 gives 0.5, so a child of 30 to 60 gets 45. Equal bounds would
    // divide by zero and use 0 instead.
    const float t = childMin == childMax ? 0.0f : Mathf::ClampUnit((size - childMin) / (childMax - childMin));
    const int32_t stretchCount = this->*axis.stretchCount;
    // Space beyond all the maxima is shared by weight: 30 left over with weights 1 and 2 gives 10
    // and 20. Without any weight it stays empty at the end.
    const float extra = size > childMax && stretchCount >= 1 ? (size - childMax) / float(stretchCount) : 0.0f;
    int32_t last = 0;
    bool first = true;
    for (int32_t i = 0; i < count; ++i)
    {
        LayoutEntry* entry = EntryAt(i);
        float extent = Mathf::Interpolate(entry->*axis.min, entry->*axis.max, t);
        if (!entry->IsSpacer())
        {
            RectOffset* margin = MarginOf(entry);
            // Repeats the margin collapsing of MeasureStacking; the two have to agree, or the
            // children would not fill the measured size.
            origin += float(Max(last, first ? 0 : (margin->*axis.lead)()));
            last = (margin->*axis.trail)();
            first = false;
        }
        extent += extra * float(entry->*axis.stretch);
        // Only stacking rounds, so neighbours meet on whole points.
        axis.place(entry, Mathf::RoundFloat(origin), Mathf::RoundFloat(extent));
        // Advances by the unrounded extent so that rounding errors don't build up: three children
        // of 33.3 without gaps start at 0, 33 and 67.
        origin += extent + spacing;
    }
}

// The indent is copied before it grows by 4, which lines the closing brace up with the group's own
// first line. Nested groups indent further through DebugTextOf, and the bracketed number is the
// measured content height.
managed::String* LayoutGroup::DebugText()
{
    const std::string indent(size_t(debugIndent > 0 ? debugIndent : 0), ' ');
    std::string text = EntryText("LayoutGroup") + " [" + std::to_string(childMinHeight) + "] {\n";
    debugIndent += 4;
    for (int32_t i = 0; i < EntryCount(); ++i)
        text += DebugTextOf(EntryAt(i))->ToUTF8() + "\n";
    text += indent + "}";
    debugIndent -= 4;
    return managed::String::NewFromUTF8(text.c_str());
}

RADIR_MANAGED_CLASS(LayoutGroup, LayoutEntry, "RadirEngine", "LayoutGroup")
{
    RADIR_FIELD(entries);
    RADIR_FIELD(isVertical);
    RADIR_FIELD(resetCoords);
    RADIR_FIELD(spacing);
    RADIR_FIELD(isWindow);
    RADIR_FIELD(windowId);
    RADIR_FIELD(cursor);
    RADIR_FIELD(stretchableCountX);
    RADIR_FIELD(stretchableCountY);
    RADIR_FIELD(hasHeightOption);
    RADIR_FIELD(hasWidthOption);
    RADIR_FIELD(childMinWidth);
    RADIR_FIELD(childMaxWidth);
    RADIR_FIELD(childMinHeight);
    RADIR_FIELD(childMaxHeight);
    RADIR_FIELD(ownMargin);
    RADIR_CONSTRUCTOR(Construct);
    RADIR_METHOD(AddEntry);
    RADIR_METHOD(NextEntry);
    RADIR_METHOD(RewindCursor);
    RADIR_METHOD_AS("ToString", &LayoutGroup::DebugText).Override();
    RADIR_METHOD(GetMargin).Override();
    RADIR_METHOD(MeasureWidth).Override();
    RADIR_METHOD(MeasureHeight).Override();
    RADIR_METHOD(PlaceHorizontally).Override();
    RADIR_METHOD(PlaceVertically).Override();
    RADIR_METHOD(ApplyStyle).Override();
    RADIR_METHOD(ApplyLayoutOptions).Override();
}
} // namespace RadirEngine
