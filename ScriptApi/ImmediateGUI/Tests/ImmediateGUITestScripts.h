#pragma once

#include "Platform/ScriptingRuntime/Registry.h"
#include "ScriptApi/Core/MonoBehaviour.h"

#include <string>
#include <vector>

namespace RadirEngine
{
struct GUIStyle;
}

// The test program's script classes, in their own image "ImmediateGUITests.dll", and the internal
// calls it replaces to see what the script side calls.
namespace ImmediateGUITests
{
// A behaviour with a stored style field.
struct StyleHolder : RadirEngine::MonoBehaviour
{
    RadirEngine::GUIStyle* style;
};
RADIR_MANAGED_TYPE(StyleHolder);

// OnGUI draws on displays 0 and 2; Draw carries no display mask.
struct TargetedProbe : managed::Object
{
    void OnGUI() { }
    void Draw() { }
};
RADIR_MANAGED_TYPE(TargetedProbe);

// Every replaced call in order: "exit" for the exit-GUI call.
std::vector<std::string>& NativeLog();
// What the replaced line-height call answers.
inline float g_LineHeight = 0.0f;

extern const managed::ImageDefinition kImmediateGUITestImage;
} // namespace ImmediateGUITests
