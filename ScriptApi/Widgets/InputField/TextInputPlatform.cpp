/*
 * Supplies text entry with its platform services through one program-wide slot. Current returns
 * the installed platform, or a built-in default while the slot is empty, so callers need no null
 * check. The event record that PopEvent fills is created and registered with the managed runtime
 * here as well.
 */
#include "ScriptApi/Widgets/InputField/TextInputPlatform.h"

#include "Platform/ScriptingRuntime/ClassBuilder.h"
#include "Platform/ScriptingRuntime/Objects.h"
#include "ScriptApi/Core/Application.h"
#include "ScriptApi/Widgets/WidgetsNames.h"

namespace RadirEngine::UI
{
namespace
{
// No event queue of its own; the copy buffer lives as long as the program.
class DefaultTextInputPlatform final : public TextInputPlatform
{
public:
    bool PopEvent(KeyEventRecord* /*record*/) override { return false; }
    // Null, whether never set or stored by SetClipboard, reads as the empty string.
    managed::String* GetClipboard() override { return s_Clipboard != nullptr ? s_Clipboard : managed::String::Empty(); }
    void SetClipboard(managed::String* text) override { s_Clipboard = text; }
    int32_t GetPlatform() override { return Application::get_platform(); }

private:
    static inline managed::String* s_Clipboard = nullptr;
};

DefaultTextInputPlatform s_Default;
TextInputPlatform* s_Installed = nullptr;
} // namespace

KeyEventRecord* KeyEventRecord::New()
{
    auto* record = managed::New<KeyEventRecord>();
    // Gives a fresh record a real, empty command name in place of null.
    record->m_CommandName = managed::String::Empty();
    return record;
}

TextInputPlatform& TextInputPlatform::Current()
{
    return s_Installed != nullptr ? *s_Installed : s_Default;
}

// Stores just the pointer and deletes nothing, so the caller keeps ownership and must uninstall
// the platform before destroying it.
void TextInputPlatform::Install(TextInputPlatform* platform)
{
    s_Installed = platform;
}

RADIR_MANAGED_CLASS(KeyEventRecord, managed::Object, kWidgetsNamespace, "KeyEventRecord")
{
    builder.Sealed();
    RADIR_FIELD(m_RawType);
    RADIR_FIELD(m_Type);
    RADIR_FIELD(m_KeyCode);
    RADIR_FIELD(m_Modifiers);
    RADIR_FIELD(m_Character);
    RADIR_FIELD(m_CommandName);
}
} // namespace RadirEngine::UI
