/*
 * Gives scripts a view of a native GUI event. Construction goes through Init and finalization
 * through Cleanup, and the plain accessors forward to the engine through calls looked up by name
 * and signature text. Hashing, comparing and printing first read the event type, then pick the
 * data that suits it: a key code for keys, a position for the mouse.
 * Internal_MakeMasterEventCurrent keeps one reusable event and installs it on both the script and
 * the native side.
 */
#include "ScriptApi/ImmediateGUI/Event.h"

#include "Platform/ScriptingRuntime/ClassBuilder.h"
#include "Platform/ScriptingRuntime/InternalCalls.h"

#include <cstdio>
#include <iterator>
#include <string>

namespace RadirEngine
{
namespace
{
// Equals masks this bit out: modifiers 33 and 1 differ by 32 alone, so they count as the same.
constexpr int32_t kIgnoredModifierBit = 32;

// The array is indexed by the event type, so its order must agree with the constants in Event: 7
// gives Repaint and 12 gives Used. With 17 names, 17 or a negative value gives Unknown.
const char* EventTypeName(int32_t type)
{
    static const char* const names[] = {"MouseDown", "MouseUp", "MouseMove", "MouseDrag", "KeyDown", "KeyUp",
        "ScrollWheel", "Repaint", "Layout", "DragUpdated", "DragPerform", "Ignore", "Used", "ValidateCommand",
        "ExecuteCommand", "DragExited", "ContextClick"};
    return type >= 0 && type < int32_t(std::size(names)) ? names[type] : "Unknown";
}
} // namespace

void Event::Construct()
{
    Init(0);
}

void Event::ConstructForDisplay(int32_t displayIndex)
{
    Init(displayIndex);
}

void Event::Finalize()
{
    // The base finalizer (System.Object's) does nothing, so nothing runs after a raise.
    Cleanup();
}

void Event::Internal_MakeMasterEventCurrent(int32_t displayIndex)
{
    // The master is built once and stored only after its constructor returns, so a raise on the
    // way leaves the static null and the next call tries again.
    if (s_MasterEvent == nullptr)
    {
        auto* master = static_cast<Event*>(managed::NewObject(managed::ClassOf<Event>()));
        if (master == nullptr)
            managed::RaiseOutOfMemory();
        master->ConstructForDisplay(displayIndex);
        s_MasterEvent = master;
    }
    // Repeated on every call because a reused master still has the display index of the call
    // before.
    s_MasterEvent->set_displayIndex(displayIndex);
    s_CurrentEvent = s_MasterEvent;
    Internal_SetNativeEvent(s_MasterEvent->m_Ptr);
}

Vector2 Event::GetMousePosition()
{
    Vector2 value {};
    Internal_GetMousePosition(value);
    return value;
}

Vector2 Event::GetDelta()
{
    Vector2 value {};
    Internal_GetMouseDelta(value);
    return value;
}

bool Event::IsKeyEvent()
{
    const int32_t type = get_type();
    return type == kKeyDown || type == kKeyUp;
}

bool Event::IsMouseEvent()
{
    const int32_t type = get_type();
    // The range also takes in type 2, MouseMove, which has no constant of its own; ScrollWheel, 6,
    // lies outside it.
    return type >= kMouseDown && type <= kMouseDrag;
}

int32_t Event::GetHashCode()
{
    int32_t hash = 1;
    if (IsKeyEvent())
        hash = get_keyCode() & 0xFFFF;
    if (IsMouseEvent())
    {
        Vector2 position = GetMousePosition();
        hash = position.GetHashCode();
    }
    // The product is taken unsigned so that a large position hash wraps instead of overflowing a
    // signed integer.
    return int32_t(uint32_t(hash) * 37u) | get_modifiers();
}

bool Event::Equals(managed::Object* other)
{
    if (other == nullptr)
        return false;
    if (other == this)
        return true;
    if (other->GetClass() != GetClass())
        return false;
    auto* event = static_cast<Event*>(other);
    if (get_type() != event->get_type())
        return false;
    if (((get_modifiers() ^ event->get_modifiers()) & ~kIgnoredModifierBit) != 0)
        return false;
    if (IsKeyEvent())
        return get_keyCode() == event->get_keyCode();
    if (IsMouseEvent())
        return Vector2::op_Equality(GetMousePosition(), event->GetMousePosition());
    // Two separate Repaint or Layout events are thus never equal, even with the same modifiers;
    // only the identity test above can match them.
    return false;
}

// Types without a branch of their own print as the bare name: a layout event gives Layout, while a
// mouse press starts with "Event: MouseDown".
managed::String* Event::ToString()
{
    const int32_t type = get_type();
    std::string text = std::string("Event: ") + EventTypeName(type);
    // Large enough for the mouse line at its longest: two floats of the greatest size take 42
    // characters each at one decimal, about 126 in all.
    char values[160];
    if (IsKeyEvent())
    {
        const char16_t character = get_character();
        if (character != 0)
            std::snprintf(values, sizeof(values), "   Character: \\u%04x   Modifiers: %d   KeyCode: %d",
                unsigned(character), get_modifiers(), get_keyCode());
        else
            std::snprintf(values, sizeof(values), "   Modifiers: %d   KeyCode: %d", get_modifiers(), get_keyCode());
        text += values;
    }
    else if (IsMouseEvent())
    {
        const Vector2 position = GetMousePosition();
        std::snprintf(values, sizeof(values), "   Position: (%.1f, %.1f)   Modifiers: %d", double(position.x),
            double(position.y), get_modifiers());
        text += values;
    }
    else if (type == kValidateCommand || type == kExecuteCommand)
    {
        managed::String* command = get_commandName();
        // A null command name prints as an empty pair of quotes.
        text += "   \"" + (command != nullptr ? command->ToUTF8() : std::string()) + "\"";
    }
    else
        text = EventTypeName(type);
    return managed::String::NewFromUTF8(text);
}

// The text is the lookup key and the Type cast must agree with it by hand, since the compiler
// checks neither against the other. For instance methods the object itself appears in the cast but
// not in the signature text.
#define RADIR_EVENT_CALL(Type, Name, Signature, ...)                                                                   \
    RADIR_INTERNAL_CALL(Type, "RadirEngine.Event::" Name Signature)(__VA_ARGS__)

void Event::Init(int32_t displayIndex)
{
    RADIR_EVENT_CALL(void (*)(Event*, int32_t), "Init", "(System.Int32)", this, displayIndex);
}
void Event::Cleanup()
{
    RADIR_EVENT_CALL(void (*)(Event*), "Cleanup", "()", this);
}
int32_t Event::get_rawType()
{
    return RADIR_EVENT_CALL(int32_t(*)(Event*), "get_rawType", "()", this);
}
int32_t Event::get_type()
{
    return RADIR_EVENT_CALL(int32_t(*)(Event*), "get_type", "()", this);
}
int32_t Event::GetTypeForControl(int32_t controlID)
{
    return RADIR_EVENT_CALL(int32_t(*)(Event*, int32_t), "GetTypeForControl", "(System.Int32)", this, controlID);
}
int32_t Event::get_modifiers()
{
    return RADIR_EVENT_CALL(int32_t(*)(Event*), "get_modifiers", "()", this);
}
char16_t Event::get_character()
{
    return RADIR_EVENT_CALL(char16_t (*)(Event*), "get_character", "()", this);
}
// The native record keeps 16-bit key codes.
int32_t Event::get_keyCode()
{
    // Widening from an unsigned type keeps the result within 0 to 65535, never negative.
    return RADIR_EVENT_CALL(uint16_t(*)(Event*), "get_keyCode", "()", this);
}
managed::String* Event::get_commandName()
{
    return RADIR_EVENT_CALL(managed::String * (*)(Event*), "get_commandName", "()", this);
}
void Event::Use()
{
    RADIR_EVENT_CALL(void (*)(Event*), "Use", "()", this);
}
void Event::set_displayIndex(int32_t displayIndex)
{
    RADIR_EVENT_CALL(void (*)(Event*, int32_t), "set_displayIndex", "(System.Int32)", this, displayIndex);
}
void Event::Internal_GetMousePosition(Vector2& value)
{
    RADIR_EVENT_CALL(void (*)(Event*, Vector2*), "Internal_GetMousePosition", "(RadirEngine.Vector2&)", this, &value);
}
void Event::Internal_GetMouseDelta(Vector2& value)
{
    RADIR_EVENT_CALL(void (*)(Event*, Vector2*), "Internal_GetMouseDelta", "(RadirEngine.Vector2&)", this, &value);
}
bool Event::PopEvent(Event* target)
{
    return RADIR_EVENT_CALL(bool (*)(Event*), "PopEvent", "(RadirEngine.Event)", target);
}
void Event::Internal_SetNativeEvent(void* native)
{
    RADIR_EVENT_CALL(void (*)(void*), "Internal_SetNativeEvent", "(System.IntPtr)", native);
}
#undef RADIR_EVENT_CALL

RADIR_MANAGED_CLASS(Event, managed::Object, "RadirEngine", "Event")
{
    builder.Sealed();
    RADIR_FIELD(m_Ptr).Internal();
    builder.AddStaticField("currentEvent", &Event::s_CurrentEvent).Private();
    builder.AddStaticField("masterEvent", &Event::s_MasterEvent).Private();
    RADIR_CONSTRUCTOR(Construct);
    RADIR_CONSTRUCTOR(ConstructForDisplay);
    RADIR_METHOD(Finalize).Override().Family();
    RADIR_METHOD(GetCurrent);
    RADIR_METHOD(Internal_MakeMasterEventCurrent).Private();
    RADIR_METHOD(GetMousePosition);
    RADIR_METHOD(GetDelta);
    RADIR_METHOD(IsKeyEvent);
    RADIR_METHOD(IsMouseEvent);
    RADIR_METHOD(GetHashCode);
    RADIR_METHOD(Equals);
    RADIR_METHOD(ToString);
    RADIR_METHOD(Init).Private();
    RADIR_METHOD(Cleanup).Private();
    RADIR_METHOD(get_rawType);
    RADIR_METHOD(get_type);
    RADIR_METHOD(GetTypeForControl);
    RADIR_METHOD(get_modifiers);
    RADIR_METHOD(get_character);
    RADIR_METHOD(get_keyCode);
    RADIR_METHOD(get_commandName);
    RADIR_METHOD(Use);
    RADIR_METHOD(set_displayIndex).Private();
    RADIR_METHOD(Internal_GetMousePosition).Private();
    RADIR_METHOD(Internal_GetMouseDelta).Private();
    RADIR_METHOD(PopEvent);
    RADIR_METHOD(Internal_SetNativeEvent).Private();
}
} // namespace RadirEngine
