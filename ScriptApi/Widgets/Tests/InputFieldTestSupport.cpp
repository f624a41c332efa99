/*
 * Supplies the scripted surroundings in which input fields are tested: keys from a queue, a copy
 * buffer held in memory, and a system keyboard that is a plain struct behind the host's hooks.
 * SetUp installs them and TearDown takes them out. In between, a test calls NewField, then Edit,
 * then Press, and reads the events the listeners noted with TakeLog.
 */
#include "ScriptApi/Widgets/Tests/InputFieldTestSupport.h"

#include "Runtime/Platform/iOS/HostKeyboard.h"
#include "ScriptApi/Core/GameObject.h"
#include "ScriptApi/Core/RectTransform.h"
#include "ScriptApi/Events/EventAction.h"
#include "ScriptApi/Widgets/EventSystem/EventSystem.h"
#include "ScriptApi/Widgets/Tests/WidgetTestScripts.h"
#include "ScriptApi/Widgets/Text/Text.h"

namespace WidgetsTests
{
using RadirEngine::UI::InputField;
using RadirEngine::UI::Text;

// Hands out the oldest key. On an empty queue it returns false and leaves the record as it was.
bool ScriptedTextInput::PopEvent(RadirEngine::UI::KeyEventRecord* record)
{
    if (queue.empty())
        return false;
    // A copy, because the reference from front() would dangle after pop_front.
    const ScriptedKey key = queue.front();
    queue.pop_front();
    record->m_RawType = key.rawType;
    record->m_Type = key.type;
    record->m_KeyCode = key.keyCode;
    record->m_Modifiers = key.modifiers;
    record->m_Character = key.character;
    record->m_CommandName = managed::String::New(key.command);
    return true;
}

managed::String* ScriptedTextInput::GetClipboard()
{
    return managed::String::New(clipboard);
}

void ScriptedTextInput::SetClipboard(managed::String* text)
{
    clipboard = text != nullptr ? std::u16string(text->View()) : u"";
}

ScriptedKeyboard& Keyboard()
{
    // One shared instance, which the hooks below can reach without capturing anything.
    static ScriptedKeyboard keyboard;
    return keyboard;
}

void InstallScriptedKeyboard()
{
    Keyboard() = {};
    HostKeyboardHooks hooks;
    hooks.setParams = [](int type, bool autocorrection, bool multiline, bool secure, bool alert,
                          const PlatformString& text, const PlatformString& placeholder)
    {
        ScriptedKeyboard& k = Keyboard();
        k.type = type;
        k.autocorrection = autocorrection;
        k.multiline = multiline;
        k.secure = secure;
        k.alert = alert;
        k.text = text;
        k.placeholder = placeholder;
        // A new opening forgets how the last one ended. Whether the keyboard is active is left to
        // the show hook, which comes later.
        k.done = k.canceled = false;
        ++k.opened;
    };
    hooks.show = [] { Keyboard().active = true; };
    hooks.hide = [] { Keyboard().active = false; };
    hooks.setText = [](const PlatformString& text) { Keyboard().text = text; };
    // Returns whatever a test last wrote to Keyboard().text, which is how a test plays the user.
    hooks.getText = [] { return Keyboard().text; };
    hooks.isActive = [] { return Keyboard().active; };
    hooks.isDone = [] { return Keyboard().done; };
    hooks.wasCanceled = [] { return Keyboard().canceled; };
    hooks.setInputHidden = [](bool hide) { Keyboard().inputHidden = hide; };
    SetHostKeyboardHooks(hooks);
}

void InputFieldTest::SetUp()
{
    ControlTest::SetUp();
    // The platform keeps a pointer to this fixture's member, so TearDown has to remove it before
    // the fixture dies.
    RadirEngine::UI::TextInputPlatform::Install(&m_Input);
    InstallScriptedKeyboard();
    m_Frames->input.SetCompositionString("");
    WidgetLog().clear();
}

void InputFieldTest::TearDown()
{
    SetHostKeyboardHooks({});
    RadirEngine::UI::TextInputPlatform::Install(nullptr);
    ControlTest::TearDown();
    m_Fonts.Clear();
}

InputField* InputFieldTest::NewField(float width, float height, RadirEngine::UI::InputLineKind lineKind)
{
    // Replaces m_Field and m_Label, so Edit, Press and FieldText work on the newest field.
    m_Field = NewControl<InputField>("Field", 0.0f, 0.0f, width, height);
    Radir::GameObject& root = ObjectOf(m_Field);
    m_Label = NewGraphic<Text>("Text", root, width, height);
    m_Label->SetFont(m_Fonts.New());
    m_Label->SetFontSize(10);
    m_Label->SetAlignment(0);
    m_Field->SetTextComponent(m_Label);
    m_Field->SetLineKind(lineKind);
    // Enabled again with its label, as a stored field loads: the label callbacks are registered.
    m_Field->set_enabled(false);
    m_Field->set_enabled(true);
    // Both events call the same method; the object its listener sits on, the field or "End", tells
    // the notes apart. The listeners come last, so the setup above notes nothing.
    const managed::Method* note = ListenerMethod("OnText");
    m_Field->GetValueChangedEvent()->AddRuntimeListener(
        RadirEngine::Events::EventAction<managed::String*>::Create(Listener(root), note));
    Radir::GameObject& end = NewRect("End");
    m_Field->GetEndEditEvent()->AddRuntimeListener(
        RadirEngine::Events::EventAction<managed::String*>::Create(Listener(end), note));
    return m_Field;
}

void InputFieldTest::Edit()
{
    // An event system left by an earlier Edit in the same test is used again.
    if (RadirEngine::UI::EventSystem::GetCurrent() == nullptr)
        MakeEventSystem();
    m_Field->Activate();
    m_Frames->Frame();
}

void InputFieldTest::Press(std::initializer_list<ScriptedKey> keys)
{
    // All the keys are queued before the single update, so the field meets them in one frame. A
    // current event system is required, which Edit provides.
    for (const ScriptedKey& key : keys)
        m_Input.queue.push_back(key);
    m_Field->HandleUpdateSelected(RadirEngine::UI::EventSystem::GetCurrent()->GetCachedEventData());
}

RadirEngine::UI::KeyEventRecord* InputFieldTest::KeyRecord(ScriptedKey key)
{
    ScriptedTextInput source;
    // Goes through PopEvent so that a single record is filled exactly like a queued one.
    source.queue.push_back(key);
    RadirEngine::UI::KeyEventRecord* record = RadirEngine::UI::KeyEventRecord::New();
    source.PopEvent(record);
    return record;
}

std::vector<std::string> InputFieldTest::TakeLog()
{
    std::vector<std::string> log;
    // The swap empties the shared log, so the next call returns just what was noted since.
    log.swap(WidgetLog());
    return log;
}
} // namespace WidgetsTests
