#pragma once

#include "Runtime/CoreServices/Containers/dynamic_array.h"
#include "Runtime/CoreServices/Math/Vector3f.h"

#include <cstdint>

// Merges vertices of equal position (compared as floats: 0 and -0 merge, NaN never does), keeps
// the first occurrences in order and rewrites the index list to them; remap[i] is the new
// position of vertex i. True when at least one vertex merged. More than 65536 vertices, or an
// index not below the vertex count, cannot be remapped in 16 bits: that logs an error and
// returns false with every array untouched.
bool WeldVertices(dynamic_array<Vector3f>& positions, dynamic_array<uint16_t>& indices, dynamic_array<uint16_t>& remap);
