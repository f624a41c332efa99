/*
 * Draws immediate-mode controls and handles their input in the same call, so what a method does
 * depends on the type of the current event. Labels, plain buttons and windows go to the engine
 * through internal calls, while boxes, repeat buttons, scrollers, groups and scroll views are
 * worked out here. Ids must be taken in the same order from event to event, which is why they are
 * taken even where nothing is drawn. Groups and scroll views push a clip that their closing call
 * pops, innermost first. The current skin, the scroll view stack and the repeat timer are static
 * and shared.
 */
#include "ScriptApi/ImmediateGUI/Controls/GUI.h"

#include "Platform/ScriptingRuntime/ClassBuilder.h"
#include "Platform/ScriptingRuntime/InternalCalls.h"
#include "ScriptApi/Core/Object.h"
#include "ScriptApi/ImmediateGUI/ControlStateCache.h"
#include "ScriptApi/ImmediateGUI/Controls/GUIWindowFunction.h"
#include "ScriptApi/ImmediateGUI/Controls/ScrollViewRecord.h"
#include "ScriptApi/ImmediateGUI/Event.h"
#include "ScriptApi/ImmediateGUI/GUIClip.h"
#include "ScriptApi/ImmediateGUI/GUIContent.h"
#include "ScriptApi/ImmediateGUI/GUISkin.h"
#include "ScriptApi/ImmediateGUI/GUIStyle.h"
#include "ScriptApi/ImmediateGUI/GUIUtility.h"
#include "ScriptApi/ImmediateGUI/Layout/GUILayout.h"
#include "ScriptApi/ImmediateGUI/Layout/GUILayoutUtility.h"
#include "ScriptApi/ImmediateGUI/SliderLogic.h"
#include "ScriptApi/ImmediateGUI/WallClock.h"
#include "ScriptApi/Math/Color32.h"
#include "ScriptApi/Math/Mathf.h"
#include "ScriptApi/Math/RectOffset.h"
#include "ScriptApi/Rendering/Graphics.h"
#include "ScriptApi/Rendering/Material.h"

#include <string>

namespace RadirEngine
{
namespace
{
constexpr int32_t kMouseDown = Event::kMouseDown;
constexpr int32_t kMouseUp = Event::kMouseUp;
constexpr int32_t kScrollWheel = 6;
constexpr int32_t kRepaint = Event::kRepaint;
constexpr int32_t kLayout = Event::kLayout;
constexpr int32_t kUsed = Event::kUsed;

// Set at the end of StaticConstruct and tested by EnsureInitialised, so that the hints and the
// scroll view stack exist before a control reads them.
bool s_Initialised = false;

// Raises when there is no current event, so callers use the reference without a check of their
// own. CurrentType and MouseIn raise in the same case.
Event& CurrentEvent()
{
    Event* current = Event::GetCurrent();
    if (current == nullptr)
        managed::RaiseNullReference();
    return *current;
}

int32_t CurrentType()
{
    return CurrentEvent().get_type();
}

bool MouseIn(Rect rect)
{
    return rect.ContainsPoint(CurrentEvent().GetMousePosition());
}

GUIStyle& Required(GUIStyle* style)
{
    if (style == nullptr)
        managed::RaiseNullReference();
    return *style;
}

// The hash of a fixed text serves as the hint for taking control ids. Sliders and scrollers share
// one hint, and repeat buttons share theirs with the scrollers' step buttons.
int32_t HintOf(const char* name)
{
    return managed::String::NewFromUTF8(name)->GetHashCode();
}

// A null skin raises here, and GetSkin raises outside OnGUI, so a control that takes its style
// from the skin gets both checks.
GUISkin& SkinForStyles()
{
    GUISkin* skin = GUI::GetSkin();
    if (skin == nullptr)
        managed::RaiseNullReference();
    return *skin;
}
} // namespace

void GUI::StaticConstruct()
{
    stepAmount = 10.0f;
    activeScrollerId = 0;
    boxHint = HintOf("Box");
    repeatButtonHint = HintOf("repeatButton");
    sliderHint = HintOf("Slider");
    groupHint = HintOf("BeginGroup");
    scrollViewHint = HintOf("scrollView");
    scrollViewStack = managed::List<ScrollViewRecord*>::New();
    nextRepeatTime = WallClock::Now();
    pageScrollSide = 0;
    s_Initialised = true;
}

// Called by the controls that read a hint or the stack. The null test repeats the setup when the
// stack is missing although the flag is set; a repeat also resets the active scroller and the
// repeat timer.
void GUI::EnsureInitialised()
{
    if (!s_Initialised || scrollViewStack == nullptr)
        StaticConstruct();
}

void GUI::DrawTextLabel(Rect rect, managed::String* text)
{
    DrawLabel(rect, GUIContent::SharedTempFromText(text), SkinForStyles().m_label);
}

void GUI::DrawLabel(Rect rect, GUIContent* content, GUIStyle* style)
{
    GUIUtility::RequireInsideOnGUI();
    DoLabel(rect, content, Required(style).m_Ptr);
}

// The rect goes by address to match the Rect& in the call's name. It is this call's own copy, so
// the caller's rect cannot change. DoButton works the same way.
void GUI::DoLabel(Rect rect, GUIContent* content, void* style)
{
    RADIR_INTERNAL_CALL(void (*)(Rect*, GUIContent*, void*),
        "RadirEngine.GUI::INTERNAL_CALL_DoLabel(RadirEngine.Rect&,RadirEngine.GUIContent,System.IntPtr)")
    (&rect, content, style);
}

// Acts on repaint only and takes no control id, so calling it or leaving it out does not shift the
// ids of later controls. The tint is the GUI colour at the moment of the call.
void GUI::DrawTextureRegion(Rect rect, Texture* texture, Rect texCoords, bool alphaBlend)
{
    GUIUtility::RequireInsideOnGUI();
    if (CurrentType() != kRepaint)
        return;
    // The braces give the fields not assigned below a defined value.
    InternalDrawTextureArguments arguments {};
    arguments.screenRect = rect;
    arguments.texture = texture;
    arguments.sourceRect = texCoords;
    arguments.color = Color32::FromColor(GetColor());
    arguments.mat = alphaBlend ? get_blendMaterial() : get_blitMaterial();
    Graphics::DrawTexture(&arguments);
}

void GUI::DrawBox(Rect rect, GUIContent* content, GUIStyle* style)
{
    GUIUtility::RequireInsideOnGUI();
    EnsureInitialised();
    // The id is taken on every event, drawn or not, so later controls keep theirs.
    const int32_t id = GUIUtility::GetControlID(boxHint, kFocusNone);
    // The style is looked at on repaint only, so a null one raises then and on no other event.
    if (CurrentType() == kRepaint)
        Required(style).DrawForControl(rect, content, id, false);
}

bool GUI::DrawTextButton(Rect rect, managed::String* text)
{
    GUIUtility::RequireInsideOnGUI();
    return DoButton(rect, GUIContent::SharedTempFromText(text), Required(SkinForStyles().m_button).m_Ptr);
}

bool GUI::DrawButton(Rect rect, GUIContent* content, GUIStyle* style)
{
    GUIUtility::RequireInsideOnGUI();
    return DoButton(rect, content, Required(style).m_Ptr);
}

bool GUI::DoButton(Rect rect, GUIContent* content, void* style)
{
    return RADIR_INTERNAL_CALL(bool (*)(Rect*, GUIContent*, void*),
        "RadirEngine.GUI::INTERNAL_CALL_DoButton(RadirEngine.Rect&,RadirEngine.GUIContent,System.IntPtr)")(
        &rect, content, style);
}

bool GUI::DrawTextRepeatButton(Rect rect, managed::String* text)
{
    GUIUtility::RequireInsideOnGUI();
    return HandleRepeatButton(rect, GUIContent::SharedTempFromText(text), SkinForStyles().m_button, kFocusPassive);
}

// Held counts on repaints while pressed with the mouse inside, and on the release inside.
bool GUI::HandleRepeatButton(Rect rect, GUIContent* content, GUIStyle* style, int32_t focus)
{
    GUIUtility::RequireInsideOnGUI();
    EnsureInitialised();
    GUIStyle& drawn = Required(style);
    // Taken before the switch, so the id is used up on layout and on events the switch ignores.
    const int32_t id = GUIUtility::GetControlIDForRect(repeatButtonHint, focus, rect);
    Event& event = CurrentEvent();
    switch (event.GetTypeForControl(id))
    {
    case kMouseDown:
        // A press inside makes this control hot and uses the event but still reports false. The
        // caller sees the first true on a later repaint, or on the release if that comes first.
        if (MouseIn(rect))
        {
            GUIUtility::SetHotControl(id);
            event.Use();
        }
        return false;
    case kMouseUp:
        // Only the control that took the press reacts. The hold ends and the release is used
        // wherever the mouse is; outside the rect the answer is merely false.
        if (GUIUtility::GetHotControl() != id)
            return false;
        GUIUtility::SetHotControl(0);
        event.Use();
        return MouseIn(rect);
    case kRepaint:
        drawn.DrawForControl(rect, content, id, false);
        // True on each repaint of the hold, however fast they come. A caller that wants a slower
        // pace must limit it, as HandleScrollerStepButton does.
        return GUIUtility::GetHotControl() == id && MouseIn(rect);
    default:
        return false;
    }
}

float GUI::DrawHorizontalSlider(Rect rect, float value, float leftValue, float rightValue)
{
    GUIUtility::RequireInsideOnGUI();
    EnsureInitialised();
    GUISkin& skin = SkinForStyles();
    const int32_t id = GUIUtility::GetControlIDForRect(sliderHint, kFocusPassive, rect);
    // Size 0 makes the thumb stand for a single value, not for a visible extent as in a scrollbar.
    return HandleSlider(
        rect, value, 0.0f, leftValue, rightValue, skin.m_horizontalSlider, skin.m_horizontalSliderThumb, true, id);
}

float GUI::HandleSlider(Rect rect, float value, float size, float start, float end, GUIStyle* sliderStyle,
    GUIStyle* thumbStyle, bool horizontal, int32_t controlID)
{
    GUIUtility::RequireInsideOnGUI();
    SliderLogic logic {rect, value, size, start, end, sliderStyle, thumbStyle, horizontal, controlID};
    return logic.Run();
}

// Finds the thumb and button styles by name: the bar style's name plus one suffix for each, looked
// up in the current skin. Renaming a bar style in a skin therefore means renaming its three
// companions too.
float GUI::ScrollbarOf(Rect rect, float value, float size, float low, float high, GUIStyle* style, bool horizontal,
    const char* firstSuffix, const char* secondSuffix)
{
    GUIUtility::RequireInsideOnGUI();
    GUISkin& skin = SkinForStyles();
    managed::String* name = Required(style).get_name();
    // A null name gives an empty base, so the lookups then use the suffix alone.
    const std::string base = name != nullptr ? name->ToUTF8() : std::string();
    const auto find
        = [&](const char* suffix) { return skin.LookupStyle(managed::String::NewFromUTF8((base + suffix).c_str())); };
    GUIStyle* thumb = find(GUIScrollbarSuffixes::kThumb);
    GUIStyle* first = find(firstSuffix);
    GUIStyle* second = find(secondSuffix);
    return HandleScroller(rect, value, size, low, high, style, thumb, first, second, horizontal);
}

float GUI::DrawHorizontalScrollbar(
    Rect rect, float value, float size, float leftValue, float rightValue, GUIStyle* style)
{
    return ScrollbarOf(rect, value, size, leftValue, rightValue, style, true, GUIScrollbarSuffixes::kLeftButton,
        GUIScrollbarSuffixes::kRightButton);
}

float GUI::DrawVerticalScrollbar(Rect rect, float value, float size, float topValue, float bottomValue, GUIStyle* style)
{
    return ScrollbarOf(rect, value, size, topValue, bottomValue, style, false, GUIScrollbarSuffixes::kUpButton,
        GUIScrollbarSuffixes::kDownButton);
}

// Splits the rect into button, track and button, runs the slider on the track, then lets the
// buttons adjust its value. For a horizontal bar at x 0, 100 wide, with buttons 15 wide, the track
// starts at 15 and is 70 wide, and the second button starts at 85.
float GUI::HandleScroller(Rect rect, float value, float size, float leftValue, float rightValue, GUIStyle* barStyle,
    GUIStyle* thumbStyle, GUIStyle* firstStyle, GUIStyle* secondStyle, bool horizontal)
{
    GUIUtility::RequireInsideOnGUI();
    EnsureInitialised();
    // First of the three ids a scroller takes; each step button then takes one in
    // HandleRepeatButton. ReserveScrollerIds takes the same three in the same order, so the two
    // must change together.
    const int32_t id = GUIUtility::GetControlIDForRect(sliderHint, kFocusNone, rect);
    Rect track = rect;
    Rect first = rect;
    Rect second = rect;
    if (horizontal)
    {
        const float firstWidth = Required(firstStyle).get_fixedWidth();
        const float secondWidth = Required(secondStyle).get_fixedWidth();
        track = {rect.m_XMin + firstWidth, rect.m_YMin, rect.m_Width - firstWidth - secondWidth, rect.m_Height};
        first = {rect.m_XMin, rect.m_YMin, firstWidth, rect.m_Height};
        second = {rect.m_XMin + rect.m_Width - secondWidth, rect.m_YMin, secondWidth, rect.m_Height};
    }
    else
    {
        const float firstHeight = Required(firstStyle).get_fixedHeight();
        const float secondHeight = Required(secondStyle).get_fixedHeight();
        track = {rect.m_XMin, rect.m_YMin + firstHeight, rect.m_Width, rect.m_Height - firstHeight - secondHeight};
        first = {rect.m_XMin, rect.m_YMin, rect.m_Width, firstHeight};
        second = {rect.m_XMin, rect.m_YMin + rect.m_Height - secondHeight, rect.m_Width, secondHeight};
    }
    value = HandleSlider(track, value, size, leftValue, rightValue, barStyle, thumbStyle, horizontal, id);
    // Read after the slider and before the buttons. A release the slider has already used does not
    // count here, so a change to kUsed further down means that a step button consumed it.
    const bool wasMouseUp = CurrentType() == kMouseUp;
    // An inverted range steps the other way.
    const float direction = leftValue < rightValue ? 1.0f : -1.0f;
    if (HandleScrollerStepButton(id, first, firstStyle))
        value -= stepAmount * direction;
    // With stepAmount 10 and a range of 0 to 100, the second button takes 50 to 60. With a range
    // of 100 to 0 it takes 50 to 40, which is again towards rightValue.
    if (HandleScrollerStepButton(id, second, secondStyle))
        value += stepAmount * direction;
    // The hold is over, inside the button or not, so the next press counts as a first one and
    // steps without waiting.
    if (wasMouseUp && CurrentType() == kUsed)
        activeScrollerId = 0;
    // The value marks the start of the visible part, so it stops one size short of the far end: 0
    // to 500 with size 200 clamps to 0 to 300. The inverted range 500 to 0 gives the same limits
    // through the last line.
    if (leftValue < rightValue)
        return Mathf::ClampFloat(value, leftValue, rightValue - size);
    return Mathf::ClampFloat(value, rightValue, leftValue - size);
}

// A first step at the press, then one after 250 ms, then at most one every 30 ms, paced by the
// repaints that a held button asks for.
bool GUI::HandleScrollerStepButton(int32_t scrollerID, Rect rect, GUIStyle* style)
{
    if (!HandleRepeatButton(rect, GUIContent::Blank(), style, kFocusNone))
        return false;
    // Both buttons of a scroller pass the same id, so this tells scrollers apart, not buttons. The
    // id also stays when the mouse leaves a held button and comes back, so the return is not a new
    // press.
    const bool first = activeScrollerId != scrollerID;
    activeScrollerId = scrollerID;
    const double now = WallClock::Now();
    bool step = false;
    if (first)
    {
        step = true;
        nextRepeatTime = now + kFirstRepeatDelay;
    }
    else if (now >= nextRepeatTime)
    {
        step = true;
        // Counted from now, not from the old deadline, so a late repaint brings one step and no
        // burst to catch up. Repaints at 0, 100, 250, 270 and 290 ms step at 0, 250 and 290.
        nextRepeatTime = now + kRepeatInterval;
    }
    // A hold is noticed on repaints, so each one asks for the next. Without this, stepping could
    // stop while the mouse rests on the button.
    if (CurrentType() == kRepaint)
        InternalRepaintEditorWindow();
    return step;
}

void GUI::OpenGroup(Rect rect, GUIContent* content, GUIStyle* style)
{
    GUIUtility::RequireInsideOnGUI();
    EnsureInitialised();
    const int32_t id = GUIUtility::GetControlID(groupHint, kFocusNone);
    // Compared by identity: only the very objects that Blank() and NoStyle() return make a group
    // that neither draws nor marks the mouse as used.
    if (content != GUIContent::Blank() || style != GUIStyle::NoStyle())
    {
        if (CurrentType() == kRepaint)
            Required(style).DrawForControl(rect, content, id, false);
        else if (MouseIn(rect))
            GUIUtility::set_mouseUsed(true);
    }
    // Pushed whatever the event type, so each OpenGroup needs its CloseGroup on every event,
    // including layout and used ones.
    GUIClip::Push(rect, {0.0f, 0.0f}, {0.0f, 0.0f}, false);
}

void GUI::CloseGroup()
{
    GUIUtility::RequireInsideOnGUI();
    GUIClip::Pop();
}

// Two scrollers' ids (each a slider and two step buttons), taken where no bar is drawn so that
// ids line up between events.
void GUI::ReserveScrollerIds()
{
    GUIUtility::GetControlID(sliderHint, kFocusNone);
    GUIUtility::GetControlID(repeatButtonHint, kFocusNone);
    GUIUtility::GetControlID(repeatButtonHint, kFocusNone);
}

// The caller owns the scroll position: it passes it in and must keep the result for the next
// event. The record, found by control id, carries the geometry to CloseScrollView and brings a
// wheel move back from there.
Vector2 GUI::OpenScrollView(Rect rect, Vector2 scrollPosition, Rect viewRect, bool alwaysHorizontal,
    bool alwaysVertical, GUIStyle* horizontalBar, GUIStyle* verticalBar, GUIStyle* background)
{
    GUIUtility::RequireInsideOnGUI();
    EnsureInitialised();
    const int32_t id = GUIUtility::GetControlID(scrollViewHint, kFocusNone);
    ScrollViewRecord* record = ControlStateCache::GetOrCreate<ScrollViewRecord>(id);
    // CloseScrollView returns nothing, so a wheel move waits in the record and replaces the
    // caller's position once, at the next open.
    if (record->apply)
    {
        scrollPosition = record->scrollPosition;
        record->apply = false;
    }
    record->position = rect;
    record->scrollPosition = scrollPosition;
    record->viewRect = viewRect;
    // Starts at the full outer size; ScrollAxes takes off the room for the bars it finds
    // necessary.
    record->visibleRect = {viewRect.m_XMin, viewRect.m_YMin, rect.m_Width, rect.m_Height};
    scrollViewStack->Add(record);
    Rect clip = rect;
    const int32_t type = CurrentType();
    if (type == kLayout)
    {
        // One call for each bar. Together they take six ids, as many as ScrollAxes takes whether
        // it draws the bars or not.
        ReserveScrollerIds();
        ReserveScrollerIds();
    }
    else if (type != kUsed)
    {
        ScrollAxes(rect, scrollPosition, record, clip, alwaysHorizontal, alwaysVertical, horizontalBar, verticalBar,
            background);
    }
    // Shifts the content so that the scrolled-to point lands on the clip's corner: scroll y 30
    // with a viewRect starting at y 5 gives -35. Rounding keeps the content from sitting at
    // fractions of a unit.
    const Vector2 offset {
        Mathf::RoundFloat(-scrollPosition.x - viewRect.m_XMin), Mathf::RoundFloat(-scrollPosition.y - viewRect.m_YMin)};
    // Follows the bars, so that they are drawn outside the content's clip and in the same
    // coordinates as rect.
    GUIClip::Push(clip, offset, {0.0f, 0.0f}, false);
    return scrollPosition;
}

// Which bars the content needs (a vertical bar can make a horizontal one necessary, not the
// reverse), the background, and the bars themselves.
void GUI::ScrollAxes(Rect rect, Vector2& scroll, ScrollViewRecord* record, Rect& clip, bool alwaysHorizontal,
    bool alwaysVertical, GUIStyle* horizontalBar, GUIStyle* verticalBar, GUIStyle* background)
{
    // Both styles must be given even if no bar turns out to be needed. To hide a bar, pass
    // NoStyle, not null.
    GUIStyle& hbar = Required(horizontalBar);
    GUIStyle& vbar = Required(verticalBar);
    const Rect viewRect = record->viewRect;
    const auto takeHorizontalBar = [&]
    {
        record->visibleRect.m_Height = rect.m_Height - hbar.get_fixedHeight() + float(hbar.get_margin()->get_top());
        clip.m_Height -= hbar.get_fixedHeight() + float(hbar.get_margin()->get_top());
    };
    bool needH = alwaysHorizontal || viewRect.m_Width > clip.m_Width;
    if (needH)
        takeHorizontalBar();
    // Tested against the height left after a horizontal bar. Content 95 high fits a rect of 100,
    // but no longer once a bar 15 high without margin has left 85.
    const bool needV = alwaysVertical || viewRect.m_Height > clip.m_Height;
    if (needV)
    {
        record->visibleRect.m_Width = rect.m_Width - vbar.get_fixedWidth() + float(vbar.get_margin()->get_left());
        clip.m_Width -= vbar.get_fixedWidth() + float(vbar.get_margin()->get_left());
        // The width is tested again because the vertical bar has narrowed the clip: content 195
        // wide fits 200, but not the 185 left by a bar 15 wide. The needH test keeps the height
        // from being taken off twice.
        if (!needH && viewRect.m_Width > clip.m_Width)
        {
            takeHorizontalBar();
            needH = true;
        }
    }
    if (CurrentType() == kRepaint && background != GUIStyle::NoStyle())
        Required(background).Draw(rect, MouseIn(rect), false, needH && needV, false);

    GUIStyle* none = GUIStyle::NoStyle();
    if (needH && &hbar != none)
    {
        // The size is the visible width, capped at the content's. When a bar is forced over
        // content 100 wide in a clip of 300, range and size are both 100, and the position can
        // only be 0.
        scroll.x = DrawHorizontalScrollbar(
            {rect.m_XMin, rect.m_YMin + rect.m_Height - hbar.get_fixedHeight(), clip.m_Width, hbar.get_fixedHeight()},
            scroll.x, Mathf::MinFloat(clip.m_Width, viewRect.m_Width), 0.0f, viewRect.m_Width, &hbar);
    }
    else
    {
        ReserveScrollerIds();
        // A real bar that is not needed puts the position at 0. With NoStyle the view still
        // scrolls, just without a bar, up to content minus rect: 500 in 200 allows 0 to 300, and
        // content that fits allows only 0.
        scroll.x = &hbar != none
            ? 0.0f
            : Mathf::ClampFloat(scroll.x, 0.0f, Mathf::MaxFloat(viewRect.m_Width - rect.m_Width, 0.0f));
    }
    if (needV && &vbar != none)
    {
        // Placed to the right of the narrowed clip and only as high as the clip, so it ends above
        // a horizontal bar. It comes second on each event, which keeps the ids of the two bars
        // apart.
        scroll.y = DrawVerticalScrollbar({clip.m_XMin + clip.m_Width + float(vbar.get_margin()->get_left()),
                                             clip.m_YMin, vbar.get_fixedWidth(), clip.m_Height},
            scroll.y, Mathf::MinFloat(clip.m_Height, viewRect.m_Height), 0.0f, viewRect.m_Height, &vbar);
    }
    else
    {
        ReserveScrollerIds();
        scroll.y = &vbar != none
            ? 0.0f
            : Mathf::ClampFloat(scroll.y, 0.0f, Mathf::MaxFloat(viewRect.m_Height - rect.m_Height, 0.0f));
    }
}

void GUI::CloseScrollView(bool handleScrollWheel)
{
    GUIUtility::RequireInsideOnGUI();
    EnsureInitialised();
    // Nothing open: the empty-stack error, before any clip is popped.
    if (scrollViewStack->get_Count() == 0)
        managed::RaiseInvalidOperation("Stack empty.");
    ScrollViewRecord* record = scrollViewStack->get_Item(scrollViewStack->get_Count() - 1);
    // The clip comes off before the mouse test, since record->position was given in the
    // coordinates outside it. Clip and record are both removed ahead of the early return, so the
    // stacks stay balanced on events that do not scroll.
    GUIClip::Pop();
    scrollViewStack->RemoveAt(scrollViewStack->get_Count() - 1);
    Event& event = CurrentEvent();
    if (!handleScrollWheel || event.get_type() != kScrollWheel || !MouseIn(record->position))
        return;
    const Vector2 delta = event.GetDelta();
    // The limit is content minus visible part: content 500 wide with 200 visible stops at 300.
    record->scrollPosition.x = Mathf::ClampFloat(
        record->scrollPosition.x + delta.x * kWheelStep, 0.0f, record->viewRect.m_Width - record->visibleRect.m_Width);
    record->scrollPosition.y = Mathf::ClampFloat(record->scrollPosition.y + delta.y * kWheelStep, 0.0f,
        record->viewRect.m_Height - record->visibleRect.m_Height);
    record->apply = true;
    // Nested views close from the inside out, so using the event here stops an enclosing view from
    // scrolling on the same wheel move.
    event.Use();
}

Rect GUI::DrawWindow(int32_t id, Rect rect, GUIWindowFunction* function, GUIContent* title, GUIStyle* style)
{
    GUIUtility::RequireInsideOnGUI();
    // The window gets the skin current at this call. The true is forceRect, the flag that in
    // CallWindowDelegate pins the layout to a given width and height.
    return DoWindow(id, rect, function, title, style, GetSkin(), true);
}

Rect GUI::DoWindow(int32_t id, Rect rect, GUIWindowFunction* function, GUIContent* title, GUIStyle* style,
    GUISkin* skin, bool forceRect)
{
    // The call itself returns nothing; the window's new rect comes back through the last pointer.
    Rect result {};
    RADIR_INTERNAL_CALL(void (*)(int32_t, Rect*, GUIWindowFunction*, GUIContent*, GUIStyle*, GUISkin*, bool, Rect*),
        "RadirEngine.GUI::INTERNAL_CALL_DoWindow(System.Int32,RadirEngine.Rect&,RadirEngine.GUI/WindowFunction,"
        "RadirEngine.GUIContent,RadirEngine.GUIStyle,RadirEngine.GUISkin,System.Boolean,RadirEngine.Rect&)")
    (id, &rect, function, title, style, skin, forceRect, &result);
    return result;
}

// The skin is put back however the window function ends: an exception from it would otherwise
// leave the window's skin current for the owners drawn after it.
void GUI::CallWindowDelegate(GUIWindowFunction* function, int32_t id, GUISkin* skin, int32_t forceRect, float width,
    float height, GUIStyle* style)
{
    GUILayoutUtility::SelectLayoutCache(id, true);
    GUISkin* saved = GetSkin();
    // Read once, before the function runs. The function may use the event and so change its type,
    // yet a BeginWindowLayout must still be followed by its PerformLayout.
    const bool layout = CurrentType() == kLayout;
    if (layout)
    {
        LayoutOptions* options = nullptr;
        // Without forceRect the options stay null and no fixed size is passed on.
        if (forceRect != 0)
        {
            options = LayoutOptions::New(2);
            options->Data()[0] = GUILayout::FixedWidth(width);
            options->Data()[1] = GUILayout::FixedHeight(height);
        }
        GUILayoutUtility::BeginWindowLayout(id, style, options);
    }
    // ApplySkin turns a null skin into the default one, here and when the saved skin is put back.
    SetSkin(skin);
    try
    {
        if (function == nullptr)
            managed::RaiseNullReference();
        function->Invoke(id);
        // Comes after the function, so that the controls it declared take part, and is skipped if
        // the function raised.
        if (layout)
            GUILayoutUtility::PerformLayout();
    }
    catch (...)
    {
        SetSkin(saved);
        throw;
    }
    SetSkin(saved);
}

Color GUI::GetColor()
{
    Color color {};
    RADIR_INTERNAL_CALL(void (*)(Color*), "RadirEngine.GUI::INTERNAL_get_color(RadirEngine.Color&)")(&color);
    return color;
}

void GUI::SetColor(Color color)
{
    RADIR_INTERNAL_CALL(void (*)(Color*), "RadirEngine.GUI::INTERNAL_set_color(RadirEngine.Color&)")(&color);
}

void GUI::SetContentColor(Color color)
{
    RADIR_INTERNAL_CALL(void (*)(Color*), "RadirEngine.GUI::INTERNAL_set_contentColor(RadirEngine.Color&)")(&color);
}

void GUI::set_changed(bool changed)
{
    RADIR_INTERNAL_CALL(void (*)(bool), "RadirEngine.GUI::set_changed(System.Boolean)")(changed);
}

GUISkin* GUI::GetSkin()
{
    GUIUtility::RequireInsideOnGUI();
    return currentSkin;
}

void GUI::SetSkin(GUISkin* skin)
{
    GUIUtility::RequireInsideOnGUI();
    ApplySkin(skin);
}

// SetSkin without the OnGUI check. A null skin, or one that converts to false as an engine object,
// is replaced by the default. The second test covers a default that is missing as well:
// currentSkin then holds no usable skin and nothing is made active.
void GUI::ApplySkin(GUISkin* skin)
{
    if (!RadirEngine::Object::op_Implicit(skin))
        skin = GUIUtility::GetDefaultSkin();
    currentSkin = skin;
    if (RadirEngine::Object::op_Implicit(skin))
        skin->MakeActive();
}

Material* GUI::get_blendMaterial()
{
    return RADIR_INTERNAL_CALL(Material * (*)(), "RadirEngine.GUI::get_blendMaterial()")();
}

Material* GUI::get_blitMaterial()
{
    return RADIR_INTERNAL_CALL(Material * (*)(), "RadirEngine.GUI::get_blitMaterial()")();
}

void GUI::InternalRepaintEditorWindow()
{
    RADIR_INTERNAL_CALL(void (*)(), "RadirEngine.GUI::InternalRepaintEditorWindow()")();
}

// ScrollbarOf, ScrollAxes and ReserveScrollerIds have no entry here; managed code reaches them
// only through the registered methods that call them.
RADIR_MANAGED_CLASS(GUI, managed::Object, "RadirEngine", "GUI")
{
    RADIR_STATIC_FIELD(stepAmount).Private();
    RADIR_STATIC_FIELD(activeScrollerId).Private();
    RADIR_STATIC_FIELD(boxHint).Private();
    RADIR_STATIC_FIELD(repeatButtonHint).Private();
    RADIR_STATIC_FIELD(sliderHint).Private();
    RADIR_STATIC_FIELD(groupHint).Private();
    RADIR_STATIC_FIELD(scrollViewHint).Private();
    RADIR_STATIC_FIELD(currentSkin).Private();
    RADIR_STATIC_FIELD(scrollViewStack).Private();
    RADIR_STATIC_FIELD(nextRepeatTime).Private();
    RADIR_STATIC_FIELD(pageScrollSide).Private();
    RADIR_STATIC_CONSTRUCTOR(StaticConstruct);
    RADIR_METHOD(DrawTextLabel);
    RADIR_METHOD(DrawLabel);
    RADIR_METHOD(DoLabel).Private();
    // Two overloads share one managed name: DrawTextureRegionBlended under this entry, and the
    // version with the alphaBlend argument under the next.
    RADIR_METHOD_AS("DrawTextureRegion", &GUI::DrawTextureRegionBlended);
    RADIR_METHOD(DrawTextureRegion);
    RADIR_METHOD(DrawBox);
    RADIR_METHOD(DrawTextButton);
    RADIR_METHOD(DrawButton);
    RADIR_METHOD(DoButton).Private();
    RADIR_METHOD(DrawTextRepeatButton);
    RADIR_METHOD(HandleRepeatButton).Private();
    RADIR_METHOD(DrawHorizontalSlider);
    RADIR_METHOD(HandleSlider);
    RADIR_METHOD(DrawHorizontalScrollbar);
    RADIR_METHOD(DrawVerticalScrollbar);
    RADIR_METHOD(HandleScroller).Private();
    RADIR_METHOD(HandleScrollerStepButton).Private();
    RADIR_METHOD(OpenGroup);
    RADIR_METHOD(CloseGroup);
    RADIR_METHOD(OpenScrollView);
    RADIR_METHOD(CloseScrollView);
    RADIR_METHOD(DrawWindow);
    RADIR_METHOD(DoWindow).Private();
    RADIR_METHOD(CallWindowDelegate).Private();
    RADIR_METHOD(GetColor);
    RADIR_METHOD(SetColor);
    RADIR_METHOD(SetContentColor);
    RADIR_METHOD(set_changed);
    RADIR_METHOD(GetSkin);
    RADIR_METHOD(SetSkin);
    RADIR_METHOD(ApplySkin).Private();
    RADIR_METHOD(get_blendMaterial).Private();
    RADIR_METHOD(get_blitMaterial).Private();
    RADIR_METHOD(InternalRepaintEditorWindow).Private();
}
} // namespace RadirEngine
