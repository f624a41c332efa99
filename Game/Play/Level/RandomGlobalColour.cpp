/*
 * Looks up the shader property's id at awake and writes four random numbers to it at start. The
 * lookup must come first, because the write uses the stored id.
 */
#include "Game/Play/Level/RandomGlobalColour.h"

#include "Game/GameNames.h"
#include "ScriptApi/Math/Random.h"
#include "ScriptApi/Rendering/Shader.h"

namespace Game
{
void RandomGlobalColour::Awake()
{
    propertyId = RadirEngine::Shader::PropertyToID(managed::String::NewFromUTF8(kPropertyName));
}

void RandomGlobalColour::Start()
{
    using RadirEngine::Random;
    // The braces fix the order of the draws from x to w. The fourth component is random too.
    RadirEngine::Shader::SetGlobalVectorById(propertyId,
        RadirEngine::Vector4 {Random::Range(0.0f, 1.0f), Random::Range(0.0f, 1.0f), Random::Range(0.0f, 1.0f),
            Random::Range(0.0f, 1.0f)});
}

RADIR_MANAGED_CLASS(
    RandomGlobalColour, LazySingletonBehaviour<RandomGlobalColour>, kGameNamespace, "RandomGlobalColour")
{
    RADIR_FIELD(propertyId).Private();
    RADIR_METHOD(Awake).Private();
    RADIR_METHOD(Start).Private();
}
} // namespace Game
