/*
 * Declares the event type that GUI code reads its input from. The convenience queries are built on
 * the raw engine calls listed after them: IsKeyEvent and IsMouseEvent classify the result of
 * get_type, and the position getters wrap calls that fill a reference. Two statics track the
 * current and the master event.
 */
#pragma once

#include "Platform/ScriptingRuntime/ClassDescriptor.h"
#include "Platform/ScriptingRuntime/Object.h"
#include "Platform/ScriptingRuntime/String.h"
#include "ScriptApi/Math/Vector2.h"

#include <cstdint>

namespace RadirEngine
{
// The script handle of one native GUI event record, which it owns. The GUI pass makes one
// long-lived master event current; other code makes its own and fills them from the queue.
struct Event : managed::Object
{
    // The native record; it is handed to the engine when the master event is made current.
    void* m_Ptr;

    // Null until Internal_MakeMasterEventCurrent first runs, so GetCurrent can return null;
    // afterwards both statics refer to the same object.
    static inline Event* s_CurrentEvent = nullptr;
    static inline Event* s_MasterEvent = nullptr;

    // These values also index the name table used by ToString, so the two must change together.
    static constexpr int32_t kMouseDown = 0;
    static constexpr int32_t kMouseUp = 1;
    static constexpr int32_t kMouseDrag = 3;
    static constexpr int32_t kKeyDown = 4;
    static constexpr int32_t kKeyUp = 5;
    static constexpr int32_t kRepaint = 7;
    static constexpr int32_t kLayout = 8;
    static constexpr int32_t kUsed = 12;
    static constexpr int32_t kValidateCommand = 13;
    static constexpr int32_t kExecuteCommand = 14;

    void Construct();
    void ConstructForDisplay(int32_t displayIndex);
    void Finalize();

    static Event* GetCurrent() { return s_CurrentEvent; }
    static void Internal_MakeMasterEventCurrent(int32_t displayIndex);
    Vector2 GetMousePosition();
    Vector2 GetDelta();
    bool IsKeyEvent();
    bool IsMouseEvent();
    int32_t GetHashCode();
    bool Equals(managed::Object* other);
    managed::String* ToString();

    void Init(int32_t displayIndex);
    void Cleanup();
    int32_t get_rawType();
    int32_t get_type();
    int32_t GetTypeForControl(int32_t controlID);
    int32_t get_modifiers();
    char16_t get_character();
    int32_t get_keyCode();
    managed::String* get_commandName();
    void Use();
    void set_displayIndex(int32_t displayIndex);
    void Internal_GetMousePosition(Vector2& value);
    void Internal_GetMouseDelta(Vector2& value);
    static bool PopEvent(Event* target);
    static void Internal_SetNativeEvent(void* native);
};
RADIR_MANAGED_TYPE(Event);
} // namespace RadirEngine
