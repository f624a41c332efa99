/*
 * Builds the definition of the game's script image from a compile-time list of classes and hands
 * it to the runtime's registry. The long include list serves that one template argument list,
 * since each class named there, directly or through a macro, must be declared first. Control runs
 * in one direction: the widget library is registered, the image definition is built, and the
 * registry receives it unless it already holds an image of that name. The fuzz targets'
 * StartRuntime shows the order around it: the script API and engine image come before this call,
 * and writing the metadata and starting the runtime come after.
 */
#include "Game/GameRegistration.h"

#include "Game/Flow/BootSequence.h"
#include "Game/Flow/FontEntry.h"
#include "Game/Flow/FontTable.h"
#include "Game/Flow/GameSessionManager.h"
#include "Game/Flow/GameSettings.h"
#include "Game/Flow/IntroRequest.h"
#include "Game/Flow/LanguageSettings.h"
#include "Game/Flow/LazySingletonBehaviour.h"
#include "Game/Flow/LevelLauncher.h"
#include "Game/Flow/LevelPlayRequest.h"
#include "Game/Flow/LevelReferences.h"
#include "Game/Flow/LevelUiRoot.h"
#include "Game/Flow/Localization.h"
#include "Game/Flow/MusicSlider.h"
#include "Game/Flow/MusicToggle.h"
#include "Game/Flow/NotificationRelay.h"
#include "Game/Flow/PoolShortcuts.h"
#include "Game/Flow/Progress/AchievementData.h"
#include "Game/Flow/Progress/AchievementTracker.h"
#include "Game/Flow/Progress/AttemptRecorder.h"
#include "Game/Flow/Progress/GameServiceClient.h"
#include "Game/Flow/Progress/LevelCatalog.h"
#include "Game/Flow/Progress/LevelRecord.h"
#include "Game/Flow/Progress/LevelResult.h"
#include "Game/Flow/Progress/ProgressData.h"
#include "Game/Flow/Progress/ProgressStore.h"
#include "Game/Flow/RandomPicker.h"
#include "Game/Flow/RoutineShortcuts.h"
#include "Game/Flow/SceneLoader.h"
#include "Game/Flow/ScreenFader.h"
#include "Game/Flow/Screens/HudClasses.h"
#include "Game/Flow/Screens/MenuBlurEffect.h"
#include "Game/Flow/Screens/MenuClasses.h"
#include "Game/Flow/Screens/MenuNavigationInputModule.h"
#include "Game/Flow/Screens/ScreenshotTool.h"
#include "Game/Flow/SingletonBehaviour.h"
#include "Game/Flow/Sound/AudioLevelMeter.h"
#include "Game/Flow/Sound/FadedClipPlayer.h"
#include "Game/Flow/Sound/MusicChooser.h"
#include "Game/Flow/Sound/MusicPlayer.h"
#include "Game/Flow/SoundAndResultClasses.h"
#include "Game/Flow/StringTable.h"
#include "Game/Flow/SwapSidesToggle.h"
#include "Game/GameNames.h"
#include "Game/Play/Camera/CopyRotation.h"
#include "Game/Play/Camera/FinishCameraSequence.h"
#include "Game/Play/Camera/FollowTarget.h"
#include "Game/Play/Camera/FovFromHorizontal.h"
#include "Game/Play/Camera/MirrorReflection.h"
#include "Game/Play/Camera/NoiseShake.h"
#include "Game/Play/Camera/RenderTargetClear.h"
#include "Game/Play/Camera/ShadowProjector.h"
#include "Game/Play/Camera/SmoothFollow.h"
#include "Game/Play/Camera/TapShake.h"
#include "Game/Play/ObjectPoolManager.h"
#include "Game/Play/PlayClasses.h"
#include "Game/Play/StartupPool.h"
#include "Game/Play/TimeControl.h"
#include "Game/Services/CoroutineUtil.h"
#include "Game/Services/Json/JsonArray.h"
#include "Game/Services/Json/JsonNode.h"
#include "Game/Services/Json/JsonObject.h"
#include "Game/Services/Json/JsonPlaceholder.h"
#include "Game/Services/Json/JsonText.h"
#include "Game/Services/Json/JsonValue.h"
#include "Game/Services/Kit/AchievementProgress.h"
#include "Game/Services/Kit/GameCenterCache.h"
#include "Game/Services/Kit/GameCenterManager.h"
#include "Game/Services/Kit/CloudProgressSync.h"
#include "Game/Services/Kit/ICloudSyncManager.h"
#include "Game/Services/Kit/LeaderboardItem.h"
#include "Game/Services/Kit/LeaderboardResultCallback.h"
#include "Game/Services/Kit/LeaderboardScoresCache.h"
#include "Game/Services/Kit/LeaderboardScoresCallback.h"
#include "Game/Services/Kit/LeaderboardScoresRequest.h"
#include "Game/Services/Kit/LeaderboardSourceAnswer.h"
#include "Game/Services/Kit/ReplayKitManager.h"
#include "Game/Services/Kit/SimpleSharing.h"
#include "Game/Services/News/FernNewsBridge.h"
#include "Game/Services/News/NotificationScheduler.h"
#include "Game/Services/News/TitleScreenServices.h"
#include "Game/Services/Recording/FaceCamToggle.h"
#include "Game/Services/Recording/LevelRecordingSession.h"
#include "Game/Services/Recording/RecordingControls.h"
#include "Game/Services/Recording/RecordingStopOnResults.h"
#include "Game/Services/Recording/RecordingThumbnails.h"
#include "Game/Services/Recording/ThumbnailCapture.h"
#include "Game/Services/Recording/ThumbnailImage.h"
#include "Platform/ScriptingRuntime/Registry.h"
#include "ScriptApi/Widgets/WidgetsRegistration.h"

// Can be called repeatedly: the image definition is built on the first call only, and the registry
// lookup stops a second registration. RegisterWidgets is outside both guards and runs on every
// call. It must stay ahead of the image, because a game class has its base class in the widget
// library.
void RegisterGame()
{
    // The menu module derives from the UI library's module base.
    RegisterWidgets();
    using namespace Game;
    // Being a function-local static, the definition is built once, when control first gets here,
    // and lives until the process exits, so it outlasts this call. The template arguments are the
    // image's classes, and a class absent from both this list and the macros in it does not become
    // part of the definition. Helper classes such as FinishSequenceRun are listed beside the
    // component that creates them, since they are managed objects with a class description of
    // their own. The `Kit::` names resolve through the using directive above, which opens Game but
    // not the namespaces nested in it.
    static const managed::ImageDefinition image = managed::MakeImageDefinition<SingletonBehaviourDefinition,
        LazySingletonBehaviourDefinition, RandomPickerDefinition, GameSettings, LanguageSettings, StringTable,
        FontEntry, FontTable, Localization, RoutineShortcuts, PoolShortcuts, LevelReferences, LevelUiRoot,
        LevelPlayRequest, StartupPool, ObjectPoolManager, TimeControl, TimeScaleRamp, MenuNavigationInputModule,
        LevelRecord, WorldRecord, ProgressSet, ProgressData, LevelDefinition, WorldDefinition, LevelCatalog,
        ProgressStore, LevelResult, MenuRequest, AttemptRecorder, AchievementData, AchievementTracker,
        GameServiceEvents, NotificationRelay, MusicPlayer, MusicChooser, FadedClipPlayer, SourceFade, AudioLevelMeter,
        SwapSidesToggle, MusicToggle, MusicSlider, GameSessionManager, SceneLoader, DelayedSceneChange, IntroRequest,
        LevelLauncher, ScreenFader, ScreenFadeSequence, BootSequence, BootRun, FinishCameraSequence, FinishSequenceRun,
        FollowTarget, SmoothFollow, CopyRotation, FovFromHorizontal, MirrorReflection, RenderTargetClear,
        ShadowProjector, NoiseShake, TapShake, MenuBlurEffect, ScreenshotTool, ICloudSyncManager, CloudProgressSync, SimpleSharing,
        ReplayKitManager, JsonNode, JsonArray, JsonObject, JsonValue, JsonPlaceholder, JsonText,
        Kit::AchievementProgress, Kit::GameCenterCache, Kit::LeaderboardItem, Kit::LeaderboardScoresCallback,
        Kit::GameCenterManager, Kit::LeaderboardResultCallback, Kit::LeaderboardScoresCache,
        Kit::LeaderboardScoresRequest, Kit::LeaderboardSourceAnswer, RecordingThumbnails, LevelRecordingSession,
        RecordingStopOnResults, CoroutineUtil, ThumbnailImage, ThumbnailCapture, ThumbnailCaptureRun, FaceCamToggle,
        RecordingControls, ShowCallback, DismissCallback, FernNewsBridge, TitleScreenServices, TitleNotificationLoop,
        TitleNewsOffer, NotificationScheduler, GAME_PLAY_LEVEL_CLASSES, GAME_HUD_CLASSES, GAME_SOUND_AND_RESULT_CLASSES,
        GAME_MENU_CLASSES>(kGameImageName);
    // The lookup uses the same name the definition was built with, so the two must change
    // together. On a first call nothing is found and the image is registered; on a second call the
    // lookup finds it and the registry is left as it was.
    if (managed::Registry::FindImage(kGameImageName) == nullptr)
        managed::Registry::RegisterImage(image);
}
