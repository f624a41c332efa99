#pragma once

#include "Runtime/CoreServices/Jobs/JobTypes.h"
#include "Runtime/CoreServices/Math/Matrix4x4f.h"
#include "Runtime/Device/GeometryJobTable.h"

#include <cstdint>
#include <type_traits>

class ThreadSharedObject;
struct BlendShapeData;

// One CPU deformation of a mesh's vertices: blend-shape deltas, then bone matrices weighted per
// vertex. Filled on the main thread, processed once by DeformSkinnedMeshJob on a worker. One
// 64-byte aligned block holds the record, then the bone matrices, then the blend-shape weights:
//
//   [ record: 192 bytes | boneMatrices: 64 x m | blendShapeWeights: 4 x blendShapeCount ]
//
// Vertices hold the position (3 floats) at offset 0, the normal (3 floats) at normalOffset and
// the tangent (4 floats) at tangentOffset, the same in source and destination.
struct SkinMeshInfo
{
    static constexpr size_t kRecordSize = 192;
    static constexpr size_t kAlignment = 64;

    // Its vertexData replaces destination when the job starts: the device maps the output buffer
    // and writes it here when it schedules the record as a geometry job, so the record is the
    // job's output and leads the block.
    GeometryJobOutput destinationOverride;
    int32_t bonesPerVertex; // 1, 2 or 4
    // Per vertex: 1 bone an int32 index; 2 bones BoneInfluence2; 4 bones BoneInfluence.
    const void* boneInfluences;
    int32_t boneCount; // 0: no bone skinning
    const void* source;
    void* destination;
    int32_t sourceStride;
    int32_t destinationStride;
    int32_t normalOffset;
    int32_t tangentOffset;
    bool hasNormals;
    bool hasTangents;
    int32_t vertexCount;
    Matrix4x4f* boneMatrices;
    float* blendShapeWeights;
    int32_t blendShapeCount; // 0: no blend shapes
    const BlendShapeData* blendShapes;
    JobWaitHandle fence; // work that produces the inputs
    bool selfOwned; // the job frees the record
    ThreadSharedObject* heldObject; // released with the record

    // m = 1 matrix when both counts are 0, else boneCount; the record zeroed and self-owned.
    static SkinMeshInfo* Allocate(int boneCount, int blendShapeCount);
    // Waits for the fence, releases the held object and frees the block. Null is ignored.
    static void Release(SkinMeshInfo* info);
};
static_assert(sizeof(SkinMeshInfo) <= SkinMeshInfo::kRecordSize, "the record part of the block");
static_assert(std::is_standard_layout_v<SkinMeshInfo>, "a geometry job's output pointer is the record's");

// The job entry (also a geometry job's, given the record): the destination override, the
// deformation, then the release of a self-owned record.
void DeformSkinnedMeshJob(void* info);
void DeformSkinnedMesh(SkinMeshInfo& info);
// One vertex's bone matrices summed with its weights (one bone: that matrix), for callers that
// read a few skinned vertices instead of deforming the mesh; false when the record has no bones.
bool BlendVertexBones(const SkinMeshInfo& info, int vertex, Matrix4x4f& blended);
// Source vertices plus every active channel's weighted frames, into `out` (source stride).
void ApplyBlendShapes(const SkinMeshInfo& info, uint8_t* out);
void ApplyBlendShapeFrame(
    int shape, const BlendShapeData& blendShapes, const SkinMeshInfo& info, uint8_t* out, float weight);
// The device layer's kernels over the whole range; false (nothing done) when the vertex layout
// is not one they take: tangents without normals, or strides and offsets other than packed.
bool SkinMeshOptimized(SkinMeshInfo& info);
// Scalar routines for any stride; the results of the kernels.
void SkinMeshGeneric(SkinMeshInfo& info);
