/*
 * Builds the runner's look from three sprite-shader materials: two hold the mode colours and the
 * third is what the body's renderer draws with. A tint script on the body gets the two as its
 * inputs and the third as its target. A null from either helper or for the script makes the build
 * return false.
 */
#include "Tools/SampleDataBuilder/SampleRunnerLook.h"

#include "Game/Play/Character/ModeTint.h"
#include "Runtime/Materials/Material.h"
#include "Runtime/MeshRendering/SpriteRenderer.h"
#include "Runtime/ShaderSystem/FastPropertyName.h"
#include "Runtime/Materials/Shader.h"
#include "Tools/SampleDataBuilder/LevelSceneWriter.h"
#include "Tools/SampleDataBuilder/SampleDefaultResources.h"

Radir::Material* CreateSampleSpriteMaterial(LevelSceneWriter& writer, const char* name, const ColorRGBAf& colour)
{
    // The cast gives null when the lookup finds nothing or an object of another type, and then no
    // material is created.
    auto* shader = dynamic_cast<Shader*>(::Object::IDToPointer(
        GetPersistentManager()->GetInstanceIDFromPathAndPathID(kSampleDefaultResourcesPath, kSampleSpriteShaderPathID)));
    Radir::Material* material = shader != nullptr ? writer.Create<Radir::Material>() : nullptr;
    if (material == nullptr)
        return nullptr;
    material->SetName(name);
    material->SetShader(shader);
    material->SetCustomRenderQueue(-1);
    int32_t colourID = -1;
    FastPropertyName::Init(colourID, "_Color");
    material->SetColor(colourID, colour);
    writer.Add(material);
    return material;
}

SpriteRenderer* AddSampleSpriteRenderer(LevelSceneWriter& writer, Radir::GameObject& gameObject, Sprite& sprite,
    int materialID, const ColorRGBAf& colour, int16_t order)
{
    SpriteRenderer* renderer = writer.Native<SpriteRenderer>(gameObject);
    if (renderer == nullptr)
        return nullptr;
    // The slot has to exist before the next line fills slot 0.
    renderer->SetMaterialCount(1);
    renderer->SetMaterialInstanceID(materialID, 0);
    renderer->SetSprite(sprite.GetInstanceID());
    renderer->SetColor(colour);
    renderer->SetSortingOrder(order);
    return renderer;
}

bool BuildSampleRunnerLook(LevelSceneWriter& writer, Radir::GameObject& body, Sprite& circle,
    Game::RunnerColourMode* colourMode, const ColorRGBAf& mode1, const ColorRGBAf& mode2,
    Radir::Material* (&sources)[2])
{
    Radir::Material* source1 = CreateSampleSpriteMaterial(writer, "Runner mode 1", mode1);
    Radir::Material* source2 = CreateSampleSpriteMaterial(writer, "Runner mode 2", mode2);
    // Starts in the full mode 1 colour; the dimming is left to the tint script.
    Radir::Material* tinted = CreateSampleSpriteMaterial(writer, "Runner", mode1);
    // The null checks come first, so `tinted` is dereferenced only when it exists. The renderer's
    // own colour is white, which leaves the colouring to the material.
    if (source1 == nullptr || source2 == nullptr || tinted == nullptr
        || AddSampleSpriteRenderer(writer, body, circle, tinted->GetInstanceID(), ColorRGBAf(1.0f, 1.0f, 1.0f, 1.0f), 2)
            == nullptr)
        return false;
    auto* tint = writer.Script<Game::ModeTint>(&body);
    if (tint == nullptr)
        return false;
    tint->materialMode1 = Wrapper<RadirEngine::Material>(source1);
    tint->materialMode2 = Wrapper<RadirEngine::Material>(source2);
    tint->colourMode = colourMode;
    tint->target = Wrapper<RadirEngine::Material>(tinted);
    tint->brightness = kSampleRunnerBrightness;
    // Filled only on success: after a false return the caller's array is as it was.
    sources[0] = source1;
    sources[1] = source2;
    return true;
}
