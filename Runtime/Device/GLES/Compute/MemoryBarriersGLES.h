#pragma once

#include "Runtime/Device/GLES/GLApiGLES.h"

#include <cstdint>

class GLInterfaceGLES;

// Barrier kinds, by index (TranslateBarrierKind gives the GL bit).
enum MemoryBarrierKindGLES
{
    kBarrierVertexAttribArray = 0,
    kBarrierElementArray = 1,
    kBarrierUniform = 2,
    kBarrierTextureFetch = 3,
    kBarrierShaderImageAccess = 4,
    kBarrierCommand = 5,
    kBarrierPixelBuffer = 6,
    kBarrierTextureUpdate = 7,
    kBarrierBufferUpdate = 8,
    kBarrierFramebuffer = 9,
    kBarrierTransformFeedback = 10,
    kBarrierAtomicCounter = 11,
    kBarrierShaderStorage = 12,
    kBarrierKindCount = 13,
};

// The GL bits a draw, a dispatch and an indirect draw may need.
constexpr uint32_t kBarrierMaskDraw = 0x3C2F;
constexpr uint32_t kBarrierMaskDispatch = 0x382C;
constexpr uint32_t kBarrierMaskIndirectDraw = 0x3C6F;

// GPU writes are ordered lazily: every resource remembers the serial of its last GPU write, each
// barrier kind the serial at which it was last issued, and a barrier is issued only when a
// resource is used after a write no barrier of the needed kind has covered. Main thread only.
struct MemoryBarrierStateGLES
{
    uint64_t lastIssued[kBarrierKindCount] = {};
    uint64_t currentSerial = 1;
    uint32_t pendingBits = 0; // GL bits
    uint32_t relevantMask = kBarrierMaskDraw;
};

// glMemoryBarrier for the kind now when `writeSerial` is newer than its last issue.
void IssueBarrierIfStale(GLInterfaceGLES& gl, MemoryBarrierStateGLES& state, int kind, uint64_t writeSerial);
// Marks the kind pending when `writeSerial` is newer than its last issue.
void MarkBarrierIfStale(MemoryBarrierStateGLES& state, int kind, uint64_t writeSerial);
// Issues the pending bits within the relevant mask; the others stay pending.
void FlushPendingBarriers(GLInterfaceGLES& gl, MemoryBarrierStateGLES& state);
