#include "ScriptApi/ImmediateGUI/Tests/ImmediateGUITestScripts.h"

#include "Platform/ScriptingRuntime/ClassBuilder.h"
#include "Platform/ScriptingRuntime/InternalCalls.h"
#include "Runtime/Mono/ScriptingStartup.h"
#include "ScriptApi/ImmediateGUI/GUIStyle.h"
#include "ScriptApi/ImmediateGUI/GUITargetAttribute.h"
#include "ScriptApi/ImmediateGUI/Tests/GUIPassTestSupport.h"
#include "ScriptApi/Tests/ScriptApiTestEnvironment.h"

namespace ImmediateGUITests
{
std::vector<std::string>& NativeLog()
{
    static std::vector<std::string> log;
    return log;
}

namespace
{
managed::Object* DisplaysZeroAndTwo()
{
    auto* attribute = managed::New<RadirEngine::GUITargetAttribute>();
    attribute->ConstructForDisplays(0b101);
    return attribute;
}

void RecordExitGUI()
{
    NativeLog().push_back("exit");
}

float StubLineHeight(void*)
{
    return g_LineHeight;
}

int32_t StubScreenWidth()
{
    return g_ScreenWidth;
}

int32_t StubScreenHeight()
{
    return g_ScreenHeight;
}

// After the native side's own calls, so these replace them.
void ReplaceNativeCalls()
{
    managed::InternalCalls::Replace(
        "RadirEngine.GUIUtility::Internal_ExitGUI", reinterpret_cast<const void*>(&RecordExitGUI));
    managed::InternalCalls::Replace(
        "RadirEngine.GUIStyle::Internal_GetLineHeight", reinterpret_cast<const void*>(&StubLineHeight));
    managed::InternalCalls::Replace("RadirEngine.Screen::get_width", reinterpret_cast<const void*>(&StubScreenWidth));
    managed::InternalCalls::Replace("RadirEngine.Screen::get_height", reinterpret_cast<const void*>(&StubScreenHeight));
}

void RegisterImmediateGUITestImage()
{
    managed::Registry::RegisterImage(kImmediateGUITestImage);
    AddEngineInternalCallRegistration(&ReplaceNativeCalls);
}
} // namespace

RADIR_MANAGED_CLASS(StyleHolder, RadirEngine::MonoBehaviour, "", "StyleHolder")
{
    RADIR_FIELD(style);
}

RADIR_MANAGED_CLASS(TargetedProbe, managed::Object, "", "TargetedProbe")
{
    RADIR_METHOD(OnGUI).Private().Attribute<RadirEngine::GUITargetAttribute>(&DisplaysZeroAndTwo);
    RADIR_METHOD(Draw);
}

const managed::ImageDefinition kImmediateGUITestImage
    = managed::MakeImageDefinition<StyleHolder, TargetedProbe>("ImmediateGUITests.dll");

namespace
{
[[maybe_unused]] const bool kImageSet
    = (ScriptApiTests::SetProgramScriptImages(&RegisterImmediateGUITestImage, kImmediateGUITestImage.name, nullptr),
        true);
} // namespace
} // namespace ImmediateGUITests
