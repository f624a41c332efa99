#include "Runtime/Fonts/Font.h"
#include "Runtime/ObjectModel/ClassRegistry.h"
#include "ScriptApi/Tests/ScriptApiTestEnvironment.h"

// The engine modules of this test program: fonts, for the styles' text.
namespace
{
void StartIMGUITestModules()
{
    using TextRenderingPrivate::Font;
    RegisterClassCallbacks(Font::kClassID, &Font::RegisterClass, &Font::InitializeClass, nullptr, &Font::CleanupClass);
}
[[maybe_unused]] const bool kModulesSet
    = (ScriptApiTests::SetProgramEngineModules(&StartIMGUITestModules, nullptr), true);
} // namespace
