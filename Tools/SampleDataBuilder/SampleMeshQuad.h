#pragma once

#include "Runtime/Serialization/PersistentManager/PersistentManager.h"

#include <cstdint>
#include <vector>

class SampleDataSession;

inline constexpr const char* kSampleQuadMeshName = "Quad";
inline constexpr int64_t kSampleQuadMeshPathID = 7;
inline constexpr int64_t kSampleQuadGameObjectPathID = 8;

// A unit quad mesh (positions, normals, one uv set, two triangles) at path id 7 and an inactive
// game object "Mesh Quad" at path ids 8 to 11 (game object, Transform, MeshFilter naming the
// mesh, MeshRenderer with one empty material slot).
bool AddSampleMeshQuad(SampleDataSession& session, std::vector<WriteObjectEntry>& entries);
