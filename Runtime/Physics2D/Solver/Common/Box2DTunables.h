#pragma once

// The solver's run-time limits. The 2D physics settings overwrite the whole record when they are
// applied; the solver reads each value where it uses it, so a new value takes effect at once.
// Main thread only, no lock.
struct Box2DTunables
{
    enum Index
    {
        kPolygonRadius = 0,
        kVelocityThreshold,
        kMaxLinearCorrection,
        kMaxAngularCorrection,
        kMaxTranslation,
        kMaxTranslationSquared,
        kMaxRotation,
        kMaxRotationSquared,
        kBaumgarte,
        kTimeOfImpactBaumgarte,
        kTimeToSleep,
        kLinearSleepTolerance,
        kAngularSleepTolerance,
        kCount
    };

    float values[kCount];

    float operator[](int index) const { return values[index]; }
    float& operator[](int index) { return values[index]; }

    float polygonRadius() const { return values[kPolygonRadius]; }
    float velocityThreshold() const { return values[kVelocityThreshold]; }
    float maxLinearCorrection() const { return values[kMaxLinearCorrection]; }
    float maxAngularCorrection() const { return values[kMaxAngularCorrection]; }
    float maxTranslation() const { return values[kMaxTranslation]; }
    float maxTranslationSquared() const { return values[kMaxTranslationSquared]; }
    float maxRotation() const { return values[kMaxRotation]; }
    float maxRotationSquared() const { return values[kMaxRotationSquared]; }
    float baumgarte() const { return values[kBaumgarte]; }
    float timeOfImpactBaumgarte() const { return values[kTimeOfImpactBaumgarte]; }
    float timeToSleep() const { return values[kTimeToSleep]; }
    float linearSleepTolerance() const { return values[kLinearSleepTolerance]; }
    float angularSleepTolerance() const { return values[kAngularSleepTolerance]; }
};

// The values the record holds before any settings are applied. The squares are stored rather
// than computed at each use; the readers compare squared speeds.
inline constexpr Box2DTunables kBox2DTunablesDefaults = {{
    0.01f, // polygon radius
    1.0f, // velocity threshold
    0.2f, // maximum linear correction
    0.13962635f, // maximum angular correction (8 degrees)
    100.0f, // maximum translation per step
    10000.0f,
    157.07964f, // maximum rotation per step (in effect no limit)
    24674.012f,
    0.2f, // Baumgarte factor
    0.75f, // time-of-impact Baumgarte factor
    0.5f, // time to sleep
    0.01f, // linear sleep tolerance
    0.034906588f, // angular sleep tolerance (2 degrees)
}};

// The one record the solver reads.
extern Box2DTunables g_Box2DTunables;
