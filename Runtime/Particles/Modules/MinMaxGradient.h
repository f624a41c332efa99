#pragma once

#include "Runtime/CoreServices/Math/ColorRGBA32.h"
#include "Runtime/CoreServices/Math/Curves/Gradient.h"

#include <cstdint>

enum MinMaxGradientState : int16_t
{
    kMinMaxGradientFixedColor = 0, // maxColor
    kMinMaxGradientOneGradient = 1, // maxGradient(t)
    kMinMaxGradientTwoColors = 2, // random blend of minColor and maxColor
    kMinMaxGradientTwoGradients = 3, // random blend of minGradient(t) and maxGradient(t)
};

// A particle colour parameter: a colour, a gradient over normalized time, or a random pick between
// two of either. It keeps no derived state; colour modules flatten its gradients per run.
struct MinMaxGradient
{
    Gradient maxGradient;
    Gradient minGradient;
    ColorRGBA32 minColor {255, 255, 255, 255};
    ColorRGBA32 maxColor {255, 255, 255, 255};
    int16_t minMaxState = kMinMaxGradientFixedColor;

    // lookups[0] from maxGradient; in state TwoGradients also lookups[1] from minGradient.
    void BuildOptimized(OptimizedGradient lookups[2]) const;
    // With the plain gradients; randomByte 0..255 blends min toward max.
    uint32_t Evaluate(float t, uint32_t randomByte) const;
    // With lookups from BuildOptimized.
    uint32_t Evaluate(const OptimizedGradient lookups[2], float t, uint32_t randomByte) const;

    static const char* GetTypeString() { return "MinMaxGradient"; }
    template<class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(maxGradient, "maxGradient");
        transfer.Transfer(minGradient, "minGradient");
        TransferColorRGBA32(transfer, minColor, "minColor");
        TransferColorRGBA32(transfer, maxColor, "maxColor");
        transfer.Transfer(minMaxState, "minMaxState");
        transfer.Align();
    }
};
