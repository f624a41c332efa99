/*
 * Supplies the fixture and the recording helpers that control tests share. Listener callbacks and
 * the overridden hooks of derived controls append short notes to WidgetLog, and replaced animator
 * natives append to AnimatorLog, so a test can compare the order of calls as text. The derived
 * controls log first and then pass the call to their base class. ControlTest::SetUp installs the
 * natives, resets the animator state and makes the canvas on which the other helpers build
 * controls.
 */
#include "ScriptApi/Widgets/Tests/ControlTestSupport.h"

#include "Platform/ScriptingRuntime/ClassBuilder.h"
#include "Platform/ScriptingRuntime/InternalCalls.h"
#include "Platform/ScriptingRuntime/Objects.h"
#include "Runtime/Canvas/CanvasManager.h"
#include "Runtime/Mono/ScriptingAPI.h"
#include "Runtime/Mono/ScriptingObjectWrapper.h"
#include "Runtime/ObjectModel/ClassRegistry.h"
#include "Runtime/ObjectModel/GameObjectUtility.h"
#include "ScriptApi/Animation/Animator.h"
#include "ScriptApi/Core/GameObject.h"
#include "ScriptApi/Core/RectTransform.h"
#include "ScriptApi/Rendering/Canvas.h"
#include "ScriptApi/Rendering/CanvasRenderer.h"
#include "ScriptApi/Tests/ScriptApiTestEnvironment.h"
#include "ScriptApi/Widgets/Controls/Selectable.h"
#include "ScriptApi/Widgets/EventSystem/EventSystem.h"
#include "ScriptApi/Widgets/EventSystem/PointerEventRecord.h"
#include "ScriptApi/Widgets/Graphics/Graphic.h"
#include "ScriptApi/Widgets/Graphics/Image.h"
#include "ScriptApi/Widgets/Tests/WidgetTestScripts.h"

#include <gtest/gtest.h>

#include <sstream>

namespace WidgetsTests
{
namespace
{
std::string NameOf(RadirEngine::Component* component)
{
    return component->get_gameObject()->get_name()->ToUTF8();
}
} // namespace

// The click is logged before blockOnClick is disabled, so its note comes ahead of anything the
// disabling sets off. The cast is unchecked: the field must hold a Selectable or null.
void ControlListener::OnClick()
{
    WidgetLog().push_back(NameOf(this) + ":click");
    if (blockOnClick != nullptr)
        static_cast<RadirEngine::UI::Selectable*>(blockOnClick)->SetInteractable(false);
}

void ControlListener::OnSwitch(bool on)
{
    WidgetLog().push_back(NameOf(this) + (on ? ":true" : ":false"));
}

void ControlListener::OnValue(float value)
{
    std::ostringstream text;
    // Stream formatting drops trailing zeros: 0.5f is logged as "0.5" and 1.0f as "1", where
    // std::to_string would give "0.500000". Expected strings have to follow this form.
    text << NameOf(this) << ":" << value;
    WidgetLog().push_back(text.str());
}

void ControlListener::OnText(managed::String* text)
{
    // A null string is logged as the word null, while an empty one leaves nothing after the colon.
    WidgetLog().push_back(NameOf(this) + ":" + (text != nullptr ? text->ToUTF8() : "null"));
}

// ListenerMethod finds callbacks by name in this class description, so a new callback needs a
// RADIR_METHOD line as well as a body.
RADIR_MANAGED_CLASS(ControlListener, RadirEngine::MonoBehaviour, "WidgetsTests", "ControlListener")
{
    RADIR_FIELD(blockOnClick);
    RADIR_METHOD(OnClick);
    RADIR_METHOD(OnSwitch);
    RADIR_METHOD(OnValue);
    RADIR_METHOD(OnIndex);
    RADIR_METHOD(OnText);
    RADIR_METHOD(Upper);
    RADIR_METHOD(NoDigits);
}

RadirEngine::GameObject* HookLoggingDropdown::CreateBlocker(RadirEngine::Canvas* rootCanvas)
{
    // Logged before the base call, so hooks that the base calls from inside appear after this
    // note.
    WidgetLog().push_back("CreateBlocker");
    return Dropdown::CreateBlocker(rootCanvas);
}

void HookLoggingDropdown::DestroyBlocker(RadirEngine::GameObject* blocker)
{
    WidgetLog().push_back("DestroyBlocker");
    Dropdown::DestroyBlocker(blocker);
}

RadirEngine::GameObject* HookLoggingDropdown::CreateList(RadirEngine::GameObject* templateObject)
{
    WidgetLog().push_back("CreateList");
    return Dropdown::CreateList(templateObject);
}

void HookLoggingDropdown::DestroyList(RadirEngine::GameObject* list)
{
    WidgetLog().push_back("DestroyList");
    Dropdown::DestroyList(list);
}

RadirEngine::UI::DropdownEntry* HookLoggingDropdown::CreateEntry(RadirEngine::UI::DropdownEntry* entryTemplate)
{
    WidgetLog().push_back("CreateEntry");
    return Dropdown::CreateEntry(entryTemplate);
}

void HookLoggingDropdown::DestroyEntry(RadirEngine::UI::DropdownEntry* entry)
{
    WidgetLog().push_back("DestroyEntry");
    Dropdown::DestroyEntry(entry);
}

RADIR_MANAGED_CLASS(HookLoggingDropdown, RadirEngine::UI::Dropdown, "WidgetsTests", "HookLoggingDropdown")
{
    RADIR_CONSTRUCTOR(Construct).Family();
    RADIR_METHOD(CreateBlocker).Family().Override();
    RADIR_METHOD(DestroyBlocker).Family().Override();
    RADIR_METHOD(CreateList).Family().Override();
    RADIR_METHOD(DestroyList).Family().Override();
    RADIR_METHOD(CreateEntry).Family().Override();
    RADIR_METHOD(DestroyEntry).Family().Override();
}

void HookLoggingScrollRect::SetContentAnchoredPosition(RadirEngine::Vector2 position)
{
    WidgetLog().push_back("content");
    ScrollRect::SetContentAnchoredPosition(position);
}

void HookLoggingScrollRect::SetNormalizedPositionOnAxis(float value, int32_t axis)
{
    // The note holds the axis but not the value, as in "axis:1".
    WidgetLog().push_back("axis:" + std::to_string(axis));
    ScrollRect::SetNormalizedPositionOnAxis(value, axis);
}

RADIR_MANAGED_CLASS(HookLoggingScrollRect, RadirEngine::UI::ScrollRect, "WidgetsTests", "HookLoggingScrollRect")
{
    RADIR_CONSTRUCTOR(Construct).Family();
    RADIR_METHOD(SetContentAnchoredPosition).Family().Override();
    RADIR_METHOD(SetNormalizedPositionOnAxis).Family().Override();
}

namespace
{
// Shared by the slider and the scrollbar so that their notes look alike: 0.25 with the flag set
// gives "set:0.25:1".
std::string SetNote(float input, bool flag)
{
    std::ostringstream note;
    note << "set:" << input << ":" << (flag ? 1 : 0);
    return note.str();
}
} // namespace

void HookLoggingSlider::SetValue(float input, bool notify)
{
    // The note holds the value as it was requested, before the base method can adjust it.
    WidgetLog().push_back(SetNote(input, notify));
    Slider::SetValue(input, notify);
}

RADIR_MANAGED_CLASS(HookLoggingSlider, RadirEngine::UI::Slider, "WidgetsTests", "HookLoggingSlider")
{
    RADIR_CONSTRUCTOR(Construct).Family();
    RADIR_METHOD(SetValue).Family().Override();
}

void HookLoggingScrollbar::Set(float input, bool sendCallback)
{
    WidgetLog().push_back(SetNote(input, sendCallback));
    Scrollbar::Set(input, sendCallback);
}

RADIR_MANAGED_CLASS(HookLoggingScrollbar, RadirEngine::UI::Scrollbar, "WidgetsTests", "HookLoggingScrollbar")
{
    RADIR_CONSTRUCTOR(Construct).Family();
    RADIR_METHOD(Set).Family().Override();
}

char16_t ControlListener::Upper(managed::String* /*text*/, int32_t /*index*/, char16_t added)
{
    // Shifts the letters a to z alone: 'b' becomes 98 - 97 + 65 = 66, which is 'B'. Other
    // characters, accented letters included, come back unchanged.
    return added >= u'a' && added <= u'z' ? char16_t(added - u'a' + u'A') : added;
}

char16_t ControlListener::NoDigits(managed::String* /*text*/, int32_t /*index*/, char16_t added)
{
    // A digit comes back as the zero character, so '7' is replaced while 'x' stays 'x'.
    return added >= u'0' && added <= u'9' ? u'\0' : added;
}

std::vector<std::string>& AnimatorLog()
{
    // One log serves the whole program and outlives each test, which is why SetUp clears it.
    static std::vector<std::string> log;
    return log;
}

bool& AnimatorHasController()
{
    // Returned by reference so that a test can write false and have ControllerNative answer null.
    static bool has = true;
    return has;
}

RADIR_IMPLEMENT_OBJECT_CLASS(stand_in::Animator)

namespace
{
std::string TriggerText(managed::String* name)
{
    return name != nullptr ? name->ToUTF8() : "null";
}

void ResetTriggerNative(RadirEngine::Animator*, managed::String* name)
{
    // The animator argument is ignored, so the notes of two animators cannot be told apart.
    AnimatorLog().push_back("reset " + TriggerText(name));
}

void SetTriggerNative(RadirEngine::Animator*, managed::String* name)
{
    AnimatorLog().push_back("set " + TriggerText(name));
}

// A controller wrapper sharing the animator's native object, so that it counts as alive.
RadirEngine::RuntimeAnimatorController* ControllerNative(RadirEngine::Animator* animator)
{
    if (!AnimatorHasController())
        return nullptr;
    // A new wrapper is made on each call, so two calls give different managed objects with the
    // same native pointer.
    auto* controller = static_cast<RadirEngine::RuntimeAnimatorController*>(
        managed::NewObject(managed::ClassOf<RadirEngine::RuntimeAnimatorController>()));
    controller->instanceID = animator->instanceID;
    controller->cachedPtr = animator->cachedPtr;
    return controller;
}
} // namespace

void RegisterStandInAnimator()
{
    RegisterClassCallbacks(stand_in::Animator::kClassID, &stand_in::Animator::RegisterClass);
}

void ControlTest::AddAnimator(RadirEngine::Component* control)
{
    CoreString error;
    EXPECT_NE(AddComponentByName(ObjectOf(control), "Animator", &error), nullptr) << error.c_str();
}

void ControlTest::SetUp()
{
    GraphicTest::SetUp();
    // The frame driver has to exist before the canvas manager is initialized below; a driver made
    // afterwards would lack the canvas hooks.
    m_Frames.emplace();
    // The driver starts from empty hooks: the canvas installs its own again.
    UI::InitializeCanvasManager();
    // Each call keeps the function it first resolved: these stay for the whole program.
    managed::InternalCalls::Replace(
        "RadirEngine.Animator::ResetTriggerString", reinterpret_cast<const void*>(&ResetTriggerNative));
    managed::InternalCalls::Replace(
        "RadirEngine.Animator::SetTriggerString", reinterpret_cast<const void*>(&SetTriggerNative));
    managed::InternalCalls::Replace(
        "RadirEngine.Animator::get_runtimeAnimatorController", reinterpret_cast<const void*>(&ControllerNative));
    // The log and the switch are program-wide, so what the previous test left in them is reset
    // here.
    AnimatorLog().clear();
    AnimatorHasController() = true;
    m_Canvas = &NewCanvas();
}

void ControlTest::TearDown()
{
    // The current event system is static state. It is cleared so that the next test does not start
    // with one from this test.
    RadirEngine::UI::EventSystem::SetCurrent(nullptr);
    GraphicTest::TearDown();
    // The driver goes last, so it still exists while the base tears down.
    m_Frames.reset();
}

managed::Object* ControlTest::NewControlOfClass(
    const char* name, managed::Class* klass, float x, float y, float width, float height, Radir::GameObject* parent)
{
    // A null parent means the canvas of the fixture.
    Radir::GameObject& drawn = NewDrawn(name, parent != nullptr ? *parent : *m_Canvas, width, height);
    RectOf(drawn)->set_anchoredPosition({x, y});
    // The Image goes on before the control, so the object already has a graphic when the control
    // class is added.
    Add<RadirEngine::UI::Image>(drawn);
    return AddScript(drawn, klass);
}

Radir::GameObject& ControlTest::ObjectOf(RadirEngine::Component* component)
{
    // Goes from the component to its managed game object and on to the native one. The pointer is
    // dereferenced at once, so that object must still be alive.
    return *static_cast<Radir::GameObject*>(ScriptingObjectGetCachedPtr(component->get_gameObject()));
}

RadirEngine::Color ControlTest::Shown(RadirEngine::UI::Selectable* control)
{
    // Reads the colour held by the renderer, not the one set on the graphic. The control needs a
    // target graphic that has a renderer.
    return control->GetTargetGraphic()->GetCanvasRenderer()->GetColor();
}

RadirEngine::UI::EventSystem* ControlTest::MakeEventSystem()
{
    Radir::GameObject& holder = NewRect("EventSystem");
    auto* system = Add<RadirEngine::UI::EventSystem>(holder);
    // Pointer takes its event system from GetCurrent, so a test calls this method before it makes
    // pointer events.
    RadirEngine::UI::EventSystem::SetCurrent(system);
    return system;
}

RadirEngine::UI::PointerEventRecord* ControlTest::Pointer(int32_t button)
{
    auto* pointer = RadirEngine::UI::PointerEventRecord::New(RadirEngine::UI::EventSystem::GetCurrent());
    pointer->SetButton(static_cast<RadirEngine::UI::PointerButton>(button));
    return pointer;
}

ControlListener* ControlTest::Listener(Radir::GameObject& gameObject)
{
    return Add<ControlListener>(gameObject);
}

const managed::Method* ControlTest::ListenerMethod(const char* name)
{
    // The name must match a RADIR_METHOD entry of ControlListener, and the search covers instance
    // methods alone.
    return managed::ClassOf<ControlListener>()->FindMethod(name, -1, managed::kSearchInstanceOnly);
}
} // namespace WidgetsTests
