/*
 * Places a camera on a horizontal circle each frame and turns it toward a target, reading its
 * fields anew so that changed values show at once.
 */
#include "Game/Flow/Screens/DebugOrbitCamera.h"

#include "Game/GameNames.h"
#include "Game/Play/SceneSetup.h"
#include "Platform/ScriptingRuntime/ClassBuilder.h"

#include <cmath>
#include <numbers>

namespace Game
{
void DebugOrbitCamera::Construct()
{
    radius = 0.3f;
    angle = std::numbers::pi_v<float>;
    height = 0.0f;
    timeScale = 0.5f;
}

void DebugOrbitCamera::Update()
{
    if (!SceneSetup::IsLive(orbitCamera) || !SceneSetup::IsLive(target))
        return;
    RadirEngine::Transform* camera = orbitCamera->get_transform();
    // The circle is centred on the origin, not on the target, and angle is in radians. The
    // defaults, pi and 0.3, put the camera at about (0, 0, -0.3).
    camera->set_position({std::sin(angle) * radius, height, radius * std::cos(angle)});
    camera->LookAt(RadirEngine::Vector3::op_Addition(target->get_position(), lookOffset));
}

RADIR_MANAGED_CLASS(DebugOrbitCamera, RadirEngine::MonoBehaviour, kGameNamespace, "DebugOrbitCamera")
{
    RADIR_FIELD(orbitCamera);
    RADIR_FIELD(target);
    RADIR_FIELD(radius);
    RADIR_FIELD(angle);
    RADIR_FIELD(height);
    RADIR_FIELD(lookOffset);
    RADIR_FIELD(timeScale);
    RADIR_CONSTRUCTOR(Construct);
    RADIR_METHOD(Update).Private();
}
} // namespace Game
