/*
 * Publishes the camera's image and three weights to the shaders each frame, then draws it to the
 * destination either directly in one pass or blended with a blurred copy. `Start` derives the
 * quality settings, property ids and the camera's own render texture, so it has to run before the
 * first frame is drawn. The blur chain shares one material, whose texel step is rewritten between
 * passes; the order of its calls therefore decides what each pass reads.
 */
#include "Game/Flow/Screens/MenuBlurEffect.h"

#include "Game/Flow/GameSettings.h"
#include "Game/GameNames.h"
#include "Game/Play/SceneSetup.h"
#include "Platform/ScriptingRuntime/Exception.h"
#include "ScriptApi/Core/QualitySettings.h"
#include "ScriptApi/Rendering/Graphics.h"
#include "ScriptApi/Rendering/Screen.h"
#include "ScriptApi/Rendering/Shader.h"

#include <algorithm>

namespace Game
{
using RadirEngine::Graphics;
using RadirEngine::RenderTexture;
using RadirEngine::Screen;
using RadirEngine::Shader;

namespace
{
int32_t PropertyId(const char* name)
{
    return Shader::PropertyToID(managed::String::NewFromUTF8(name));
}
} // namespace

// The managed constructor's defaults. `blur` and `downscale` hold only until `Start` replaces them
// from the graphics level.
void MenuBlurEffect::Construct()
{
    globalA = 10.0f;
    globalB = 1.0f;
    globalC = 0.3f;
    spread = 1.0f;
    blur = true;
    downscale = 1;
}

void MenuBlurEffect::Start()
{
    SceneSetup::Require(material, this, "material");
    const int32_t level = GameSettings::get_GraphicsLevel();
    // Level 2 blurs and keeps the texture at full size, level 1 blurs at half size, and other
    // levels use half size without blur. On a 1920x1080 screen that is 1920x1080 for level 2 and
    // 960x540 for the rest.
    downscale = level == 2 ? 1 : 2;
    blur = level == 2 || level == 1;
    // Names are resolved to ids once here, so the per-frame code does no string work.
    globalAId = PropertyId(kGlobalAName);
    globalBId = PropertyId(kGlobalBName);
    globalCId = PropertyId(kGlobalCName);
    texelSizeId = PropertyId(kTexelSizeName);
    sourceTextureId = PropertyId(kSourceTextureName);
    blurredTextureId = PropertyId(kBlurredTextureName);
    effectCamera = GetComponent<RadirEngine::Camera>();
    renderTarget = managed::New<RenderTexture>();
    renderTarget->Construct(Screen::get_width() / downscale, Screen::get_height() / downscale, 16);
    // A quality setting of 0 is raised to 1, so the texture gets at least one sample.
    renderTarget->set_antiAliasing(std::max(RadirEngine::QualitySettings::get_antiAliasing(), 1));
}

void MenuBlurEffect::AttachTarget()
{
    if (effectCamera != nullptr)
        effectCamera->set_targetTexture(renderTarget);
}

void MenuBlurEffect::DetachTarget()
{
    // Also reached from `OnDisable`, so a disabled effect does not leave the camera drawing into
    // the texture.
    if (effectCamera != nullptr)
        effectCamera->set_targetTexture(nullptr);
}

// The caller must hand the texture back with `ReleaseTemporary`. The texel step lands on the
// shared material, so call this directly before the pass that draws into the new texture: a
// 480x270 target with a spread of 1 sets steps of 1/480 and 1/270.
RenderTexture* MenuBlurEffect::SpreadTemporary(int32_t width, int32_t height)
{
    RenderTexture* made = RenderTexture::GetTemporaryDefault(width, height, 0);
    // Without the engine's pool there is none: the frame raises as the call on null would.
    if (made == nullptr)
        managed::RaiseNullReference();
    made->DiscardContents();
    material->SetVectorById(texelSizeId,
        {spread / static_cast<float>(made->get_width()), spread / static_cast<float>(made->get_height()), 0.0f, 0.0f});
    return made;
}

void MenuBlurEffect::OnRenderImage(RenderTexture* source, RenderTexture* destination)
{
    // Suppression zeroes the weight for this frame only and leaves `globalB` as set, so the blur
    // returns at its old strength.
    const float weightB = suppressB ? 0.0f : globalB;
    // The globals are set ahead of the early returns, so the one-pass paths have them too.
    Shader::SetGlobalTexture(sourceTextureId, source);
    Shader::SetGlobalFloat(globalAId, globalA);
    Shader::SetGlobalFloat(globalBId, weightB);
    Shader::SetGlobalFloat(globalCId, globalC);
    // Tested first, so pass-through wins even when `blur` is on.
    if (passThrough)
    {
        Graphics::BlitPass(source, destination, material, kPassThrough);
        return;
    }
    if (!blur)
    {
        Graphics::BlitPass(source, destination, material, kPlain);
        return;
    }
    // The texel steps go on the material: without one the frame raises as the call on null would.
    SceneSetup::Present(material);
    // The composition weighs the blurred copy by B clamped to [0, 1]: at 0 (the menus without a
    // popup) it is the source to the bit, so the reductions and the blur, which nothing else
    // reads, would fill three targets for nothing.
    if (weightB <= 0.0f)
    {
        Graphics::BlitPass(source, destination, material, kPassThrough);
        return;
    }
    // The chain is sized from the screen, not from `source`: 1920x1080 gives 480x270, then 240x135
    // twice.
    const int32_t width = Screen::get_width();
    const int32_t height = Screen::get_height();
    RenderTexture* quarter = SpreadTemporary(width / 4, height / 4);
    Graphics::BlitPass(source, quarter, material, kDownQuarter);
    RenderTexture* eighth = SpreadTemporary(width / 8, height / 8);
    Graphics::BlitPass(quarter, eighth, material, kDownEighth);
    // Each temporary is released once the next one has been drawn from it, so at most two are held
    // at a time.
    RenderTexture::ReleaseTemporary(quarter);
    RenderTexture* blurred = SpreadTemporary(width / 8, height / 8);
    Graphics::BlitPass(eighth, blurred, material, kBlurEighth);
    RenderTexture::ReleaseTemporary(eighth);
    Shader::SetGlobalTexture(blurredTextureId, blurred);
    // The composition needs the plain texel size of the blurred copy, while the material still
    // holds the spread step: with a spread of 2 and a width of 240, x goes from 2/240 back to
    // 1/240.
    material->SetVectorById(texelSizeId,
        {1.0f / static_cast<float>(blurred->get_width()), 1.0f / static_cast<float>(blurred->get_height()), 0.0f,
            0.0f});
    Graphics::BlitPass(source, destination, material, kCompose);
    // Released only after the composition, which still samples it.
    RenderTexture::ReleaseTemporary(blurred);
}

RADIR_MANAGED_CLASS(MenuBlurEffect, RadirEngine::MonoBehaviour, kGameNamespace, "MenuBlurEffect")
{
    RADIR_FIELD(material);
    RADIR_FIELD(globalA);
    RADIR_FIELD(globalB);
    RADIR_FIELD(globalC);
    RADIR_FIELD(spread);
    RADIR_FIELD(passThrough);
    RADIR_FIELD(blur);
    RADIR_FIELD(downscale);
    RADIR_FIELD(globalAId).Private();
    RADIR_FIELD(globalBId).Private();
    RADIR_FIELD(globalCId).Private();
    RADIR_FIELD(texelSizeId).Private();
    RADIR_FIELD(sourceTextureId).Private();
    RADIR_FIELD(blurredTextureId).Private();
    RADIR_FIELD(suppressB).Private();
    RADIR_FIELD(renderTarget).Private();
    RADIR_FIELD(effectCamera).Private();
    RADIR_CONSTRUCTOR(Construct);
    RADIR_METHOD(get_SuppressB);
    RADIR_METHOD(set_SuppressB);
    RADIR_METHOD(Start).Private();
    RADIR_METHOD(OnDisable).Private();
    RADIR_METHOD(AttachTarget);
    RADIR_METHOD(DetachTarget);
    RADIR_METHOD(OnRenderImage).Private();
}
} // namespace Game
