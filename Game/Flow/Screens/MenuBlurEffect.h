#pragma once

#include "ScriptApi/Core/MonoBehaviour.h"
#include "ScriptApi/Rendering/Camera.h"
#include "ScriptApi/Rendering/Material.h"
#include "ScriptApi/Rendering/RenderTexture.h"

#include <cstdint>

namespace Game
{
// The menus' camera effect: at the end of the camera's rendering the image is published to the
// shaders and, with blur on, blurred through a quarter- and two eighth-size temporaries; the
// composition weighs the blurred copy by global B (0 while `suppressB`). The effect keeps a
// texture of its own (half size on the lower graphics levels) for the camera to draw into once
// `AttachTarget` is sent.
//
//   source -pass 2-> t1 (1/4) -pass 3-> t2 (1/8) -pass 4-> t3 (1/8) = blurred
//   source + blurred -pass 1-> destination       (no blur: pass 5; pass-through or B at 0: pass 0)
struct MenuBlurEffect : RadirEngine::MonoBehaviour
{
    enum Pass : int32_t
    {
        kPassThrough = 0,
        kCompose = 1,
        kDownQuarter = 2,
        kDownEighth = 3,
        kBlurEighth = 4,
        kPlain = 5,
    };
    static constexpr const char* kGlobalAName = "_MenuBlurA";
    static constexpr const char* kGlobalBName = "_MenuBlurB";
    static constexpr const char* kGlobalCName = "_MenuBlurC";
    static constexpr const char* kTexelSizeName = "_MenuBlurTexelSize";
    static constexpr const char* kSourceTextureName = "_MenuSourceTex";
    static constexpr const char* kBlurredTextureName = "_MenuBlurredTex";

    RadirEngine::Material* material;
    float globalA;
    float globalB;
    float globalC;
    float spread;
    bool passThrough;
    bool blur;
    int32_t downscale;
    int32_t globalAId;
    int32_t globalBId;
    int32_t globalCId;
    int32_t texelSizeId;
    int32_t sourceTextureId;
    int32_t blurredTextureId;
    bool suppressB;
    RadirEngine::RenderTexture* renderTarget;
    RadirEngine::Camera* effectCamera;

    void Construct();
    bool get_SuppressB() const { return suppressB; }
    void set_SuppressB(bool value) { suppressB = value; }

    void Start();
    void OnDisable() { DetachTarget(); }
    // Engine messages (sent to the effect's object): the camera draws into `renderTarget`, or to
    // the screen again. Until the first is sent, the camera draws its composition to the screen.
    void AttachTarget();
    void DetachTarget();
    void OnRenderImage(RadirEngine::RenderTexture* source, RadirEngine::RenderTexture* destination);

private:
    // A pooled texture of the size, contents discarded, with the texel step of `spread` set.
    RadirEngine::RenderTexture* SpreadTemporary(int32_t width, int32_t height);
};
RADIR_MANAGED_TYPE(MenuBlurEffect);
} // namespace Game
