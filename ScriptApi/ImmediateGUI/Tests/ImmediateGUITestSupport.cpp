#include "ScriptApi/ImmediateGUI/Tests/ImmediateGUITestSupport.h"

#include "Runtime/Fonts/Font.h"
#include "Runtime/Fonts/GUIText.h"
#include "Runtime/Fonts/Scripting/TextBindingCalls.h"
#include "Runtime/IMGUI/IMGUIBindingCalls.h"
#include "Runtime/Mono/ScriptingStartup.h"
#include "Runtime/ObjectModel/ClassRegistry.h"
#include "Runtime/Player/GUIEvent.h"
#include "ScriptApi/ImmediateGUI/Event.h"
#include "ScriptApi/ImmediateGUI/ImmediateGUIRegistration.h"
#include "ScriptApi/Tests/ScriptApiTestEnvironment.h"

namespace
{
void StartImmediateGUITestModules()
{
    using TextRenderingPrivate::Font;
    RegisterClassCallbacks(Font::kClassID, &Font::RegisterClass, &Font::InitializeClass, nullptr, &Font::CleanupClass);
    RegisterClassCallbacks(TextRenderingPrivate::GUIText::kClassID, &TextRenderingPrivate::GUIText::RegisterClass);
    RegisterImmediateGUI();
    AddEngineInternalCallRegistration(&RegisterIMGUIBindingCalls);
    RegisterTextBindingCalls();
}
[[maybe_unused]] const bool kModulesSet
    = (ScriptApiTests::SetProgramEngineModules(&StartImmediateGUITestModules, nullptr), true);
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
