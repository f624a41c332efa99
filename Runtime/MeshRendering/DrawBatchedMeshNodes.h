#pragma once

#include "Runtime/Cameras/RenderNodes/RenderNodeQueue.h"

// The mesh renderer's nodes' multi-draw operation: a run of mesh nodes that share the applied
// pass drawn with the device's mesh batching (static-batch runs, dynamic batches, the rest one
// by one), from the counted records the nodes hold, never from the components. The first node's
// own values are applied once, shared (the queue keeps its sheet alive). A run holding a node
// batching cannot draw (no record, a mesh without main-memory vertices, a strip, quad, line or
// point submesh) is drawn node by node.
//
// Threads: whichever thread draws the queue, with the device.
void DrawBatchedMeshNodes(const RenderNodeQueue& queue, const RenderNodeBatchItem* items, int count,
    const VertexChannelBinding& channels, bool dynamicBatching);
