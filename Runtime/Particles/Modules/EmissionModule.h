#pragma once

#include "Runtime/CoreServices/Math/Vector3f.h"
#include "Runtime/CoreServices/Math/XorShiftRandom.h"
#include "Runtime/Particles/Modules/ParticleSystemModule.h"

#include <cstdint>

struct ParticleSystemParameters;

// How many particles a step emits: a rate over time or distance plus up to four bursts. Embedded
// in the system; when disabled the system emits nothing, bursts included.
class EmissionModule : public ParticleSystemModule
{
public:
    static constexpr int kMaxBursts = 4;

    EmissionModule()
        : ParticleSystemModule(true)
    {
    }

    // What one step emits: `total` particles, of which `continuous` come from the rate.
    struct Count
    {
        int total = 0;
        int continuous = 0;
    };

    void ResetSeed(const ParticleSystemParameters& parameters);
    void CheckConsistency();

    // The particles of the step from cycle time t0 to t1 (t1 < t0 when the cycle wrapped) of
    // length dt. accumulator is the caller's pair {interval, fractional carry}, updated here.
    Count CalculateEmission(
        float accumulator[2], const Vector3f& emitterVelocity, float t0, float t1, float dt, float duration);
    // The burst particles with burst time in [from, to); one draw per firing burst of unequal
    // counts, in burst order.
    int CountBursts(float from, float to);

    static const char* GetTypeString() { return "EmissionModule"; }
    template<class TransferFunction> void Transfer(TransferFunction& transfer);

    int32_t m_Type = 0; // 0 rate over time, else rate over distance
    MinMaxCurve rate;
    float burstTimes[kMaxBursts] = {0.0f, 0.0f, 0.0f, 0.0f};
    uint16_t burstMinCounts[kMaxBursts] = {30, 30, 30, 30};
    uint16_t burstMaxCounts[kMaxBursts] = {30, 30, 30, 30};
    uint8_t m_BurstCount = 0;
    XorShiftRandom random;
};

template<class TransferFunction> void EmissionModule::Transfer(TransferFunction& transfer)
{
    static constexpr const char* kMinNames[kMaxBursts] = {"cnt0", "cnt1", "cnt2", "cnt3"};
    static constexpr const char* kMaxNames[kMaxBursts] = {"cntmax0", "cntmax1", "cntmax2", "cntmax3"};
    static constexpr const char* kTimeNames[kMaxBursts] = {"time0", "time1", "time2", "time3"};
    transfer.SetVersion(2);
    ParticleSystemModule::Transfer(transfer);
    transfer.Transfer(m_Type, "m_Type");
    transfer.Transfer(rate, "rate");
    for (int i = 0; i < kMaxBursts; ++i)
        transfer.Transfer(burstMinCounts[i], kMinNames[i]);
    for (int i = 0; i < kMaxBursts; ++i)
        transfer.Transfer(burstMaxCounts[i], kMaxNames[i]);
    for (int i = 0; i < kMaxBursts; ++i)
        transfer.Transfer(burstTimes[i], kTimeNames[i]);
    transfer.Transfer(m_BurstCount, "m_BurstCount");
    transfer.Align();
    // Older data had one count per burst.
    if (IsStoredVersionAtMost(transfer, 1))
    {
        for (int i = 0; i < kMaxBursts; ++i)
            burstMaxCounts[i] = burstMinCounts[i];
    }
}
