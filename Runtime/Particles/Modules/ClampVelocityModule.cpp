/*
 * Limits act on the sum of stored and animated velocity, but only the stored part is written, so
 * the animated part is subtracted again at the end. Update works out the damping share for the
 * step once, then runs either the per-axis loop or the magnitude loop, and both pass speeds
 * through LimitSpeed.
 */
#include "Runtime/Particles/Modules/ClampVelocityModule.h"

#include "Runtime/Particles/Modules/CurveBranch.h"
#include "Runtime/Particles/Modules/ParticleModuleSpace.h"
#include "Runtime/Particles/Modules/ParticleSalts.h"
#include "Runtime/Particles/ParticleStore.h"
#include "Runtime/Particles/ParticleSystemParameters.h"
#include "Runtime/Particles/ParticleSystemRunState.h"

#include <cmath>

namespace
{
// A speed above its limit keeps the share 1 - d of its excess.
float LimitSpeed(float s, float limit, float d)
{
    // A speed of 10 with limit 4 and d 0.5 gives 5 + 2 = 7, half the excess of 6; d 1 lands on the
    // limit.
    return limit < s ? s * (1.0f - d) + limit * d : s;
}
} // namespace

void ClampVelocityModule::Update(const ParticleSystemParameters& parameters, const ParticleSystemRunState& runState,
    ParticleStore& store, size_t first, size_t end, float dt) const
{
    // dampen is the share removed per 1/30 s, so steps of any length compound to the same.
    const float d = 1.0f - std::pow(1.0f - dampen, 30.0f * dt);
    Vector3f* velocity = store.velocity.data();
    const Vector3f* animated = store.animatedVelocity.data();
    if (separateAxis)
    {
        const ParticleModuleSpace space = GetSpaceTransformPair(
            !parameters.moveWithTransform, inWorldSpace, runState.localToWorld, runState.worldToLocal);
        for (size_t i = first; i < end; ++i)
        {
            Vector3f total = velocity[i] + animated[i];
            if (space.applies)
                total = space.toModule.MultiplyVector3(total);
            const float a = store.agePercent[i] * 0.01f;
            // Seeding from the particle's own seed plus a salt gives it the same three fractions
            // in every update without storing them; they go to x, y and z in that order.
            XorShiftRandom fractions = XorShiftRandom::Seeded(store.randomSeed[i] + kClampVelocitySalt);
            const MinMaxCurve* limits[3] = {&x, &y, &z};
            for (int k = 0; k < 3; ++k)
            {
                const float limit = limits[k]->Evaluate(a, fractions.NextFloat());
                float& component = (&total.x)[k];
                component = std::copysign(LimitSpeed(std::fabs(component), limit, d), component);
            }
            if (space.applies)
                total = space.toSystem.MultiplyVector3(total);
            velocity[i] = total - animated[i];
        }
        return;
    }
    WithCurveBranch(ChooseCurveBranch(magnitude),
        [&](auto branch)
        {
            constexpr CurveBranch kBranch = decltype(branch)::value;
            for (size_t i = first; i < end; ++i)
            {
                float r = 0.0f;
                if constexpr (kBranch == CurveBranch::kPolynomialBlend || kBranch == CurveBranch::kKeys)
                    r = XorShiftRandom::Seeded(store.randomSeed[i] + kClampVelocitySalt).NextFloat();
                const float limit = EvaluateCurveBranch<kBranch>(magnitude, store.agePercent[i] * 0.01f, r);
                const Vector3f total = velocity[i] + animated[i];
                const float s = Magnitude(total);
                // Below this speed there is no usable direction, so n and the limited total become
                // zero instead of dividing by almost nothing.
                const Vector3f n = s > 1e-5f ? total / s : Vector3f(0.0f, 0.0f, 0.0f);
                velocity[i] = n * LimitSpeed(s, limit, d) - animated[i];
            }
        });
}
