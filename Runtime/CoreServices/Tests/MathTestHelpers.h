/*
 * Shared helpers for the math tests: tolerant comparisons of vectors and rotations, and random
 * inputs drawn from a generator the caller owns, so that a fixed seed repeats a run.
 */
#pragma once

#include "Runtime/CoreServices/Math/FloatUtilities.h"
#include "Runtime/CoreServices/Math/Matrix4x4f.h"
#include "Runtime/CoreServices/Math/Quaternionf.h"
#include "Runtime/CoreServices/Math/Vector3f.h"

#include <gtest/gtest.h>

#include <random>

inline void ExpectVector3Near(const Vector3f& actual, const Vector3f& expected, float tolerance)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// q and -q are the same rotation.
inline void ExpectSameRotation(const Quaternionf& actual, const Quaternionf& expected, float tolerance)
{
    // For unit quaternions the absolute dot product is the cosine of half the angle between the
    // rotations, so small angles barely show: a tolerance of 1e-5 still admits about 0.009
    // radians.
    EXPECT_NEAR(std::fabs(Dot(actual, expected)), 1.0f, tolerance)
        << "(" << actual.x << ", " << actual.y << ", " << actual.z << ", " << actual.w << ") vs (" << expected.x << ", "
        << expected.y << ", " << expected.z << ", " << expected.w << ")";
}

inline Vector3f RandomVector(std::mt19937& random, float low, float high)
{
    std::uniform_real_distribution<float> distribution(low, high);
    return Vector3f(distribution(random), distribution(random), distribution(random));
}

// Four independent normal draws, normalised, spread the rotations evenly; uniform draws would
// favour some.
inline Quaternionf RandomRotation(std::mt19937& random)
{
    std::normal_distribution<float> distribution;
    return Normalize(
        Quaternionf(distribution(random), distribution(random), distribution(random), distribution(random)));
}
