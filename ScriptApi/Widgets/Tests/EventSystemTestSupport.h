#pragma once

#include "Runtime/ObjectModel/GameObject.h"
#include "ScriptApi/Input/Input.h"
#include "ScriptApi/Physics/Physics.h"
#include "ScriptApi/Physics/Physics2D.h"
#include "ScriptApi/Tests/BindingTestSupport.h"
#include "ScriptApi/Widgets/EventSystem/EventHandlers.h"
#include "ScriptApi/Widgets/EventSystem/EventSystem.h"
#include "ScriptApi/Widgets/EventSystem/RaycasterBase.h"
#include "ScriptApi/Widgets/EventSystem/StandaloneInputModule.h"

#include <map>
#include <set>
#include <string>
#include <vector>

// The event system's tests: a scripted frame of input behind the script API's input calls, script
// components that note the events they get, and a raycaster that hits one object in a screen box.
namespace WidgetsTests
{
// What the input calls answer this frame. Tests set it before each event-system frame.
struct ScriptedInput
{
    std::vector<RadirEngine::Touch> touches;
    RadirEngine::Vector3 mouse {};
    RadirEngine::Vector2 scroll {};
    bool mouseDown[3] {};
    bool mouseUp[3] {};
    bool mouseHeld[3] {};
    bool mousePresent = false;
    std::map<std::string, float> axes;
    std::set<std::string> buttonsDown;
    std::set<std::string> keysDown;
    float unscaledTime = 0.0f;
    // What the 2D and 3D ray casts answer (nothing for a mask without layer 0, where every test
    // object is), and the layer mask they were last asked with.
    std::vector<RadirEngine::RaycastHit2D> hits2D;
    std::vector<RadirEngine::RaycastHit> hits3D;
    int32_t lastMask = 0;
    int32_t casts = 0;

    // Ends a frame: the went-down and went-up states and the scroll clear, held states stay.
    void NextFrame(float seconds);
};
ScriptedInput& Scripted();
// Puts the scripted natives in place of the input, time and ray-cast calls (in every test that
// uses them, before the first script call resolves them).
void InstallScriptedInput();

RadirEngine::Touch MakeTouch(int32_t fingerId, float x, float y, int32_t phase, RadirEngine::Vector2 delta = {});

// Notes "<object>:<event>" for each pointer press event (down, up, click with its click count).
struct PressRecorder : RadirEngine::MonoBehaviour
{
    void HandlePointerDown(RadirEngine::UI::PointerEventRecord* eventData);
    void HandlePointerUp(RadirEngine::UI::PointerEventRecord* eventData);
    void HandlePointerClick(RadirEngine::UI::PointerEventRecord* eventData);
};
RADIR_MANAGED_TYPE(PressRecorder);

// A click handler only.
struct ClickRecorder : RadirEngine::MonoBehaviour
{
    void HandlePointerClick(RadirEngine::UI::PointerEventRecord* eventData);
};
RADIR_MANAGED_TYPE(ClickRecorder);

struct DragRecorder : RadirEngine::MonoBehaviour
{
    void HandleInitializeDrag(RadirEngine::UI::PointerEventRecord* eventData);
    void HandleBeginDrag(RadirEngine::UI::PointerEventRecord* eventData);
    void HandleDrag(RadirEngine::UI::PointerEventRecord* eventData);
    void HandleEndDrag(RadirEngine::UI::PointerEventRecord* eventData);
    void HandleDrop(RadirEngine::UI::PointerEventRecord* eventData);
};
RADIR_MANAGED_TYPE(DragRecorder);

struct HoverRecorder : RadirEngine::MonoBehaviour
{
    void HandlePointerEnter(RadirEngine::UI::PointerEventRecord* eventData);
    void HandlePointerExit(RadirEngine::UI::PointerEventRecord* eventData);
};
RADIR_MANAGED_TYPE(HoverRecorder);

// Selection and navigation events; with `reselect` set, a select or deselect tries to select that
// object from inside the handler.
struct SelectRecorder : RadirEngine::MonoBehaviour
{
    managed::Object* reselect; // a GameObject

    void HandleSelect(RadirEngine::UI::EventData* eventData);
    void HandleDeselect(RadirEngine::UI::EventData* eventData);
    void HandleUpdateSelected(RadirEngine::UI::EventData* eventData);
    void HandleMove(RadirEngine::UI::NavigationEventData* eventData);
    void HandleSubmit(RadirEngine::UI::EventData* eventData);
    void HandleCancel(RadirEngine::UI::EventData* eventData);
};
RADIR_MANAGED_TYPE(SelectRecorder);

// Hits `target` when the pointer is inside the box; its camera and priorities are set by tests.
struct StubRaycaster : RadirEngine::UI::RaycasterBase
{
    managed::Object* target; // a GameObject
    RadirEngine::Camera* camera;
    int32_t sortOrder;
    int32_t renderOrder;
    float minX;
    float minY;
    float maxX;
    float maxY;

    void Construct();
    void Raycast(RadirEngine::UI::PointerEventRecord* pointer,
        managed::List<RadirEngine::UI::RaycastHitRecord>* results);
    RadirEngine::Camera* GetEventCamera() { return camera; }
    int32_t get_sortOrderPriority() { return sortOrder; }
    int32_t get_renderOrderPriority() { return renderOrder; }
};
RADIR_MANAGED_TYPE(StubRaycaster);

// A module that overrides the pointer steps, the way a game's own module would; it notes "mouse",
// "move" and "drag" and runs the base step.
struct StepLoggingModule : RadirEngine::UI::StandaloneInputModule
{
    void Construct() { StandaloneInputModule::Construct(); }
    RadirEngine::UI::MouseState* GetMouseState(int32_t id);
    void ProcessMove(RadirEngine::UI::PointerEventRecord* record);
    void ProcessDrag(RadirEngine::UI::PointerEventRecord* record);
};
RADIR_MANAGED_TYPE(StepLoggingModule);

// Scene objects for the event-system tests, destroyed with the fixture.
class EventSystemTest : public BindingTests::BindingTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    Radir::GameObject& NewObject(const char* name, Radir::GameObject* parent = nullptr);
    // Adds a script component by its class name in the tests' or the UI library's image.
    template<class T> T* Add(Radir::GameObject& gameObject)
    {
        return static_cast<T*>(AddScript(gameObject, managed::ClassOf<T>()));
    }
    static managed::Object* AddScript(Radir::GameObject& gameObject, managed::Class* klass);
    static void SetEnabled(managed::Object* behaviour, bool enabled);
    static RadirEngine::GameObject* Wrapper(Radir::GameObject& gameObject);
    static std::vector<std::string> TakeLog();

    // An event system with a module of the class on one object; its first frame picks the module.
    RadirEngine::UI::EventSystem* MakeEventSystem(const char* moduleClass);
    // A raycaster hitting the object inside the box (the whole screen by default).
    StubRaycaster* AddRaycaster(
        Radir::GameObject& target, float minX = -1e6f, float minY = -1e6f, float maxX = 1e6f, float maxY = 1e6f);
    // One frame of the current system, then the input moves on by `seconds`.
    void Frame(float seconds = 1.0f / 60.0f);

    RadirEngine::UI::EventSystem* m_System = nullptr;

private:
    std::vector<Radir::GameObject*> m_Roots;
};
} // namespace WidgetsTests
