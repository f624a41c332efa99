#pragma once

#include <cstdint>

// Four integer insets: the native value of a script RectOffset and one member of a GUI style.
struct RectOffset
{
    int32_t left = 0;
    int32_t right = 0;
    int32_t top = 0;
    int32_t bottom = 0;

    // A stored skin's insets may be anything: summed in floats, where an int sum could overflow.
    float Horizontal() const { return float(left) + float(right); }
    float Vertical() const { return float(top) + float(bottom); }

    static const char* GetTypeString() { return "RectOffset"; }
    template<class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(left, "m_Left");
        transfer.Transfer(right, "m_Right");
        transfer.Transfer(top, "m_Top");
        transfer.Transfer(bottom, "m_Bottom");
    }
};
static_assert(sizeof(RectOffset) == 16);
