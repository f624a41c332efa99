/*
 * After the camera has rendered, blits the texture with the material's pass 0, and does nothing
 * while the material is not live.
 */
#include "Game/Play/Character/ScreenBlit.h"

#include "Game/GameNames.h"
#include "Game/Play/SceneSetup.h"
#include "ScriptApi/Rendering/Graphics.h"

namespace Game
{
void ScreenBlit::Start()
{
    SceneSetup::Require(material, this, "material");
    SceneSetup::Require(companion, this, "companion");
}

void ScreenBlit::OnPostRender()
{
    // The null destination sends the blit to the screen instead of to a render texture.
    if (SceneSetup::IsLive(material))
        RadirEngine::Graphics::BlitPass(texture, nullptr, material, 0);
}

RADIR_MANAGED_CLASS(ScreenBlit, RadirEngine::MonoBehaviour, kGameNamespace, "ScreenBlit")
{
    RADIR_FIELD(material);
    RADIR_FIELD(companion);
    RADIR_FIELD(texture);
    RADIR_METHOD(Start).Private();
    RADIR_METHOD(OnPostRender).Private();
}
} // namespace Game
