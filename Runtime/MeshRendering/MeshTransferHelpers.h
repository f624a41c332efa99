#pragma once

// Stored forms shared by the mesh's records: aligned byte arrays, vectors flagged as such, the
// bounds and the bind-pose matrix.
#include "Runtime/CoreServices/Containers/dynamic_array.h"
#include "Runtime/CoreServices/Math/Geometry/AABB.h"
#include "Runtime/CoreServices/Math/Matrix4x4f.h"
#include "Runtime/Serialization/Transfer/MathTransferProxies.h"
#include "Runtime/Serialization/Transfer/TransferBase.h"

#include <type_traits>

class TypeTreeBuildTransfer;

// Marks a "Vector3f" node and its components.
constexpr TransferMetaFlags kMetaVector3f = 0x200000;

// A byte array followed by an alignment that belongs to its "Array" node (as a string's does),
// so its tree shows "Array" 0x4000 and the field 0x8000.
template<class TransferFunction>
void TransferAlignedBytes(
    TransferFunction& transfer, dynamic_array<uint8_t>& bytes, const char* name, TransferMetaFlags meta = 0)
{
    if constexpr (std::is_same_v<TransferFunction, TypeTreeBuildTransfer>)
    {
        transfer.BeginTransfer(name, CommonString::kVector, &bytes, meta);
        transfer.BeginArrayTransfer("Array", "Array", nullptr, 0);
        uint8_t element = 0;
        transfer.Transfer(element, "data");
        transfer.EndArrayTransfer();
        transfer.Align();
        transfer.EndTransfer();
    }
    else
    {
        transfer.Transfer(bytes, name, meta);
        transfer.Align();
    }
}

template<class TransferFunction> void TransferVector3f(TransferFunction& transfer, Vector3f& value, const char* name)
{
    Vector3fTransferProxy proxy {value};
    transfer.Transfer(proxy, name, kMetaVector3f);
}

// "AABB": "m_Center" and "m_Extent" as flagged vectors; 24 bytes.
struct MeshAABBTransferProxy
{
    AABB& value;
    static const char* GetTypeString() { return "AABB"; }
    template<class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        TransferVector3f(transfer, value.m_Center, "m_Center");
        TransferVector3f(transfer, value.m_Extent, "m_Extent");
    }
};

template<class TransferFunction>
void TransferMeshAABB(TransferFunction& transfer, AABB& value, const char* name, TransferMetaFlags meta = 0)
{
    MeshAABBTransferProxy proxy {value};
    transfer.Transfer(proxy, name, meta);
}

// "Matrix4x4f": "e00" .. "e33" row by row; the matrix is column-major in memory, so the stream
// is its transpose.
struct StoredMatrix4x4f
{
    static constexpr size_t kMinimumStreamedSize = 64;
    Matrix4x4f value;

    static const char* GetTypeString() { return "Matrix4x4f"; }
    template<class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        static constexpr const char* kNames[16] = {"e00", "e01", "e02", "e03", "e10", "e11", "e12", "e13", "e20", "e21",
            "e22", "e23", "e30", "e31", "e32", "e33"};
        for (int row = 0; row < 4; ++row)
        {
            for (int column = 0; column < 4; ++column)
                transfer.Transfer(value.m_Data[column * 4 + row], kNames[row * 4 + column]);
        }
    }
};

// The version-tolerant reader: whether the stored layout has the field at this level (it is not
// read). Other kinds always have it.
template<class TransferFunction> bool HasStoredField(TransferFunction& transfer, const char* name)
{
    if constexpr (requires { transfer.IsStoredVersion(1); })
    {
        if (transfer.BeginTransfer(name, "", nullptr, true) == kNotFound)
            return false;
        transfer.EndTransfer();
    }
    return true;
}
