#include "ScriptApi/Widgets/EventSystem/InputModuleBase.h"

#include "Platform/ScriptingRuntime/ClassBuilder.h"
#include "Platform/ScriptingRuntime/Exception.h"
#include "Platform/ScriptingRuntime/VirtualCall.h"
#include "ScriptApi/Core/GameObject.h"
#include "ScriptApi/Core/Transform.h"
#include "ScriptApi/Widgets/EventSystem/EventDispatch.h"
#include "ScriptApi/Widgets/EventSystem/EventSystem.h"
#include "ScriptApi/Widgets/EventSystem/PointerEventRecord.h"
#include "ScriptApi/Widgets/WidgetsNames.h"

#include <cmath>

namespace RadirEngine::UI
{
using RadirEngine::Object;

void InputModuleBase::Construct()
{
    ComponentBase::Construct();
    m_RaycastResultCache = managed::List<RaycastHitRecord>::New();
}

void InputModuleBase::Process()
{
    managed::RaiseMissingMethod("Process");
}

NavigationEventData* InputModuleBase::GetNavigationEventData(float x, float y, float deadZone)
{
    if (m_AxisEventData == nullptr)
        m_AxisEventData = NavigationEventData::New(m_EventSystem);
    m_AxisEventData->Reset();
    m_AxisEventData->SetMoveVector({x, y});
    m_AxisEventData->SetMoveDirection(GetMoveDirection(x, y, deadZone));
    return m_AxisEventData;
}

EventData* InputModuleBase::GetBaseEventData()
{
    if (m_BaseEventData == nullptr)
        m_BaseEventData = EventData::New(m_EventSystem);
    m_BaseEventData->Reset();
    return m_BaseEventData;
}

bool InputModuleBase::WantsActivation()
{
    return get_enabled() && get_gameObject()->get_activeInHierarchy();
}

managed::String* InputModuleBase::Describe()
{
    return managed::String::NewFromUTF8(GetClass()->GetFullName().c_str());
}

void InputModuleBase::OnEnable()
{
    ComponentBase::OnEnable();
    m_EventSystem = get_gameObject()->GetComponent<EventSystem>();
    if (Object::op_Implicit(m_EventSystem))
        m_EventSystem->RefreshModules();
}

void InputModuleBase::OnDisable()
{
    if (Object::op_Implicit(m_EventSystem))
        m_EventSystem->RefreshModules();
    ComponentBase::OnDisable();
}

RaycastHitRecord InputModuleBase::FindFirstHit(managed::List<RaycastHitRecord>* hits)
{
    for (int32_t i = 0; i < hits->get_Count(); ++i)
    {
        const RaycastHitRecord hit = hits->get_Item(i);
        if (Object::op_Implicit(hit.m_GameObject))
            return hit;
    }
    RaycastHitRecord cleared {};
    return cleared;
}

MoveDirection InputModuleBase::GetMoveDirection(float x, float y, float deadZone)
{
    // A NaN axis fails every comparison and so counts as no direction.
    if (!(x * x + y * y >= deadZone * deadZone))
        return MoveDirection::None;
    if (std::fabs(x) > std::fabs(y))
        return x > 0.0f ? MoveDirection::Right : MoveDirection::Left;
    return y > 0.0f ? MoveDirection::Up : MoveDirection::Down;
}

GameObject* InputModuleBase::FindCommonAncestor(GameObject* a, GameObject* b)
{
    if (!Object::op_Implicit(a) || !Object::op_Implicit(b))
        return nullptr;
    for (Transform* aUp = a->get_transform(); aUp != nullptr; aUp = aUp->get_parent())
    {
        for (Transform* bUp = b->get_transform(); bUp != nullptr; bUp = bUp->get_parent())
        {
            if (Object::SameEngineObject(aUp, bUp))
                return aUp->get_gameObject();
        }
    }
    return nullptr;
}

void InputModuleBase::UpdateHover(PointerEventRecord* pointer, GameObject* newEnterTarget)
{
    EventFunction<PointerExitHandler>* exit = EventDispatch::get_pointerExitHandler();
    managed::List<GameObject*>* hovered = pointer->hovered;
    if (!Object::op_Implicit(newEnterTarget) || !Object::op_Implicit(pointer->m_PointerEnter))
    {
        for (int32_t i = 0; i < hovered->get_Count(); ++i)
            EventDispatch::Dispatch<PointerExitHandler>(hovered->get_Item(i), pointer, exit);
        hovered->Clear();
        if (!Object::op_Implicit(newEnterTarget))
        {
            pointer->m_PointerEnter = nullptr;
            return;
        }
    }
    if (pointer->m_PointerEnter == newEnterTarget && Object::op_Implicit(newEnterTarget))
        return;
    GameObject* common = FindCommonAncestor(pointer->m_PointerEnter, newEnterTarget);
    Transform* commonTransform = Object::op_Implicit(common) ? common->get_transform() : nullptr;
    if (Object::op_Implicit(pointer->m_PointerEnter))
    {
        for (Transform* t = pointer->m_PointerEnter->get_transform(); t != nullptr; t = t->get_parent())
        {
            if (commonTransform != nullptr && Object::SameEngineObject(t, commonTransform))
                break;
            GameObject* left = t->get_gameObject();
            EventDispatch::Dispatch<PointerExitHandler>(left, pointer, exit);
            hovered->Remove(left);
        }
    }
    pointer->m_PointerEnter = newEnterTarget;
    EventFunction<PointerEnterHandler>* enter = EventDispatch::get_pointerEnterHandler();
    for (Transform* t = newEnterTarget->get_transform(); t != nullptr; t = t->get_parent())
    {
        GameObject* entered = t->get_gameObject();
        if (Object::SameEngineObject(entered, common))
            break;
        EventDispatch::Dispatch<PointerEnterHandler>(entered, pointer, enter);
        hovered->Add(entered);
    }
}

void InputModuleBase::ProcessModule(InputModuleBase* module)
{
    managed::CallVirtual<&InputModuleBase::Process>(module);
}

NavigationEventData* InputModuleBase::NavigationEventDataOf(InputModuleBase* module, float x, float y, float deadZone)
{
    return managed::CallVirtual<&InputModuleBase::GetNavigationEventData>(module, x, y, deadZone);
}

EventData* InputModuleBase::BaseEventDataOf(InputModuleBase* module)
{
    return managed::CallVirtual<&InputModuleBase::GetBaseEventData>(module);
}

bool InputModuleBase::IsPointerOverObjectOf(InputModuleBase* module, int32_t pointerId)
{
    return managed::CallVirtual<&InputModuleBase::IsPointerOverObject>(module, pointerId);
}

bool InputModuleBase::WantsActivationOf(InputModuleBase* module)
{
    return managed::CallVirtual<&InputModuleBase::WantsActivation>(module);
}

void InputModuleBase::DeactivateModule(InputModuleBase* module)
{
    managed::CallVirtual<&InputModuleBase::OnDeactivate>(module);
}

void InputModuleBase::ActivateModule(InputModuleBase* module)
{
    managed::CallVirtual<&InputModuleBase::OnActivate>(module);
}

void InputModuleBase::TickModule(InputModuleBase* module)
{
    managed::CallVirtual<&InputModuleBase::Tick>(module);
}

bool InputModuleBase::IsSupportedBy(InputModuleBase* module)
{
    return managed::CallVirtual<&InputModuleBase::IsSupported>(module);
}

managed::String* InputModuleBase::DescribeModule(InputModuleBase* module)
{
    return managed::CallVirtual<&InputModuleBase::Describe>(module);
}

RADIR_MANAGED_CLASS(InputModuleBase, ComponentBase, kWidgetsNamespace, "InputModuleBase")
{
    builder.Abstract();
    RADIR_FIELD(m_RaycastResultCache).Private();
    RADIR_FIELD(m_AxisEventData).Private();
    RADIR_FIELD(m_EventSystem).Private();
    RADIR_FIELD(m_BaseEventData).Private();
    RADIR_CONSTRUCTOR(Construct).Family();
    RADIR_METHOD(Process).Abstract();
    RADIR_METHOD(GetNavigationEventData).Family().Virtual();
    RADIR_METHOD(GetBaseEventData).Family().Virtual();
    RADIR_METHOD(IsPointerOverObject).Virtual();
    RADIR_METHOD(WantsActivation).Virtual();
    RADIR_METHOD(OnDeactivate).Virtual();
    RADIR_METHOD(OnActivate).Virtual();
    RADIR_METHOD(Tick).Virtual();
    RADIR_METHOD(IsSupported).Virtual();
    RADIR_METHOD(Describe).Virtual();
    RADIR_METHOD(GetEventSystem);
    RADIR_METHOD(OnEnable).Family().Override();
    RADIR_METHOD(OnDisable).Family().Override();
    RADIR_METHOD(FindFirstHit);
    RADIR_METHOD_AS("GetMoveDirection", static_cast<MoveDirection (*)(float, float)>(&InputModuleBase::GetMoveDirection));
    RADIR_METHOD_AS(
        "GetMoveDirection", static_cast<MoveDirection (*)(float, float, float)>(&InputModuleBase::GetMoveDirection));
    RADIR_METHOD(FindCommonAncestor);
    RADIR_METHOD(UpdateHover).Family();
}
} // namespace RadirEngine::UI
