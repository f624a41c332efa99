/*
 * Turns a horizontal view angle into the vertical one the camera takes, once, in Start; a later
 * change of aspect does not update it.
 */
#include "Game/Play/Camera/FovFromHorizontal.h"

#include "Game/GameNames.h"
#include "Game/Play/SceneSetup.h"
#include "Platform/ScriptingRuntime/ClassBuilder.h"
#include "ScriptApi/Rendering/Camera.h"

#include <cmath>
#include <numbers>

namespace Game
{
float FovFromHorizontal::VerticalFov(float horizontalDegrees, float aspect)
{
    const float pi = std::numbers::pi_v<float>;
    // Half the angle is converted because the tangents of the half angles relate as the aspect: 90
    // degrees at aspect 2 gives atan(1 / 2) x 2, about 53.1.
    return 2.0f * std::atan(std::tan(horizontalDegrees * pi / 180.0f / 2.0f) / aspect) * 180.0f / pi;
}

void FovFromHorizontal::Start()
{
    RadirEngine::Camera* camera = SceneSetup::Present(GetComponent<RadirEngine::Camera>());
    camera->set_fieldOfView(VerticalFov(horizontalFov, camera->get_aspect()));
}

RADIR_MANAGED_CLASS(FovFromHorizontal, RadirEngine::MonoBehaviour, kGameNamespace, "FovFromHorizontal")
{
    RADIR_FIELD(horizontalFov);
    RADIR_METHOD(Start).Private();
    RADIR_METHOD(VerticalFov);
}
} // namespace Game
