#include "Game/Flow/Screens/SettingsScreen.h"

#include "Game/Flow/Progress/AchievementTracker.h"
#include "Game/Flow/Progress/ProgressStore.h"
#include "Game/Flow/SceneLoader.h"
#include "Game/Flow/SceneNames.h"
#include "Game/Flow/Screens/MenuServices.h"
#include "Game/Flow/Sound/UiSoundPlayer.h"
#include "Game/GameNames.h"
#include "Game/Play/SceneSetup.h"

namespace Game
{
void SettingsScreen::Start()
{
    SceneSetup::Require(animator, this, "animator");
    UiSoundPlayer::get_Instance()->PlaySound2();
}

void SettingsScreen::Leave(const char* scene)
{
    if (SceneSetup::IsLive(animator))
        animator->SetTrigger(managed::String::NewFromUTF8(kExitTrigger));
    UiSoundPlayer::get_Instance()->PlaySound2();
    SceneLoader::LoadSceneDelayed(managed::String::NewFromUTF8(scene), kSceneDelay);
}

void SettingsScreen::OnHomePressed()
{
    if (SceneLoader::get_IsLoading())
        return;
    Leave(kMenuSceneName);
}

void SettingsScreen::SetConfirmShown(bool shown)
{
    if (SceneSetup::IsLive(animator))
        animator->SetBool(managed::String::NewFromUTF8(kConfirmShownBool), shown);
}

void SettingsScreen::OnResetPressed()
{
    SetConfirmShown(true);
}

void SettingsScreen::OnResetAnswered(bool confirmed)
{
    if (confirmed)
    {
        ProgressStore::get_Instance()->ResetProgress();
        AchievementTracker::ResetAll();
    }
    SetConfirmShown(false);
}

// Unlike home these do not test for a pending change: the loader drops the second one, the
// trigger and the sound still play.
void SettingsScreen::OnSecondScenePressed()
{
    Leave(kSecondSceneName);
}

void SettingsScreen::OnThirdScenePressed()
{
    Leave(kThirdSceneName);
}

void SettingsScreen::OnMoreGamesPressed()
{
    FNBridgeShowMoreGames();
}

RADIR_MANAGED_CLASS(SettingsScreen, RadirEngine::MonoBehaviour, kGameNamespace, "SettingsScreen")
{
    RADIR_FIELD(animator);
    RADIR_METHOD(Start).Private();
    RADIR_METHOD(OnHomePressed);
    RADIR_METHOD(OnResetPressed);
    RADIR_METHOD(OnResetAnswered);
    RADIR_METHOD(OnSecondScenePressed);
    RADIR_METHOD(OnThirdScenePressed);
    RADIR_METHOD(OnMoreGamesPressed);
}
} // namespace Game
