#pragma once

#include <cstdint>

// The particles one sub-step of a procedural run emitted, kept instead of rows: the rows are
// rebuilt from the batches in closed form.
struct EmissionBatch
{
    float birthTime = 0.0f; // cycle time at the end of the emitting sub-step
    float age = 0.0f; // time since then
    float carry = 0.0f; // the emission carry when recorded
    float spacing = 0.0f; // time between two rate-emitted particles
    int32_t count = 0;
    int64_t rateCount = 0; // how many of count come from the rate
};
