/*
 * Drives the start screen of an unattended exhibition. Start picks the way back to this scene and
 * shows a best time; Update then waits for either the operator button or any other input. Play and
 * the operator's unlock actions both reset the progress store first, then fill it if needed, and
 * leave after the same short delay.
 */
#include "Game/Flow/Exhibition/ExhibitionStart.h"

#include "Game/Flow/Exhibition/IdleReturn.h"
#include "Game/Flow/LevelLauncher.h"
#include "Game/Flow/LevelPlayRequest.h"
#include "Game/Flow/Progress/ProgressStore.h"
#include "Game/Flow/SceneLoader.h"
#include "Game/GameNames.h"
#include "Game/Play/SceneSetup.h"
#include "ScriptApi/Core/Application.h"
#include "ScriptApi/Core/PlayerPrefs.h"
#include "ScriptApi/Core/Time.h"
#include "ScriptApi/Input/Input.h"
#include "ScriptApi/Rendering/Cursor.h"
#include "ScriptApi/Widgets/EventSystem/EventSystem.h"

#include <cstdio>

namespace Game
{
namespace
{
managed::String* ExhibitionText(const char* text)
{
    return managed::String::NewFromUTF8(text);
}
} // namespace

managed::String* ExhibitionStart::BestTimeText(float seconds)
{
    // A time of 83.456 gives "Best time: 83.46 s"; a text too long for the buffer would be cut,
    // not overrun.
    char text[64];
    std::snprintf(text, sizeof(text), "%s%.2f s", kBestTimePrefix, static_cast<double>(seconds));
    return ExhibitionText(text);
}

void ExhibitionStart::Start()
{
    // The instance is not kept: the call itself sets up the chosen return, and the other one is
    // not asked for.
    if (useFourFingerReturn)
        FourFingerReturn::get_Instance();
    else
        IdleReturn::get_Instance();
    if (hideCursor)
        RadirEngine::Cursor::set_visible(false);
    RadirEngine::Application::set_targetFrameRate(60);
    // A return can cut a level short at any moment, so the scale is set here and not taken as the
    // level left it.
    RadirEngine::Time::set_timeScale(1.0f);
    ShowBestTime();
}

// A good time of this run replaces the stored one; otherwise the stored one shows.
void ExhibitionStart::ShowBestTime()
{
    LevelRecord* record
        = SceneSetup::Present(ProgressStore::get_Instance())->GetLevelRecord(kShowcaseWorld, kShowcaseLevel);
    managed::String* key = ExhibitionText(kBestTimeKey);
    float shown = 0.0f;
    // The limit is exclusive: 90 s does not count, 85 s does. The stored time is not compared, so
    // 85 s also replaces a stored 80 s.
    if (record != nullptr && record->get_Completed() && record->get_BestTime() < kGoodTime)
    {
        shown = record->get_BestTime();
        RadirEngine::PlayerPrefs::SetFloat(key, shown);
    }
    else if (RadirEngine::PlayerPrefs::HasKey(key))
    {
        shown = RadirEngine::PlayerPrefs::GetFloat(key, 0.0f);
    }
    else
    {
        if (SceneSetup::IsLive(bestTimeText))
            bestTimeText->set_enabled(false);
        return;
    }
    if (SceneSetup::IsLive(bestTimeText))
        bestTimeText->SetText(BestTimeText(shown));
}

void ExhibitionStart::Update()
{
    // Once the operator panel is open, input belongs to it and no longer starts a game. Nothing in
    // this class clears the flag.
    if (operatorMode)
        return;
    // Tested before the any-key branch, since the same press can count as any key and would start
    // the game.
    if (RadirEngine::Input::GetButton(ExhibitionText(kOperatorButton)))
    {
        operatorMode = true;
        SceneSetup::Present(operatorPanel)->SetActive(true);
        SceneSetup::Present(startPanel)->SetActive(false);
        if (RadirEngine::UI::EventSystem* events = RadirEngine::UI::EventSystem::GetCurrent())
            events->SelectObject(firstSelected);
    }
    else if (RadirEngine::Input::get_anyKey() || RadirEngine::Input::get_touchCount() > 0)
    {
        StartGame();
    }
}

void ExhibitionStart::StartGame()
{
    SceneSetup::Present(animator)->SetTrigger(ExhibitionText(kStartTrigger));
    // Start has already read the last player's record for the best time, so it can be wiped here.
    SceneSetup::Present(ProgressStore::get_Instance())->ResetProgress();
    LevelPlayRequest::Set(0, 0);
    LevelLauncher::LaunchLevel(0, 0, kLaunchDelay);
}

void ExhibitionStart::Unlock(bool allGoals)
{
    ProgressStore* store = SceneSetup::Present(ProgressStore::get_Instance());
    store->ResetProgress();
    for (int32_t world = 0; world < store->WorldCount(); ++world)
    {
        const int32_t levels = store->GetWorldDefinition(world)->LevelCount();
        for (int32_t level = 0; level < levels; ++level)
        {
            // The time of 100 s lies above the 90 s limit, so an unlocked record is not taken for
            // a player's good time by ShowBestTime.
            LevelRecord* record = LevelRecord::New(true, allGoals, allGoals, allGoals, 1.0f, kUnlockedBestTime);
            store->SetLevelRecord(world, level, record);
            store->SetShownRecord(world, level, record);
        }
    }
    if (!allGoals)
    {
        SceneLoader::LoadSceneDelayed(ExhibitionText(kUnlockedLevelsScene), kLaunchDelay);
        return;
    }
    SceneSetup::Present(animator)->SetTrigger(ExhibitionText(kStartTrigger));
    LevelPlayRequest::Set(kShowcaseWorld, kShowcaseLevel);
    LevelLauncher::LaunchLevel(kShowcaseWorld, kShowcaseLevel, kLaunchDelay);
}

// Unlock itself is not registered; scripts reach it through UnlockAll, which passes true, and
// UnlockLevels, which passes false.
RADIR_MANAGED_CLASS(ExhibitionStart, RadirEngine::MonoBehaviour, kGameNamespace, "ExhibitionStart")
{
    RADIR_FIELD(animator);
    RADIR_FIELD(bestTimeText);
    RADIR_FIELD(hideCursor);
    RADIR_FIELD(useFourFingerReturn);
    RADIR_FIELD(operatorPanel);
    RADIR_FIELD(firstSelected);
    RADIR_FIELD(startPanel);
    RADIR_FIELD(operatorMode).Private();
    RADIR_METHOD(Start).Private();
    RADIR_METHOD(Update).Private();
    RADIR_METHOD(StartGame);
    RADIR_METHOD(UnlockAll);
    RADIR_METHOD(UnlockLevels);
}
} // namespace Game
