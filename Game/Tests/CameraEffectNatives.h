#pragma once

#include "ScriptApi/Math/Vector3.h"

#include <optional>
#include <set>
#include <string>
#include <vector>

namespace RadirEngine
{
struct Camera;
}

// Scripted answers for the camera effects' engine calls: the screen's size, the current camera,
// keys going down, the ground under a 2D ray, a projector's far plane, particle emission switches, and records of
// camera renders, culling inversion and blits. Outside an active script each call answers with what the table held
// before. An extern method keeps the native it first resolved, so these are installed before each game test.
namespace GameTests
{
struct ScriptedRendering
{
    bool active = false;
    int screenWidth = 0;
    int screenHeight = 0;
    RadirEngine::Camera* current = nullptr;
    std::set<int> keysDown;
    bool primaryButtonDown = false;
    bool invertCulling = false;
    // "render <name> mask <culling mask> inverted <0|1>", "blit pass <n> -> <w>x<h>" (or
    // "-> screen"), "invert <0|1>", "target screen", "target texture",
    // "clear depth <0|1> colour <0|1> at <depth>", "emission <object> <0|1>".
    std::vector<std::string> calls;
    // Where the last rendered camera stood while it rendered.
    RadirEngine::Vector3 renderedAt {};
    // The ground a downward 2D ray finds (none when empty), and the projector's far plane set.
    std::optional<float> groundY;
    float projectorFar = 0.0f;
};
ScriptedRendering& Rendering();
void InstallScriptedRendering();
} // namespace GameTests
