/*
 * Leaves a menu screen for another scene: the press fires the screen's exit trigger, plays a sound
 * and requests a delayed load. Both buttons share `Leave` and differ in the scene they name.
 */
#include "Game/Flow/Screens/MenuSceneButton.h"

#include "Game/Flow/SceneLoader.h"
#include "Game/Flow/SceneNames.h"
#include "Game/Flow/Sound/UiSoundPlayer.h"
#include "Game/GameNames.h"
#include "Game/Play/SceneSetup.h"

namespace Game
{
void MenuSceneButton::Start()
{
    UiSoundPlayer::get_Instance()->PlaySound2();
}

void MenuSceneButton::Leave(RadirEngine::Animator* screen, const char* scene)
{
    // A press during a load is dropped whole, so it neither replays the exit nor requests a second
    // scene.
    if (SceneLoader::get_IsLoading())
        return;
    // A missing animator raises here, before the sound and the load request.
    SceneSetup::Present(screen)->SetTrigger(managed::String::NewFromUTF8(kExitTrigger));
    UiSoundPlayer::get_Instance()->PlaySound2();
    // The delay keeps the current scene up while the exit animation plays.
    SceneLoader::LoadSceneDelayed(managed::String::NewFromUTF8(scene), kSceneDelay);
}

void MenuSceneButton::OnPressed()
{
    Leave(animator, kWorldSelectSceneName);
}

void SettingsSceneButton::Awake()
{
    // Checked on waking, ahead of the first press that needs the animator.
    SceneSetup::Require(animator, this, "animator");
}

void SettingsSceneButton::Start()
{
    UiSoundPlayer::get_Instance()->PlaySound2();
}

void SettingsSceneButton::OnPressed()
{
    MenuSceneButton::Leave(animator, kSettingsSceneName);
}

RADIR_MANAGED_CLASS(MenuSceneButton, RadirEngine::MonoBehaviour, kGameNamespace, "MenuSceneButton")
{
    RADIR_FIELD(animator);
    RADIR_METHOD(Start).Private();
    RADIR_METHOD(OnPressed);
}

RADIR_MANAGED_CLASS(SettingsSceneButton, RadirEngine::MonoBehaviour, kGameNamespace, "SettingsSceneButton")
{
    RADIR_FIELD(animator);
    RADIR_METHOD(Awake).Private();
    RADIR_METHOD(Start).Private();
    RADIR_METHOD(OnPressed);
}
} // namespace Game
