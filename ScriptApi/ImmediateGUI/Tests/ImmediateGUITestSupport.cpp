#include "ScriptApi/ImmediateGUI/Tests/ImmediateGUITestSupport.h"

#include "Runtime/Player/GUIEvent.h"
#include "ScriptApi/ImmediateGUI/Event.h"
#include "ScriptApi/ImmediateGUI/Tests/ImmediateGUIModules.h"
#include "ScriptApi/Tests/ScriptApiTestEnvironment.h"

namespace
{
[[maybe_unused]] const bool kModulesSet
    = (ScriptApiTests::SetProgramEngineModules(&RegisterImmediateGUIModules, nullptr), true);
} // namespace

void ImmediateGUITest::SetUp()
{
    Messages().clear();
    GetGlobalCallbacks().logMessage.Register(&Record);
    CreateIMGUIModule();
    // As a behaviour's pass begins: the GUI enabled, the clip stack at the top level.
    State().pass.enabled = 1;
    GUIEvent origin(0);
    State().clipStack.BeginPass(origin);
}

void ImmediateGUITest::TearDown()
{
    DestroyIMGUIModule();
    GetGlobalCallbacks().logMessage.Unregister(&Record);
}

RadirEngine::Event* ImmediateGUITest::SetCurrentEvent(int type, float x, float y, int modifiers)
{
    RadirEngine::Event::Internal_MakeMasterEventCurrent(0);
    RadirEngine::Event* event = RadirEngine::Event::GetCurrent();
    auto* record = static_cast<GUIEvent*>(event->m_Ptr);
    record->type = type;
    record->position = Vector2f(x, y);
    record->modifiers = modifiers;
    State().clipStack.BeginPass(*record);
    return event;
}
