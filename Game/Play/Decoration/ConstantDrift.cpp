/*
 * Adds velocity times frame time to the world position, through the transform cached in Awake. A
 * velocity of 3 over a 0.02 second frame moves it 0.06.
 */
#include "Game/Play/Decoration/ConstantDrift.h"

#include "Game/GameNames.h"
#include "ScriptApi/Core/Time.h"

namespace Game
{
void ConstantDrift::Update()
{
    cachedTransform->set_position(RadirEngine::Vector3::op_Addition(cachedTransform->get_position(),
        RadirEngine::Vector3::op_Multiply(velocity, RadirEngine::Time::get_deltaTime())));
}

RADIR_MANAGED_CLASS(ConstantDrift, RadirEngine::MonoBehaviour, kGameNamespace, "ConstantDrift")
{
    RADIR_FIELD(velocity);
    RADIR_FIELD(cachedTransform).Private();
    RADIR_METHOD(Awake).Private();
    RADIR_METHOD(Update).Private();
}
} // namespace Game
