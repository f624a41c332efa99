/*
 * Handles the prompt's three answers: each one plays the hide animation and goes back to the
 * earlier scene, and rating or declining for good also settles the question in ReviewPromptStore.
 */
#include "Game/Flow/Review/ReviewPrompt.h"

#include "Game/Flow/Review/ReviewPromptScene.h"
#include "Game/Flow/Review/ReviewPromptStore.h"
#include "Game/Flow/SceneLoader.h"
#include "Game/GameNames.h"
#include "Game/Play/SceneSetup.h"
#include "ScriptApi/Core/Application.h"

namespace Game
{
void ReviewPrompt::Awake()
{
    SceneSetup::Require(animator, this, "animator");
}

void ReviewPrompt::Start()
{
    // The question counts as asked once it is shown, so leaving without an answer also starts the
    // one-day wait, and OnLater has nothing to store.
    ReviewPromptStore::MarkAsked();
    SceneSetup::Present(animator)->SetTrigger(managed::String::NewFromUTF8(kShowTrigger));
}

void ReviewPrompt::OnRate()
{
    // Pressing the button is enough to settle the question; nothing here learns whether a review
    // was written.
    ReviewPromptStore::MarkSettled();
    RadirEngine::Application::OpenURL(managed::String::NewFromUTF8(kReviewUrl));
    HideAndReturn();
}

void ReviewPrompt::OnLater()
{
    HideAndReturn();
}

void ReviewPrompt::OnNever()
{
    ReviewPromptStore::MarkSettled();
    HideAndReturn();
}

void ReviewPrompt::HideAndReturn()
{
    SceneSetup::Present(animator)->SetTrigger(managed::String::NewFromUTF8(kHideTrigger));
    // The delay leaves the hide animation time to play. Without a live scene object the panel
    // hides and no scene is loaded.
    if (SceneSetup::IsLive(ReviewPromptScene::get_Instance()))
        SceneLoader::LoadSceneDelayedPlain(ReviewPromptScene::get_ReturnScene(), kReturnDelay);
}

RADIR_MANAGED_CLASS(ReviewPrompt, RadirEngine::MonoBehaviour, kGameNamespace, "ReviewPrompt")
{
    RADIR_FIELD(animator);
    RADIR_METHOD(Awake).Private();
    RADIR_METHOD(Start).Private();
    RADIR_METHOD(OnRate);
    RADIR_METHOD(OnLater);
    RADIR_METHOD(OnNever);
}
} // namespace Game
