/*
 * Turns rotation curves into spin in two ways. The stepwise way adds each row's signed curve value
 * to the store's rotational speeds, through one function that serves both age and speed as the
 * curve's input. The closed-form way integrates the curves and adds the finished angle to the
 * rotations directly. Both take the sign and the random curve choice from the particle's stored
 * seed, not from a running generator, so a particle repeats its choices whenever it is visited.
 */
#include "Runtime/Particles/Modules/RotationModule.h"

#include "Runtime/Particles/Modules/CurveBranch.h"
#include "Runtime/Particles/Modules/MinMaxCurveIntegral.h"
#include "Runtime/Particles/Modules/ParticleModuleSpace.h"
#include "Runtime/Particles/Modules/ParticleRandom.h"
#include "Runtime/Particles/Modules/ParticleSalts.h"
#include "Runtime/Particles/ParticleStore.h"

#include <algorithm>

namespace
{
// The same value as the start rotation's sign, so a reversed particle spins against the curve.
float SpinSign(uint32_t seed, float randomizeRotationDirection)
{
    // With randomizeRotationDirection at 0.25, a draw of 0.6 keeps the curve's sign and a draw of
    // 0.1 reverses it.
    return randomizeRotationDirection < Random01FromSeed(seed + kRotationSignSalt) ? 1.0f : -1.0f;
}
} // namespace

void AddRotationalSpeeds(ParticleStore& store, size_t first, size_t end, float randomizeRotationDirection,
    const MinMaxCurve& x, const MinMaxCurve& y, const MinMaxCurve& curve, bool separateAxes, uint32_t curveSalt,
    const Vector2f* bySpeedRange)
{
    if (!store.hasRotationalSpeed)
        return;
    const RangeScaleOffset map = bySpeedRange != nullptr ? GetRangeScaleOffset(*bySpeedRange) : RangeScaleOffset {};
    const MinMaxCurve& curveX = separateAxes ? x : curve;
    const MinMaxCurve& curveY = separateAxes ? y : curve;
    // The curve choice only matters in the two random states.
    const bool random
        = IsRandomState(curve) || (store.has3DRotation && (IsRandomState(curveX) || IsRandomState(curveY)));
    // The shortcut reads scalar directly, so every curve it applies has to be constant; x and y
    // matter only when the store keeps those axes. By-speed calls take the general loop even for
    // constant curves.
    const bool constant = bySpeedRange == nullptr && curve.minMaxState == kMinMaxCurveConstant
        && (!store.has3DRotation
            || (curveX.minMaxState == kMinMaxCurveConstant && curveY.minMaxState == kMinMaxCurveConstant));
    if (constant)
    {
        // Constant spins: only the sign is drawn per row.
        float* speedZ = store.rotationalSpeedZ.data();
        const uint32_t* seeds = store.randomSeed.data();
        for (size_t i = first; i < end; ++i)
            speedZ[i] += SpinSign(seeds[i], randomizeRotationDirection) * curve.scalar;
        if (store.has3DRotation)
        {
            for (size_t i = first; i < end; ++i)
            {
                // Drawing again from the same seed repeats the sign of the z loop, so a row
                // reverses on its three axes together.
                const float sign = SpinSign(seeds[i], randomizeRotationDirection);
                store.rotationalSpeedX[i] += sign * curveX.scalar;
                store.rotationalSpeedY[i] += sign * curveY.scalar;
            }
        }
        return;
    }
    for (size_t i = first; i < end; ++i)
    {
        const uint32_t seed = store.randomSeed[i];
        const float sign = SpinSign(seed, randomizeRotationDirection);
        const float r = random ? Random01FromSeed(seed + curveSalt) : 0.0f;
        float t = store.agePercent[i] * 0.01f;
        if (bySpeedRange != nullptr)
        {
            const float speed = Magnitude(store.velocity[i] + store.animatedVelocity[i]);
            // A speed that maps outside 0 to 1 reads the nearer end of the curve.
            t = std::clamp(speed * map.scale + map.offset, 0.0f, 1.0f);
        }
        if (store.has3DRotation)
        {
            store.rotationalSpeedX[i] += sign * curveX.Evaluate(t, r);
            store.rotationalSpeedY[i] += sign * curveY.Evaluate(t, r);
        }
        store.rotationalSpeedZ[i] += sign * curve.Evaluate(t, r);
    }
}

void RotationModule::Update(ParticleStore& store, size_t first, size_t end, float randomizeRotationDirection) const
{
    AddRotationalSpeeds(
        store, first, end, randomizeRotationDirection, x, y, curve, separateAxes, kRotationCurveSalt, nullptr);
}

void RotationModule::ApplyClosedForm(ParticleStore& store, float randomizeRotationDirection) const
{
    const bool threeAxes = separateAxes && store.has3DRotation;
    MinMaxCurveIntegral integrals[3];
    const MinMaxCurve* curves[3] = {&x, &y, &curve};
    dynamic_array<float>* rotations[3] = {&store.rotationX, &store.rotationY, &store.rotationZ};
    for (int axis = threeAxes ? 0 : 2; axis < 3; ++axis)
    {
        integrals[axis].Build(*curves[axis], curves[axis]->isOptimized, MinMaxCurveIntegral::kIntegral);
        dynamic_array<float>& rotation = *rotations[axis];
        for (size_t i = 0; i < store.Count(); ++i)
        {
            const uint32_t seed = store.randomSeed[i];
            // Seed and salt match those of Update, so the closed form follows the same random
            // curve as stepping would.
            const float r = Random01FromSeed(seed + kRotationCurveSalt);
            const float turned = integrals[axis].Evaluate(store.agePercent[i] * 0.01f, r);
            // The integral runs over normalized age, so dividing by the inverse lifetime brings it
            // back to real time: a constant 2 at half of a life of 5 gives 1 / 0.2 = 5, the same
            // as 2 held for 2.5.
            rotation[i] += SpinSign(seed, randomizeRotationDirection) * turned / store.inverseStartLifetime[i];
        }
    }
}
