#pragma once

#include "Runtime/CoreServices/Containers/dynamic_array.h"
#include "Runtime/CoreServices/Math/ColorRGBA32.h"
#include "Runtime/CoreServices/Math/Vector3f.h"
#include "Runtime/Particles/ParticleCollisionEvents.h"

#include <atomic>
#include <cstdint>

struct ParticleTemplate;

// One system's particles as a structure of arrays, one array per attribute, all of one length: the
// particle count is the length of `position`. Optional arrays stay empty until a module switches
// them on (the flags only ever switch on) and are skipped by every operation until then.
//
// Threads: written by its system's update job or by the main thread after the jobs were synced,
// never both at once. Render jobs read it while holding a reference (`referenceCount`, atomic).
class ParticleStore
{
public:
    static constexpr int kMaxExtraChannels = 2;

    // Capacity for new particles is taken in whole blocks of 64 rows.
    static size_t RoundUpToRowBlock(size_t n) { return (n + 63) & ~size_t(63); }

    ParticleStore();
    ParticleStore(const ParticleStore&) = delete;
    ParticleStore& operator=(const ParticleStore&) = delete;

    size_t Count() const { return position.size(); }
    void Reserve(size_t n);
    // Rows past the old length hold zero values.
    void Resize(size_t n);

    // Adds `count` particles from templates; capacity is taken in whole blocks of 64 rows.
    void Append(const ParticleTemplate* templates, size_t count, const Vector3f& emitterVelocity);
    void CopyRow(size_t to, size_t from);
    void SwapRows(size_t i, size_t j);
    // Copies every row of `source` into rows at.. of this store, which must be large enough; the
    // axis array only with copyAxis, the extra channels only with copyExtra.
    void AppendFrom(const ParticleStore& source, size_t at, bool copyAxis, bool copyExtra);

    void EnableAxisOfRotation();
    void EnableRotationalSpeed();
    void Enable3DRotation();
    void EnableEmitterVelocity();
    // Lowering the count keeps the arrays' memory but stops maintaining them.
    void SetExtraChannelCount(int n);

    // Removes particle i by moving the last one (row count - 1) into it; count is the caller's
    // running particle count, lowered by one. Callers visit row i again and Resize(count) after.
    void Kill(size_t i, size_t& count);

    // The collision module's message setting; a change to a value with bit 0 clear frees the
    // event arrays.
    void SetCollisionMode(int32_t mode);

    // Calls f(array) for every active array, the extra channels included.
    template<class F> void ForEachActiveArray(F&& f);
    // Calls f(thisArray, sourceArray) for every array active in this store.
    template<class F> void ForEachActiveArrayWith(const ParticleStore& source, bool withAxis, bool withExtra, F&& f);

    dynamic_array<Vector3f> position;
    dynamic_array<Vector3f> velocity;
    dynamic_array<Vector3f> animatedVelocity;
    dynamic_array<Vector3f> emitterVelocity;
    dynamic_array<Vector3f> axisOfRotation;
    dynamic_array<float> rotationX;
    dynamic_array<float> rotationY;
    dynamic_array<float> rotationZ;
    dynamic_array<float> rotationalSpeedX;
    dynamic_array<float> rotationalSpeedY;
    dynamic_array<float> rotationalSpeedZ;
    dynamic_array<float> size;
    dynamic_array<ColorRGBA32> color;
    dynamic_array<uint32_t> randomSeed;
    // Age as a percentage of the start lifetime: 0 at birth, the particle dies above 100.
    dynamic_array<float> agePercent;
    dynamic_array<float> inverseStartLifetime;
    // Emission accumulators of the birth sub-emitters, the first extraChannelCount maintained.
    dynamic_array<float> extraChannels[kMaxExtraChannels];
    // Collision events collected for the scripts.
    ParticleCollisionEvents collisionEvents;
    bool hasAxisOfRotation = false;
    bool hasRotationalSpeed = false;
    bool has3DRotation = false;
    bool hasEmitterVelocity = false;
    int32_t collisionMode = 0;
    int32_t extraChannelCount = 0;
    // Owners: the system, and each render job reading the particles.
    std::atomic<int32_t> referenceCount {1};
};

template<class F> void ParticleStore::ForEachActiveArray(F&& f)
{
    ForEachActiveArrayWith(*this, true, true, [&](auto& mine, const auto&) { f(mine); });
}

template<class F>
void ParticleStore::ForEachActiveArrayWith(const ParticleStore& source, bool withAxis, bool withExtra, F&& f)
{
    f(position, source.position);
    f(velocity, source.velocity);
    f(animatedVelocity, source.animatedVelocity);
    if (hasEmitterVelocity)
        f(emitterVelocity, source.emitterVelocity);
    if (hasAxisOfRotation && withAxis)
        f(axisOfRotation, source.axisOfRotation);
    if (has3DRotation)
    {
        f(rotationX, source.rotationX);
        f(rotationY, source.rotationY);
    }
    f(rotationZ, source.rotationZ);
    if (hasRotationalSpeed)
    {
        if (has3DRotation)
        {
            f(rotationalSpeedX, source.rotationalSpeedX);
            f(rotationalSpeedY, source.rotationalSpeedY);
        }
        f(rotationalSpeedZ, source.rotationalSpeedZ);
    }
    f(size, source.size);
    f(color, source.color);
    f(randomSeed, source.randomSeed);
    f(agePercent, source.agePercent);
    f(inverseStartLifetime, source.inverseStartLifetime);
    if (withExtra)
    {
        for (int channel = 0; channel < extraChannelCount; ++channel)
            f(extraChannels[channel], source.extraChannels[channel]);
    }
}
