/*
 * Stands between the camera effects and the engine's native calls: each scripted function here
 * replaces one entry of the internal call table. While the script is active it answers from, or
 * records into, the ScriptedRendering that Rendering() returns; otherwise it passes the call to
 * the pointer kept in Host(), or gives a neutral answer when there is none.
 * InstallScriptedRendering fills Host(), puts the functions in and leaves the script inactive, so
 * a test has to switch it on.
 */
#include "Game/Tests/CameraEffectNatives.h"

#include "Platform/ScriptingRuntime/InternalCalls.h"
#include "ScriptApi/Core/GameObject.h"
#include "ScriptApi/Core/Transform.h"
#include "ScriptApi/Particles/ParticleSystem.h"
#include "ScriptApi/Physics/Physics2D.h"
#include "ScriptApi/Rendering/Camera.h"
#include "ScriptApi/Rendering/Graphics.h"
#include "ScriptApi/Rendering/Material.h"
#include "ScriptApi/Rendering/Projector.h"
#include "ScriptApi/Rendering/RenderTexture.h"

#include <cstdint>
#include <type_traits>

namespace GameTests
{
namespace
{
using RadirEngine::Camera;
using RadirEngine::RenderTexture;
using RadirEngine::Texture;

// The natives found in the table before the scripted ones went in. A null field means that none
// was found under the name, and the callers check for it. Each signature has to match the scripted
// function of the same call, since the pointers pass through void* without a type check.
struct HostRendering
{
    int32_t (*width)() = nullptr;
    int32_t (*height)() = nullptr;
    Camera* (*current)() = nullptr;
    void (*render)(Camera*) = nullptr;
    void (*invert)(bool) = nullptr;
    void (*blit)(Texture*, RenderTexture*, RadirEngine::Material*, int32_t, bool) = nullptr;
    bool (*keyDown)(int32_t) = nullptr;
    bool (*buttonDown)(int32_t) = nullptr;
    void (*emission)(RadirEngine::ParticleSystem*, bool) = nullptr;
    int32_t (*ray)(
        RadirEngine::Vector2*, RadirEngine::Vector2*, RadirEngine::RaycastHit2DArray*, float, int32_t, float, float)
        = nullptr;
    void (*far)(RadirEngine::Projector*, float) = nullptr;
    void (*nullTarget)() = nullptr;
    void (*textureTarget)(RadirEngine::RenderBuffer*, RadirEngine::RenderBuffer*, int32_t, RadirEngine::CubemapFace)
        = nullptr;
    void (*clear)(bool, bool, RadirEngine::Color*, float) = nullptr;
};
HostRendering& Host()
{
    // Made on first use, so it exists whatever the order in which other static objects are
    // initialised.
    static HostRendering host;
    return host;
}

int32_t Width()
{
    // The host is not asked while a script is active, so a screen size left at 0 answers 0.
    return Rendering().active ? Rendering().screenWidth : (Host().width != nullptr ? Host().width() : 0);
}
int32_t Height()
{
    return Rendering().active ? Rendering().screenHeight : (Host().height != nullptr ? Host().height() : 0);
}
Camera* Current()
{
    return Rendering().active ? Rendering().current : (Host().current != nullptr ? Host().current() : nullptr);
}
void Render(Camera* camera)
{
    if (!Rendering().active)
    {
        if (Host().render != nullptr)
            Host().render(camera);
        return;
    }
    // Kept at the moment of the render, because an effect may move the camera back afterwards, as
    // the mirror does. The culling state goes into the entry for the same reason.
    Rendering().renderedAt = camera->get_transform()->get_position();
    Rendering().calls.push_back("render " + camera->get_gameObject()->get_name()->ToUTF8() + " mask "
        + std::to_string(camera->get_cullingMask()) + " inverted " + (Rendering().invertCulling ? "1" : "0"));
}
void Invert(bool value)
{
    if (!Rendering().active)
    {
        if (Host().invert != nullptr)
            Host().invert(value);
        return;
    }
    Rendering().invertCulling = value;
    Rendering().calls.push_back(std::string("invert ") + (value ? "1" : "0"));
}
void Blit(Texture* source, RenderTexture* dest, RadirEngine::Material* material, int32_t pass, bool setTarget)
{
    if (!Rendering().active)
    {
        if (Host().blit != nullptr)
            Host().blit(source, dest, material, pass, setTarget);
        return;
    }
    // A null destination is the screen. Only the pass and the target's size are recorded, so the
    // entries do not tell sources or materials apart.
    const std::string target
        = dest == nullptr ? "screen" : std::to_string(dest->get_width()) + "x" + std::to_string(dest->get_height());
    Rendering().calls.push_back("blit pass " + std::to_string(pass) + " -> " + target);
}
bool KeyDown(int32_t key)
{
    if (!Rendering().active)
        return Host().keyDown != nullptr && Host().keyDown(key);
    return Rendering().keysDown.count(key) != 0;
}
int32_t Ray(RadirEngine::Vector2* origin, RadirEngine::Vector2* direction, RadirEngine::RaycastHit2DArray* hits,
    float distance, int32_t mask, float minDepth, float maxDepth)
{
    if (!Rendering().active)
        return Host().ray != nullptr ? Host().ray(origin, direction, hits, distance, mask, minDepth, maxDepth) : 0;
    // Straight down only: the ground is a horizontal line.
    const std::optional<float> ground = Rendering().groundY;
    // A hit needs a ground, a downward direction, room in the array and a ground within reach:
    // from y 3 to a ground at 0, a distance of 2 finds nothing and 3 finds it. An empty array is
    // turned away before its first element is written.
    if (!ground.has_value() || direction->y >= 0.0f || origin->y - *ground > distance || hits->GetLength() == 0)
        return 0;
    (*hits)[0] = RadirEngine::RaycastHit2D {};
    (*hits)[0].m_Point = {origin->x, *ground};
    // There is one hit at most; elements after the first keep what they held.
    return 1;
}
void Far(RadirEngine::Projector* projector, float value)
{
    if (!Rendering().active)
    {
        if (Host().far != nullptr)
            Host().far(projector, value);
        return;
    }
    Rendering().projectorFar = value;
}
void NullTarget()
{
    if (!Rendering().active)
    {
        if (Host().nullTarget != nullptr)
            Host().nullTarget();
        return;
    }
    Rendering().calls.push_back("target screen");
}
void TextureTarget(
    RadirEngine::RenderBuffer* color, RadirEngine::RenderBuffer* depth, int32_t mip, RadirEngine::CubemapFace face)
{
    if (!Rendering().active)
    {
        if (Host().textureTarget != nullptr)
            Host().textureTarget(color, depth, mip, face);
        return;
    }
    Rendering().calls.push_back("target texture");
}
void Clear(bool depth, bool colour, RadirEngine::Color* background, float depthValue)
{
    if (!Rendering().active)
    {
        if (Host().clear != nullptr)
            Host().clear(depth, colour, background, depthValue);
        return;
    }
    // The depth is cut to a whole number, so 1.0 reads as 1 and 0.5 as 0.
    Rendering().calls.push_back(std::string("clear depth ") + (depth ? "1" : "0") + " colour " + (colour ? "1" : "0")
        + " at " + std::to_string(static_cast<int>(depthValue)));
}
bool ButtonDown(int32_t button)
{
    if (!Rendering().active)
        return Host().buttonDown != nullptr && Host().buttonDown(button);
    // Only button 0 can be scripted; the others read as not pressed.
    return button == 0 && Rendering().primaryButtonDown;
}
void Emission(RadirEngine::ParticleSystem* system, bool enabled)
{
    if (!Rendering().active)
    {
        if (Host().emission != nullptr)
            Host().emission(system, enabled);
        return;
    }
    // As the engine's call, nothing for a missing system.
    if (system == nullptr)
        return;
    Rendering().calls.push_back("emission " + system->get_gameObject()->get_name()->ToUTF8() + (enabled ? " 1" : " 0"));
}
} // namespace

ScriptedRendering& Rendering()
{
    static ScriptedRendering rendering;
    return rendering;
}

void InstallScriptedRendering()
{
    auto take = [](const char* name, auto& host, auto* scripted)
    {
        void* current = managed::InternalCalls::Resolve(name);
        // On a second install the table already holds the scripted function. Saving that as the
        // host would make an inactive call forward to itself without end, so the pointer saved
        // first stays.
        if (current != reinterpret_cast<void*>(scripted))
            host = reinterpret_cast<std::remove_reference_t<decltype(host)>>(current);
        // Replaced on every install, so an entry registered anew in between is saved as the host
        // and scripted again.
        managed::InternalCalls::Replace(name, reinterpret_cast<const void*>(scripted));
    };
    take("RadirEngine.Screen::get_width", Host().width, &Width);
    take("RadirEngine.Screen::get_height", Host().height, &Height);
    take("RadirEngine.Camera::get_current", Host().current, &Current);
    take("RadirEngine.Camera::Render", Host().render, &Render);
    take("RadirEngine.GL::set_invertCulling", Host().invert, &Invert);
    take("RadirEngine.Graphics::Internal_BlitMaterial", Host().blit, &Blit);
    take("RadirEngine.Input::GetKeyDownInt", Host().keyDown, &KeyDown);
    take("RadirEngine.Input::GetMouseButtonDown", Host().buttonDown, &ButtonDown);
    take("RadirEngine.Physics2D::INTERNAL_CALL_RaycastNonAlloc", Host().ray, &Ray);
    take("RadirEngine.Projector::set_farClipPlane", Host().far, &Far);
    take("RadirEngine.Graphics::Internal_SetNullRT", Host().nullTarget, &NullTarget);
    take("RadirEngine.Graphics::Internal_SetRTSimple", Host().textureTarget, &TextureTarget);
    take("RadirEngine.GL::INTERNAL_CALL_Internal_Clear", Host().clear, &Clear);
    take("RadirEngine.ParticleSystem/EmissionModule::SetEnabled", Host().emission, &Emission);
    // A fresh script: inactive, with no calls, keys or ground left from an earlier test.
    Rendering() = ScriptedRendering {};
}
} // namespace GameTests
