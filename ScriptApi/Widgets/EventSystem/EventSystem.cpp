/*
 * Runs the UI event loop: it chooses one input module to process input, tracks the selected game
 * object and gathers raycast hits in front-to-back order. Enabling a system makes it the current
 * one if there is none, and only the current system does work in Update. Update ticks the modules
 * that RefreshModules listed, then either switches module or lets the active one process.
 * Selection changes go out through EventDispatch, one at a time under a guard flag.
 * RaycastAllRaycasters merges the hits of the active raycasters and sorts them with
 * CompareRaycastHits.
 */
#include "ScriptApi/Widgets/EventSystem/EventSystem.h"

#include "Platform/ScriptingRuntime/ClassBuilder.h"
#include "ScriptApi/Attributes/ComponentClassAttributes.h"
#include "ScriptApi/Core/GameObject.h"
#include "ScriptApi/Logging/ScriptLog.h"
#include "ScriptApi/Rendering/Camera.h"
#include "ScriptApi/Rendering/SortingLayer.h"
#include "ScriptApi/Serialization/SerializationAttributes.h"
#include "ScriptApi/Widgets/EventSystem/EventData.h"
#include "ScriptApi/Widgets/EventSystem/EventDispatch.h"
#include "ScriptApi/Widgets/EventSystem/InputModuleBase.h"
#include "ScriptApi/Widgets/EventSystem/PointerEventRecord.h"
#include "ScriptApi/Widgets/EventSystem/RaycasterBase.h"
#include "ScriptApi/Widgets/EventSystem/RaycasterRegistry.h"
#include "ScriptApi/Widgets/WidgetsNames.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace RadirEngine::UI
{
namespace
{
using RadirEngine::Object;

// -1 when lhs comes first: the greater value with `greaterFirst`, else the smaller; a NaN comes
// after every number so the order stays total.
int32_t CompareNaNLast(float lhs, float rhs, bool greaterFirst)
{
    const bool lhsNaN = std::isnan(lhs);
    const bool rhsNaN = std::isnan(rhs);
    // Two NaNs tie, so the caller's next rule decides between them.
    if (lhsNaN || rhsNaN)
        return lhsNaN == rhsNaN ? 0 : (lhsNaN ? 1 : -1);
    if (lhs == rhs)
        return 0;
    // With 2 and 5 and greaterFirst set, 2 > 5 is false, which differs from true, so the result is
    // 1 and 5 comes first. With greaterFirst clear the two match, the result is -1 and 2 comes
    // first.
    return (lhs > rhs) == greaterFirst ? -1 : 1;
}

// Gives -1 when lhs is the greater and so comes first: 3 against 7 gives 1. It compares and does
// not subtract, so values far apart cannot overflow.
int32_t GreaterFirst(int32_t lhs, int32_t rhs)
{
    if (lhs == rhs)
        return 0;
    return lhs < rhs ? 1 : -1;
}

// The rules that only apply between two raycasters: camera depth, then the two priorities.
int32_t CompareRaycasters(RaycasterBase* lhs, RaycasterBase* rhs)
{
    Camera* lhsCamera = RaycasterBase::EventCameraOf(lhs);
    Camera* rhsCamera = RaycasterBase::EventCameraOf(rhs);
    // Depth counts only when both raycasters have a live camera; otherwise the priorities alone
    // decide.
    if (Object::op_Implicit(lhsCamera) && Object::op_Implicit(rhsCamera))
    {
        // Any non-zero result settles the order; zero falls through to the next rule.
        // CompareRaycastHits chains its rules in the same way.
        if (const int32_t byDepth = CompareNaNLast(lhsCamera->get_depth(), rhsCamera->get_depth(), true))
            return byDepth;
    }
    if (const int32_t bySortOrder = GreaterFirst(
            RaycasterBase::SortOrderPriorityOf(lhs), RaycasterBase::SortOrderPriorityOf(rhs)))
        return bySortOrder;
    return GreaterFirst(RaycasterBase::RenderOrderPriorityOf(lhs), RaycasterBase::RenderOrderPriorityOf(rhs));
}
} // namespace

void EventSystem::Construct()
{
    ComponentBase::Construct();
    // RefreshModules and Update use the list without a null check, so it must exist from
    // construction on.
    m_SystemInputModules = managed::List<InputModuleBase*>::New();
    m_sendNavigation = true;
    m_DragThreshold = 5;
}

void EventSystem::RefreshModules()
{
    get_gameObject()->GetComponents<InputModuleBase>(m_SystemInputModules);
    // Walks backwards because RemoveAt shifts the later items down. Removing index 1 of 3 moves
    // only item 2, which has been checked already, and the walk goes on at 0.
    for (int32_t i = m_SystemInputModules->get_Count() - 1; i >= 0; --i)
    {
        InputModuleBase* module = m_SystemInputModules->get_Item(i);
        if (!Object::op_Implicit(module) || !ComponentBase::IsActiveComponent(module))
            m_SystemInputModules->RemoveAt(i);
    }
}

// Moves the selection to the target, telling the old object first and then the new one. A null
// target just clears the selection, since a dispatch to a missing object finds no handlers.
void EventSystem::SelectObject(GameObject* target, EventData* eventData)
{
    // A select or deselect handler that tries to change the selection lands here: its request is
    // logged and dropped, not queued.
    if (m_SelectionGuard)
    {
        const std::string message = "Attempting to select " + NameForText(target)
            + " while already selecting an object.";
        ScriptLog::Error(managed::String::NewFromUTF8(message.c_str()));
        return;
    }
    // Each exit below this line has to clear the flag again, or every later selection would be
    // refused. Exceptions that handlers throw are caught inside Dispatch and do not skip the
    // reset.
    m_SelectionGuard = true;
    if (Object::SameEngineObject(target, m_CurrentSelected))
    {
        m_SelectionGuard = false;
        return;
    }
    // Runs before the assignment, so deselect handlers still see the old selection, while select
    // handlers see the new one. An old object that is inactive by now gets no event.
    EventDispatch::Dispatch<DeselectHandler>(m_CurrentSelected, eventData, EventDispatch::get_deselectHandler());
    m_CurrentSelected = target;
    EventDispatch::Dispatch<SelectHandler>(m_CurrentSelected, eventData, EventDispatch::get_selectHandler());
    m_SelectionGuard = false;
}

void EventSystem::SelectObject(GameObject* target)
{
    SelectObject(target, GetCachedEventData());
}

// Made on first use and then reused, so selecting from code does not allocate event data each
// time.
EventData* EventSystem::GetCachedEventData()
{
    if (m_DummyData == nullptr)
        m_DummyData = EventData::New(this);
    return m_DummyData;
}

// Negative when lhs comes first in the sorted list. The rules run from raycaster to sorting layer,
// sorting order, depth, distance and index, each used only when those before it tie.
int32_t EventSystem::CompareRaycastHits(RaycastHitRecord lhs, RaycastHitRecord rhs)
{
    if (lhs.module != rhs.module)
    {
        if (const int32_t byRaycaster = CompareRaycasters(lhs.module, rhs.module))
            return byRaycaster;
    }
    if (lhs.sortingLayer != rhs.sortingLayer)
    {
        // Ranks layers by the value looked up for each ID, not by the IDs themselves; two IDs with
        // the same value fall through to the sorting order.
        if (const int32_t byLayer = GreaterFirst(SortingLayer::GetLayerValueFromID(lhs.sortingLayer),
                SortingLayer::GetLayerValueFromID(rhs.sortingLayer)))
            return byLayer;
    }
    if (const int32_t byOrder = GreaterFirst(lhs.sortingOrder, rhs.sortingOrder))
        return byOrder;
    if (const int32_t byDepth = GreaterFirst(lhs.depth, rhs.depth))
        return byDepth;
    // Here the smaller value wins, so the nearer hit comes first, unlike the rules above.
    if (const int32_t byDistance = CompareNaNLast(lhs.distance, rhs.distance, false))
        return byDistance;
    // A heap sort does not keep the order of equal items, so this last rule is what orders hits
    // that tie on everything else.
    return CompareNaNLast(lhs.index, rhs.index, false);
}

// A heap sort: the camera rule applies only between hits whose raycasters both have a camera, so
// three raycasters can compare in a circle, and a heap sort never leaves the range whatever the
// comparison answers (an introsort's unguarded steps can).
void SortRaycastHits(managed::List<RaycastHitRecord>* hits)
{
    // Sorts in place in the list's own array, bounded by the count so that spare slots beyond it
    // stay out of the sort.
    RaycastHitRecord* first = hits->items->Data();
    RaycastHitRecord* last = first + hits->get_Count();
    // A tie must answer false, as the standard heap functions need a strict ordering.
    const auto before = [](const RaycastHitRecord& lhs, const RaycastHitRecord& rhs)
    { return EventSystem::CompareRaycastHits(lhs, rhs) < 0; };
    std::make_heap(first, last, before);
    std::sort_heap(first, last, before);
}

void EventSystem::RaycastAllRaycasters(PointerEventRecord* pointer, managed::List<RaycastHitRecord>* results)
{
    results->Clear();
    managed::List<RaycasterBase*>* raycasters = RaycasterRegistry::GetAll();
    for (int32_t i = 0; i < raycasters->get_Count(); ++i)
    {
        RaycasterBase* raycaster = raycasters->get_Item(i);
        if (!Object::op_Implicit(raycaster) || !ComponentBase::IsActiveComponent(raycaster))
            continue;
        RaycasterBase::RaycastWith(raycaster, pointer, results);
    }
    // Sorted once after the loop, because hits from different raycasters have to be ranked against
    // each other.
    SortRaycastHits(results);
}

// The answer comes from the active input module; with no live module no pointer counts as being
// over an object.
bool EventSystem::IsPointerOverObject(int32_t pointerId)
{
    if (!Object::op_Implicit(m_CurrentInputModule))
        return false;
    return InputModuleBase::IsPointerOverObjectOf(m_CurrentInputModule, pointerId);
}

managed::String* EventSystem::Describe()
{
    std::string text = "<b>Selected:</b>" + NameForText(m_CurrentSelected) + "\n\n";
    if (Object::op_Implicit(m_CurrentInputModule))
    {
        managed::String* module = InputModuleBase::DescribeModule(m_CurrentInputModule);
        text += module != nullptr ? module->ToUTF8() : "";
    }
    else
    {
        text += "No module";
    }
    return managed::String::NewFromUTF8(text.c_str());
}

void EventSystem::OnEnable()
{
    ComponentBase::OnEnable();
    // The first system enabled keeps the role; one enabled later stays idle because Update returns
    // at once for it.
    if (s_Current == nullptr)
        s_Current = this;
}

void EventSystem::OnDisable()
{
    if (Object::op_Implicit(m_CurrentInputModule))
    {
        InputModuleBase::DeactivateModule(m_CurrentInputModule);
        // Cleared so that a later enable activates a module afresh. If the old pointer stayed,
        // ChangeModule would see the same module and return without activating it.
        m_CurrentInputModule = nullptr;
    }
    // Disabling an idle system must not take the role from the current one.
    if (s_Current == this)
        s_Current = nullptr;
    ComponentBase::OnDisable();
}

// Deactivates the old module before activating the new one. The field still holds the old module
// during both calls and changes only afterwards.
void EventSystem::ChangeModule(InputModuleBase* module)
{
    if (module == m_CurrentInputModule)
        return;
    if (Object::op_Implicit(m_CurrentInputModule))
        InputModuleBase::DeactivateModule(m_CurrentInputModule);
    if (Object::op_Implicit(module))
        InputModuleBase::ActivateModule(module);
    m_CurrentInputModule = module;
}

void EventSystem::Update()
{
    if (s_Current != this)
        return;
    // Every live module is ticked, not just the active one, before any of them is asked whether it
    // wants to take over.
    for (int32_t i = 0; i < m_SystemInputModules->get_Count(); ++i)
    {
        InputModuleBase* module = m_SystemInputModules->get_Item(i);
        if (Object::op_Implicit(module))
            InputModuleBase::TickModule(module);
    }
    for (int32_t i = 0; i < m_SystemInputModules->get_Count(); ++i)
    {
        InputModuleBase* module = m_SystemInputModules->get_Item(i);
        if (!Object::op_Implicit(module))
            continue;
        // The first supported module in list order that wants activation wins. If the active
        // module comes first and still wants it, later ones are not asked; if none wants it, the
        // active module stays.
        if (InputModuleBase::IsSupportedBy(module) && InputModuleBase::WantsActivationOf(module))
        {
            if (module != m_CurrentInputModule)
            {
                ChangeModule(module);
                // A module just switched to is not processed in this update; its processing starts
                // with the next one.
                return;
            }
            break;
        }
    }
    if (m_CurrentInputModule == nullptr)
    {
        // With nothing active and no module asking, the first supported one is taken anyway, so
        // that input has a module to go to.
        for (int32_t i = 0; i < m_SystemInputModules->get_Count(); ++i)
        {
            InputModuleBase* module = m_SystemInputModules->get_Item(i);
            if (Object::op_Implicit(module) && InputModuleBase::IsSupportedBy(module))
            {
                ChangeModule(module);
                return;
            }
        }
        return;
    }
    if (Object::op_Implicit(m_CurrentInputModule))
        InputModuleBase::ProcessModule(m_CurrentInputModule);
}

RADIR_MANAGED_CLASS(EventSystem, ComponentBase, kWidgetsNamespace, "EventSystem")
{
    builder.AddAttribute<ComponentMenuEntryAttribute>(&MakeComponentMenuEntry<"Event/Event System">);
    RADIR_FIELD(m_SystemInputModules).Private();
    RADIR_FIELD(m_CurrentInputModule).Private();
    // The extra name lets data saved under m_Selected still load into this field.
    RADIR_FIELD(m_FirstSelected).Private().Attribute<SerializeField>().FormerlySerializedAs("m_Selected");
    RADIR_FIELD(m_sendNavigation).Private().Attribute<SerializeField>();
    RADIR_FIELD(m_DragThreshold).Private().Attribute<SerializeField>();
    // Has no SerializeField, like the guard and the cached event data below: these hold running
    // state and are not saved with the component.
    RADIR_FIELD(m_CurrentSelected).Private();
    RADIR_FIELD(m_SelectionGuard).Private();
    RADIR_FIELD(m_DummyData).Private();
    RADIR_STATIC_FIELD(s_Current).Private();
    RADIR_CONSTRUCTOR(Construct);
    RADIR_METHOD(GetCurrent);
    RADIR_METHOD(SetCurrent);
    RADIR_METHOD(GetSendsNavigation);
    RADIR_METHOD(SetSendsNavigation);
    RADIR_METHOD(get_pixelDragThreshold);
    RADIR_METHOD(set_pixelDragThreshold);
    RADIR_METHOD(get_currentInputModule);
    RADIR_METHOD(GetFirstSelectedObject);
    RADIR_METHOD(SetFirstSelectedObject);
    RADIR_METHOD(GetSelectedObject);
    RADIR_METHOD(get_lastSelectedGameObject).Obsolete<&EventSystem::kLastSelectedObsolete>();
    RADIR_METHOD(get_alreadySelecting);
    RADIR_METHOD(RefreshModules);
    // The casts pick one overload each, since the bare member name would be ambiguous; both are
    // registered under the same managed name.
    RADIR_METHOD_AS("SelectObject", static_cast<void (EventSystem::*)(GameObject*, EventData*)>(&EventSystem::SelectObject));
    RADIR_METHOD_AS("SelectObject", static_cast<void (EventSystem::*)(GameObject*)>(&EventSystem::SelectObject));
    RADIR_METHOD(GetCachedEventData);
    RADIR_METHOD(CompareRaycastHits);
    RADIR_METHOD(RaycastAllRaycasters);
    RADIR_METHOD_AS("IsPointerOverObject", static_cast<bool (EventSystem::*)(int32_t)>(&EventSystem::IsPointerOverObject));
    RADIR_METHOD_AS("IsPointerOverObject", static_cast<bool (EventSystem::*)()>(&EventSystem::IsPointerOverObject));
    RADIR_METHOD(Describe);
    RADIR_METHOD(OnEnable).Family().Override();
    RADIR_METHOD(OnDisable).Family().Override();
    RADIR_METHOD(Update).Family();
    RADIR_METHOD(ChangeModule).Private();
}
} // namespace RadirEngine::UI
