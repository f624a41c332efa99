#pragma once

#include "Runtime/ObjectModel/Behaviour.h"
#include "Runtime/Player/Tests/PlayerFrameDriver.h"
#include "ScriptApi/Core/MonoBehaviour.h"
#include "ScriptApi/Math/Color.h"
#include "ScriptApi/Widgets/Controls/Dropdown.h"
#include "ScriptApi/Widgets/Controls/Scrollbar.h"
#include "ScriptApi/Widgets/Controls/Slider.h"
#include "ScriptApi/Widgets/Scrolling/ScrollRect.h"
#include "ScriptApi/Widgets/Tests/GraphicTestSupport.h"

#include <optional>
#include <string>
#include <vector>

namespace RadirEngine::UI
{
struct EventSystem;
struct PointerEventRecord;
struct Selectable;
} // namespace RadirEngine::UI

// Controls on an overlay canvas in real player frames: each a rect with an image as its target graphic, and a listener
// script that notes the events it is wired to.
namespace WidgetsTests
{
// Registers the test program's stand-in `Animator` class (its trigger natives record their calls).
void RegisterStandInAnimator();

// Notes "<object>:click", "<object>:true|false" and "<object>:<value>" (of a float, an index or a text); with
// `blockOnClick` set, a click makes that control non-interactable.
struct ControlListener : RadirEngine::MonoBehaviour
{
    managed::Object* blockOnClick; // a Selectable

    void OnClick();
    void OnSwitch(bool on);
    void OnValue(float value);
    void OnIndex(int32_t value) { OnValue(float(value)); }
    void OnText(managed::String* text);
    // Input field validators: one upper-cases ASCII letters, the other refuses digits.
    static char16_t Upper(managed::String* text, int32_t index, char16_t added);
    static char16_t NoDigits(managed::String* text, int32_t index, char16_t added);
};
RADIR_MANAGED_TYPE(ControlListener);

// A dropdown that overrides its six list steps, the way a game's own dropdown would; each notes its
// name and runs the base step.
struct HookLoggingDropdown : RadirEngine::UI::Dropdown
{
    void Construct() { Dropdown::Construct(); }
    RadirEngine::GameObject* CreateBlocker(RadirEngine::Canvas* rootCanvas);
    void DestroyBlocker(RadirEngine::GameObject* blocker);
    RadirEngine::GameObject* CreateList(RadirEngine::GameObject* templateObject);
    void DestroyList(RadirEngine::GameObject* list);
    RadirEngine::UI::DropdownEntry* CreateEntry(RadirEngine::UI::DropdownEntry* entryTemplate);
    void DestroyEntry(RadirEngine::UI::DropdownEntry* entry);
};
RADIR_MANAGED_TYPE(HookLoggingDropdown);

// A scroll view that overrides its two position steps; each notes "content" or "axis:<n>" and
// runs the base step.
struct HookLoggingScrollRect : RadirEngine::UI::ScrollRect
{
    void Construct() { ScrollRect::Construct(); }
    void SetContentAnchoredPosition(RadirEngine::Vector2 position);
    void SetNormalizedPositionOnAxis(float value, int32_t axis);
};
RADIR_MANAGED_TYPE(HookLoggingScrollRect);

// A slider and a scroll bar that override their value change; each notes "set:<input>:<0|1>" and
// runs the base step.
struct HookLoggingSlider : RadirEngine::UI::Slider
{
    void Construct() { Slider::Construct(); }
    void SetValue(float input, bool notify);
};
RADIR_MANAGED_TYPE(HookLoggingSlider);

struct HookLoggingScrollbar : RadirEngine::UI::Scrollbar
{
    void Construct() { Scrollbar::Construct(); }
    void Set(float input, bool sendCallback);
};
RADIR_MANAGED_TYPE(HookLoggingScrollbar);

// The animator component as the controls need it: a component of that name, so that the script
// class `Animator` wraps it and GetComponent finds it. The animator's natives, registered under
// their internal-call names, note "reset <name>" and "set <name>" in AnimatorLog(); it has a
// controller while AnimatorHasController() holds.
namespace stand_in
{
class Animator : public Behaviour
{
    RADIR_OBJECT_CLASS(Animator, Behaviour, 95)

public:
    Animator(MemoryLabel label, ObjectCreationMode mode)
        : Super(label, mode)
    {
    }
    void AddToManager() override { }
    void RemoveFromManager() override { }
};
} // namespace stand_in
std::vector<std::string>& AnimatorLog();
bool& AnimatorHasController();

class ControlTest : public GraphicTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    // A `width` x `height` control centred at (x, y) from the canvas centre, with an image.
    template<class T>
    T* NewControl(const char* name, float x = 0.0f, float y = 0.0f, float width = 40.0f, float height = 20.0f,
        Radir::GameObject* parent = nullptr)
    {
        return static_cast<T*>(NewControlOfClass(name, managed::ClassOf<T>(), x, y, width, height, parent));
    }
    managed::Object* NewControlOfClass(const char* name, managed::Class* klass, float x, float y, float width,
        float height, Radir::GameObject* parent);
    static Radir::GameObject& ObjectOf(RadirEngine::Component* component);
    // The colour the control's target graphic shows (its canvas renderer's).
    static RadirEngine::Color Shown(RadirEngine::UI::Selectable* control);
    static std::vector<float> Channels(RadirEngine::Color colour) { return {colour.r, colour.g, colour.b, colour.a}; }
    RadirEngine::UI::EventSystem* MakeEventSystem();
    // A left-button pointer record of the current system (or none).
    static RadirEngine::UI::PointerEventRecord* Pointer(int32_t button = 0);
    // A listener on the object, and the action of one of its methods.
    ControlListener* Listener(Radir::GameObject& gameObject);
    static const managed::Method* ListenerMethod(const char* name);
    // An animator on the control's object.
    static void AddAnimator(RadirEngine::Component* control);

    Radir::GameObject* m_Canvas = nullptr;
    // Real frames, for the fades and the button's submit routine.
    std::optional<PlayerFrameDriver> m_Frames;
};
} // namespace WidgetsTests
