/*
 * Binds the target and clears it by hand just before the camera renders, using the camera Awake
 * found on the same object.
 */
#include "Game/Play/Camera/RenderTargetClear.h"

#include "Game/GameNames.h"
#include "Game/Play/SceneSetup.h"
#include "ScriptApi/Rendering/GL.h"
#include "ScriptApi/Rendering/Graphics.h"

namespace Game
{
void RenderTargetClear::OnPreRender()
{
    RadirEngine::Camera* own = SceneSetup::Present(camera);
    RadirEngine::Graphics::SetRenderTarget(SceneSetup::IsLive(targetTexture) ? targetTexture : nullptr);
    const int32_t flags = static_cast<int32_t>(own->get_clearFlags());
    // Flags 2 and 3 turn both clears on, 1 turns on only the second, and 4 neither.
    RadirEngine::GL::ClearTargetToDepth((flags & 2) != 0, (flags & 3) != 0, own->get_backgroundColor(), 1.0f);
}

RADIR_MANAGED_CLASS(RenderTargetClear, RadirEngine::MonoBehaviour, kGameNamespace, "RenderTargetClear")
{
    RADIR_FIELD(targetTexture);
    RADIR_FIELD(camera).Private();
    RADIR_METHOD(Awake).Private();
    RADIR_METHOD(OnPreRender).Private();
}
} // namespace Game
