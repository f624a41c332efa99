/*
 * Chooses one of two textures once, in Start, from the level layout's style variant and sets it on
 * the renderer's material.
 */
#include "Game/Play/Decoration/TextureByStyle.h"

#include "Game/GameNames.h"
#include "Game/Play/Level/LevelLayout.h"
#include "Game/Play/SceneSetup.h"
#include "ScriptApi/Rendering/Material.h"

namespace Game
{
void TextureByStyle::Start()
{
    LevelLayout* layout = LevelLayout::get_Instance();
    const int32_t variant = SceneSetup::IsLive(layout) ? layout->styleVariant : 0;
    if (variant != 0 && variant != 1)
        return;
    // This is the shared material, not a copy for this renderer, so other renderers that use the
    // same material change with it.
    RadirEngine::Material* material = SceneSetup::Present(SceneSetup::Present(rendererRef)->get_sharedMaterial());
    material->SetMainTexture(variant == 0 ? textureA : textureB);
}

RADIR_MANAGED_CLASS(TextureByStyle, RadirEngine::MonoBehaviour, kGameNamespace, "TextureByStyle")
{
    RADIR_FIELD(textureA);
    RADIR_FIELD(textureB);
    RADIR_FIELD(rendererRef);
    RADIR_METHOD(Start).Private();
}
} // namespace Game
