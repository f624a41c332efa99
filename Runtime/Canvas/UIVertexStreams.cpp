/*
 * Gathers per-channel vertex arrays into interleaved records through an index list, checking the
 * whole list in a first pass so that the copying pass needs no bounds tests.
 */
#include "Runtime/Canvas/UIVertexStreams.h"

namespace UI
{
bool AssembleUIVertices(const UIVertexStreams& streams, const int32_t* indices, uint32_t indexCount,
    dynamic_array<UIVertex>& out, uint32_t& badPosition)
{
    for (uint32_t j = 0; j < indexCount; ++j)
    {
        if (indices[j] < 0 || uint32_t(indices[j]) >= streams.count)
        {
            badPosition = j;
            return false;
        }
    }
    out.resize_initialized(indexCount);
    for (uint32_t j = 0; j < indexCount; ++j)
    {
        // Indices may repeat or skip elements: {2, 2, 0} gives three records, the first two alike.
        const uint32_t k = uint32_t(indices[j]);
        UIVertex& vertex = out[j];
        vertex.position = streams.positions[k];
        vertex.normal = streams.normals[k];
        vertex.color = streams.colors[k];
        vertex.uv0 = streams.uv0s[k];
        vertex.uv1 = streams.uv1s[k];
        vertex.tangent = streams.tangents[k];
    }
    return true;
}
} // namespace UI
