/*
 * Gives transfers a named, typed view of raw float or 32-bit storage without copying it. A proxy
 * holds a reference to the caller's array, and its Transfer names the elements and hands them over
 * one by one, so a read lands straight in that array. The plain float structs share one template
 * driven by compile-time layouts, bounds nests two vector proxies, and the packed colour and the
 * mask have their own Transfer. A proxy must not outlive the storage it refers to.
 */
#pragma once

#include "Runtime/Serialization/Transfer/TransferBase.h"

#include <cstdint>

// The stored forms of the script API's math and colour structs, over a copy of their bytes (the
// managed structs have the native layout). Each proxy is what a transfer kind sees: a type name
// and its members in stream order.

// N floats under the type's member names; Index maps stream position to storage position.
template<class Layout> struct ScriptFloatBlockProxy
{
    using Storage = float[Layout::kCount];
    // Flags for the node that holds the whole value. Transfer does not apply them itself; whoever
    // transfers the proxy passes them, as ScriptBoundsProxy does for its two vectors.
    static constexpr uint32_t kNodeMeta = Layout::kNodeMeta;
    // Bound to the caller's array when the proxy is brace-initialised, and cannot be rebound
    // later.
    Storage& values;
    static const char* GetTypeString() { return Layout::kType; }
    template<class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        // Version 1 is left undeclared, so of the layouts below only the rectangle, at version 2,
        // makes this call.
        if constexpr (Layout::kVersion != 1)
            transfer.SetVersion(Layout::kVersion);
        // The loop follows stream order and only the storage slot goes through Index: for the
        // matrix, i = 1 transfers values[4] under the name e01.
        for (int i = 0; i < Layout::kCount; ++i)
            transfer.Transfer(values[Layout::Index(i)], Layout::kNames[i], Layout::kChildMeta);
    }
};

struct ScriptVector2Layout
{
    static constexpr uint32_t kNodeMeta = 0x200000;
    static constexpr int kVersion = 1;
    static constexpr uint32_t kChildMeta = 0;
    static constexpr const char* kType = "Vector2f";
    static constexpr int kCount = 2;
    static constexpr const char* kNames[kCount] = {"x", "y"};
    static constexpr int Index(int i) { return i; }
};
struct ScriptVector3Layout
{
    static constexpr uint32_t kNodeMeta = 0x200000;
    static constexpr int kVersion = 1;
    static constexpr uint32_t kChildMeta = 0;
    static constexpr const char* kType = "Vector3f";
    static constexpr int kCount = 3;
    static constexpr const char* kNames[kCount] = {"x", "y", "z"};
    static constexpr int Index(int i) { return i; }
};
struct ScriptVector4Layout
{
    static constexpr uint32_t kNodeMeta = 0x200000;
    static constexpr int kVersion = 1;
    static constexpr uint32_t kChildMeta = 0;
    static constexpr const char* kType = "Vector4f";
    static constexpr int kCount = 4;
    static constexpr const char* kNames[kCount] = {"x", "y", "z", "w"};
    static constexpr int Index(int i) { return i; }
};
struct ScriptQuaternionLayout
{
    static constexpr uint32_t kNodeMeta = 0x200000;
    static constexpr int kVersion = 1;
    static constexpr uint32_t kChildMeta = 0;
    static constexpr const char* kType = "Quaternionf";
    static constexpr int kCount = 4;
    static constexpr const char* kNames[kCount] = {"x", "y", "z", "w"};
    static constexpr int Index(int i) { return i; }
};
struct ScriptRectLayout
{
    static constexpr uint32_t kNodeMeta = 0;
    static constexpr int kVersion = 2;
    static constexpr uint32_t kChildMeta = 0;
    static constexpr const char* kType = "Rectf";
    static constexpr int kCount = 4;
    static constexpr const char* kNames[kCount] = {"x", "y", "width", "height"};
    static constexpr int Index(int i) { return i; }
};
struct ScriptColorLayout
{
    static constexpr uint32_t kNodeMeta = 0x200000;
    static constexpr int kVersion = 1;
    // Each channel is transferred with this flag value, where the other layouts pass 0 for their
    // members.
    static constexpr uint32_t kChildMeta = 1;
    static constexpr const char* kType = "ColorRGBA";
    static constexpr int kCount = 4;
    static constexpr const char* kNames[kCount] = {"r", "g", "b", "a"};
    static constexpr int Index(int i) { return i; }
};
// Kept column by column, stored row by row.
struct ScriptMatrix4x4Layout
{
    static constexpr uint32_t kNodeMeta = 0;
    static constexpr int kVersion = 1;
    static constexpr uint32_t kChildMeta = 0;
    static constexpr const char* kType = "Matrix4x4f";
    static constexpr int kCount = 16;
    static constexpr const char* kNames[kCount] = {
        "e00", "e01", "e02", "e03", "e10", "e11", "e12", "e13", "e20", "e21", "e22", "e23", "e30", "e31", "e32", "e33"};
    // Here i / 4 is the row and i % 4 the column, and the slot is row + 4 * column. Position 6,
    // named e12, is row 1 and column 2, so it uses slot 9. Applying the mapping twice gives the
    // position back.
    static constexpr int Index(int i) { return (i / 4) + 4 * (i % 4); }
};

using ScriptVector2Proxy = ScriptFloatBlockProxy<ScriptVector2Layout>;
using ScriptVector3Proxy = ScriptFloatBlockProxy<ScriptVector3Layout>;
using ScriptVector4Proxy = ScriptFloatBlockProxy<ScriptVector4Layout>;
using ScriptQuaternionProxy = ScriptFloatBlockProxy<ScriptQuaternionLayout>;
using ScriptRectProxy = ScriptFloatBlockProxy<ScriptRectLayout>;
using ScriptColorProxy = ScriptFloatBlockProxy<ScriptColorLayout>;
using ScriptMatrix4x4Proxy = ScriptFloatBlockProxy<ScriptMatrix4x4Layout>;

// Centre then extents, each a "Vector3f".
struct ScriptBoundsProxy
{
    using Storage = float[6];
    static constexpr uint32_t kNodeMeta = 0;
    Storage& values;
    static const char* GetTypeString() { return "AABB"; }
    template<class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        // Views three of the six floats as a float[3] so that a vector proxy can bind to them.
        // Both proxies alias this storage, so a read needs no copy back.
        ScriptVector3Proxy center {*reinterpret_cast<float(*)[3]>(&values[0])};
        ScriptVector3Proxy extent {*reinterpret_cast<float(*)[3]>(&values[3])};
        transfer.Transfer(center, "m_Center", ScriptVector3Layout::kNodeMeta);
        transfer.Transfer(extent, "m_Extent", ScriptVector3Layout::kNodeMeta);
    }
};

// The four bytes r, g, b, a as one 32-bit word, so a byte-swapped read keeps their order.
struct ScriptColor32Proxy
{
    using Storage = uint32_t[1];
    static constexpr uint32_t kNodeMeta = 0;
    Storage& values;
    static const char* GetTypeString() { return "ColorRGBA"; }
    template<class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        // The float colour has the same type string but declares no version, so this version and
        // the single rgba member are what tell the two stored forms apart.
        transfer.SetVersion(2);
        bool swapped = false;
        // A transfer kind that declares kSwapsBytes settles the question at compile time;
        // otherwise a reading kind is asked through its flags at run time. For the remaining kinds
        // the word passes as it is.
        if constexpr (requires { TransferFunction::kSwapsBytes; })
            swapped = TransferFunction::kSwapsBytes;
        else if constexpr (TransferFunction::kIsReading)
            swapped = (transfer.GetFlags() & kTransferSwapEndian) != 0;
        // Swapped before and after, so the stored byte order survives and a field the stored
        // data lacks keeps its value.
        if (swapped)
            values[0] = __builtin_bswap32(values[0]);
        transfer.Transfer(values[0], "rgba", 1);
        // For a swapped read of the bytes 10 20 30 40, the transfer leaves 40 30 20 10 in memory
        // and this second swap restores 10 20 30 40.
        if (swapped)
            values[0] = __builtin_bswap32(values[0]);
    }
};

// One 32-bit mask, stored as a single member. It is a number rather than four separate bytes, so
// unlike the packed colour it adds no swap of its own to what the transfer does.
struct ScriptLayerMaskProxy
{
    using Storage = uint32_t[1];
    static constexpr uint32_t kNodeMeta = 0;
    Storage& values;
    static const char* GetTypeString() { return "BitField"; }
    template<class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.SetVersion(2);
        transfer.Transfer(values[0], "m_Bits", 0x400001);
    }
};
