/*
 * Adds a curve-scaled emitter velocity to each particle's animated velocity. One loop serves both
 * modes and differs only in its source: the run state's current velocity, or the one stored per
 * row at birth.
 */
#include "Runtime/Particles/Modules/InheritVelocityModule.h"

#include "Runtime/Particles/Modules/CurveBranch.h"
#include "Runtime/Particles/Modules/ParticleRandom.h"
#include "Runtime/Particles/Modules/ParticleSalts.h"
#include "Runtime/Particles/ParticleStore.h"
#include "Runtime/Particles/ParticleSystemParameters.h"
#include "Runtime/Particles/ParticleSystemRunState.h"

void InheritVelocityModule::Update(const ParticleSystemParameters& parameters, const ParticleSystemRunState& runState,
    ParticleStore& store, size_t first, size_t end) const
{
    // A local-space system moves with its emitter already.
    if (parameters.moveWithTransform)
        return;
    // Every value other than 1 counts as the birth mode.
    const bool current = m_Mode == 1;
    if (!current)
    {
        if (m_Curve.minMaxState == kMinMaxCurveConstant || m_Curve.minMaxState == kMinMaxCurveTwoConstants)
            return;
        // Without this test the loop would read a per-row column the store does not keep.
        if (!store.hasEmitterVelocity)
            return;
    }
    WithCurveBranch(ChooseCurveBranch(m_Curve),
        [&](auto branch)
        {
            constexpr CurveBranch kBranch = decltype(branch)::value;
            for (size_t i = first; i < end; ++i)
            {
                float r = 0.0f;
                // Drawn from the row's seed, so a particle keeps its blend between the curves for
                // life.
                if constexpr (kBranch == CurveBranch::kPolynomialBlend || kBranch == CurveBranch::kKeys)
                    r = Random01FromSeed(store.randomSeed[i] + kInheritVelocitySalt);
                const float m = EvaluateCurveBranch<kBranch>(m_Curve, store.agePercent[i] * 0.01f, r);
                const Vector3f& v = current ? runState.emitterVelocity : store.emitterVelocity[i];
                // This accumulates, so it must run after InitialModule::Update, which zeroes the
                // animated velocity of the rows.
                store.animatedVelocity[i] += v * m;
            }
        });
}
