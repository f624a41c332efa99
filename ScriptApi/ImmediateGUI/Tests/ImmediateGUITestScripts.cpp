#include "ScriptApi/ImmediateGUI/Tests/ImmediateGUITestScripts.h"

#include "Platform/ScriptingRuntime/ClassBuilder.h"
#include "Platform/ScriptingRuntime/ClassLibrary/Delegate.h"
#include "Platform/ScriptingRuntime/InternalCalls.h"
#include "Platform/ScriptingRuntime/Objects.h"
#include "Runtime/Mono/ScriptingStartup.h"
#include "ScriptApi/ImmediateGUI/Controls/GUIWindowFunction.h"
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

std::vector<RadirEngine::InternalDrawTextureArguments>& DrawnTextures()
{
    static std::vector<RadirEngine::InternalDrawTextureArguments> drawn;
    return drawn;
}

namespace
{
void RecordDrawTexture(RadirEngine::InternalDrawTextureArguments* arguments)
{
    DrawnTextures().push_back(*arguments);
}

// Two distinct stand-ins for the GUI's materials, which this program's resources lack.
int g_BlendMaterial = 0;
int g_BlitMaterial = 0;
void* StubBlendMaterial()
{
    return &g_BlendMaterial;
}
void* StubBlitMaterial()
{
    return &g_BlitMaterial;
}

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

using ControlID = int32_t (*)(int32_t, int32_t);
using ControlIDForRect = int32_t (*)(int32_t, int32_t, void*);
ControlID g_NativeControlID = nullptr;
ControlIDForRect g_NativeControlIDForRect = nullptr;

int32_t CountedControlID(int32_t hint, int32_t focus)
{
    ++g_ControlIdRequests;
    return g_NativeControlID(hint, focus);
}

int32_t CountedControlIDForRect(int32_t hint, int32_t focus, void* rect)
{
    ++g_ControlIdRequests;
    return g_NativeControlIDForRect(hint, focus, rect);
}

// After the native side's own calls, so these replace them.
void ReplaceNativeCalls()
{
    constexpr const char* kControlID = "RadirEngine.GUIUtility::GetControlID";
    constexpr const char* kControlIDForRect = "RadirEngine.GUIUtility::INTERNAL_CALL_Internal_GetNextControlID2";
    g_NativeControlID = reinterpret_cast<ControlID>(managed::InternalCalls::Resolve(kControlID));
    g_NativeControlIDForRect = reinterpret_cast<ControlIDForRect>(managed::InternalCalls::Resolve(kControlIDForRect));
    managed::InternalCalls::Replace(kControlID, reinterpret_cast<const void*>(&CountedControlID));
    managed::InternalCalls::Replace(kControlIDForRect, reinterpret_cast<const void*>(&CountedControlIDForRect));
    managed::InternalCalls::Replace(
        "RadirEngine.GUIUtility::Internal_ExitGUI", reinterpret_cast<const void*>(&RecordExitGUI));
    managed::InternalCalls::Replace(
        "RadirEngine.GUIStyle::Internal_GetLineHeight", reinterpret_cast<const void*>(&StubLineHeight));
    managed::InternalCalls::Replace(
        "RadirEngine.Graphics::DrawTexture", reinterpret_cast<const void*>(&RecordDrawTexture));
    managed::InternalCalls::Replace(
        "RadirEngine.GUI::get_blendMaterial", reinterpret_cast<const void*>(&StubBlendMaterial));
    managed::InternalCalls::Replace(
        "RadirEngine.GUI::get_blitMaterial", reinterpret_cast<const void*>(&StubBlitMaterial));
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

RadirEngine::GUIWindowFunction* WindowProbe::NewFunction()
{
    auto* probe = managed::New<WindowProbe>();
    const managed::Method* run = probe->GetClass()->FindMethod("Run", 1, managed::kSearchInstanceOnly);
    return static_cast<RadirEngine::GUIWindowFunction*>(
        managed::BindDelegateUnchecked(managed::ClassOf<RadirEngine::GUIWindowFunction>(), probe, run));
}

RADIR_MANAGED_CLASS(LayoutPanelProbe, RadirEngine::MonoBehaviour, "", "LayoutPanelProbe")
{
    RADIR_METHOD(OnGUI).Private();
}

RADIR_MANAGED_CLASS(WindowProbe, managed::Object, "", "WindowProbe")
{
    RADIR_METHOD(Run);
}

RADIR_MANAGED_CLASS(TargetedProbe, managed::Object, "", "TargetedProbe")
{
    RADIR_METHOD(OnGUI).Private().Attribute<RadirEngine::GUITargetAttribute>(&DisplaysZeroAndTwo);
    RADIR_METHOD(Draw);
}

const managed::ImageDefinition kImmediateGUITestImage
    = managed::MakeImageDefinition<StyleHolder, TargetedProbe, WindowProbe, LayoutPanelProbe>("ImmediateGUITests.dll");

namespace
{
[[maybe_unused]] const bool kImageSet
    = (ScriptApiTests::SetProgramScriptImages(&RegisterImmediateGUITestImage, kImmediateGUITestImage.name, nullptr),
        true);
} // namespace
} // namespace ImmediateGUITests
