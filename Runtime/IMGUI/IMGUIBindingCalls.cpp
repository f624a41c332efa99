/*
 * Binds the script-side GUI classes to native code: RegisterIMGUIBindingCalls, at the end, hands
 * the scripting layer a table that pairs managed method names with the functions above it.
 * Wrappers for events, styles and style states hold a pointer to a native record in their handle
 * slot; Init calls fill it, Cleanup calls free it, and the calls in between follow it. Drawing,
 * window, control and clip calls act on the display state that is current at the time of the call.
 * Managed content is first unpacked into a reused native buffer, and value structs cross the
 * boundary by pointer in both directions.
 */
#include "Runtime/IMGUI/IMGUIBindingCalls.h"

#include "Runtime/CoreServices/Logging/LogEntry.h"
#include "Runtime/IMGUI/DisplayGUIState.h"
#include "Runtime/IMGUI/GUIControls.h"
#include "Runtime/IMGUI/GUIEventTypes.h"
#include "Runtime/IMGUI/GUIManagedRecords.h"
#include "Runtime/IMGUI/GUIMaterials.h"
#include "Runtime/IMGUI/GUIObjects.h"
#include "Runtime/IMGUI/GUIStyleDrawing.h"
#include "Runtime/IMGUI/GUIWindowList.h"
#include "Runtime/IMGUI/IMGUIModule.h"
#include "Runtime/IMGUI/OnGUIRegistry.h"
#include "Runtime/Materials/Material.h"
#include "Runtime/Mono/InternalCallTable.h"
#include "Runtime/Mono/ScriptingAPI.h"
#include "Runtime/Mono/ScriptingExceptions.h"
#include "Runtime/Mono/ScriptingObjectWrapper.h"
#include "Runtime/ObjectModel/ClassIDs.h"
#include "Runtime/ObjectModel/PPtr.h"
#include "Runtime/Player/GUIEventManager.h"
#include "Runtime/Serialization/Resources/BuiltinResourceManager.h"
#include "Runtime/Texturing/Texture.h"

#include <string>
#include <string_view>

namespace
{
// Scripts pass and receive this by pointer, so the field order and the float type are a contract
// with the managed struct; a reordering here would silently swap coordinates.
struct ManagedVector2
{
    float x, y;
};
// The same contract as ManagedVector2, for colours: four floats in the order r, g, b, a. Calls
// convert it to ColorRGBAf by naming each field, so the two types need not share a layout.
struct ManagedColor
{
    float r, g, b, a;
};

// The managed GUIContent: text, image, tooltip after the object header.
struct ManagedGUIContentFields
{
    // ReadContent overlays this struct on the managed object's memory, so the three references
    // must stay in this order with nothing put before or between them.
    ScriptingStringPtr text;
    ScriptingObjectPtr image;
    ScriptingStringPtr tooltip;
};

// StyleDraw receives its parameters as one block through a pointer, and this struct mirrors that
// block. The flags are full int32_t values, not bytes; narrowing one would shift the fields after
// it.
struct DrawArguments
{
    GUIStyle* style;
    Rectf position;
    int32_t hover, active, on, keyboardFocus;
};

// The counterpart of DrawArguments for StyleDrawWithTextSelection, with the same need to keep
// field order and widths. The two colours are stored inline, not as pointers, and sit between the
// character positions and the flags.
struct DrawWithTextSelectionArguments
{
    GUIStyle* style;
    Rectf position;
    int32_t firstPosition, lastPosition;
    ManagedColor cursorColor, selectionColor;
    int32_t hover, active, on, keyboardFocus, composition;
};

// Scratch storage that ReadContent overwrites, kept between calls. A reference into it holds good
// only until the next read into the same buffer, so a callee that needs the content for longer has
// to copy it, as window records do with their title.
GUIContentData gContent;
// A second buffer used for prefix labels alone, so that drawing one leaves the content last read
// into gContent untouched.
GUIContentData gPrefixContent;
// The copied text as UTF-8, held within the process and shared by the getter and setter of the
// system copy buffer.
std::string gSystemCopyBuffer;

// Converts in two steps, managed string to UTF-8 and then to UTF-16. The length is passed along
// with the pointer, so a zero character inside the text does not end it early.
UTF16String ToUTF16(ScriptingStringPtr string)
{
    const CoreString utf8 = ScriptingStringToUTF8(string);
    return UTF16String(std::string_view(utf8.c_str(), utf8.size()));
}

// Null content warns and shows nothing.
const GUIContentData& ReadContent(ScriptingObjectPtr managed, GUIContentData& into)
{
    // The buffer still holds the previous call's values. Without this reset, content with a null
    // tooltip read after content whose tooltip was "Play" would show "Play" again.
    into.text = UTF16String();
    into.tooltip = UTF16String();
    into.image = nullptr;
    if (managed == nullptr)
    {
        // Only a warning: the caller goes on with empty text, an empty tooltip and no image, so a
        // label given null content still draws its style.
        RADIR_LOG_WARNING("GUIContent is null. Use GUIContent.none.");
        return into;
    }
    // The slot is the address of the first field after the object header, which is why it can be
    // viewed as the field struct.
    const auto& fields = *reinterpret_cast<const ManagedGUIContentFields*>(ScriptingHandleSlot(managed));
    if (fields.text != nullptr)
        into.text = ToUTF16(fields.text);
    if (fields.tooltip != nullptr)
        into.tooltip = ToUTF16(fields.tooltip);
    // The image is looked up by instance ID among objects in memory. If the lookup finds nothing,
    // or finds an object that is not a Texture, dynamic_cast gives null and the content simply has
    // no image.
    if (fields.image != nullptr)
        into.image = dynamic_cast<Texture*>(Object::IDToPointer(ScriptingObjectGetInstanceID(fields.image)));
    return into;
}

// Follows the wrapper's handle slot to the native record. The slot must hold a live GUIEvent, so
// this is valid after EventInit and before EventCleanup, which sets the slot to null.
GUIEvent& SelfEvent(ScriptingObjectPtr self)
{
    return *ScriptingHandleToNative<GUIEvent>(self);
}
// The same rule as SelfEvent, for records made by StyleInit or StyleInitCopy.
GUIStyle& SelfStyle(ScriptingObjectPtr self)
{
    return *ScriptingHandleToNative<GUIStyle>(self);
}
// The same rule as SelfEvent, for records made by StyleStateInit.
GUIStyleState& SelfStyleState(ScriptingObjectPtr self)
{
    return *ScriptingHandleToNative<GUIStyleState>(self);
}
// For calls that get the raw style pointer in place of the wrapper. Null becomes a managed null
// reference exception; the dereference after the check relies on the raise not returning here.
GUIStyle& StylePointer(GUIStyle* style)
{
    if (style == nullptr)
        RaiseNullReference("GetRef");
    return *style;
}
// Fetched anew on each call and not cached, because the current display can change between two
// script calls.
DisplayGUIState& Current()
{
    return GetCurrentGUIState();
}

// ID 0 means no object and maps to null without a lookup. For another ID, asking for the wrapper
// may load the object, which is what the two Loaded getters below avoid.
ScriptingObjectPtr WrapperOf(InstanceID id)
{
    return id != 0 ? GetManagedWrapperForInstanceID(id) : nullptr;
}
// The inverse of WrapperOf, with null mapping to 0. Setting a background or font to null therefore
// clears the reference, and reading it back gives null.
InstanceID InstanceIDOf(ScriptingObjectPtr object)
{
    return object != nullptr ? ScriptingObjectGetInstanceID(object) : 0;
}

// Cleanup does nothing on a null object and clears the slot, so a second one finds nothing.
template<class T> void CleanupRecord(ScriptingObjectPtr self)
{
    if (self == nullptr)
        return;
    // The slot is untyped, so T alone decides which destructor runs. It has to be the type that
    // the matching Init created with NewGUIObject.
    DeleteGUIObject(static_cast<T*>(*ScriptingHandleSlot(self)));
    *ScriptingHandleSlot(self) = nullptr;
}

// Event
void EventInit(ScriptingObjectPtr self, int32_t displayIndex)
{
    *ScriptingHandleSlot(self) = NewGUIObject<GUIEvent>(displayIndex);
}
void EventCleanup(ScriptingObjectPtr self)
{
    CleanupRecord<GUIEvent>(self);
}
// Gives the type as stored, with no filtering by display state or control; EventGetType and
// EventGetTypeForControl are the filtered views of the same field.
int32_t EventGetRawType(ScriptingObjectPtr self)
{
    return SelfEvent(self).type;
}
// The display index is checked where it is set, but a record may come from a script.
DisplayGUIState& StateOfEvent(const GUIEvent& event)
{
    // An index outside the valid range falls back to display 0. A record carrying 9, for instance,
    // is filtered by the state of display 0 and does not index past the states.
    return GetDisplayGUIState(IsValidGUIDisplay(event.displayIndex) ? event.displayIndex : 0);
}
// The answer depends on the event's own display and not on the current one, so the same raw type
// can read differently as that display's state changes.
int32_t EventGetType(ScriptingObjectPtr self)
{
    const GUIEvent& event = SelfEvent(self);
    return StateOfEvent(event).FilterEventType(event.type);
}
// Passes the raw type to the state and not the result of EventGetType, leaving the whole decision
// for this control to EventTypeForControl.
int32_t EventGetTypeForControl(ScriptingObjectPtr self, int32_t controlID)
{
    const GUIEvent& event = SelfEvent(self);
    return StateOfEvent(event).EventTypeForControl(event.type, controlID);
}
void EventGetMousePosition(ScriptingObjectPtr self, ManagedVector2* out)
{
    const GUIEvent& event = SelfEvent(self);
    *out = {event.position.x, event.position.y};
}
void EventGetMouseDelta(ScriptingObjectPtr self, ManagedVector2* out)
{
    const GUIEvent& event = SelfEvent(self);
    *out = {event.delta.x, event.delta.y};
}
int32_t EventGetModifiers(ScriptingObjectPtr self)
{
    return SelfEvent(self).modifiers;
}
uint16_t EventGetCharacter(ScriptingObjectPtr self)
{
    return SelfEvent(self).character;
}
ScriptingStringPtr EventGetCommandName(ScriptingObjectPtr self)
{
    return ScriptingStringNew(SelfEvent(self).GetCommandName());
}
uint16_t EventGetKeyCode(ScriptingObjectPtr self)
{
    return SelfEvent(self).keyCode;
}
// Makes the event current for the display named in the event itself. The pointer is handed on as
// it is. An event with an invalid index is logged and dropped, and the state keeps the current
// event it had.
void EventSetNativeEvent(GUIEvent* event)
{
    if (event == nullptr)
        RaiseNullReference("GetRef");
    if (!IsValidGUIDisplay(event->displayIndex))
    {
        RADIR_LOG_ERROR("GUI Error: an event's display index must lie in 0-7");
        return;
    }
    GetDisplayGUIState(event->displayIndex).SetCurrentEvent(event);
}
// A refused index is logged and the old one stays. With display 2 set, a call with 8 leaves the
// event on display 2.
void EventSetDisplayIndex(ScriptingObjectPtr self, int32_t displayIndex)
{
    GUIEvent& event = SelfEvent(self);
    if (!IsValidGUIDisplay(displayIndex))
    {
        RADIR_LOG_ERROR("GUI Error: an event's display index must lie in 0-7");
        return;
    }
    event.displayIndex = displayIndex;
}
// Overwrites the type in the record itself, so whatever reads this event afterwards, raw type
// included, sees it as used.
void EventUse(ScriptingObjectPtr self)
{
    SelfEvent(self).type = kGUIUsed;
}
// The target's own record is passed by reference to be filled, so the script must supply an
// initialised Event; no new one is made here.
bool EventPopEvent(ScriptingObjectPtr target)
{
    GUIEvent& event = SelfEvent(target);
    return GetGUIEventManager().PopEvent(event);
}

// GUI
void GUIGetColor(ManagedColor* out)
{
    const ColorRGBAf& c = Current().pass.color;
    *out = {c.r, c.g, c.b, c.a};
}
// Changes the tint of the current pass, which lives in the display state and not in a global.
// Content colour is a separate field, so setting one leaves the other alone.
void GUISetColor(const ManagedColor* color)
{
    Current().pass.color = ColorRGBAf(color->r, color->g, color->b, color->a);
}
void GUISetContentColor(const ManagedColor* color)
{
    Current().pass.contentColor = ColorRGBAf(color->r, color->g, color->b, color->a);
}
void GUISetChanged(uint8_t changed)
{
    // Any nonzero byte is stored as 1, so code that reads the flag can compare it with 1 as well
    // as test it.
    Current().pass.changed = changed != 0 ? 1 : 0;
}
void GUIDoLabel(const Rectf* rect, ScriptingObjectPtr content, GUIStyle* style)
{
    DoGUILabel(Current(), *rect, ReadContent(content, gContent), StylePointer(style));
}
// The result is whatever DoGUIButton answers for the current event. A null style raises before the
// button logic is entered, so no part of the button takes effect.
bool GUIDoButton(const Rectf* rect, ScriptingObjectPtr content, GUIStyle* style)
{
    return DoGUIButton(Current(), *rect, ReadContent(content, gContent), StylePointer(style));
}
ScriptingObjectPtr GUIGetBlendMaterial()
{
    return ::GetManagedWrapper(GetGUIClipMaterial());
}
ScriptingObjectPtr GUIGetBlitMaterial()
{
    return ::GetManagedWrapper(GetGUIBlitMaterial());
}
// A fixed answer: no setting or display state is consulted.
bool GUIGetUsePageScrollbars()
{
    return true;
}
// Does nothing, yet it is in the table so that the managed method has a native function to reach.
void GUIInternalRepaintEditorWindow() { }
// Unpacks the arguments for DeclareWindow and writes back the rectangle it answers. The title is
// passed as a pointer into gContent, which works because the window record keeps a copy; the next
// content read would otherwise replace the title before the window is drawn.
void GUIDoWindow(int32_t id, const Rectf* rect, ScriptingObjectPtr function, ScriptingObjectPtr title,
    ScriptingObjectPtr style, ScriptingObjectPtr skin, uint8_t forceRect, Rectf* out)
{
    *out = GUIWindowList::DeclareWindow(
        Current(), id, *rect, function, &ReadContent(title, gContent), style, skin, forceRect != 0);
}

// GUILayoutUtility, GUISettings
void LayoutGetWindowRect(int32_t id, Rectf* out)
{
    // A display may have no window list yet. That case answers a default Rectf, so a script can
    // call this before any window is declared.
    GUIWindowList* windows = Current().windows;
    *out = windows != nullptr ? windows->GetWindowRect(id) : Rectf();
}
void LayoutMoveWindow(int32_t id, const Rectf* rect)
{
    // Without a window list there is nothing to move, and the request is dropped without a
    // message.
    if (GUIWindowList* windows = Current().windows)
        windows->MoveWindow(id, *rect);
}
float SettingsGetCursorFlashSpeed()
{
    return 2.0f;
}

// GUIStyleState
void StyleStateInit(ScriptingObjectPtr self)
{
    *ScriptingHandleSlot(self) = NewGUIObject<GUIStyleState>();
}
void StyleStateCleanup(ScriptingObjectPtr self)
{
    CleanupRecord<GUIStyleState>(self);
}
// Stores the texture's instance ID and not a pointer, so the style state does not depend on the
// texture staying at one address.
void StyleStateSetBackground(ScriptingObjectPtr self, ScriptingObjectPtr texture)
{
    SelfStyleState(self).background.SetInstanceID(InstanceIDOf(texture));
}
// Goes through WrapperOf, so asking for a background that is not in memory can load it.
// StyleStateGetBackgroundLoaded is the variant that does not.
ScriptingObjectPtr StyleStateGetBackground(ScriptingObjectPtr self)
{
    return WrapperOf(SelfStyleState(self).background.GetInstanceID());
}
ScriptingObjectPtr StyleStateGetBackgroundLoaded(ScriptingObjectPtr self)
{
    const InstanceID id = SelfStyleState(self).background.GetInstanceID();
    // Tests for the object in memory before asking for its wrapper. A background with an ID but no
    // loaded texture gives null here, where StyleStateGetBackground would go on to fetch it.
    return Object::IDToPointer(id) != nullptr ? WrapperOf(id) : nullptr;
}
void StyleStateSetTextColor(ScriptingObjectPtr self, const ManagedColor* color)
{
    // The colour is a plain float array in the record, filled in the order r, g, b, a.
    float* c = SelfStyleState(self).textColor;
    c[0] = color->r;
    c[1] = color->g;
    c[2] = color->b;
    c[3] = color->a;
}

// GUIStyle records
void StyleInit(ScriptingObjectPtr self)
{
    *ScriptingHandleSlot(self) = NewGUIObject<GUIStyle>();
}
// Builds a new record from the other style's record, so each wrapper owns its own and needs its
// own Cleanup. The other wrapper must hold a live style.
void StyleInitCopy(ScriptingObjectPtr self, ScriptingObjectPtr other)
{
    *ScriptingHandleSlot(self) = NewGUIObject<GUIStyle>(SelfStyle(other));
}
void StyleCleanup(ScriptingObjectPtr self)
{
    CleanupRecord<GUIStyle>(self);
}
ScriptingStringPtr StyleGetName(ScriptingObjectPtr self)
{
    return ScriptingStringNew(SelfStyle(self).name.c_str());
}
// A null name is stored as an empty one, so StyleGetName always has a string to convert.
void StyleSetName(ScriptingObjectPtr self, ScriptingStringPtr name)
{
    SelfStyle(self).name = name != nullptr ? ScriptingStringToUTF8(name) : CoreString();
}
// Indexes come from scripts: out of range is refused, not followed.
GUIStyleState* StyleGetStyleStatePtr(ScriptingObjectPtr self, int32_t index)
{
    GUIStyle& style = SelfStyle(self);
    if (index < 0 || index >= GUIStyle::kStateCount)
    {
        RADIR_LOG_ERROR("GUIStyle: style state index must lie in 0-7");
        return nullptr;
    }
    // Points into the style record and does not copy, so writes through it change the style. The
    // pointer is good only while the record lives: StyleCleanup on the owner ends it.
    return &style.states[index];
}
// Copies the state's contents into the style's own slot, so the source may be freed afterwards.
// The index check and its message come from StyleGetStyleStatePtr; a bad index or a null source
// leaves the style unchanged.
void StyleAssignStyleState(ScriptingObjectPtr self, int32_t index, GUIStyleState* source)
{
    GUIStyleState* target = StyleGetStyleStatePtr(self, index);
    if (target != nullptr && source != nullptr)
        *target = *source;
}
RectOffset* StyleGetRectOffsetPtr(ScriptingObjectPtr self, int32_t index)
{
    GUIStyle& style = SelfStyle(self);
    // The index is a position in this array: 0 border, 1 margin, 2 padding, 3 overflow. Scripts
    // send the bare number, so reordering the list would hand them the wrong offsets. Only the
    // array is local; the pointers in it lead into the style record.
    RectOffset* offsets[] = {&style.border, &style.margin, &style.padding, &style.overflow};
    if (index < 0 || index >= 4)
    {
        RADIR_LOG_ERROR("GUIStyle: rect offset index must lie in 0-3");
        return nullptr;
    }
    return offsets[index];
}
// Works like StyleAssignStyleState: copies by value, and does nothing for a refused index or a
// null source. Index 2, for example, overwrites the padding and leaves the other three alone.
void StyleAssignRectOffset(ScriptingObjectPtr self, int32_t index, RectOffset* source)
{
    RectOffset* target = StyleGetRectOffsetPtr(self, index);
    if (target != nullptr && source != nullptr)
        *target = *source;
}

// Generates a getter and setter pair for a plain style field. Type is what crosses to the script;
// the setter casts back with decltype, which names the field's declared type, so an integer
// argument can fill an enum or bool field without a conversion being spelled out for each one.
#define RADIR_STYLE_ACCESSORS(Name, Field, Type)                                                                       \
    Type StyleGet##Name(ScriptingObjectPtr self)                                                                       \
    {                                                                                                                  \
        return Type(SelfStyle(self).Field);                                                                            \
    }                                                                                                                  \
    void StyleSet##Name(ScriptingObjectPtr self, Type value)                                                           \
    {                                                                                                                  \
        SelfStyle(self).Field = decltype(SelfStyle(self).Field)(value);                                                \
    }
// The first name forms the function names used in the call table and the second is the member of
// GUIStyle. They can differ, as in Clipping, which reads and writes textClipping. Flags cross as
// single bytes.
RADIR_STYLE_ACCESSORS(ImagePosition, imagePosition, int32_t)
RADIR_STYLE_ACCESSORS(Alignment, alignment, int32_t)
RADIR_STYLE_ACCESSORS(WordWrap, wordWrap, uint8_t)
RADIR_STYLE_ACCESSORS(Clipping, textClipping, int32_t)
RADIR_STYLE_ACCESSORS(FixedWidth, fixedWidth, float)
RADIR_STYLE_ACCESSORS(FixedHeight, fixedHeight, float)
RADIR_STYLE_ACCESSORS(StretchWidth, stretchWidth, uint8_t)
RADIR_STYLE_ACCESSORS(StretchHeight, stretchHeight, uint8_t)
RADIR_STYLE_ACCESSORS(FontSize, fontSize, int32_t)
RADIR_STYLE_ACCESSORS(FontStyle, fontStyle, int32_t)
RADIR_STYLE_ACCESSORS(RichText, richText, uint8_t)
#undef RADIR_STYLE_ACCESSORS

void StyleGetContentOffset(ScriptingObjectPtr self, ManagedVector2* out)
{
    const GUIStyle& style = SelfStyle(self);
    *out = {style.contentOffset[0], style.contentOffset[1]};
}
// Offsets are two-element arrays in the record, with x at 0 and y at 1; the clip offset below uses
// the same order.
void StyleSetContentOffset(ScriptingObjectPtr self, const ManagedVector2* value)
{
    GUIStyle& style = SelfStyle(self);
    style.contentOffset[0] = value->x;
    style.contentOffset[1] = value->y;
}
void StyleGetClipOffset(ScriptingObjectPtr self, ManagedVector2* out)
{
    const GUIStyle& style = SelfStyle(self);
    *out = {style.clipOffset[0], style.clipOffset[1]};
}
void StyleSetClipOffset(ScriptingObjectPtr self, const ManagedVector2* value)
{
    GUIStyle& style = SelfStyle(self);
    style.clipOffset[0] = value->x;
    style.clipOffset[1] = value->y;
}
// Keeps only the font's instance ID; a null font stores 0, which StyleGetFont turns back into
// null.
void StyleSetFont(ScriptingObjectPtr self, ScriptingObjectPtr font)
{
    SelfStyle(self).font.SetInstanceID(InstanceIDOf(font));
}
ScriptingObjectPtr StyleGetFont(ScriptingObjectPtr self)
{
    return WrapperOf(SelfStyle(self).font.GetInstanceID());
}
ScriptingObjectPtr StyleGetFontLoaded(ScriptingObjectPtr self)
{
    const InstanceID id = SelfStyle(self).font.GetInstanceID();
    // As with the loaded background, the memory check comes first, so this getter never starts a
    // load: a font that is referenced but not loaded reads as null.
    return Object::IDToPointer(id) != nullptr ? WrapperOf(id) : nullptr;
}
void StyleSetDefaultFont(ScriptingObjectPtr font)
{
    SetGUIStyleDefaultFont(InstanceIDOf(font));
}

// GUIStyle drawing and measuring
float StyleGetLineHeight(GUIStyle* style)
{
    return GetStyleLineHeight(StylePointer(style));
}
// Unpacks the block and turns each int32_t flag into a bool by comparing with 0. StyleDraw2
// differs in taking a control ID, from which the callee works out the look, in place of explicit
// hover, active and focus flags.
void StyleDraw(ScriptingObjectPtr content, DrawArguments* arguments)
{
    DrawStyle(Current(), StylePointer(arguments->style), arguments->position, ReadContent(content, gContent),
        arguments->hover != 0, arguments->active != 0, arguments->on != 0, arguments->keyboardFocus != 0);
}
void StyleDraw2(GUIStyle* style, const Rectf* rect, ScriptingObjectPtr content, int32_t controlID, uint8_t on)
{
    DrawStyleForControl(Current(), StylePointer(style), *rect, ReadContent(content, gContent), controlID, on != 0);
}
void StyleDrawPrefixLabel(GUIStyle* style, const Rectf* rect, ScriptingObjectPtr content, int32_t controlID, uint8_t on)
{
    // The one place that reads into gPrefixContent; otherwise the call is the same as StyleDraw2.
    DrawStyleForControl(
        Current(), StylePointer(style), *rect, ReadContent(content, gPrefixContent), controlID, on != 0);
}
// Gives the time of the last input on the current display, from which the cursor's blinking can be
// counted. Without a registry it is 0.
float StyleGetCursorFlashOffset()
{
    OnGUIRegistry* registry = GetOnGUIRegistry();
    return registry != nullptr ? registry->lastInputTime[GetCurrentGUIDisplay()] : 0.0f;
}
void StyleDrawCursor(
    GUIStyle* style, const Rectf* rect, ScriptingObjectPtr content, int32_t index, const ManagedColor* color)
{
    DrawStyleCursor(Current(), StylePointer(style), *rect, ReadContent(content, gContent), index,
        ColorRGBAf(color->r, color->g, color->b, color->a));
}
void StyleDrawWithTextSelection(ScriptingObjectPtr content, DrawWithTextSelectionArguments* arguments)
{
    // The argument order changes here: composition comes last in the struct but is passed directly
    // after the focus flag, ahead of the two character positions.
    const DrawWithTextSelectionArguments& a = *arguments;
    DrawStyleWithTextSelection(Current(), StylePointer(a.style), a.position, ReadContent(content, gContent),
        a.hover != 0, a.active != 0, a.on != 0, a.keyboardFocus != 0, a.composition != 0, a.firstPosition,
        a.lastPosition, ColorRGBAf(a.cursorColor.r, a.cursorColor.g, a.cursorColor.b, a.cursorColor.a),
        ColorRGBAf(a.selectionColor.r, a.selectionColor.g, a.selectionColor.b, a.selectionColor.a));
}
// Maps a character index to a point; StyleGetCursorStringIndex is the reverse, from a point to an
// index. Both take the same style, rectangle and content, and the two agree only when given the
// same ones.
void StyleGetCursorPixelPosition(
    GUIStyle* style, const Rectf* rect, ScriptingObjectPtr content, int32_t index, ManagedVector2* out)
{
    const Vector2f at = GetStyleCursorPixelPosition(StylePointer(style), *rect, ReadContent(content, gContent), index);
    *out = {at.x, at.y};
}
int32_t StyleGetCursorStringIndex(
    GUIStyle* style, const Rectf* rect, ScriptingObjectPtr content, const ManagedVector2* point)
{
    return GetStyleCursorStringIndex(
        StylePointer(style), *rect, ReadContent(content, gContent), Vector2f(point->x, point->y));
}
int32_t StyleGetNumCharactersThatFit(GUIStyle* style, ScriptingStringPtr text, float width)
{
    // The style is checked in a statement of its own, so a null style raises before any text is
    // converted. Null text is measured as an empty string.
    const GUIStyle& native = StylePointer(style);
    return GetStyleCharactersThatFit(native, text != nullptr ? ToUTF16(text) : UTF16String(), width);
}
void StyleCalcSize(GUIStyle* style, ScriptingObjectPtr content, ManagedVector2* out)
{
    const Vector2f size = CalcStyleSize(StylePointer(style), ReadContent(content, gContent));
    *out = {size.x, size.y};
}
// Uses the same measuring function as StyleCalcSize, with limits.x and limits.y as two further
// arguments.
void StyleCalcSizeWithConstraints(
    GUIStyle* style, ScriptingObjectPtr content, const ManagedVector2* limits, ManagedVector2* out)
{
    const Vector2f size = CalcStyleSize(StylePointer(style), ReadContent(content, gContent), limits->x, limits->y);
    *out = {size.x, size.y};
}
float StyleCalcHeight(GUIStyle* style, ScriptingObjectPtr content, float width)
{
    return CalcStyleHeight(StylePointer(style), ReadContent(content, gContent), width);
}
// Both results are written through references to the script's own variables, so the two pointers
// must be valid.
void StyleCalcMinMaxWidth(GUIStyle* style, ScriptingObjectPtr content, float* minWidth, float* maxWidth)
{
    CalcStyleMinMaxWidth(StylePointer(style), ReadContent(content, gContent), *minWidth, *maxWidth);
}

// GUIUtility
float UtilityGetPixelsPerPoint()
{
    return Current().pixelsPerPoint;
}
// Asks the state for an ID on each call, so a script should call it once per control and keep the
// result for the current event.
int32_t UtilityGetControlID(int32_t hint, int32_t focusType)
{
    return Current().GetControlID(hint, focusType);
}
// The rectangle is accepted to match the managed signature but not used; the ID comes from the
// same call as in UtilityGetControlID.
int32_t UtilityGetNextControlID2(int32_t hint, int32_t focusType, const Rectf*)
{
    return Current().GetControlID(hint, focusType);
}
// The hot control is reached through the shared block, so display states that point to the same
// block see one value. Keyboard control, by contrast, is read from the display state itself.
int32_t UtilityGetHotControl()
{
    return Current().shared->hotControl;
}
void UtilitySetHotControl(int32_t id)
{
    Current().shared->hotControl = id;
}
int32_t UtilityGetKeyboardControl()
{
    return Current().keyboardControl;
}
ScriptingStringPtr UtilityGetSystemCopyBuffer()
{
    return ScriptingStringNew(gSystemCopyBuffer.c_str());
}
// Null empties the buffer. The assignment copies the characters, so the temporary UTF-8 string may
// go away at the end of the statement.
void UtilitySetSystemCopyBuffer(ScriptingStringPtr text)
{
    gSystemCopyBuffer = text != nullptr ? ScriptingStringToUTF8(text).c_str() : "";
}
// Looked up once and then found by its id (loaded again if it was unloaded); looked up afresh
// when that id no longer answers, as after the engine restarted in this process.
ScriptingObjectPtr UtilityGetDefaultSkin(int32_t)
{
    // Kept across calls, so the resource scan below runs only when the ID gives no wrapper. It
    // starts at 0, which WrapperOf answers with null, and that sends the first call on to the
    // lookup.
    static InstanceID skinID = 0;
    if (ScriptingObjectPtr skin = WrapperOf(skinID))
        return skin;
    // Its styles keep only the images already loaded, which come after the skin in the file.
    BuiltinResourceManager& resources = GetBuiltinResourceManager();
    // The trailing slash is part of the match: a texture named "GameSkin/box" is loaded by the
    // loop, while "GameSkinOld/box" is passed over.
    constexpr std::string_view kSkinFolder = "GameSkin/";
    for (const BuiltinResourceEntry& entry : resources.GetEntries())
        if (entry.classID == kTexture2DClassID && std::string_view(entry.name).starts_with(kSkinFolder))
            resources.GetResource(entry.classID, entry.name);
    // Must come after the texture loop, or the skin's styles would be read while their images are
    // not yet in memory and would lose them.
    Object* skin = resources.GetResource(kMonoBehaviourClassID, "GameSkin/GameSkin.guiskin");
    // A failed lookup stores 0, so this call returns null and the next one searches again.
    skinID = skin != nullptr ? skin->GetInstanceID() : 0;
    return WrapperOf(skinID);
}
void UtilityExitGUI() { }
int32_t UtilityGetGUIDepth()
{
    return Current().guiDepth;
}
// Normalised to 0 or 1 in the same way as the changed flag.
void UtilitySetMouseUsed(uint8_t used)
{
    Current().mouseUsed = used != 0 ? 1 : 0;
}

// GUIClip
void ClipPush(const Rectf* rect, const ManagedVector2* scroll, const ManagedVector2* renderOffset, uint8_t reset)
{
    // Taken once, so that the clip stack and the event passed to it belong to the same display
    // state.
    DisplayGUIState& state = Current();
    state.clipStack.Push(state.GetEvent(), *rect, Vector2f(scroll->x, scroll->y),
        Vector2f(renderOffset->x, renderOffset->y), reset != 0);
}
// Undoes the latest ClipPush on the current display, so a script has to pair the two calls while
// the same display is current.
void ClipPop()
{
    DisplayGUIState& state = Current();
    state.clipStack.Pop(state.GetEvent());
}
} // namespace

// Has to run before scripts call any of these methods. Each entry joins a "Class::Method" string
// to a function above, and the string must match the managed declaration exactly. The table is
// static, so its entries remain valid after the function returns.
void RegisterIMGUIBindingCalls()
{
    static const InternalCallEntry calls[] = {
        RADIR_ENGINE_CALL("Event::Init", EventInit),
        RADIR_ENGINE_CALL("Event::Cleanup", EventCleanup),
        RADIR_ENGINE_CALL("Event::get_rawType", EventGetRawType),
        RADIR_ENGINE_CALL("Event::get_type", EventGetType),
        RADIR_ENGINE_CALL("Event::GetTypeForControl", EventGetTypeForControl),
        RADIR_ENGINE_CALL("Event::Internal_GetMousePosition", EventGetMousePosition),
        RADIR_ENGINE_CALL("Event::Internal_GetMouseDelta", EventGetMouseDelta),
        RADIR_ENGINE_CALL("Event::get_modifiers", EventGetModifiers),
        RADIR_ENGINE_CALL("Event::get_character", EventGetCharacter),
        RADIR_ENGINE_CALL("Event::get_commandName", EventGetCommandName),
        RADIR_ENGINE_CALL("Event::get_keyCode", EventGetKeyCode),
        RADIR_ENGINE_CALL("Event::Internal_SetNativeEvent", EventSetNativeEvent),
        RADIR_ENGINE_CALL("Event::set_displayIndex", EventSetDisplayIndex),
        RADIR_ENGINE_CALL("Event::Use", EventUse),
        RADIR_ENGINE_CALL("Event::PopEvent", EventPopEvent),
        RADIR_ENGINE_CALL("GUI::INTERNAL_get_color", GUIGetColor),
        RADIR_ENGINE_CALL("GUI::INTERNAL_set_color", GUISetColor),
        RADIR_ENGINE_CALL("GUI::INTERNAL_set_contentColor", GUISetContentColor),
        RADIR_ENGINE_CALL("GUI::set_changed", GUISetChanged),
        RADIR_ENGINE_CALL("GUI::INTERNAL_CALL_DoLabel", GUIDoLabel),
        RADIR_ENGINE_CALL("GUI::INTERNAL_CALL_DoButton", GUIDoButton),
        RADIR_ENGINE_CALL("GUI::get_blendMaterial", GUIGetBlendMaterial),
        RADIR_ENGINE_CALL("GUI::get_blitMaterial", GUIGetBlitMaterial),
        RADIR_ENGINE_CALL("GUI::get_usePageScrollbars", GUIGetUsePageScrollbars),
        RADIR_ENGINE_CALL("GUI::InternalRepaintEditorWindow", GUIInternalRepaintEditorWindow),
        RADIR_ENGINE_CALL("GUI::INTERNAL_CALL_DoWindow", GUIDoWindow),
        RADIR_ENGINE_CALL("GUILayoutUtility::INTERNAL_CALL_Internal_GetWindowRect", LayoutGetWindowRect),
        RADIR_ENGINE_CALL("GUILayoutUtility::INTERNAL_CALL_Internal_MoveWindow", LayoutMoveWindow),
        RADIR_ENGINE_CALL("GUISettings::Internal_GetCursorFlashSpeed", SettingsGetCursorFlashSpeed),
        RADIR_ENGINE_CALL("GUIStyleState::Init", StyleStateInit),
        RADIR_ENGINE_CALL("GUIStyleState::Cleanup", StyleStateCleanup),
        RADIR_ENGINE_CALL("GUIStyleState::SetBackgroundInternal", StyleStateSetBackground),
        RADIR_ENGINE_CALL("GUIStyleState::GetBackgroundInternal", StyleStateGetBackground),
        RADIR_ENGINE_CALL("GUIStyleState::GetBackgroundInternalFromDeserialization", StyleStateGetBackgroundLoaded),
        RADIR_ENGINE_CALL("GUIStyleState::INTERNAL_set_textColor", StyleStateSetTextColor),
        RADIR_ENGINE_CALL("GUIStyle::Init", StyleInit),
        RADIR_ENGINE_CALL("GUIStyle::InitCopy", StyleInitCopy),
        RADIR_ENGINE_CALL("GUIStyle::Cleanup", StyleCleanup),
        RADIR_ENGINE_CALL("GUIStyle::get_name", StyleGetName),
        RADIR_ENGINE_CALL("GUIStyle::set_name", StyleSetName),
        RADIR_ENGINE_CALL("GUIStyle::GetStyleStatePtr", StyleGetStyleStatePtr),
        RADIR_ENGINE_CALL("GUIStyle::AssignStyleState", StyleAssignStyleState),
        RADIR_ENGINE_CALL("GUIStyle::GetRectOffsetPtr", StyleGetRectOffsetPtr),
        RADIR_ENGINE_CALL("GUIStyle::AssignRectOffset", StyleAssignRectOffset),
        RADIR_ENGINE_CALL("GUIStyle::get_imagePosition", StyleGetImagePosition),
        RADIR_ENGINE_CALL("GUIStyle::set_imagePosition", StyleSetImagePosition),
        RADIR_ENGINE_CALL("GUIStyle::get_alignment", StyleGetAlignment),
        RADIR_ENGINE_CALL("GUIStyle::set_alignment", StyleSetAlignment),
        RADIR_ENGINE_CALL("GUIStyle::get_wordWrap", StyleGetWordWrap),
        RADIR_ENGINE_CALL("GUIStyle::set_wordWrap", StyleSetWordWrap),
        RADIR_ENGINE_CALL("GUIStyle::get_clipping", StyleGetClipping),
        RADIR_ENGINE_CALL("GUIStyle::set_clipping", StyleSetClipping),
        RADIR_ENGINE_CALL("GUIStyle::INTERNAL_get_contentOffset", StyleGetContentOffset),
        RADIR_ENGINE_CALL("GUIStyle::INTERNAL_set_contentOffset", StyleSetContentOffset),
        RADIR_ENGINE_CALL("GUIStyle::INTERNAL_get_Internal_clipOffset", StyleGetClipOffset),
        RADIR_ENGINE_CALL("GUIStyle::INTERNAL_set_Internal_clipOffset", StyleSetClipOffset),
        RADIR_ENGINE_CALL("GUIStyle::get_fixedWidth", StyleGetFixedWidth),
        RADIR_ENGINE_CALL("GUIStyle::set_fixedWidth", StyleSetFixedWidth),
        RADIR_ENGINE_CALL("GUIStyle::get_fixedHeight", StyleGetFixedHeight),
        RADIR_ENGINE_CALL("GUIStyle::set_fixedHeight", StyleSetFixedHeight),
        RADIR_ENGINE_CALL("GUIStyle::get_stretchWidth", StyleGetStretchWidth),
        RADIR_ENGINE_CALL("GUIStyle::set_stretchWidth", StyleSetStretchWidth),
        RADIR_ENGINE_CALL("GUIStyle::get_stretchHeight", StyleGetStretchHeight),
        RADIR_ENGINE_CALL("GUIStyle::set_stretchHeight", StyleSetStretchHeight),
        RADIR_ENGINE_CALL("GUIStyle::get_fontSize", StyleGetFontSize),
        RADIR_ENGINE_CALL("GUIStyle::set_fontSize", StyleSetFontSize),
        RADIR_ENGINE_CALL("GUIStyle::get_fontStyle", StyleGetFontStyle),
        RADIR_ENGINE_CALL("GUIStyle::set_fontStyle", StyleSetFontStyle),
        RADIR_ENGINE_CALL("GUIStyle::get_richText", StyleGetRichText),
        RADIR_ENGINE_CALL("GUIStyle::set_richText", StyleSetRichText),
        RADIR_ENGINE_CALL("GUIStyle::SetFontInternal", StyleSetFont),
        RADIR_ENGINE_CALL("GUIStyle::GetFontInternal", StyleGetFont),
        RADIR_ENGINE_CALL("GUIStyle::GetFontInternalDuringLoadingThread", StyleGetFontLoaded),
        RADIR_ENGINE_CALL("GUIStyle::Internal_GetLineHeight", StyleGetLineHeight),
        RADIR_ENGINE_CALL("GUIStyle::Internal_Draw", StyleDraw),
        RADIR_ENGINE_CALL("GUIStyle::INTERNAL_CALL_Internal_Draw2", StyleDraw2),
        RADIR_ENGINE_CALL("GUIStyle::INTERNAL_CALL_Internal_DrawPrefixLabel", StyleDrawPrefixLabel),
        RADIR_ENGINE_CALL("GUIStyle::Internal_GetCursorFlashOffset", StyleGetCursorFlashOffset),
        RADIR_ENGINE_CALL("GUIStyle::INTERNAL_CALL_Internal_DrawCursor", StyleDrawCursor),
        RADIR_ENGINE_CALL("GUIStyle::Internal_DrawWithTextSelection", StyleDrawWithTextSelection),
        RADIR_ENGINE_CALL("GUIStyle::SetDefaultFont", StyleSetDefaultFont),
        RADIR_ENGINE_CALL("GUIStyle::INTERNAL_CALL_Internal_GetCursorPixelPosition", StyleGetCursorPixelPosition),
        RADIR_ENGINE_CALL("GUIStyle::INTERNAL_CALL_Internal_GetCursorStringIndex", StyleGetCursorStringIndex),
        RADIR_ENGINE_CALL("GUIStyle::Internal_GetNumCharactersThatFitWithinWidth", StyleGetNumCharactersThatFit),
        RADIR_ENGINE_CALL("GUIStyle::Internal_CalcSize", StyleCalcSize),
        RADIR_ENGINE_CALL("GUIStyle::INTERNAL_CALL_Internal_CalcSizeWithConstraints", StyleCalcSizeWithConstraints),
        RADIR_ENGINE_CALL("GUIStyle::Internal_CalcHeight", StyleCalcHeight),
        RADIR_ENGINE_CALL("GUIStyle::Internal_CalcMinMaxWidth", StyleCalcMinMaxWidth),
        RADIR_ENGINE_CALL("GUIUtility::Internal_GetPixelsPerPoint", UtilityGetPixelsPerPoint),
        RADIR_ENGINE_CALL("GUIUtility::GetControlID", UtilityGetControlID),
        RADIR_ENGINE_CALL("GUIUtility::INTERNAL_CALL_Internal_GetNextControlID2", UtilityGetNextControlID2),
        RADIR_ENGINE_CALL("GUIUtility::Internal_GetHotControl", UtilityGetHotControl),
        RADIR_ENGINE_CALL("GUIUtility::Internal_SetHotControl", UtilitySetHotControl),
        RADIR_ENGINE_CALL("GUIUtility::get_keyboardControl", UtilityGetKeyboardControl),
        RADIR_ENGINE_CALL("GUIUtility::get_systemCopyBuffer", UtilityGetSystemCopyBuffer),
        RADIR_ENGINE_CALL("GUIUtility::set_systemCopyBuffer", UtilitySetSystemCopyBuffer),
        RADIR_ENGINE_CALL("GUIUtility::Internal_GetDefaultSkin", UtilityGetDefaultSkin),
        RADIR_ENGINE_CALL("GUIUtility::Internal_ExitGUI", UtilityExitGUI),
        RADIR_ENGINE_CALL("GUIUtility::Internal_GetGUIDepth", UtilityGetGUIDepth),
        RADIR_ENGINE_CALL("GUIUtility::set_mouseUsed", UtilitySetMouseUsed),
        RADIR_ENGINE_CALL("GUIClip::INTERNAL_CALL_Push", ClipPush),
        RADIR_ENGINE_CALL("GUIClip::Pop", ClipPop),
    };
    // Guards against an entry being lost or added by accident: the build stops unless the table
    // holds exactly 102, so a deliberate change to the table must update the number too.
    static_assert(sizeof(calls) / sizeof(calls[0]) == 102);
    ScriptingAddInternalCalls(calls);
}
