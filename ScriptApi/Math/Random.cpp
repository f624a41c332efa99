/*
 * Forwards script requests for random numbers to engine natives and keeps no generator state here.
 * Scalars come back as return values, while vectors are written by the native into a zeroed local
 * that is then returned.
 */
#include "ScriptApi/Math/Random.h"

#include "Platform/ScriptingRuntime/ClassBuilder.h"
#include "Platform/ScriptingRuntime/InternalCalls.h"

namespace RadirEngine
{
float Random::Range(float min, float max)
{
    return RADIR_INTERNAL_CALL(float (*)(float, float), "RadirEngine.Random::Range(System.Single,System.Single)")(
        min, max);
}

// Reached from scripts through RangeInt; bounds 0 and 3 can give 0, 1 or 2.
int32_t Random::RandomRangeInt(int32_t min, int32_t max)
{
    return RADIR_INTERNAL_CALL(
        int32_t(*)(int32_t, int32_t), "RadirEngine.Random::RandomRangeInt(System.Int32,System.Int32)")(min, max);
}

Vector2 Random::GetInsideUnitCircle()
{
    Vector2 result {};
    RADIR_INTERNAL_CALL(void (*)(Vector2*), "RadirEngine.Random::GetRandomUnitCircle(RadirEngine.Vector2&)")(&result);
    return result;
}

Vector3 Random::GetOnUnitSphere()
{
    Vector3 result {};
    RADIR_INTERNAL_CALL(void (*)(Vector3*), "RadirEngine.Random::INTERNAL_get_onUnitSphere(RadirEngine.Vector3&)")(
        &result);
    return result;
}

RADIR_MANAGED_CLASS(Random, managed::Object, "RadirEngine", "Random")
{
    builder.Sealed();
    RADIR_METHOD(Range);
    // Gives scripts an integer overload of Range beside the float one, chosen by argument types.
    RADIR_METHOD_AS("Range", &Random::RangeInt);
    RADIR_METHOD(RandomRangeInt).Private();
    RADIR_METHOD(GetInsideUnitCircle);
    RADIR_METHOD(GetOnUnitSphere);
}
} // namespace RadirEngine
