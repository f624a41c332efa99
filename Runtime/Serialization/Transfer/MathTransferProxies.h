/*
 * Wraps each math type in a small view that holds a reference to it and passes its components, one
 * by one and by name, to whatever transfer object visits it. Because the view refers to the
 * original, a transfer that assigns to a component changes the wrapped value directly. The box
 * type is built from two vector views, so its components are nested one level deeper than those of
 * the other types.
 */
#pragma once

#include "Runtime/CoreServices/Math/ColorRGBAf.h"
#include "Runtime/CoreServices/Math/Geometry/AABB.h"
#include "Runtime/CoreServices/Math/Quaternionf.h"
#include "Runtime/CoreServices/Math/Rectf.h"
#include "Runtime/CoreServices/Math/Vector2f.h"
#include "Runtime/CoreServices/Math/Vector3f.h"
#include "Runtime/CoreServices/Math/Vector4f.h"

// The stored form of the math types: their float components under the type's own name. The math
// library sits below serialization, so the types are transferred through these views.
struct Vector2fTransferProxy
{
    // A reference, so the view must not outlive the vector it wraps, and it cannot be created
    // without one.
    Vector2f& value;
    static const char* GetTypeString() { return "Vector2f"; }
    template<class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        // The order of these calls is the order in which a transfer visits the components;
        // swapping them would change the layout of a sequential stream.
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
        // The scalar part comes last, after x, y and z.
        transfer.Transfer(value.w, "w");
    }
};

struct Vector4fTransferProxy
{
    Vector4f& value;
    static const char* GetTypeString() { return "Vector4f"; }
    template<class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(value.x, "x");
        transfer.Transfer(value.y, "y");
        transfer.Transfer(value.z, "z");
        transfer.Transfer(value.w, "w");
    }
};

// Visits position and then size, not two corners: a rectangle from (10, 20) to (40, 60) is visited
// as 10, 20, 30, 40.
struct RectfTransferProxy
{
    Rectf& value;
    static const char* GetTypeString() { return "Rectf"; }
    template<class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(value.x, "x");
        transfer.Transfer(value.y, "y");
        transfer.Transfer(value.width, "width");
        transfer.Transfer(value.height, "height");
    }
};

struct ColorRGBAfTransferProxy
{
    ColorRGBAf& value;
    // Differs from the C++ type name, which ends in f; the string is what a transfer sees, so keep
    // it when renaming the class.
    static const char* GetTypeString() { return "ColorRGBA"; }
    template<class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(value.r, "r");
        transfer.Transfer(value.g, "g");
        transfer.Transfer(value.b, "b");
        transfer.Transfer(value.a, "a");
    }
};

struct AABBTransferProxy
{
    AABB& value;
    static const char* GetTypeString() { return "AABB"; }
    template<class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        // Named locals are needed because a transfer may take its data by non-const reference,
        // which a temporary cannot bind to. They still refer to the box's own members.
        Vector3fTransferProxy center {value.m_Center};
        // Holds the second vector of the box as stored; nothing is converted to minimum and
        // maximum corners here.
        Vector3fTransferProxy extent {value.m_Extent};
        transfer.Transfer(center, "m_Center");
        transfer.Transfer(extent, "m_Extent");
    }
};
