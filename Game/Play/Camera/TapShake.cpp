/*
 * Feeds each primary button press to NoiseShake as extra shake time; quick presses therefore add
 * up until that component's maxTime caps them.
 */
#include "Game/Play/Camera/TapShake.h"

#include "Game/GameNames.h"
#include "Game/Play/SceneSetup.h"
#include "ScriptApi/Input/Input.h"

namespace Game
{
void TapShake::Update()
{
    if (RadirEngine::Input::GetMouseButtonDown(0))
        SceneSetup::Present(shake)->AddShake(shakeTime);
}

RADIR_MANAGED_CLASS(TapShake, RadirEngine::MonoBehaviour, kGameNamespace, "TapShake")
{
    RADIR_FIELD(shakeTime);
    RADIR_FIELD(shake);
    RADIR_CONSTRUCTOR(Construct);
    RADIR_METHOD(Update).Private();
}
} // namespace Game
