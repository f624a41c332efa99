/*
 * Drives the event system from scripted input and records what reaches the scripts under test.
 * Input, time and physics natives are replaced by functions that read a single ScriptedInput,
 * which a test fills in before it runs a frame. A frame updates the event system and then clears
 * the one-frame input and moves the clock on. Recorder scripts, and an input module that logs its
 * steps, append to the shared widget log, which tests drain with TakeLog. The fixture resets the
 * input around each test and destroys the objects it made.
 */
#include "ScriptApi/Widgets/Tests/EventSystemTestSupport.h"

#include "Platform/ScriptingRuntime/ClassBuilder.h"
#include "Platform/ScriptingRuntime/InternalCalls.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/ScriptingAPI.h"
#include "Runtime/Mono/ScriptingObjectWrapper.h"
#include "Runtime/ObjectModel/GameObjectUtility.h"
#include "Runtime/ObjectModel/Transform.h"
#include "ScriptApi/Physics/Physics.h"
#include "ScriptApi/Rendering/Camera.h"
#include "ScriptApi/Widgets/EventSystem/InputModuleBase.h"
#include "ScriptApi/Widgets/EventSystem/NavigationEventData.h"
#include "ScriptApi/Widgets/EventSystem/PointerEventRecord.h"
#include "ScriptApi/Widgets/Tests/WidgetTestScripts.h"

#include <cstring>

namespace WidgetsTests
{
using RadirEngine::UI::EventData;
using RadirEngine::UI::NavigationEventData;
using RadirEngine::UI::PointerEventRecord;

// Ends a frame by clearing what lasts a single frame: button and key presses, releases and scroll.
// The mouse position, held buttons, touches and axes stay as they are until the test changes them,
// so a test that scripts a release must also clear the held state itself.
void ScriptedInput::NextFrame(float seconds)
{
    for (int i = 0; i < 3; ++i)
    {
        mouseDown[i] = false;
        mouseUp[i] = false;
    }
    scroll = {};
    buttonsDown.clear();
    keysDown.clear();
    unscaledTime += seconds;
}

// The replaced natives are plain functions with no object to carry state, so they all reach their
// input through this one instance.
ScriptedInput& Scripted()
{
    static ScriptedInput input;
    return input;
}

namespace
{
// A null managed string reads as empty, so the lookups by name below need no null check.
std::string Text(managed::String* text)
{
    return text != nullptr ? text->ToUTF8() : "";
}
// The button arrays hold three entries. Other numbers read as not pressed instead of indexing
// outside the arrays.
bool ValidButton(int32_t button)
{
    return button >= 0 && button < 3;
}

int32_t TouchCount()
{
    return int32_t(Scripted().touches.size());
}
// Uses a checked access, so an index outside the scripted touches throws instead of reading past
// the end.
RadirEngine::Touch GetTouch(int32_t index)
{
    return Scripted().touches.at(size_t(index));
}
// This native returns its vector through a pointer, as does the scroll one, so the replacement has
// to take the same shape.
void MousePosition(RadirEngine::Vector3* position)
{
    *position = Scripted().mouse;
}
void ScrollDelta(RadirEngine::Vector2* delta)
{
    *delta = Scripted().scroll;
}
bool MouseDown(int32_t button)
{
    return ValidButton(button) && Scripted().mouseDown[button];
}
bool MouseUp(int32_t button)
{
    return ValidButton(button) && Scripted().mouseUp[button];
}
bool MouseHeld(int32_t button)
{
    return ValidButton(button) && Scripted().mouseHeld[button];
}
bool MousePresent()
{
    return Scripted().mousePresent;
}
// An axis the test has not set reads 0, the same as a stick at rest.
float AxisRaw(managed::String* name)
{
    const auto found = Scripted().axes.find(Text(name));
    return found != Scripted().axes.end() ? found->second : 0.0f;
}
bool ButtonDown(managed::String* name)
{
    return Scripted().buttonsDown.count(Text(name)) != 0;
}
bool KeyDown(managed::String* name)
{
    return Scripted().keysDown.count(Text(name)) != 0;
}
float UnscaledTime()
{
    return Scripted().unscaledTime;
}
// Ignores the ray and the distance and answers the scripted hits, so a test decides what is struck
// without building colliders. The call is counted and its mask kept even if nothing is hit.
RadirEngine::RaycastHit2DArray* RayIntersectionAll(RadirEngine::Ray*, float, int32_t mask)
{
    ++Scripted().casts;
    Scripted().lastMask = mask;
    // Every test object is on layer 0.
    const std::vector<RadirEngine::RaycastHit2D> none;
    // Bit 0 of the mask stands for layer 0. A mask of 5 (binary 101) contains it and gets the
    // hits; a mask of 4 does not and gets an empty array, not null.
    const std::vector<RadirEngine::RaycastHit2D>& hits = (mask & 1) != 0 ? Scripted().hits2D : none;
    auto* array = RadirEngine::RaycastHit2DArray::New(int64_t(hits.size()));
    for (size_t i = 0; i < hits.size(); ++i)
        array->Data()[i] = hits[i];
    return array;
}
// The 3D counterpart, with its own list of hits. It shares the call counter and the last mask with
// the 2D cast, so after both have run the mask is that of the later one.
RadirEngine::RaycastHitArray* RaycastAll(
    RadirEngine::Vector3*, RadirEngine::Vector3*, float, int32_t mask, RadirEngine::QueryTriggerInteraction)
{
    ++Scripted().casts;
    Scripted().lastMask = mask;
    const std::vector<RadirEngine::RaycastHit> none;
    const std::vector<RadirEngine::RaycastHit>& hits = (mask & 1) != 0 ? Scripted().hits3D : none;
    auto* array = RadirEngine::RaycastHitArray::New(int64_t(hits.size()));
    for (size_t i = 0; i < hits.size(); ++i)
        array->Data()[i] = hits[i];
    return array;
}
// Scripted 2D hits have no physics body behind them, so a collider asked for its rigidbody answers
// null.
managed::Object* NoRigidbody(managed::Object*)
{
    return nullptr;
}

// The cast drops the function's type, so the compiler cannot check it against the native it
// replaces. Parameters and return type must match what the managed side calls.
template<class F> void Put(const char* name, F function)
{
    managed::InternalCalls::Replace(name, reinterpret_cast<const void*>(function));
}

// The name lives on the native object. A script whose native half is gone is logged as "?" instead
// of being dereferenced.
std::string NameOf(const managed::Object* self)
{
    const ::Object* native = ScriptingObjectGetCachedPtr(const_cast<managed::Object*>(self));
    return native != nullptr ? native->GetName() : "?";
}
// Builds the "<object>:<event>" form that tests compare against, such as "target:down".
void Note(const managed::Object* self, const std::string& event)
{
    WidgetLog().push_back(NameOf(self) + ":" + event);
}
} // namespace

// The strings are the keys under which the natives are looked up, so they must match the
// internal-call names exactly, including the INTERNAL_ prefixes.
void InstallScriptedInput()
{
    Put("RadirEngine.Input::get_touchCount", &TouchCount);
    Put("RadirEngine.Input::GetTouch", &GetTouch);
    Put("RadirEngine.Input::INTERNAL_get_mousePosition", &MousePosition);
    Put("RadirEngine.Input::INTERNAL_get_mouseScrollDelta", &ScrollDelta);
    Put("RadirEngine.Input::GetMouseButtonDown", &MouseDown);
    Put("RadirEngine.Input::GetMouseButtonUp", &MouseUp);
    Put("RadirEngine.Input::GetMouseButton", &MouseHeld);
    Put("RadirEngine.Input::get_mousePresent", &MousePresent);
    Put("RadirEngine.Input::GetAxisRaw", &AxisRaw);
    Put("RadirEngine.Input::GetButtonDown", &ButtonDown);
    Put("RadirEngine.Input::GetKeyDownString", &KeyDown);
    Put("RadirEngine.Time::get_unscaledTime", &UnscaledTime);
    Put("RadirEngine.Physics2D::INTERNAL_CALL_GetRayIntersectionAll", &RayIntersectionAll);
    Put("RadirEngine.Physics::INTERNAL_CALL_RaycastAll", &RaycastAll);
    Put("RadirEngine.Collider2D::get_attachedRigidbody", &NoRigidbody);
}

// Gives the touch the same raw and current position. Fields not set here are zero from the
// initialiser.
RadirEngine::Touch MakeTouch(int32_t fingerId, float x, float y, int32_t phase, RadirEngine::Vector2 delta)
{
    RadirEngine::Touch touch {};
    touch.m_FingerId = fingerId;
    touch.m_Position = {x, y};
    touch.m_RawPosition = {x, y};
    touch.m_PositionDelta = delta;
    touch.m_Phase = phase;
    return touch;
}

void PressRecorder::HandlePointerDown(PointerEventRecord*)
{
    Note(this, "down");
}
void PressRecorder::HandlePointerUp(PointerEventRecord*)
{
    Note(this, "up");
}
// The click count is part of the note, so the second click of a double click reads "click2" and
// can be told from a single one.
void PressRecorder::HandlePointerClick(PointerEventRecord* eventData)
{
    Note(this, "click" + std::to_string(eventData->GetClickCount()));
}
// Takes clicks without handling the press or the release, unlike PressRecorder, which covers
// objects that listen for the click alone.
void ClickRecorder::HandlePointerClick(PointerEventRecord* eventData)
{
    Note(this, "click" + std::to_string(eventData->GetClickCount()));
}
void DragRecorder::HandleInitializeDrag(PointerEventRecord*)
{
    Note(this, "initdrag");
}
void DragRecorder::HandleBeginDrag(PointerEventRecord*)
{
    Note(this, "begindrag");
}
void DragRecorder::HandleDrag(PointerEventRecord*)
{
    Note(this, "drag");
}
void DragRecorder::HandleEndDrag(PointerEventRecord*)
{
    Note(this, "enddrag");
}
void DragRecorder::HandleDrop(PointerEventRecord*)
{
    Note(this, "drop");
}
void HoverRecorder::HandlePointerEnter(PointerEventRecord*)
{
    Note(this, "enter");
}
void HoverRecorder::HandlePointerExit(PointerEventRecord*)
{
    Note(this, "exit");
}
// With `reselect` set, changes the selection again from inside the select event, to exercise
// nested selection changes. The note is written first, so it precedes whatever the nested change
// logs.
void SelectRecorder::HandleSelect(EventData* eventData)
{
    Note(this, "select");
    if (reselect != nullptr)
        eventData->SetSelectedObject(static_cast<RadirEngine::GameObject*>(reselect));
}
// The same nested change, made while the old object is being deselected.
void SelectRecorder::HandleDeselect(EventData* eventData)
{
    Note(this, "deselect");
    if (reselect != nullptr)
        eventData->SetSelectedObject(static_cast<RadirEngine::GameObject*>(reselect));
}
void SelectRecorder::HandleUpdateSelected(EventData*)
{
    Note(this, "update");
}
// Logs the direction as its enum number, so expected strings hold a digit after "move".
void SelectRecorder::HandleMove(NavigationEventData* eventData)
{
    Note(this, "move" + std::to_string(int(eventData->GetMoveDirection())));
}
void SelectRecorder::HandleSubmit(EventData*)
{
    Note(this, "submit");
}
void SelectRecorder::HandleCancel(EventData*)
{
    Note(this, "cancel");
}

// The base runs first, then both orders start at the lowest priority. A test that wants this
// raycaster to win over another by order has to raise them.
void StubRaycaster::Construct()
{
    RaycasterBase::Construct();
    sortOrder = kLowestPriority;
    renderOrder = kLowestPriority;
}

// Reports the target for a pointer inside a fixed rectangle in screen coordinates, with no
// geometry or camera involved.
void StubRaycaster::Raycast(PointerEventRecord* pointer, managed::List<RadirEngine::UI::RaycastHitRecord>* results)
{
    const RadirEngine::Vector2 p = pointer->GetPosition();
    auto* hit = static_cast<RadirEngine::GameObject*>(target);
    // A null or destroyed target gives no hit. The bounds are inclusive: with minX 0 and maxX 100,
    // x = 100 hits and x = 100.5 misses.
    if (!RadirEngine::Object::op_Implicit(hit) || !(p.x >= minX && p.x <= maxX && p.y >= minY && p.y <= maxY))
        return;
    RadirEngine::UI::RaycastHitRecord record {};
    record.m_GameObject = hit;
    record.module = this;
    // The index is the number of results already in the list, so a hit added after two others gets
    // index 2.
    record.index = float(results->get_Count());
    record.screenPosition = p;
    results->Add(record);
}

// The interfaces listed here declare which events the script handles. A handler method added to
// the struct also needs its interface and its method entry here.
RADIR_MANAGED_CLASS(PressRecorder, RadirEngine::MonoBehaviour, "", "PressRecorder")
{
    builder.AddInterface<RadirEngine::UI::PointerDownHandler>();
    builder.AddInterface<RadirEngine::UI::PointerUpHandler>();
    builder.AddInterface<RadirEngine::UI::PointerClickHandler>();
    RADIR_METHOD(HandlePointerDown);
    RADIR_METHOD(HandlePointerUp);
    RADIR_METHOD(HandlePointerClick);
}

RADIR_MANAGED_CLASS(ClickRecorder, RadirEngine::MonoBehaviour, "", "ClickRecorder")
{
    builder.AddInterface<RadirEngine::UI::PointerClickHandler>();
    RADIR_METHOD(HandlePointerClick);
}

RADIR_MANAGED_CLASS(DragRecorder, RadirEngine::MonoBehaviour, "", "DragRecorder")
{
    builder.AddInterface<RadirEngine::UI::InitializeDragHandler>();
    builder.AddInterface<RadirEngine::UI::BeginDragHandler>();
    builder.AddInterface<RadirEngine::UI::DragHandler>();
    builder.AddInterface<RadirEngine::UI::EndDragHandler>();
    builder.AddInterface<RadirEngine::UI::DropHandler>();
    RADIR_METHOD(HandleInitializeDrag);
    RADIR_METHOD(HandleBeginDrag);
    RADIR_METHOD(HandleDrag);
    RADIR_METHOD(HandleEndDrag);
    RADIR_METHOD(HandleDrop);
}

RADIR_MANAGED_CLASS(HoverRecorder, RadirEngine::MonoBehaviour, "", "HoverRecorder")
{
    builder.AddInterface<RadirEngine::UI::PointerEnterHandler>();
    builder.AddInterface<RadirEngine::UI::PointerExitHandler>();
    RADIR_METHOD(HandlePointerEnter);
    RADIR_METHOD(HandlePointerExit);
}

RADIR_MANAGED_CLASS(SelectRecorder, RadirEngine::MonoBehaviour, "", "SelectRecorder")
{
    builder.AddInterface<RadirEngine::UI::SelectHandler>();
    builder.AddInterface<RadirEngine::UI::DeselectHandler>();
    builder.AddInterface<RadirEngine::UI::UpdateSelectedHandler>();
    builder.AddInterface<RadirEngine::UI::MoveHandler>();
    builder.AddInterface<RadirEngine::UI::SubmitHandler>();
    builder.AddInterface<RadirEngine::UI::CancelHandler>();
    RADIR_FIELD(reselect);
    RADIR_METHOD(HandleSelect);
    RADIR_METHOD(HandleDeselect);
    RADIR_METHOD(HandleUpdateSelected);
    RADIR_METHOD(HandleMove);
    RADIR_METHOD(HandleSubmit);
    RADIR_METHOD(HandleCancel);
}

// The overrides put these methods in the base class's slots, so a caller that knows just the
// raycaster base still reaches the scripted hit and priorities.
RADIR_MANAGED_CLASS(StubRaycaster, RadirEngine::UI::RaycasterBase, "", "StubRaycaster")
{
    RADIR_FIELD(target);
    RADIR_FIELD(camera);
    RADIR_FIELD(sortOrder);
    RADIR_FIELD(renderOrder);
    RADIR_FIELD(minX);
    RADIR_FIELD(minY);
    RADIR_FIELD(maxX);
    RADIR_FIELD(maxY);
    RADIR_CONSTRUCTOR(Construct);
    RADIR_METHOD(Raycast).Override();
    RADIR_METHOD(GetEventCamera).Override();
    RADIR_METHOD(get_sortOrderPriority).Override();
    RADIR_METHOD(get_renderOrderPriority).Override();
}

// Notes the step and then runs the base version, so the module behaves as usual while the log
// shows the order of its steps.
RadirEngine::UI::MouseState* StepLoggingModule::GetMouseState(int32_t id)
{
    WidgetLog().push_back("mouse");
    return StandaloneInputModule::GetMouseState(id);
}

void StepLoggingModule::ProcessMove(PointerEventRecord* record)
{
    WidgetLog().push_back("move");
    StandaloneInputModule::ProcessMove(record);
}

void StepLoggingModule::ProcessDrag(PointerEventRecord* record)
{
    WidgetLog().push_back("drag");
    StandaloneInputModule::ProcessDrag(record);
}

RADIR_MANAGED_CLASS(StepLoggingModule, RadirEngine::UI::StandaloneInputModule, "", "StepLoggingModule")
{
    using RadirEngine::UI::MouseState;
    RADIR_CONSTRUCTOR(Construct);
    // The cast picks the version that takes an id, since the name alone would be ambiguous if
    // there are overloads.
    RADIR_METHOD_AS(
        "GetMouseState", static_cast<MouseState* (StepLoggingModule::*)(int32_t)>(&StepLoggingModule::GetMouseState))
        .Family()
        .Override();
    RADIR_METHOD(ProcessMove).Family().Override();
    RADIR_METHOD(ProcessDrag).Family().Override();
}

// The natives are replaced after the base set-up. Input and log are reset as well, so leftovers
// from an earlier test cannot show up in this one.
void EventSystemTest::SetUp()
{
    BindingTest::SetUp();
    InstallScriptedInput();
    Scripted() = ScriptedInput {};
    WidgetLog().clear();
}

// Destroys the roots, and their children go with them. The current event system and the scripted
// input are static state that outlives the fixture, so both are reset before the base tears down.
void EventSystemTest::TearDown()
{
    for (Radir::GameObject* gameObject : m_Roots)
        DestroyObjectWithChecks(gameObject, true);
    m_Roots.clear();
    RadirEngine::UI::EventSystem::SetCurrent(nullptr);
    Scripted() = ScriptedInput {};
    BindingTest::TearDown();
}

Radir::GameObject& EventSystemTest::NewObject(const char* name, Radir::GameObject* parent)
{
    Radir::GameObject* gameObject = CreateGameObject(name, "Transform", nullptr);
    // Parentless objects are recorded for TearDown. A child is left out because its parent's
    // destruction already covers it, and listing it would destroy it twice.
    if (parent != nullptr)
        gameObject->GetTransform()->SetParent(parent->GetTransform());
    else
        m_Roots.push_back(gameObject);
    return *gameObject;
}

managed::Object* EventSystemTest::AddScript(Radir::GameObject& gameObject, managed::Class* klass)
{
    CoreString error;
    auto* behaviour = static_cast<MonoBehaviour*>(AddComponent(gameObject, MonoBehaviour::kClassID, klass, &error));
    // A non-fatal check, because the fatal form needs a function that returns void. A failed add
    // therefore reports the engine's error and returns null to the caller.
    EXPECT_NE(behaviour, nullptr) << error.c_str();
    return behaviour != nullptr ? behaviour->GetInstance() : nullptr;
}

// Switches the script through its native behaviour, so the managed object must still have one.
void EventSystemTest::SetEnabled(managed::Object* behaviour, bool enabled)
{
    static_cast<MonoBehaviour*>(ScriptingObjectGetCachedPtr(behaviour))->SetEnabled(enabled);
}

RadirEngine::GameObject* EventSystemTest::Wrapper(Radir::GameObject& gameObject)
{
    return static_cast<RadirEngine::GameObject*>(GetManagedWrapper(&gameObject));
}

std::vector<std::string> EventSystemTest::TakeLog()
{
    std::vector<std::string> log;
    log.swap(WidgetLog());
    return log;
}

// Pass null to get a system without an input module. Otherwise the name is looked up in the
// RadirEngine.UI namespace.
RadirEngine::UI::EventSystem* EventSystemTest::MakeEventSystem(const char* moduleClass)
{
    Radir::GameObject& holder = NewObject("EventSystem");
    m_System = Add<RadirEngine::UI::EventSystem>(holder);
    if (moduleClass != nullptr)
        AddScript(holder, ScriptingClassFromName("", "RadirEngine.UI", moduleClass));
    // Runs one update without moving the clock, so the system has been through an update before
    // the test's first frame. It also clears one-frame input, so presses must be scripted after
    // this call.
    Frame(0.0f);
    return m_System;
}

// The object is both the holder of the raycaster and what it reports as hit.
StubRaycaster* EventSystemTest::AddRaycaster(Radir::GameObject& target, float minX, float minY, float maxX, float maxY)
{
    auto* raycaster = Add<StubRaycaster>(target);
    raycaster->target = Wrapper(target);
    raycaster->minX = minX;
    raycaster->minY = minY;
    raycaster->maxX = maxX;
    raycaster->maxY = maxY;
    return raycaster;
}

// The update sees the input and the time as the test left them, and the clock moves afterwards.
// From time 0, Frame(0.2) updates at 0 and leaves the clock at 0.2. MakeEventSystem must have run
// first, since it sets m_System.
void EventSystemTest::Frame(float seconds)
{
    m_System->Update();
    Scripted().NextFrame(seconds);
}
} // namespace WidgetsTests
