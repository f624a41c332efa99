/*
 * Keeps the per-attribute arrays of a particle system at equal length while rows are added,
 * copied, swapped and removed. Operations over whole rows go through ForEachActiveArray, so an
 * optional array takes part from the moment its flag is set. The enabling methods set the flag and
 * fill the array to the current count together, which keeps the lengths equal.
 */
#include "Runtime/Particles/ParticleStore.h"

#include "Runtime/Particles/ParticleTemplate.h"

#include <algorithm>
#include <utility>

namespace
{
constexpr MemoryLabel kParticleArrayLabel = kMemDynamicArray;

// Brings a newly switched-on array to one row per particle.
template<class T> void FillRows(dynamic_array<T>& array, size_t count, const T& value)
{
    // Clearing first makes every row take the given value; a resize alone would keep values left
    // from earlier use.
    array.clear();
    array.resize_initialized(count, value);
}
} // namespace

ParticleStore::ParticleStore()
{
    // The flags are still off here, so this reaches just the arrays that are in use from the
    // start. The optional ones are listed by hand below.
    ForEachActiveArrayWith(*this, true, true, [](auto& array, const auto&) { array.set_memory_label(kParticleArrayLabel); });
    for (auto* array : {&emitterVelocity, &axisOfRotation})
        array->set_memory_label(kParticleArrayLabel);
    for (auto* array : {&rotationX, &rotationY, &rotationalSpeedX, &rotationalSpeedY, &rotationalSpeedZ,
             &extraChannels[0], &extraChannels[1]})
        array->set_memory_label(kParticleArrayLabel);
}

void ParticleStore::Reserve(size_t n)
{
    ForEachActiveArray([n](auto& array) { array.reserve(n); });
}

void ParticleStore::Resize(size_t n)
{
    ForEachActiveArray([n](auto& array) { array.resize_initialized(n); });
}

void ParticleStore::Append(const ParticleTemplate* templates, size_t count, const Vector3f& emitterVelocityAtBirth)
{
    const size_t first = Count();
    // Reserving whole blocks saves reallocations on small emits: 60 rows plus 10 make 70, which
    // reserves 128.
    Reserve(RoundUpToRowBlock(first + count));
    Resize(first + count);
    for (size_t k = 0; k < count; ++k)
    {
        const ParticleTemplate& from = templates[k];
        const size_t r = first + k;
        position[r] = from.position;
        velocity[r] = from.velocity;
        animatedVelocity[r] = Vector3f(0.0f, 0.0f, 0.0f);
        // Inverts the remaining lifetime into an age: 3 seconds left of 5 give (5 - 3) / 5 * 100 =
        // 40. The start lifetime must not be zero, as it is the divisor here and below.
        agePercent[r] = (from.startLifetime - from.lifetime) / from.startLifetime * 100.0f;
        inverseStartLifetime[r] = 1.0f / from.startLifetime;
        size[r] = from.size;
        rotationZ[r] = from.rotation.z;
        color[r] = from.color;
        randomSeed[r] = from.randomSeed;
        if (has3DRotation)
        {
            rotationX[r] = from.rotation.x;
            rotationY[r] = from.rotation.y;
        }
        if (hasRotationalSpeed)
        {
            rotationalSpeedZ[r] = from.rotationalSpeed.z;
            if (has3DRotation)
            {
                rotationalSpeedX[r] = from.rotationalSpeed.x;
                rotationalSpeedY[r] = from.rotationalSpeed.y;
            }
        }
        if (hasAxisOfRotation)
            axisOfRotation[r] = from.axisOfRotation;
        if (hasEmitterVelocity)
            emitterVelocity[r] = emitterVelocityAtBirth;
        for (int channel = 0; channel < extraChannelCount; ++channel)
            extraChannels[channel][r] = 0.0f;
    }
}

void ParticleStore::CopyRow(size_t to, size_t from)
{
    ForEachActiveArray([to, from](auto& array) { array[to] = array[from]; });
}

void ParticleStore::SwapRows(size_t i, size_t j)
{
    ForEachActiveArray([i, j](auto& array) { std::swap(array[i], array[j]); });
}

void ParticleStore::AppendFrom(const ParticleStore& source, size_t at, bool copyAxis, bool copyExtra)
{
    const size_t rows = source.Count();
    ForEachActiveArrayWith(source, copyAxis, copyExtra, [rows, at](auto& mine, const auto& theirs) {
        // An array the source never switched on has no rows to give; the new rows keep zeros.
        const size_t available = std::min(rows, theirs.size());
        // The size is compared before subtracting because an unsigned difference below zero would
        // wrap to a huge count.
        const size_t room = mine.size() > at ? mine.size() - at : 0;
        std::copy_n(theirs.begin(), std::min(available, room), mine.begin() + at);
    });
}

void ParticleStore::EnableAxisOfRotation()
{
    if (hasAxisOfRotation)
        return;
    hasAxisOfRotation = true;
    FillRows(axisOfRotation, Count(), Vector3f(0.0f, 1.0f, 0.0f));
}

void ParticleStore::EnableRotationalSpeed()
{
    if (hasRotationalSpeed)
        return;
    hasRotationalSpeed = true;
    FillRows(rotationalSpeedZ, Count(), 0.0f);
    if (has3DRotation)
    {
        FillRows(rotationalSpeedX, Count(), 0.0f);
        FillRows(rotationalSpeedY, Count(), 0.0f);
    }
}

void ParticleStore::Enable3DRotation()
{
    if (has3DRotation)
        return;
    has3DRotation = true;
    FillRows(rotationX, Count(), 0.0f);
    FillRows(rotationY, Count(), 0.0f);
    // The x and y speeds need both flags. Filling them here as well as in EnableRotationalSpeed
    // gives the same arrays whichever of the two is switched on first.
    if (hasRotationalSpeed)
    {
        FillRows(rotationalSpeedX, Count(), 0.0f);
        FillRows(rotationalSpeedY, Count(), 0.0f);
    }
}

void ParticleStore::EnableEmitterVelocity()
{
    if (hasEmitterVelocity)
        return;
    hasEmitterVelocity = true;
    FillRows(emitterVelocity, Count(), Vector3f(0.0f, 0.0f, 0.0f));
}

void ParticleStore::SetExtraChannelCount(int n)
{
    n = std::clamp(n, 0, kMaxExtraChannels);
    // Fills just the channels being added: going from 1 to 2 zeroes channel 1 and leaves channel 0
    // alone. Lowering the count skips the loop, and a channel raised again later starts from
    // zeros.
    for (int channel = extraChannelCount; channel < n; ++channel)
        FillRows(extraChannels[channel], Count(), 0.0f);
    extraChannelCount = n;
}

void ParticleStore::SetCollisionMode(int32_t mode)
{
    if (mode == collisionMode)
        return;
    collisionMode = mode;
    if ((mode & 1) == 0)
        collisionEvents.Free();
}

// With 5 particles, killing row 1 copies row 4 over it and leaves a count of 4. The count must be
// at least 1, and the order of rows is not kept. The array lengths do not change here, so rows
// past the count are leftovers until the caller resizes.
void ParticleStore::Kill(size_t i, size_t& count)
{
    CopyRow(i, count - 1);
    --count;
}
