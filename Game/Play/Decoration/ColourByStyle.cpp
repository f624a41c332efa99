/*
 * Chooses one colour in Start from the current level layout and writes it to the target material.
 * Later changes of style are not followed.
 */
#include "Game/Play/Decoration/ColourByStyle.h"

#include "Game/GameNames.h"
#include "Game/Play/Level/LevelLayout.h"
#include "Game/Play/SceneSetup.h"

namespace Game
{
void ColourByStyle::Start()
{
    LevelLayout* layout = LevelLayout::get_Instance();
    RadirEngine::Color colour = defaultColour;
    if (SceneSetup::IsLive(layout))
    {
        // A live layout replaces the default colour altogether: variant 2, for example, returns
        // early and leaves the material with the colour it already had.
        if (layout->styleVariant == 0)
            colour = colourA;
        else if (layout->styleVariant == 1)
            colour = colourB;
        else
            return;
    }
    SceneSetup::Present(targetMaterial)->SetColorByName(managed::String::NewFromUTF8(kColourProperty), colour);
}

RADIR_MANAGED_CLASS(ColourByStyle, RadirEngine::MonoBehaviour, kGameNamespace, "ColourByStyle")
{
    RADIR_FIELD(defaultColour);
    RADIR_FIELD(colourA);
    RADIR_FIELD(colourB);
    RADIR_FIELD(targetMaterial);
    RADIR_CONSTRUCTOR(Construct);
    RADIR_METHOD(Start).Private();
}
} // namespace Game
