#pragma once

#include "Runtime/CoreServices/Containers/CoreString.h"
#include "Runtime/CoreServices/Math/Curves/AnimationCurve.h"

// One position, scale or Euler-angle curve of a clip.
struct Vector3Curve
{
    static constexpr size_t kMinimumStreamedSize = 20;

    CoreString path;
    AnimationCurveVector3 curve;
    int32_t hash = 0; // the legacy binding's curve-key hash, 0 until computed; not stored

    static const char* GetTypeString() { return "Vector3Curve"; }
    template<class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(curve, "curve");
        transfer.Transfer(path, "path");
    }
};
