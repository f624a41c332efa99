/*
 * Shows the panel for the mode held in IntroRequest and, on the continue button, loads the level
 * scene named by the same request. Nothing here fills the request, so that must be done before
 * this scene starts.
 */
#include "Game/Flow/Screens/GoalIntroScreen.h"

#include "Game/Flow/IntroRequest.h"
#include "Game/Flow/SceneLoader.h"
#include "Game/Flow/Screens/LevelSelectScreen.h"
#include "Game/GameNames.h"
#include "Game/Play/SceneSetup.h"

namespace Game
{
namespace
{
constexpr float kIntroPoseNudge = 0.01f;
} // namespace

void GoalIntroScreen::Awake()
{
    SceneSetup::Require(animator, this, "animator");
    SceneSetup::Require(allGoalsPanel, this, "allGoalsPanel");
    SceneSetup::Require(firstGoalPanel, this, "firstGoalPanel");
}

// The request's component belongs to the intro scene: without it the scene is set up wrongly.
void GoalIntroScreen::Start()
{
    SceneSetup::Present(IntroRequest::get_Instance());
    const int32_t mode = IntroRequest::get_IntroMode();
    // A mode other than these two leaves both panels as the scene has them.
    if (mode == IntroRequest::kFirstGoalIntro && SceneSetup::IsLive(firstGoalPanel))
        firstGoalPanel->SetActive(true);
    else if (mode == IntroRequest::kAllGoalsIntro && SceneSetup::IsLive(allGoalsPanel))
        allGoalsPanel->SetActive(true);
    // Advancing the animator by 0.01 s applies its pose at once, after the panel has been chosen,
    // without waiting for its regular update.
    if (SceneSetup::IsLive(animator))
        animator->Update(kIntroPoseNudge);
}

void GoalIntroScreen::OnContinuePressed()
{
    // A press during a load is ignored, so neither the trigger nor the load is repeated.
    if (SceneLoader::get_IsLoading())
        return;
    if (SceneSetup::IsLive(animator))
        animator->SetTrigger(managed::String::NewFromUTF8(LevelSelectScreen::kLevelStartTrigger));
    SceneLoader::LoadSceneDelayedPlain(IntroRequest::get_LevelScene(), kSceneDelay);
}

RADIR_MANAGED_CLASS(GoalIntroScreen, RadirEngine::MonoBehaviour, kGameNamespace, "GoalIntroScreen")
{
    RADIR_FIELD(animator);
    RADIR_FIELD(allGoalsPanel);
    RADIR_FIELD(firstGoalPanel);
    RADIR_METHOD(Awake).Private();
    RADIR_METHOD(Start).Private();
    RADIR_METHOD(OnContinuePressed);
}
} // namespace Game
