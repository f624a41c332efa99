/*
 * Implements the script classes that the native GUI pass calls in these tests and puts them in one
 * managed image. The calls append to a shared log, and the probe and the window call then run the
 * test's body if one is set. A static initialiser hands the image's registration to the test
 * program.
 */
#include "Runtime/IMGUI/Tests/OnGUITestScripts.h"

#include "Platform/ScriptingRuntime/ClassBuilder.h"
#include "ScriptApi/Tests/ScriptApiTestEnvironment.h"

namespace IMGUITests
{
std::vector<std::string>& ScriptLog()
{
    static std::vector<std::string> log;
    return log;
}

void GUIProbe::OnGUI()
{
    ScriptLog().push_back("OnGUI");
    if (s_Body)
        s_Body(*this);
}

void GUIUtilityStandIn::BeginGUI(int32_t skinMode, int32_t, int32_t layout)
{
    // The instance id stays out of the entry, so expected logs need not know it.
    ScriptLog().push_back("BeginGUI " + std::to_string(skinMode) + " " + std::to_string(layout));
}

void GUIUtilityStandIn::EndGUI(int32_t layout)
{
    ScriptLog().push_back("EndGUI " + std::to_string(layout));
}

bool GUIUtilityStandIn::EndGUIFromException(managed::Exception* exception)
{
    ScriptLog().push_back("EndGUIFromException");
    // The class must match exactly; null or an exception of another class gives false.
    return exception != nullptr && exception->GetClass() == managed::ClassOf<ExitGUIStandIn>();
}

void GUIStandIn::CallWindowDelegate(
    managed::Object*, int32_t id, managed::Object*, int32_t, float, float, managed::Object*)
{
    ScriptLog().push_back("Window " + std::to_string(id));
    if (s_WindowBody)
        s_WindowBody(id);
}

RADIR_MANAGED_CLASS(GUIProbe, RadirEngine::MonoBehaviour, "", "GUIProbe")
{
    RADIR_METHOD(OnGUI);
}
RADIR_MANAGED_CLASS(ExitGUIStandIn, managed::Exception, "RadirEngine", "ExitGUIException") { }
RADIR_MANAGED_CLASS(GUIUtilityStandIn, managed::Object, "RadirEngine", "GUIUtility")
{
    RADIR_METHOD(BeginGUI);
    RADIR_METHOD(EndGUI);
    RADIR_METHOD(EndGUIFromException);
}

RADIR_MANAGED_CLASS(GUIStandIn, managed::Object, "RadirEngine", "GUI")
{
    RADIR_METHOD(CallWindowDelegate);
}

const managed::ImageDefinition kIMGUITestImage
    = managed::MakeImageDefinition<GUIProbe, ExitGUIStandIn, GUIUtilityStandIn, GUIStandIn>("IMGUITests.dll");

namespace
{
void RegisterIMGUITestImage()
{
    managed::Registry::RegisterImage(kIMGUITestImage);
}
// The comma expression turns the call into an initialiser, so it runs during static initialisation
// without an explicit caller.
[[maybe_unused]] const bool kImageSet
    = (ScriptApiTests::SetProgramScriptImages(&RegisterIMGUITestImage, kIMGUITestImage.name, nullptr), true);
} // namespace
} // namespace IMGUITests
