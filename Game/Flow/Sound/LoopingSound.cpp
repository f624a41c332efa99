/*
 * Play only starts the source and sets `active`; the Update in the header does the fading in both
 * directions.
 */
#include "Game/Flow/Sound/LoopingSound.h"

#include "Game/GameNames.h"
#include "Game/Play/SceneSetup.h"

namespace Game
{
void LoopingSound::Play()
{
    SceneSetup::Present(source)->Play();
    active = true;
}

// A loop released before the pause stays silent.
void LoopingSound::Resume()
{
    if (active)
        SceneSetup::Present(source)->Play();
    // Enabled in either case, so an interrupted release goes on lowering `fade` for the next Play.
    set_enabled(true);
}

RADIR_MANAGED_CLASS(LoopingSound, FadingSound, kGameNamespace, "LoopingSound")
{
    RADIR_FIELD(targetLevel);
    RADIR_CONSTRUCTOR(Construct);
    RADIR_METHOD(Play);
    RADIR_METHOD(Resume);
    RADIR_METHOD(Start).Private();
    RADIR_METHOD(Update).Private();
}
} // namespace Game
