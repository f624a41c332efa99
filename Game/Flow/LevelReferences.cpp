/*
 * Registers the references to a level scene's parts with the scripting runtime; there is no
 * behaviour here beyond the getters. Other code reaches the one holder in the scene through the
 * inherited get_Instance.
 */
#include "Game/Flow/LevelReferences.h"

#include "Game/Flow/ScreenFader.h"
#include "Game/GameNames.h"
#include "Game/Play/Camera/FinishCameraSequence.h"
#include "Game/Play/Effects/PositionTween.h"
#include "Game/Play/Effects/Shaker.h"
#include "Game/Play/Motion/CameraTargetFollower.h"
#include "Game/Play/Runner/RunnerController.h"
#include "Platform/ScriptingRuntime/ClassBuilder.h"

namespace Game
{
RADIR_MANAGED_CLASS(LevelReferences, LazySingletonBehaviour<LevelReferences>, kGameNamespace, "LevelReferences")
{
    // Fields and getters are registered in two separate runs in the same order, so a new reference
    // needs an entry in both.
    RADIR_FIELD(runner);
    RADIR_FIELD(runnerBody);
    RADIR_FIELD(cameraTarget);
    RADIR_FIELD(finishTween);
    RADIR_FIELD(levelCamera);
    RADIR_FIELD(unused);
    RADIR_FIELD(screenFader);
    RADIR_FIELD(finishSequence);
    RADIR_FIELD(cameraShaker);
    RADIR_FIELD(destroyOnPause);
    RADIR_METHOD(get_Runner);
    RADIR_METHOD(get_RunnerBody);
    RADIR_METHOD(get_CameraTarget);
    RADIR_METHOD(get_FinishTween);
    RADIR_METHOD(get_LevelCamera);
    RADIR_METHOD(get_Unused);
    RADIR_METHOD(get_ScreenFader);
    RADIR_METHOD(get_FinishSequence);
    RADIR_METHOD(get_CameraShaker);
    RADIR_METHOD(get_DestroyOnPause);
}
} // namespace Game
