#pragma once

#include "Runtime/CoreServices/Math/Curves/AnimationCurve.h"
#include "Runtime/Particles/Modules/TwoSegmentCurve.h"

#include <cstdint>

struct SegmentedCurve;
#include <type_traits>
#include <utility>

enum MinMaxCurveState : int16_t
{
    kMinMaxCurveConstant = 0, // scalar
    kMinMaxCurveCurve = 1, // maxCurve(t) * scalar
    kMinMaxCurveTwoCurves = 2, // random blend of minCurve(t) and maxCurve(t), times scalar
    kMinMaxCurveTwoConstants = 3, // random blend of the two curves' first key values, times scalar
};

// A particle parameter that is a constant, a curve over normalized time, or a random pick between
// two of either. Curves of at most three keys spanning 0..1 also get a fast polynomial form
// (isOptimized), which evaluation then uses instead of the curves.
//
// Threads: written on the main thread (reads, consistency checks, script setters); evaluated by
// update and render jobs, which never change it.
struct MinMaxCurve
{
    TwoSegmentCurve maxPolynomial;
    // Of minCurve in the two random states, of maxCurve otherwise.
    TwoSegmentCurve minPolynomial;
    float scalar = 1.0f;
    int16_t minMaxState = kMinMaxCurveConstant;
    bool isOptimized = false;
    AnimationCurve maxCurve;
    AnimationCurve minCurve;

    MinMaxCurve();
    explicit MinMaxCurve(float constant);
    MinMaxCurve(const MinMaxCurve& other);
    // Copies the keys only between different records; a record assigned to itself keeps its own.
    MinMaxCurve& operator=(const MinMaxCurve& other);

    // Rebuilds both fast forms; the caller stores the result in isOptimized. A failure of the max
    // form leaves the min form as it was.
    bool BuildOptimized();
    // t a normalized time, r a random value in [0, 1].
    float Evaluate(float t, float r) const;
    // The lowest and highest value the parameter can take, lowest first.
    std::pair<float, float> GetRange() const;
    // The lowest and highest integral and double integral over [0, 1]; both ranges contain 0.
    std::pair<float, float> GetIntegralRange() const;
    std::pair<float, float> GetDoubleIntegralRange() const;
    // Both segmented forms times scalar: min from minCurve in the two random states, else from
    // maxCurve.
    void BuildSegmentedPair(SegmentedCurve& max, SegmentedCurve& min) const;
    // Whether the closed-form simulation can integrate it: each curve it uses spans at most eight
    // segments.
    bool IsSegmentable() const;

    static const char* GetTypeString() { return "MinMaxCurve"; }
    template<class TransferFunction> void Transfer(TransferFunction& transfer);
};

template<class TransferFunction> void MinMaxCurve::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(scalar, "scalar");
    transfer.Transfer(maxCurve, "maxCurve");
    transfer.Transfer(minCurve, "minCurve");
    transfer.Transfer(minMaxState, "minMaxState");
    transfer.Align();
    if constexpr (TransferFunction::kIsReading)
        isOptimized = BuildOptimized();
}
