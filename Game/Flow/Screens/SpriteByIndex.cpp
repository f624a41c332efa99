/*
 * Turns a 1-based index into a sprite on the image and remembers the index; `Awake` checks that
 * both references were set in the scene.
 */
#include "Game/Flow/Screens/SpriteByIndex.h"

#include "Game/GameNames.h"
#include "Game/Play/SceneSetup.h"

namespace Game
{
void SpriteByIndex::Awake()
{
    SceneSetup::Require(image, this, "image");
    if (sprites == nullptr)
        SceneSetup::Require(nullptr, this, "sprites");
}

void SpriteByIndex::SetIndex(int32_t value)
{
    RadirEngine::Sprite* shown = nullptr;
    if (value >= 1)
    {
        if (sprites == nullptr)
            SceneSetup::RaiseMissing();
        // Index 1 reads element 0 and index 3 reads element 2. An index past the end raises here,
        // before the image or `index` has changed.
        shown = (*sprites)[static_cast<size_t>(value - 1)];
    }
    RadirEngine::UI::Image* shownOn = SceneSetup::Present(image);
    shownOn->SetSprite(shown);
    // An image without a sprite draws a plain rectangle of its colour: none at all is cleared.
    shownOn->set_enabled(shown != nullptr);
    index = value;
}

RADIR_MANAGED_CLASS(SpriteByIndex, RadirEngine::MonoBehaviour, kGameNamespace, "SpriteByIndex")
{
    RADIR_FIELD(image);
    RADIR_FIELD(sprites);
    RADIR_FIELD(index).Private();
    RADIR_METHOD(SetIndex);
    RADIR_METHOD(get_Index);
    RADIR_METHOD(Awake).Private();
}
} // namespace Game
