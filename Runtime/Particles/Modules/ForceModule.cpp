/*
 * Turns three per-axis acceleration curves into velocity and displacement. Update adds one step's
 * push to a range of rows, while IntegrateAnalytic adds in one go what the force has done since
 * birth, using integrals of the same curves. Outside the per-frame random mode, both derive a
 * row's blend fractions from its stored seed, so a particle keeps the same force curve whichever
 * path moves it. GetBounds uses the range of the double integral to limit how far the force can
 * carry a particle.
 */
#include "Runtime/Particles/Modules/ForceModule.h"

#include "Runtime/CoreServices/Math/Geometry/MinMaxAABB.h"
#include "Runtime/Particles/Modules/CurveBranch.h"
#include "Runtime/Particles/Modules/MinMaxCurveIntegral.h"
#include "Runtime/Particles/Modules/ParticleModuleSpace.h"
#include "Runtime/Particles/Modules/ParticleSalts.h"
#include "Runtime/Particles/ParticleStore.h"
#include "Runtime/Particles/ParticleSystemParameters.h"
#include "Runtime/Particles/ParticleSystemRunState.h"

namespace
{
ParticleModuleSpace ForceSpace(
    const ForceModule& module, const ParticleSystemParameters& parameters, const ParticleSystemRunState& runState)
{
    // Both callers share this choice of space, so stepped and integrated forces point the same
    // way.
    return GetSpaceTransform(
        !parameters.moveWithTransform, module.inWorldSpace, runState.localToWorld, runState.worldToLocal);
}
} // namespace

void ForceModule::Update(const ParticleSystemParameters& parameters, const ParticleSystemRunState& runState,
    ParticleStore& store, size_t first, size_t end, float dt)
{
    const ParticleModuleSpace space = ForceSpace(*this, parameters, runState);
    Vector3f* velocity = store.velocity.data();
    const auto add = [&](size_t i, const Vector3f& f)
    { velocity[i] += (space.applies ? space.toSystem.MultiplyVector3(f) : f) * dt; };
    if (randomizePerFrame)
    {
        for (size_t i = first; i < end; ++i)
        {
            const float a = store.agePercent[i] * 0.01f;
            // Separate statements fix the draw order as x, y, z; C++ leaves the order of function
            // arguments unspecified.
            const float rx = random.NextFloat();
            const float ry = random.NextFloat();
            const float rz = random.NextFloat();
            add(i, Vector3f(x.Evaluate(a, rx), y.Evaluate(a, ry), z.Evaluate(a, rz)));
        }
        return;
    }
    WithCurveBranch(ChooseCurveBranch(x, y, z),
        [&](auto branch)
        {
            constexpr CurveBranch kBranch = decltype(branch)::value;
            if constexpr (kBranch == CurveBranch::kScalar)
            {
                // One push for every row.
                const Vector3f f(x.scalar, y.scalar, z.scalar);
                // A constant force does not depend on age, so the transform and the scaling by dt
                // are done once outside the loop.
                const Vector3f push = (space.applies ? space.toSystem.MultiplyVector3(f) : f) * dt;
                for (size_t i = first; i < end; ++i)
                    velocity[i] += push;
                return;
            }
            for (size_t i = first; i < end; ++i)
            {
                const float a = store.agePercent[i] * 0.01f;
                float r[3] = {0.0f, 0.0f, 0.0f};
                if constexpr (kBranch == CurveBranch::kPolynomialBlend || kBranch == CurveBranch::kKeys)
                {
                    // Reseeding from the row's own seed yields the same three fractions every
                    // step. Random numbers that changed here would make the force flicker between
                    // the two curves. The salt and the x, y, z order must match IntegrateAnalytic.
                    XorShiftRandom fractions = XorShiftRandom::Seeded(store.randomSeed[i] + kForceSalt);
                    for (float& value : r)
                        value = fractions.NextFloat();
                }
                add(i,
                    Vector3f(EvaluateCurveBranch<kBranch>(x, a, r[0]), EvaluateCurveBranch<kBranch>(y, a, r[1]),
                        EvaluateCurveBranch<kBranch>(z, a, r[2])));
            }
        });
}

void ForceModule::IntegrateAnalytic(
    const ParticleSystemParameters& parameters, const ParticleSystemRunState& runState, ParticleStore& store) const
{
    const ParticleModuleSpace space = ForceSpace(*this, parameters, runState);
    // The polynomial form is used only if all three axes have it, the same rule ChooseCurveBranch
    // follows.
    const bool polynomial = x.isOptimized && y.isOptimized && z.isOptimized;
    MinMaxCurveIntegral once[3];
    MinMaxCurveIntegral twice[3];
    const MinMaxCurve* curves[3] = {&x, &y, &z};
    for (int k = 0; k < 3; ++k)
    {
        // Built once before the row loop, as the integrals depend on the curves and not on a
        // particle.
        once[k].Build(*curves[k], polynomial, MinMaxCurveIntegral::kIntegral);
        twice[k].Build(*curves[k], polynomial, MinMaxCurveIntegral::kDoubleIntegral);
    }
    for (size_t i = 0; i < store.Count(); ++i)
    {
        const float a = store.agePercent[i] * 0.01f;
        const float lifetime = 1.0f / store.inverseStartLifetime[i];
        XorShiftRandom fractions = XorShiftRandom::Seeded(store.randomSeed[i] + kForceSalt);
        Vector3f dv, dp;
        for (int k = 0; k < 3; ++k)
        {
            // The integrals run over normalized age, so the velocity needs one factor of lifetime
            // and the displacement two. A constant 2 at half of a 4 s life integrates to 1 and
            // 0.25, giving a velocity of 4 and a displacement of 4, which equals 2 * 2² / 2.
            const float r = fractions.NextFloat();
            (&dv.x)[k] = lifetime * once[k].Evaluate(a, r);
            (&dp.x)[k] = lifetime * lifetime * twice[k].Evaluate(a, r);
        }
        if (space.applies)
        {
            dv = space.toSystem.MultiplyVector3(dv);
            dp = space.toSystem.MultiplyVector3(dp);
        }
        // Only the force's own displacement is added; motion from the starting velocity is not
        // part of it.
        store.position[i] += dp;
        store.velocity[i] += dv;
    }
}

void ForceModule::GetBounds(float maxLifetime, const Matrix4x4f& worldToLocal, Vector3f& low, Vector3f& high) const
{
    const std::pair<float, float> rx = x.GetDoubleIntegralRange();
    const std::pair<float, float> ry = y.GetDoubleIntegralRange();
    const std::pair<float, float> rz = z.GetDoubleIntegralRange();
    // Displacement grows with the square of time, so the longest lifetime gives the widest box.
    const float square = maxLifetime * maxLifetime;
    MinMaxAABB box(Vector3f(rx.first, ry.first, rz.first) * square, Vector3f(rx.second, ry.second, rz.second) * square);
    if (inWorldSpace)
    {
        // World axes turned into the system's, whatever the system's own space.
        Matrix4x4f rotation = worldToLocal;
        // The box holds displacements, not points, so the matrix's translation must not shift it.
        rotation[12] = rotation[13] = rotation[14] = 0.0f;
        MinMaxAABB turned;
        TransformMinMaxAABB(box, rotation, turned);
        box = turned;
    }
    low = box.m_Min;
    high = box.m_Max;
}
