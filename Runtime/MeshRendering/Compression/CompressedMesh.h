#pragma once

#include "Runtime/MeshRendering/Compression/PackedBitVector.h"

#include <cstdint>

class Mesh;

// A mesh's vertices, indices and skin quantised into bit-packed arrays: what a mesh with
// "m_MeshCompression" 1 to 3 stores in place of its raw data. Normals and tangents keep x and y
// with the sign of z apart; skin weights are units of 1/31, at most 31 a vertex. A new record is
// all zero and empty.
struct CompressedMesh
{
    static constexpr uint32_t kMaxWeightUnits = 31;

    PackedBitVectorFloat m_Vertices;
    PackedBitVectorFloat m_UV;
    PackedBitVectorFloat m_Normals;
    PackedBitVectorInt m_NormalSigns;
    PackedBitVectorFloat m_Tangents;
    PackedBitVectorInt m_TangentSigns;
    PackedBitVectorFloat m_FloatColors;
    PackedBitVectorInt m_Weights;
    PackedBitVectorInt m_BoneIndices;
    PackedBitVectorInt m_Triangles;
    // Per texture-coordinate set n, bits 4n to 4n+3: 4 when present, plus dimension - 1.
    uint32_t m_UVInfo = 0;

    // The counts agree with each other and every packed array holds the bits it claims.
    bool IsValid() const;

    static const char* GetTypeString() { return "CompressedMesh"; }
    template<class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.SetVersion(1);
        transfer.Transfer(m_Vertices, "m_Vertices");
        transfer.Transfer(m_UV, "m_UV");
        transfer.Transfer(m_Normals, "m_Normals");
        transfer.Transfer(m_Tangents, "m_Tangents");
        transfer.Transfer(m_Weights, "m_Weights");
        transfer.Transfer(m_NormalSigns, "m_NormalSigns");
        transfer.Transfer(m_TangentSigns, "m_TangentSigns");
        transfer.Transfer(m_FloatColors, "m_FloatColors");
        transfer.Transfer(m_BoneIndices, "m_BoneIndices");
        transfer.Transfer(m_Triangles, "m_Triangles");
        transfer.Transfer(m_UVInfo, "m_UVInfo");
    }
};

// Bits per value of one compression level.
struct MeshCompressionBits
{
    int positions;
    int normals; // normals and tangents
    int uvs;
    int colors;
};
// Levels 1 to 3; levels above 3 take level 3's row, 0 and below level 1's.
MeshCompressionBits GetMeshCompressionBits(int level);

void CompressMeshData(CompressedMesh& compressed, const Mesh& mesh, const MeshCompressionBits& bits);
// Rebuilds the mesh's indices, vertices and skin. Damaged data logs "Corrupt compressed mesh"
// and leaves the mesh as it was; false then.
bool DecompressMeshData(const CompressedMesh& compressed, Mesh& mesh);
