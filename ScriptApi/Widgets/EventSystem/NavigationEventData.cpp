#include "ScriptApi/Widgets/EventSystem/NavigationEventData.h"

#include "Platform/ScriptingRuntime/ClassBuilder.h"
#include "ScriptApi/Events/EventCallBase.h"
#include "ScriptApi/Widgets/EventSystem/EventSystem.h"
#include "ScriptApi/Widgets/WidgetsNames.h"

namespace RadirEngine::UI
{
void NavigationEventData::Construct(EventSystem* eventSystem)
{
    EventData::Construct(eventSystem);
    m_MoveVector = {0.0f, 0.0f};
    m_MoveDir = MoveDirection::None;
}

NavigationEventData* NavigationEventData::New(EventSystem* eventSystem)
{
    auto* record = Events::AllocateObject<NavigationEventData>();
    record->Construct(eventSystem);
    return record;
}

RADIR_MANAGED_ENUM(MoveDirection, kWidgetsNamespace, "MoveDirection")

RADIR_MANAGED_CLASS(NavigationEventData, EventData, kWidgetsNamespace, "NavigationEventData")
{
    RADIR_FIELD(m_MoveVector).Private();
    RADIR_FIELD(m_MoveDir).Private();
    RADIR_CONSTRUCTOR(Construct);
    RADIR_METHOD(GetMoveVector);
    RADIR_METHOD(SetMoveVector);
    RADIR_METHOD(GetMoveDirection);
    RADIR_METHOD(SetMoveDirection);
}
} // namespace RadirEngine::UI
