/*
 * Pushes one colour and two numbers into global shader properties. Awake turns the property names
 * into ids, and Apply, run from Start and from each LateUpdate, writes through those ids, so Awake
 * has to come first.
 */
#include "Game/Play/Level/ColourPalette.h"

#include "Game/GameNames.h"
#include "ScriptApi/Rendering/Shader.h"

namespace Game
{
using RadirEngine::Shader;

void ColourPalette::Construct()
{
    colour = RadirEngine::Color::OpaqueWhite();
    intensity = 1.0f;
    value2 = 50.0f;
}

void ColourPalette::Awake()
{
    // Looked up once and kept, so the per-frame Apply builds no strings.
    colourId = Shader::PropertyToID(managed::String::NewFromUTF8(kColourProperty));
    value1Id = Shader::PropertyToID(managed::String::NewFromUTF8(kValue1Property));
    value2Id = Shader::PropertyToID(managed::String::NewFromUTF8(kValue2Property));
}

void ColourPalette::Apply()
{
    // A colour of (1, 0.5, 0, 1) at intensity 2 goes out as (2, 1, 0, 2).
    Shader::SetGlobalColorById(colourId, RadirEngine::Color::op_Multiply(colour, intensity));
    Shader::SetGlobalFloat(value1Id, value1);
    Shader::SetGlobalFloat(value2Id, value2);
}

RADIR_MANAGED_CLASS(ColourPalette, RadirEngine::MonoBehaviour, kGameNamespace, "ColourPalette")
{
    RADIR_FIELD(colour);
    RADIR_FIELD(intensity);
    RADIR_FIELD(value1);
    RADIR_FIELD(value2);
    RADIR_FIELD(colourId).Private();
    RADIR_FIELD(value1Id).Private();
    RADIR_FIELD(value2Id).Private();
    RADIR_CONSTRUCTOR(Construct);
    RADIR_METHOD(Apply);
    RADIR_METHOD(Awake).Private();
    RADIR_METHOD(Start).Private();
    RADIR_METHOD(LateUpdate).Private();
}
} // namespace Game
