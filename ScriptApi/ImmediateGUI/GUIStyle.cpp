/*
 * Wraps a native style, reached through m_Ptr, in a managed object; most properties, drawing and
 * measuring forward to native functions named by a text signature. Wrappers for states and offsets
 * are made on first use around native pointers and cached in slots, while assigning one passes its
 * native pointer on and keeps the cached wrapper. Drawing fills an argument record or passes a
 * control ID, and caret and selection drawing also read the active GUISkin's settings and the
 * current Event. After loading, InternalOnAfterDeserialize takes the font and the state wrappers
 * from the native side again.
 */
#include "ScriptApi/ImmediateGUI/GUIStyle.h"

#include "Platform/ScriptingRuntime/ClassBuilder.h"
#include "Platform/ScriptingRuntime/InternalCalls.h"
#include "Platform/ScriptingRuntime/Objects.h"
#include "ScriptApi/Core/Time.h"
#include "ScriptApi/ImmediateGUI/Event.h"
#include "ScriptApi/ImmediateGUI/GUIContent.h"
#include "ScriptApi/ImmediateGUI/GUISettings.h"
#include "ScriptApi/ImmediateGUI/GUISkin.h"
#include "ScriptApi/ImmediateGUI/GUIStyleState.h"
#include "ScriptApi/ImmediateGUI/GUIUtility.h"
#include "ScriptApi/Logging/ScriptLog.h"
#include "ScriptApi/Math/RectOffset.h"
#include "ScriptApi/Rendering/Font.h"
#include "ScriptApi/Rendering/Texture.h"

#include <cmath>
#include <cstring>

namespace RadirEngine
{
void GUIStyle::Construct()
{
    Init();
}

// Null is refused before the native copy starts. The other style's cached wrappers are not taken
// over, since they stand for that style's native data; this one makes its own when asked.
void GUIStyle::ConstructCopy(GUIStyle* other)
{
    if (other == nullptr)
        managed::RaiseNullReference();
    InitCopy(other);
}

// The one place here that calls Cleanup, so the native part is released when the collector
// finalizes the object, not at a moment the caller picks.
void GUIStyle::Finalize()
{
    // The base finalizer (System.Object's) does nothing, so nothing runs after a raise.
    Cleanup();
}

GUIStyle* GUIStyle::NewStyle()
{
    return managed::New<GUIStyle>();
}

// One shared object, made on first use. A change to it is seen by everyone who uses NoStyle.
GUIStyle* GUIStyle::NoStyle()
{
    if (s_NoStyle == nullptr)
        s_NoStyle = NewStyle();
    return s_NoStyle;
}

// Replaces the state wrappers at once instead of waiting for GetState, so wrappers made before the
// load do not linger. The offset slots are left as they are and still fill on demand.
void GUIStyle::InternalOnAfterDeserialize()
{
    m_FontInternal = GetFontInternalDuringLoadingThread();
    for (int32_t index = 0; index < kStateCount; ++index)
        StateSlot(index) = GUIStyleState::FromDeserialization(this, GetStyleStatePtr(index));
}

// The position in this list is also the index given to GetStyleStatePtr and AssignStyleState, so
// it must not be reordered. The "on" states follow four places after their plain ones: hover is 1
// and onHover is 5. The index must be below kStateCount, as nothing checks it.
GUIStyleState*& GUIStyle::StateSlot(int32_t index)
{
    GUIStyleState** slots[kStateCount]
        = {&m_Normal, &m_Hover, &m_Active, &m_Focused, &m_OnNormal, &m_OnHover, &m_OnActive, &m_OnFocused};
    return *slots[index];
}

// The view number, 0 to 3, counts only within this class. Native calls take a different number,
// which kOffsetIndexes supplies for each view.
RectOffset*& GUIStyle::OffsetSlot(int32_t view)
{
    RectOffset** slots[4] = {&m_Border, &m_Padding, &m_Margin, &m_Overflow};
    return *slots[view];
}

// Makes the wrapper once and returns the same object afterwards. It is built around the native
// state's pointer and is given this style as its owner.
GUIStyleState* GUIStyle::GetState(int32_t index)
{
    // Must be a reference: assigning to a copy would leave the field null and make a new wrapper
    // on each call.
    GUIStyleState*& slot = StateSlot(index);
    if (slot == nullptr)
        slot = GUIStyleState::FromStyle(this, GetStyleStatePtr(index));
    return slot;
}

// Hands over the native state behind the value and does not store the value itself. GetState
// therefore goes on returning this style's own wrapper, not the object that was assigned.
void GUIStyle::SetState(int32_t index, GUIStyleState* value)
{
    if (value == nullptr)
        managed::RaiseNullReference();
    AssignStyleState(index, value->m_Ptr);
}

// Works like GetState, but allocates and constructs in two steps because the offset needs
// ConstructForStyle with its owner and native pointer.
RectOffset* GUIStyle::GetOffset(int32_t view)
{
    RectOffset*& slot = OffsetSlot(view);
    if (slot == nullptr)
    {
        auto* offset = static_cast<RectOffset*>(managed::NewObject(managed::ClassOf<RectOffset>()));
        // Has to come before ConstructForStyle, which would otherwise be called on a null object.
        if (offset == nullptr)
            managed::RaiseOutOfMemory();
        offset->ConstructForStyle(this, GetRectOffsetPtr(kOffsetIndexes[view]));
        // Cached only after construction, so if that raises, the slot stays null and the next call
        // tries again.
        slot = offset;
    }
    return slot;
}

// As in SetState, the value's native pointer is passed on and the cached wrapper is kept. The view
// is translated to the native index first.
void GUIStyle::SetOffset(int32_t view, RectOffset* value)
{
    if (value == nullptr)
        managed::RaiseNullReference();
    AssignRectOffset(kOffsetIndexes[view], value->m_Ptr);
}

// The field is set after the native call, so it does not change if that call raises. It also holds
// a managed reference to the font next to the native setting.
void GUIStyle::SetFont(Font* font)
{
    SetFontInternal(font);
    m_FontInternal = font;
}

// Returns a whole number of units: 14.5 becomes 14, 15.5 becomes 16 and 14.6 becomes 15.
float GUIStyle::GetLineHeight()
{
    // The text names the native function with its parameter types, and the cast gives its C++
    // type. The compiler cannot compare the two, so a change to one needs the same change in the
    // other.
    const float height
        = RADIR_INTERNAL_CALL(float (*)(void*), "RadirEngine.GUIStyle::Internal_GetLineHeight(System.IntPtr)")(m_Ptr);
    // Halves go to the even neighbour (the default rounding mode).
    return std::nearbyint(height);
}

// True only if the height is free, the text wraps and the style shows more than an image. With
// fixedHeight 0, wordWrap on and imagePosition 0 it is true; a fixedHeight of 20 makes it false.
bool GUIStyle::HeightDependsOnWidth()
{
    constexpr int32_t kImageOnly = 2;
    return get_fixedHeight() == 0.0f && get_wordWrap() && get_imagePosition() != kImageOnly;
}

// Treats each axis by itself. A fixed size other than 0 is returned as it is, without padding or
// rounding; otherwise padding is added and the sum is rounded up. Content of 50.2 by 16 with
// padding of 4 left and right, fixedWidth 0 and fixedHeight 30 gives ceil(58.2) = 59 by 30.
Vector2 GUIStyle::CalcScreenSize(Vector2 contentSize)
{
    RectOffset* padding = get_padding();
    const float width = get_fixedWidth();
    const float height = get_fixedHeight();
    return {width != 0.0f ? width : std::ceil(contentSize.x + float(padding->get_left() + padding->get_right())),
        height != 0.0f ? height : std::ceil(contentSize.y + float(padding->get_top() + padding->get_bottom()))};
}

// A style with a null name prints as GUIStyle '' instead of raising.
managed::String* GUIStyle::ToString()
{
    managed::String* name = get_name();
    return managed::String::NewFromUTF8("GUIStyle '" + (name != nullptr ? name->ToUTF8() : std::string()) + "'");
}

// Returns a style on both paths: LookupStyle falls back to the error style for an unknown name,
// and with no live skin the error style is returned here.
GUIStyle* GUIStyle::FromStyleName(managed::String* name)
{
    GUISkin* current = GUISkin::s_Current;
    // Not a plain null test, because s_Current can still point at a skin that was destroyed.
    if (RadirEngine::Object::op_Implicit(current))
        return current->LookupStyle(name);
    ScriptLog::Error(managed::String::NewFromUTF8("There is no GUISkin active to look the named style up in"));
    return GUISkin::ErrorStyle();
}

// The "&" in the signature marks a by-reference parameter, so the native side writes through the
// pointer. The local starts at zero, which is what is returned if nothing is written.
Vector2 GUIStyle::GetContentOffset()
{
    Vector2 value {};
    RADIR_INTERNAL_CALL(
        void (*)(GUIStyle*, Vector2*), "RadirEngine.GUIStyle::INTERNAL_get_contentOffset(RadirEngine.Vector2&)")
    (this, &value);
    return value;
}
void GUIStyle::SetContentOffset(Vector2 value)
{
    // The address is that of the by-value parameter, which lives until the call returns.
    RADIR_INTERNAL_CALL(
        void (*)(GUIStyle*, Vector2*), "RadirEngine.GUIStyle::INTERNAL_set_contentOffset(RadirEngine.Vector2&)")
    (this, &value);
}
Vector2 GUIStyle::GetClipOffset()
{
    Vector2 value {};
    RADIR_INTERNAL_CALL(
        void (*)(GUIStyle*, Vector2*), "RadirEngine.GUIStyle::INTERNAL_get_Internal_clipOffset(RadirEngine.Vector2&)")
    (this, &value);
    return value;
}
void GUIStyle::SetClipOffset(Vector2 value)
{
    RADIR_INTERNAL_CALL(
        void (*)(GUIStyle*, Vector2*), "RadirEngine.GUIStyle::INTERNAL_set_Internal_clipOffset(RadirEngine.Vector2&)")
    (this, &value);
}

// Drawing
void GUIStyle::DrawWithArguments(
    void* target, Rect position, GUIContent* content, bool isHover, bool isActive, bool on, bool hasKeyboardFocus)
{
    // The Draw overloads all end up here; they differ only in how they obtain the content.
    Internal_DrawArguments arguments;
    // Clears any padding bytes as well as the fields, so no leftover stack data reaches the native
    // side.
    std::memset(&arguments, 0, sizeof(arguments));
    arguments.target = target;
    arguments.position = position;
    // The record holds the flags as numbers, so each bool is written as exactly 1 or 0.
    arguments.isHover = isHover ? 1 : 0;
    arguments.isActive = isActive ? 1 : 0;
    arguments.on = on ? 1 : 0;
    arguments.hasKeyboardFocus = hasKeyboardFocus ? 1 : 0;
    RADIR_INTERNAL_CALL(void (*)(GUIContent*, Internal_DrawArguments*),
        "RadirEngine.GUIStyle::Internal_Draw(RadirEngine.GUIContent,RadirEngine.Internal_DrawArguments&)")
    (content, &arguments);
}
void GUIStyle::Draw(Rect position, bool isHover, bool isActive, bool on, bool hasKeyboardFocus)
{
    // With no content given, the blank content is passed so that the native call still gets a
    // content object.
    DrawWithArguments(m_Ptr, position, GUIContent::Blank(), isHover, isActive, on, hasKeyboardFocus);
}
void GUIStyle::DrawText(
    Rect position, managed::String* text, bool isHover, bool isActive, bool on, bool hasKeyboardFocus)
{
    // The text is wrapped in a shared content object rather than a new one per call, and is drawn
    // before this returns.
    DrawWithArguments(m_Ptr, position, GUIContent::SharedTempFromText(text), isHover, isActive, on, hasKeyboardFocus);
}
void GUIStyle::DrawImage(Rect position, Texture* image, bool isHover, bool isActive, bool on, bool hasKeyboardFocus)
{
    DrawWithArguments(m_Ptr, position, GUIContent::SharedTempFromImage(image), isHover, isActive, on, hasKeyboardFocus);
}
void GUIStyle::DrawContent(
    Rect position, GUIContent* content, bool isHover, bool isActive, bool on, bool hasKeyboardFocus)
{
    DrawWithArguments(m_Ptr, position, content, isHover, isActive, on, hasKeyboardFocus);
}

// Passes the control's ID in place of the hover, active and focus flags that the Draw overloads
// take.
void GUIStyle::DrawForControl(Rect position, GUIContent* content, int32_t controlID, bool on)
{
    // Null content is logged and nothing is drawn; no exception is raised, so the caller's
    // remaining drawing goes on.
    if (content == nullptr)
    {
        ScriptLog::Error(managed::String::NewFromUTF8("A GUIStyle cannot be drawn with null content"));
        return;
    }
    RADIR_INTERNAL_CALL(void (*)(void*, Rect*, GUIContent*, int32_t, bool),
        "RadirEngine.GUIStyle::INTERNAL_CALL_Internal_Draw2(System.IntPtr,RadirEngine.Rect&,RadirEngine.GUIContent,"
        "System.Int32,System.Boolean)")
    (m_Ptr, &position, content, controlID, on);
}

// Decides whether the caret shows right now. It is visible in the first half of each period and
// fully transparent in the second. With a speed of 0.8, 1.8 seconds after the offset gives phase
// 0.2 and 0.2 / 0.8 = 0.25, so it shows; 2.1 seconds gives phase 0.5 and 0.625, so it does not.
Color GUIStyle::CursorColorNow()
{
    Color color {0.0f, 0.0f, 0.0f, 0.0f};
    GUISkin* skin = GUISkin::s_Current;
    // With no skin or settings to take a colour from, the caret is transparent instead of an
    // error.
    if (skin == nullptr || skin->m_Settings == nullptr)
        return color;
    GUISettings* settings = skin->m_Settings;
    float speed = settings->m_CursorFlashSpeed;
    // Written as a negated test so that NaN, as well as a negative value, takes the platform's
    // speed.
    if (!(speed >= 0.0f))
        speed = GUISettings::Internal_GetCursorFlashSpeed();
    // A period of 0 shows the caret throughout; the clock is not needed then.
    if (speed == 0.0f)
        return settings->m_CursorColor;
    // Subtracting the offset moves the start of the cycle to that moment, so the caret is visible
    // right then. If the clock is still behind the offset, fmod returns a value that is not
    // positive, and the caret shows too.
    const float offset = RADIR_INTERNAL_CALL(float (*)(), "RadirEngine.GUIStyle::Internal_GetCursorFlashOffset()")();
    const float phase = std::fmod(Time::get_realtimeSinceStartup() - offset, speed);
    if (phase / speed < 0.5f)
        color = settings->m_CursorColor;
    return color;
}

// Draws only during a repaint, and places the caret by the index in the content. The control ID
// has no effect on the result.
void GUIStyle::DrawCursor(Rect position, GUIContent* content, int32_t controlID, int32_t cursorIndex)
{
    (void)controlID;
    Event* current = Event::GetCurrent();
    // Checked first because the event's type is read next; calling this outside event handling
    // raises.
    if (current == nullptr)
        managed::RaiseNullReference();
    if (current->get_type() != Event::kRepaint)
        return;
    // In the hidden half of the blink the native call is still made, just with a transparent
    // colour. The colour is a local because the call takes its address.
    Color color = CursorColorNow();
    RADIR_INTERNAL_CALL(void (*)(void*, Rect*, GUIContent*, int32_t, Color*),
        "RadirEngine.GUIStyle::INTERNAL_CALL_Internal_DrawCursor(System.IntPtr,RadirEngine.Rect&,"
        "RadirEngine.GUIContent,System.Int32,RadirEngine.Color&)")
    (m_Ptr, &position, content, cursorIndex, &color);
}

// Draws text with a selected range, and the caret, in one native call. Unlike DrawCursor it does
// not look at the event's type, so the caller chooses when to draw.
void GUIStyle::DrawWithTextSelection(Rect position, GUIContent* content, int32_t controlID, int32_t firstSelected,
    int32_t lastSelected, bool drawSelectionAsComposition)
{
    // The event supplies the mouse position for the hover flag below, so a missing one raises
    // before anything is drawn.
    Event* current = Event::GetCurrent();
    if (current == nullptr)
        managed::RaiseNullReference();
    Internal_DrawWithTextSelectionArguments arguments;
    // Also gives selectionColor its fallback: without a skin or settings it stays all zero, which
    // is transparent.
    std::memset(&arguments, 0, sizeof(arguments));
    arguments.target = m_Ptr;
    arguments.position = position;
    // Both ends are passed in the order given; they are not sorted or limited to the text's length
    // here.
    arguments.firstPos = firstSelected;
    arguments.lastPos = lastSelected;
    arguments.cursorColor = CursorColorNow();
    GUISkin* skin = GUISkin::s_Current;
    if (skin != nullptr && skin->m_Settings != nullptr)
        arguments.selectionColor = skin->m_Settings->m_SelectionColor;
    // Hover depends only on the mouse being inside the rectangle, so position must be in the same
    // coordinates as the event's mouse position.
    arguments.isHover = position.ContainsPoint(current->GetMousePosition()) ? 1 : 0;
    arguments.isActive = controlID == GUIUtility::GetHotControl() ? 1 : 0;
    // This path has no "on" look; the flag is fixed at 0.
    arguments.on = 0;
    // The comparison binds before the &&: focus is drawn if this control has the keyboard and
    // s_DrawKeyboardFocus, a switch shared by all styles, is set.
    arguments.hasKeyboardFocus = controlID == GUIUtility::get_keyboardControl() && s_DrawKeyboardFocus ? 1 : 0;
    arguments.drawSelectionAsComposition = drawSelectionAsComposition ? 1 : 0;
    RADIR_INTERNAL_CALL(void (*)(GUIContent*, Internal_DrawWithTextSelectionArguments*),
        "RadirEngine.GUIStyle::Internal_DrawWithTextSelection(RadirEngine.GUIContent,"
        "RadirEngine.Internal_DrawWithTextSelectionArguments&)")
    (content, &arguments);
}

// Measuring
Vector2 GUIStyle::GetCursorPixelPosition(Rect position, GUIContent* content, int32_t cursorIndex)
{
    // The result comes back through the last pointer argument, not as a return value.
    Vector2 value {};
    RADIR_INTERNAL_CALL(void (*)(void*, Rect*, GUIContent*, int32_t, Vector2*),
        "RadirEngine.GUIStyle::INTERNAL_CALL_Internal_GetCursorPixelPosition(System.IntPtr,RadirEngine.Rect&,"
        "RadirEngine.GUIContent,System.Int32,RadirEngine.Vector2&)")
    (m_Ptr, &position, content, cursorIndex, &value);
    return value;
}
int32_t GUIStyle::GetCursorStringIndex(Rect position, GUIContent* content, Vector2 pixelPosition)
{
    // Goes the opposite way to GetCursorPixelPosition: a pixel position goes in and an index comes
    // out as the return value.
    return RADIR_INTERNAL_CALL(int32_t(*)(void*, Rect*, GUIContent*, Vector2*),
        "RadirEngine.GUIStyle::INTERNAL_CALL_Internal_GetCursorStringIndex(System.IntPtr,RadirEngine.Rect&,"
        "RadirEngine.GUIContent,RadirEngine.Vector2&)")(m_Ptr, &position, content, &pixelPosition);
}
int32_t GUIStyle::GetNumCharactersThatFitWithinWidth(managed::String* text, float width)
{
    // Takes a plain string, not a GUIContent, so no content object is needed to measure text.
    return RADIR_INTERNAL_CALL(int32_t(*)(void*, managed::String*, float),
        "RadirEngine.GUIStyle::Internal_GetNumCharactersThatFitWithinWidth(System.IntPtr,System.String,"
        "System.Single)")(m_Ptr, text, width);
}
Vector2 GUIStyle::CalcSize(GUIContent* content)
{
    // The measuring calls pass m_Ptr, while the property calls further down pass the style object
    // itself, so the first arguments are not interchangeable.
    Vector2 value {};
    RADIR_INTERNAL_CALL(void (*)(void*, GUIContent*, Vector2*),
        "RadirEngine.GUIStyle::Internal_CalcSize(System.IntPtr,RadirEngine.GUIContent,RadirEngine.Vector2&)")
    (m_Ptr, content, &value);
    return value;
}
Vector2 GUIStyle::CalcSizeWithConstraints(GUIContent* content, Vector2 constraints)
{
    Vector2 value {};
    RADIR_INTERNAL_CALL(void (*)(void*, GUIContent*, Vector2*, Vector2*),
        "RadirEngine.GUIStyle::INTERNAL_CALL_Internal_CalcSizeWithConstraints(System.IntPtr,RadirEngine.GUIContent,"
        "RadirEngine.Vector2&,RadirEngine.Vector2&)")
    (m_Ptr, content, &constraints, &value);
    // Both vectors have the same pointer type, so swapping constraints and value in the call above
    // would still compile and would overwrite the limits instead of the result.
    return value;
}
float GUIStyle::CalcHeight(GUIContent* content, float width)
{
    return RADIR_INTERNAL_CALL(float (*)(void*, GUIContent*, float),
        "RadirEngine.GUIStyle::Internal_CalcHeight(System.IntPtr,RadirEngine.GUIContent,System.Single)")(
        m_Ptr, content, width);
}
void GUIStyle::CalcMinMaxWidth(GUIContent* content, float& minWidth, float& maxWidth)
{
    // Writes straight into the caller's two variables; they get no starting value here.
    RADIR_INTERNAL_CALL(void (*)(void*, GUIContent*, float*, float*),
        "RadirEngine.GUIStyle::Internal_CalcMinMaxWidth(System.IntPtr,RadirEngine.GUIContent,System.Single&,"
        "System.Single&)")
    (m_Ptr, content, &minWidth, &maxWidth);
}

// Internal calls on the record.
#define RADIR_STYLE_CALL(Type, Name, ...) RADIR_INTERNAL_CALL(Type, "RadirEngine.GUIStyle::" Name)(__VA_ARGS__)
// RADIR_STYLE_CALL puts the class name before the text, so "Init()" becomes
// "RadirEngine.GUIStyle::Init()".
void GUIStyle::Init()
{
    RADIR_STYLE_CALL(void (*)(GUIStyle*), "Init()", this);
}
void GUIStyle::InitCopy(GUIStyle* other)
{
    RADIR_STYLE_CALL(void (*)(GUIStyle*, GUIStyle*), "InitCopy(RadirEngine.GUIStyle)", this, other);
}
void GUIStyle::Cleanup()
{
    RADIR_STYLE_CALL(void (*)(GUIStyle*), "Cleanup()", this);
}
// The name is kept on the native side and asked for on each call; no copy is cached in this
// object.
managed::String* GUIStyle::get_name()
{
    return RADIR_STYLE_CALL(managed::String * (*)(GUIStyle*), "get_name()", this);
}
void GUIStyle::set_name(managed::String* name)
{
    RADIR_STYLE_CALL(void (*)(GUIStyle*, managed::String*), "set_name(System.String)", this, name);
}
// The index follows StateSlot's order. GetState and InternalOnAfterDeserialize build their
// wrappers around the result.
void* GUIStyle::GetStyleStatePtr(int32_t index)
{
    return RADIR_STYLE_CALL(void* (*)(GUIStyle*, int32_t), "GetStyleStatePtr(System.Int32)", this, index);
}
// The source is a native state pointer, such as a wrapper's m_Ptr, and not the wrapper object.
void GUIStyle::AssignStyleState(int32_t index, void* source)
{
    RADIR_STYLE_CALL(
        void (*)(GUIStyle*, int32_t, void*), "AssignStyleState(System.Int32,System.IntPtr)", this, index, source);
}
// Expects the native index, so GetOffset maps its view through kOffsetIndexes before calling.
void* GUIStyle::GetRectOffsetPtr(int32_t index)
{
    return RADIR_STYLE_CALL(void* (*)(GUIStyle*, int32_t), "GetRectOffsetPtr(System.Int32)", this, index);
}
void GUIStyle::AssignRectOffset(int32_t index, void* source)
{
    RADIR_STYLE_CALL(
        void (*)(GUIStyle*, int32_t, void*), "AssignRectOffset(System.Int32,System.IntPtr)", this, index, source);
}
// The native side passes booleans as bytes.
#define RADIR_STYLE_PROPERTY(Name, Type, NativeType, ManagedType)                                                      \
    Type GUIStyle::get_##Name()                                                                                        \
    {                                                                                                                  \
        return Type(RADIR_STYLE_CALL(NativeType(*)(GUIStyle*), "get_" #Name "()", this));                              \
    }                                                                                                                  \
    void GUIStyle::set_##Name(Type value)                                                                              \
    {                                                                                                                  \
        RADIR_STYLE_CALL(void (*)(GUIStyle*, NativeType), "set_" #Name "(" ManagedType ")", this, NativeType(value));  \
    }
// Each line makes a getter and a setter. For wordWrap they call "get_wordWrap()" and
// "set_wordWrap(System.Boolean)" with a byte: a non-zero byte reads as true, and true is sent as
// 1. The enumerations travel as int32_t, but the signature must still name the managed enum type.
RADIR_STYLE_PROPERTY(imagePosition, int32_t, int32_t, "RadirEngine.ImagePosition")
RADIR_STYLE_PROPERTY(alignment, int32_t, int32_t, "RadirEngine.TextAnchor")
RADIR_STYLE_PROPERTY(wordWrap, bool, uint8_t, "System.Boolean")
RADIR_STYLE_PROPERTY(clipping, int32_t, int32_t, "RadirEngine.TextClipping")
RADIR_STYLE_PROPERTY(fixedWidth, float, float, "System.Single")
RADIR_STYLE_PROPERTY(fixedHeight, float, float, "System.Single")
RADIR_STYLE_PROPERTY(stretchWidth, bool, uint8_t, "System.Boolean")
RADIR_STYLE_PROPERTY(stretchHeight, bool, uint8_t, "System.Boolean")
RADIR_STYLE_PROPERTY(fontSize, int32_t, int32_t, "System.Int32")
RADIR_STYLE_PROPERTY(fontStyle, int32_t, int32_t, "RadirEngine.FontStyle")
RADIR_STYLE_PROPERTY(richText, bool, uint8_t, "System.Boolean")
#undef RADIR_STYLE_PROPERTY
Font* GUIStyle::GetFontInternal()
{
    return RADIR_STYLE_CALL(Font * (*)(GUIStyle*), "GetFontInternal()", this);
}
Font* GUIStyle::GetFontInternalDuringLoadingThread()
{
    // A separate native entry for reading the font, used by InternalOnAfterDeserialize.
    return RADIR_STYLE_CALL(Font * (*)(GUIStyle*), "GetFontInternalDuringLoadingThread()", this);
}
void GUIStyle::SetFontInternal(Font* font)
{
    RADIR_STYLE_CALL(void (*)(GUIStyle*, Font*), "SetFontInternal(RadirEngine.Font)", this, font);
}
// Static, so no style is passed: the font applies to styles in general. GUISkin calls it when a
// skin becomes active or the active skin's font changes.
void GUIStyle::SetDefaultFont(Font* font)
{
    RADIR_STYLE_CALL(void (*)(Font*), "SetDefaultFont(RadirEngine.Font)", font);
}
#undef RADIR_STYLE_CALL

// Describes to the runtime the record that DrawWithArguments fills and passes by address.
RADIR_MANAGED_STRUCT(Internal_DrawArguments, "RadirEngine", "Internal_DrawArguments")
{
    RADIR_FIELD(target);
    RADIR_FIELD(position);
    RADIR_FIELD(isHover);
    RADIR_FIELD(isActive);
    RADIR_FIELD(on);
    RADIR_FIELD(hasKeyboardFocus);
}

// The record of DrawWithTextSelection, which adds the selected range, two colours and the
// composition flag to the plain drawing fields.
RADIR_MANAGED_STRUCT(Internal_DrawWithTextSelectionArguments, "RadirEngine", "Internal_DrawWithTextSelectionArguments")
{
    RADIR_FIELD(target);
    RADIR_FIELD(position);
    RADIR_FIELD(firstPos);
    RADIR_FIELD(lastPos);
    RADIR_FIELD(cursorColor);
    RADIR_FIELD(selectionColor);
    RADIR_FIELD(isHover);
    RADIR_FIELD(isActive);
    RADIR_FIELD(on);
    RADIR_FIELD(hasKeyboardFocus);
    RADIR_FIELD(drawSelectionAsComposition);
}

RADIR_MANAGED_CLASS(GUIStyle, managed::Object, "RadirEngine", "GUIStyle")
{
    builder.Sealed();
    builder.Serializable();
    RADIR_FIELD(m_Ptr).Internal();
    // The wrappers are not saved because they only stand for native data; they are made again
    // after loading or on first use.
    RADIR_FIELD(m_Normal).Private().NotSerialized();
    RADIR_FIELD(m_Hover).Private().NotSerialized();
    RADIR_FIELD(m_Active).Private().NotSerialized();
    RADIR_FIELD(m_Focused).Private().NotSerialized();
    RADIR_FIELD(m_OnNormal).Private().NotSerialized();
    RADIR_FIELD(m_OnHover).Private().NotSerialized();
    RADIR_FIELD(m_OnActive).Private().NotSerialized();
    RADIR_FIELD(m_OnFocused).Private().NotSerialized();
    RADIR_FIELD(m_Border).Private().NotSerialized();
    RADIR_FIELD(m_Padding).Private().NotSerialized();
    RADIR_FIELD(m_Margin).Private().NotSerialized();
    RADIR_FIELD(m_Overflow).Private().NotSerialized();
    // Not saved either: InternalOnAfterDeserialize reads it back from the native side.
    RADIR_FIELD(m_FontInternal).Private().NotSerialized();
    builder.AddStaticField("drawKeyboardFocus", &GUIStyle::s_DrawKeyboardFocus);
    builder.AddStaticField("s_NoStyle", &GUIStyle::s_NoStyle).Private();
    RADIR_CONSTRUCTOR(Construct);
    RADIR_CONSTRUCTOR(ConstructCopy);
    // Must be an override for the collector to run it in place of the base finalizer.
    RADIR_METHOD(Finalize).Override().Family();
    RADIR_METHOD(InternalOnAfterDeserialize).Private();
    RADIR_METHOD(NoStyle);
    RADIR_METHOD(get_normal);
    RADIR_METHOD(set_normal);
    RADIR_METHOD(get_hover);
    RADIR_METHOD(set_hover);
    RADIR_METHOD(get_active);
    RADIR_METHOD(set_active);
    RADIR_METHOD(get_focused);
    RADIR_METHOD(set_focused);
    RADIR_METHOD(get_onNormal);
    RADIR_METHOD(set_onNormal);
    RADIR_METHOD(get_onHover);
    RADIR_METHOD(set_onHover);
    RADIR_METHOD(get_onActive);
    RADIR_METHOD(set_onActive);
    RADIR_METHOD(get_onFocused);
    RADIR_METHOD(set_onFocused);
    RADIR_METHOD(get_border);
    RADIR_METHOD(set_border);
    RADIR_METHOD(get_padding);
    RADIR_METHOD(set_padding);
    RADIR_METHOD(get_margin);
    RADIR_METHOD(set_margin);
    RADIR_METHOD(get_overflow);
    RADIR_METHOD(set_overflow);
    RADIR_METHOD(GetContentOffset);
    RADIR_METHOD(SetContentOffset);
    RADIR_METHOD(GetClipOffset);
    RADIR_METHOD(SetClipOffset);
    RADIR_METHOD(GetFont);
    RADIR_METHOD(SetFont);
    RADIR_METHOD(GetLineHeight);
    RADIR_METHOD(HeightDependsOnWidth);
    RADIR_METHOD(CalcScreenSize);
    RADIR_METHOD(ToString);
    RADIR_METHOD(FromStyleName);
    RADIR_METHOD(DrawWithArguments).Private();
    // Four C++ functions share one managed name, and scripts select among them by the second
    // parameter: none, a string, a texture or a GUIContent. The C++ names differ so that each
    // address is unambiguous.
    RADIR_METHOD_AS("Draw", &GUIStyle::Draw);
    RADIR_METHOD_AS("Draw", &GUIStyle::DrawText);
    RADIR_METHOD_AS("Draw", &GUIStyle::DrawImage);
    RADIR_METHOD_AS("Draw", &GUIStyle::DrawContent);
    RADIR_METHOD_AS("DrawForControl", &GUIStyle::DrawForControl);
    RADIR_METHOD_AS("DrawForControl", &GUIStyle::DrawForControlOff);
    RADIR_METHOD(DrawCursor);
    RADIR_METHOD(DrawWithTextSelection);
    RADIR_METHOD(GetCursorPixelPosition);
    RADIR_METHOD(GetCursorStringIndex);
    RADIR_METHOD(GetNumCharactersThatFitWithinWidth);
    RADIR_METHOD(CalcSize);
    RADIR_METHOD(CalcSizeWithConstraints);
    RADIR_METHOD(CalcHeight);
    RADIR_METHOD(CalcMinMaxWidth);
    RADIR_METHOD(Init).Private();
    RADIR_METHOD(InitCopy).Private();
    RADIR_METHOD(Cleanup).Private();
    RADIR_METHOD(get_name);
    RADIR_METHOD(set_name);
    RADIR_METHOD(GetStyleStatePtr).Private();
    RADIR_METHOD(AssignStyleState).Private();
    RADIR_METHOD(GetRectOffsetPtr).Private();
    RADIR_METHOD(AssignRectOffset).Private();
    RADIR_METHOD(get_imagePosition);
    RADIR_METHOD(set_imagePosition);
    RADIR_METHOD(get_alignment);
    RADIR_METHOD(set_alignment);
    RADIR_METHOD(get_wordWrap);
    RADIR_METHOD(set_wordWrap);
    RADIR_METHOD(get_clipping);
    RADIR_METHOD(set_clipping);
    RADIR_METHOD(get_fixedWidth);
    RADIR_METHOD(set_fixedWidth);
    RADIR_METHOD(get_fixedHeight);
    RADIR_METHOD(set_fixedHeight);
    RADIR_METHOD(get_stretchWidth);
    RADIR_METHOD(set_stretchWidth);
    RADIR_METHOD(get_stretchHeight);
    RADIR_METHOD(set_stretchHeight);
    RADIR_METHOD(get_fontSize);
    RADIR_METHOD(set_fontSize);
    RADIR_METHOD(get_fontStyle);
    RADIR_METHOD(set_fontStyle);
    RADIR_METHOD(get_richText);
    RADIR_METHOD(set_richText);
    RADIR_METHOD(GetFontInternal).Private();
    RADIR_METHOD(GetFontInternalDuringLoadingThread).Private();
    RADIR_METHOD(SetFontInternal).Private();
    RADIR_METHOD(SetDefaultFont);
}
} // namespace RadirEngine
