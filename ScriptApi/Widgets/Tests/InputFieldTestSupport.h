#pragma once

#include "Platform/AppKit/PlatformString.h"
#include "ScriptApi/Widgets/InputField/InputField.h"
#include "ScriptApi/Widgets/InputField/TextInputPlatform.h"
#include "ScriptApi/Widgets/Tests/ControlTestSupport.h"
#include "ScriptApi/Widgets/Tests/FixedGlyphFonts.h"

#include <deque>
#include <string>

// Input fields on the control canvas, fed by a scripted key queue, copy buffer and platform code,
// and a scripted system keyboard behind the host's keyboard hooks.
namespace WidgetsTests
{
inline managed::String* Text16(const char16_t* text)
{
    return managed::String::New(text);
}

struct ScriptedKey
{
    int32_t keyCode;
    char16_t character = 0;
    int32_t modifiers = 0;
    int32_t rawType = 4;
    int32_t type = 4;
    const char16_t* command = u"";
};

class ScriptedTextInput : public RadirEngine::UI::TextInputPlatform
{
public:
    bool PopEvent(RadirEngine::UI::KeyEventRecord* record) override;
    managed::String* GetClipboard() override;
    void SetClipboard(managed::String* text) override;
    int32_t GetPlatform() override { return platform; }

    std::deque<ScriptedKey> queue;
    std::u16string clipboard;
    int32_t platform = 2; // a platform with keys and no system keyboard, control as the shortcut
};

// What the scripted system keyboard was opened with and shows; opening waits for the next
// DeliverDeferredKeyboard, as on the device.
struct ScriptedKeyboard
{
    int type = -1;
    bool autocorrection = false, multiline = false, secure = false, alert = false;
    PlatformString text, placeholder;
    bool active = false, done = false, canceled = false, inputHidden = false;
    int opened = 0;
};
ScriptedKeyboard& Keyboard();
void InstallScriptedKeyboard();

class InputFieldTest : public ControlTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    // A field of the size with a label of the same size (fixed-glyph font at one pixel per unit,
    // upper-left aligned, letters 6 units wide, lines 12 high) whose value changes note
    // "Field:<text>" and whose end of editing notes "End:<text>".
    RadirEngine::UI::InputField* NewField(float width = 100.0f, float height = 20.0f,
        RadirEngine::UI::InputLineKind lineKind = RadirEngine::UI::InputLineKind::SingleLine);
    // Activates the field and runs the frame whose late update begins the edit.
    void Edit();
    // Queues the keys and lets the field take them, as the event system does once a frame.
    void Press(std::initializer_list<ScriptedKey> keys);
    static RadirEngine::UI::KeyEventRecord* KeyRecord(ScriptedKey key);
    static std::string Utf8(managed::String* text) { return text != nullptr ? text->ToUTF8() : "null"; }
    std::string FieldText() { return Utf8(m_Field->GetText()); }
    static std::vector<std::string> TakeLog();

    ScriptedTextInput m_Input;
    FixedGlyphFonts m_Fonts;
    RadirEngine::UI::InputField* m_Field = nullptr;
    RadirEngine::UI::Text* m_Label = nullptr;
};
} // namespace WidgetsTests
