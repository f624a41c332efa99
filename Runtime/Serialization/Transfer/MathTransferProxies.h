#pragma once

#include "Runtime/CoreServices/Math/Quaternionf.h"
#include "Runtime/CoreServices/Math/Vector2f.h"
#include "Runtime/CoreServices/Math/Vector3f.h"

// The stored form of the math types: their float components under the type's own name. The math
// library sits below serialization, so the types are transferred through these views.
struct Vector2fTransferProxy
{
    Vector2f& value;
    static const char* GetTypeString() { return "Vector2f"; }
    template<class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(value.x, "x");
        transfer.Transfer(value.y, "y");
    }
};

struct Vector3fTransferProxy
{
    Vector3f& value;
    static const char* GetTypeString() { return "Vector3f"; }
    template<class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(value.x, "x");
        transfer.Transfer(value.y, "y");
        transfer.Transfer(value.z, "z");
    }
};

struct QuaternionfTransferProxy
{
    Quaternionf& value;
    static const char* GetTypeString() { return "Quaternionf"; }
    template<class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(value.x, "x");
        transfer.Transfer(value.y, "y");
        transfer.Transfer(value.z, "z");
        transfer.Transfer(value.w, "w");
    }
};
