/*
 * Registers the scene marker and its static return scene, which ReviewPrompt reads when it closes.
 */
#include "Game/Flow/Review/ReviewPromptScene.h"

#include "Game/GameNames.h"

namespace Game
{
RADIR_MANAGED_CLASS(ReviewPromptScene, LazySingletonBehaviour<ReviewPromptScene>, kGameNamespace, "ReviewPromptScene")
{
    RADIR_STATIC_FIELD(returnScene).Private();
    RADIR_METHOD(get_ReturnScene);
    RADIR_METHOD(set_ReturnScene);
}
} // namespace Game
