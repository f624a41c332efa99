#pragma once

#include "Platform/ScriptingRuntime/ClassDescriptor.h"
#include "Platform/ScriptingRuntime/Object.h"
#include "Platform/ScriptingRuntime/String.h"

#include <cstdint>

namespace RadirEngine::UI
{
// One queued GUI event as text entry reads it: raw type 4 is a key press, types 13 and 14 the two
// command kinds; modifier bits 1 shift, 2 control, 4 alt, 8 command; character 0 when the key
// typed none.
struct KeyEventRecord : managed::Object
{
    int32_t m_RawType;
    int32_t m_Type;
    int32_t m_KeyCode;
    int32_t m_Modifiers;
    char16_t m_Character;
    managed::String* m_CommandName;

    static KeyEventRecord* New();
};
RADIR_MANAGED_TYPE(KeyEventRecord);

// Where text entry gets the platform's queued key events, its copy buffer and its platform code.
// `GUIEventTextInput` implements it over the immediate-mode GUI; until one is installed, no
// events arrive, the copy buffer lives in memory and the platform is the running one. Main
// thread only.
class TextInputPlatform
{
public:
    virtual ~TextInputPlatform() = default;
    // Moves the next queued event into `record`; false when the queue is empty.
    virtual bool PopEvent(KeyEventRecord* record) = 0;
    virtual managed::String* GetClipboard() = 0;
    virtual void SetClipboard(managed::String* text) = 0;
    virtual int32_t GetPlatform() = 0;

    // The installed one, or the built-in default; installing null restores the default.
    static TextInputPlatform& Current();
    static void Install(TextInputPlatform* platform);
};
} // namespace RadirEngine::UI
