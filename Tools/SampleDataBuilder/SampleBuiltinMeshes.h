#pragma once

#include "Runtime/Serialization/PersistentManager/PersistentManager.h"

#include <cstdint>
#include <vector>

class SampleDataSession;

// The built-in meshes the render loops draw light and probe volumes with, at the path ids the
// built-in resource table gives them.
inline constexpr int64_t kSampleCubeMeshPathID = 10202;
inline constexpr int64_t kSampleIcosphereMeshPathID = 10211;
inline constexpr int64_t kSampleIcosahedronMeshPathID = 10212;
inline constexpr int64_t kSamplePyramidMeshPathID = 10213;

// "Cube.fbx": a unit cube about the origin, a face per side with its own normals and uvs.
// "icosphere.fbx" (an icosahedron split twice) and "icosahedron.fbx": their faces touch the unit
// sphere from outside, so a volume scaled by a light's range holds all of its light.
// "pyramid.fbx": apex at the origin, base (+-1, +-1, 1), holding a spot cone whose half-angle
// tangent and range scale it. Faces point outwards (clockwise seen from outside).
bool AddSampleBuiltinMeshes(SampleDataSession& session, std::vector<WriteObjectEntry>& entries);
