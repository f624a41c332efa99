#include "Runtime/Fonts/Font.h"
#include "Runtime/Fonts/GUIText.h"
#include "Runtime/Fonts/Scripting/TextBindingCalls.h"
#include "Runtime/IMGUI/IMGUIBindingCalls.h"
#include "Runtime/Mono/ScriptingStartup.h"
#include "Runtime/ObjectModel/ClassRegistry.h"
#include "Runtime/Platform/iOS/TouchScreenKeyboardBindings.h"
#include "ScriptApi/ImmediateGUI/ImmediateGUIRegistration.h"
#include "ScriptApi/Tests/ScriptApiTestEnvironment.h"
#include "ScriptApi/Widgets/Tests/ControlTestSupport.h"

// The engine modules of this test program: the environment takes one start function per program.
namespace
{
void StartWidgetsTestModules()
{
    using TextRenderingPrivate::Font;
    RegisterClassCallbacks(Font::kClassID, &Font::RegisterClass, &Font::InitializeClass, nullptr, &Font::CleanupClass);
    RegisterClassCallbacks(TextRenderingPrivate::GUIText::kClassID, &TextRenderingPrivate::GUIText::RegisterClass);
    RegisterTextBindingCalls();
    // Text entry over the GUI's event queue and copy buffer.
    RegisterImmediateGUI();
    AddEngineInternalCallRegistration(&RegisterIMGUIBindingCalls);
    WidgetsTests::RegisterStandInAnimator();
    RegisterTouchScreenKeyboardInternalCalls();
}
[[maybe_unused]] const bool kModulesSet
    = (ScriptApiTests::SetProgramEngineModules(&StartWidgetsTestModules, nullptr), true);
} // namespace
