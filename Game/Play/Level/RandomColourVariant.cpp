/*
 * Picks one of two variants at start and applies its material and tag. Each target is checked
 * separately, so a missing one does not stop the other.
 */
#include "Game/Play/Level/RandomColourVariant.h"

#include "Game/GameNames.h"
#include "Game/Play/SceneSetup.h"
#include "ScriptApi/Math/Random.h"

namespace Game
{
void RandomColourVariant::Start()
{
    // Drawn once and used twice: a second draw for the tag could pair material A with tag B.
    const bool b = RadirEngine::Random::RangeInt(0, 2) == 1;
    if (SceneSetup::Require(targetRenderer, this, "targetRenderer"))
        targetRenderer->set_sharedMaterial(b ? materialB : materialA);
    if (SceneSetup::Require(tagTarget, this, "tagTarget"))
        tagTarget->set_tag(b ? tagB : tagA);
}

RADIR_MANAGED_CLASS(RandomColourVariant, RadirEngine::MonoBehaviour, kGameNamespace, "RandomColourVariant")
{
    RADIR_FIELD(tagTarget);
    RADIR_FIELD(targetRenderer);
    RADIR_FIELD(materialA);
    RADIR_FIELD(materialB);
    RADIR_FIELD(tagA);
    RADIR_FIELD(tagB);
    RADIR_METHOD(Start).Private();
}
} // namespace Game
