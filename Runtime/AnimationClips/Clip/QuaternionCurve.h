#pragma once

#include "Runtime/CoreServices/Containers/CoreString.h"
#include "Runtime/CoreServices/Math/Curves/AnimationCurve.h"

// One rotation curve of a clip: the transform path below the animated root and its keys.
struct QuaternionCurve
{
    // An empty curve and an empty path.
    static constexpr size_t kMinimumStreamedSize = 20;

    CoreString path;
    AnimationCurveQuaternion curve;
    int32_t hash = 0; // the legacy binding's curve-key hash, 0 until computed; not stored

    static const char* GetTypeString() { return "QuaternionCurve"; }
    template<class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(curve, "curve");
        transfer.Transfer(path, "path");
    }
};
