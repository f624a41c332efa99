// An input field in the running player, edited through the host's keyboard: a touch on the field
// selects and activates it, editing begins in that frame's late update, the keyboard opens at the
// start of the next frame, what the player types there reaches the label, and Done ends the edit.
#include "Classes/Tests/PlayerRunTest.h"
#include "Classes/UI/Keyboard.h"
#include "Runtime/Canvas/Canvas.h"
#include "Runtime/CoreServices/Callbacks/GlobalCallbacks.h"
#include "Runtime/Fonts/FallbackFonts.h"
#include "Runtime/Fonts/Font.h"
#include "Runtime/Mono/ScriptingAPI.h"
#include "Runtime/Mono/ScriptingObjectWrapper.h"
#include "Runtime/ObjectModel/Transform.h"
#include "ScriptApi/Core/RectTransform.h"
#include "ScriptApi/Core/Time.h"
#include "ScriptApi/Widgets/Graphics/GraphicRaycaster.h"
#include "ScriptApi/Widgets/Graphics/Image.h"
#include "ScriptApi/Widgets/InputField/InputField.h"
#include "ScriptApi/Widgets/Text/Text.h"

#include <fstream>

#include <unistd.h>

namespace
{
using PlayerInputField = PlayerRunTest;
using RadirEngine::UI::InputField;
using RadirEngine::UI::Text;

InputField* s_Field = nullptr;
Text* s_Label = nullptr;

template<class T> T* AddGraphic(Radir::GameObject& parent, const char* name, RadirEngine::Vector2 size)
{
    Radir::GameObject* element = CreateGameObject(name, "RectTransform", "CanvasRenderer", nullptr);
    element->GetTransform()->SetParent(parent.GetTransform());
    auto* graphic = static_cast<T*>(AddScriptComponent(*element, managed::ClassOf<T>()));
    if (graphic != nullptr)
    {
        graphic->GetRectTransform()->set_sizeDelta(size);
        graphic->GetRectTransform()->set_anchoredPosition({0.0f, 0.0f});
    }
    return graphic;
}

// A 300 x 60 field in the middle of an overlay canvas, its label in the built-in font.
void AddField()
{
    static bool added = false;
    if (added)
        return;
    added = true;
    Radir::GameObject* system = CreateGameObject("EventSystem", "Transform", nullptr);
    AddScriptComponent(*system, ScriptingClassFromName("", "RadirEngine.UI", "EventSystem"));
    AddScriptComponent(*system, ScriptingClassFromName("", "RadirEngine.UI", "StandaloneInputModule"));
    Radir::GameObject* canvas = CreateGameObjectHidden("Overlay", false, 0, "RectTransform", "Canvas", nullptr);
    static_cast<UI::Canvas*>(canvas->GetComponentExactClass(UI::Canvas::kClassID))->SetRenderMode(UI::Overlay);
    canvas->Activate();
    AddScriptComponent(*canvas, managed::ClassOf<RadirEngine::UI::GraphicRaycaster>());
    TextRenderingPrivate::Font* font = TextRenderingPrivate::GetBuiltinDefaultFont();
    auto* face = AddGraphic<RadirEngine::UI::Image>(*canvas, "Field", {300.0f, 60.0f});
    if (font == nullptr || face == nullptr)
    {
        std::printf("no default font or field face\n");
        return;
    }
    Radir::GameObject& fieldObject
        = *static_cast<Radir::GameObject*>(ScriptingObjectGetCachedPtr(face->get_gameObject()));
    s_Label = AddGraphic<Text>(fieldObject, "Text", {280.0f, 50.0f});
    s_Field = static_cast<InputField*>(AddScriptComponent(fieldObject, managed::ClassOf<InputField>()));
    if (s_Label == nullptr || s_Field == nullptr)
        return;
    s_Label->SetFont(static_cast<RadirEngine::Font*>(GetManagedWrapper(font)));
    s_Label->SetFontSize(32);
    s_Field->SetTargetGraphic(face);
    s_Field->SetTextComponent(s_Label);
    s_Field->SetHideNativeInput(true);
}

// Once a frame, after the frame's late updates: notes when editing began and when the keyboard
// came up, types into it the frame after, and presses its return key once the label shows it.
void WatchFrame(Camera& /*camera*/)
{
    static int lastFrame = -1;
    const int frame = RadirEngine::Time::get_frameCount();
    if (s_Field == nullptr || frame == lastFrame)
        return;
    lastFrame = frame;
    static int focused = -1, opened = -1, typed = -1;
    KeyboardDelegate* keyboard = KeyboardDelegate::ExistingInstance();
    if (focused < 0 && s_Field->IsFocused())
    {
        focused = frame;
        std::printf("focused %d\n", frame);
        std::fflush(stdout);
    }
    if (opened < 0 && keyboard != nullptr && keyboard->GetTextField().IsFirstResponder())
    {
        opened = frame;
        std::printf("keyboard %d\n", frame);
        std::fflush(stdout);
        keyboard->GetTextField().TypeText(u"Hi");
        typed = frame;
        return;
    }
    if (typed >= 0 && frame == typed + 1)
    {
        std::printf("label %s\n", s_Label->GetText()->ToUTF8().c_str());
        std::fflush(stdout);
        keyboard->GetTextField().PressReturn();
    }
    if (typed >= 0 && frame == typed + 2)
    {
        std::printf("ended %s %s\n", s_Field->IsFocused() ? "editing" : "idle", s_Field->GetText()->ToUTF8().c_str());
        std::fflush(stdout);
        // Let go, so that the collector finalises them (and their generators) at shutdown.
        s_Field = nullptr;
        s_Label = nullptr;
    }
}

[[maybe_unused]] const bool s_FieldSetUp = RegisterPlayerSetUp("field",
    []
    {
        GetGlobalCallbacks().sceneLoadIntegrated.Register(&AddField);
        GetGlobalCallbacks().cameraRender.Register(&WatchFrame);
    });

TEST_F(PlayerInputField, ATouchedFieldOpensTheKeyboardNextFrameAndTakesWhatIsTyped)
{
    BuildData(SampleDataOptions {});
    const std::string touches = m_Bundle + "/touches.txt";
    std::ofstream(touches) << "0.2 0 began 187 333\n0.3 0 ended 187 333\n";
    // The leak checker's report goes with the output, so that the test can read it.
    const ChildResult run = RunPlayerWithSetUp("field", {"--frames", "16", "--touches", touches}, {}, true);
    // Under a heavily loaded machine the leak checker's own thread tracer sometimes fails in the
    // player after the run; that says nothing about the field. A leak still fails.
    const bool tracerFailed = run.output.find("LeakSanitizer has encountered a fatal error") != std::string::npos;
    EXPECT_EQ(run.output.find("LeakSanitizer: detected memory leaks"), std::string::npos) << run.output;
    if (!tracerFailed)
    {
        ASSERT_EQ(run.exitCode, 0) << run.output;
    }
    int focused = -1, opened = -1;
    const size_t at = run.output.find("focused ");
    ASSERT_NE(at, std::string::npos) << run.output;
    ASSERT_EQ(std::sscanf(run.output.c_str() + at, "focused %d\nkeyboard %d", &focused, &opened), 2) << run.output;
    EXPECT_EQ(opened, focused + 1) << run.output;
    EXPECT_NE(run.output.find("label Hi\n"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("ended idle Hi\n"), std::string::npos) << run.output;
}
} // namespace
