/*
 * Serves text input from the immediate-mode GUI through one shared instance that Install hands to
 * TextInputPlatform. PopEvent takes the next queued event into a single reused Event object and
 * copies its fields into the caller's record, so a later pop does not disturb a record already
 * filled.
 */
#include "ScriptApi/Widgets/InputField/GUIEventTextInput.h"

#include "Platform/ScriptingRuntime/Objects.h"
#include "Runtime/Mono/ScriptingClassLookup.h"
#include "ScriptApi/Core/Application.h"
#include "ScriptApi/ImmediateGUI/Event.h"
#include "ScriptApi/ImmediateGUI/GUIUtility.h"

namespace RadirEngine::UI
{
namespace
{
GUIEventTextInput s_Shared;

void NoClassTable() { }
} // namespace

bool GUIEventTextInput::PopEvent(KeyEventRecord* record)
{
    if (m_Event == nullptr)
        m_Event = managed::New<Event>();
    if (!Event::PopEvent(m_Event))
        return false;
    record->m_RawType = m_Event->get_rawType();
    record->m_Type = m_Event->get_type();
    record->m_KeyCode = m_Event->get_keyCode();
    record->m_Modifiers = m_Event->get_modifiers();
    record->m_Character = m_Event->get_character();
    managed::String* command = m_Event->get_commandName();
    // A null command name is stored as the empty string, so readers of the record need no null
    // test.
    record->m_CommandName = command != nullptr ? command : managed::String::Empty();
    return true;
}

managed::String* GUIEventTextInput::GetClipboard()
{
    return GUIUtility::get_systemCopyBuffer();
}

void GUIEventTextInput::SetClipboard(managed::String* text)
{
    GUIUtility::set_systemCopyBuffer(text);
}

int32_t GUIEventTextInput::GetPlatform()
{
    return Application::get_platform();
}

void GUIEventTextInput::ReleaseEvent()
{
    if (s_Shared.m_Event != nullptr)
        s_Shared.m_Event->Cleanup();
    s_Shared.m_Event = nullptr;
}

void GUIEventTextInput::Install()
{
    // Registration runs once however often Install is called; its class-table function does
    // nothing, and only ReleaseEvent matters.
    static bool releaseRegistered = false;
    if (!releaseRegistered)
        RegisterManagedClassTable(&NoClassTable, &ReleaseEvent);
    releaseRegistered = true;
    TextInputPlatform::Install(&s_Shared);
}
} // namespace RadirEngine::UI
