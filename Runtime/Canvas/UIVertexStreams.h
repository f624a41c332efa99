#pragma once

#include "Runtime/CoreServices/Containers/dynamic_array.h"
#include "Runtime/CoreServices/Math/ColorRGBA32.h"
#include "Runtime/CoreServices/Math/Vector2f.h"
#include "Runtime/CoreServices/Math/Vector3f.h"
#include "Runtime/CoreServices/Math/Vector4f.h"
#include "Runtime/Fonts/Layout/UIVertex.h"

#include <cstddef>
#include <cstdint>

namespace UI
{
// The six per-channel streams of a vertex list, each `count` long.
struct UIVertexStreams
{
    const Vector3f* positions = nullptr;
    const ColorRGBA32* colors = nullptr;
    const Vector2f* uv0s = nullptr;
    const Vector2f* uv1s = nullptr;
    const Vector3f* normals = nullptr;
    const Vector4f* tangents = nullptr;
    // Elements every stream has: the shortest stream's count.
    uint32_t count = 0;
};

// Record j from element indices[j] of each stream. An index outside the streams fails before
// anything is written: `badPosition` gets its position and false is returned.
bool AssembleUIVertices(const UIVertexStreams& streams, const int32_t* indices, uint32_t indexCount,
    dynamic_array<UIVertex>& out, uint32_t& badPosition);
} // namespace UI
