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

void MenuSceneButton::OnPressed()
{
    if (SceneLoader::get_IsLoading())
        return;
    SceneSetup::Present(animator)->SetTrigger(managed::String::NewFromUTF8(kExitTrigger));
    UiSoundPlayer::get_Instance()->PlaySound2();
    SceneLoader::LoadSceneDelayed(managed::String::NewFromUTF8(kWorldSelectSceneName), kSceneDelay);
}

RADIR_MANAGED_CLASS(MenuSceneButton, RadirEngine::MonoBehaviour, kGameNamespace, "MenuSceneButton")
{
    RADIR_FIELD(animator);
    RADIR_METHOD(Start).Private();
    RADIR_METHOD(OnPressed);
}
} // namespace Game
