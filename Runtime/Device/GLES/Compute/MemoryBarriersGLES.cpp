/*
 * Decides by serial numbers whether a GPU write still needs a barrier, then issues it at once or
 * collects its bit for the next flush.
 */
#include "Runtime/Device/GLES/Compute/MemoryBarriersGLES.h"

#include "Runtime/Device/GLES/GLInterfaceGLES.h"
#include "Runtime/Device/GLES/TranslationTablesGLES.h"

void IssueBarrierIfStale(GLInterfaceGLES& gl, MemoryBarrierStateGLES& state, int kind, uint64_t writeSerial)
{
    if (state.lastIssued[kind] >= writeSerial)
        return;
    const GLbitfield bit = TranslateBarrierKind(kind);
    gl.gl.glMemoryBarrier(bit);
    // Stamped before the serial rises, so writes recorded from now on compare as newer.
    state.lastIssued[kind] = state.currentSerial;
    ++state.currentSerial;
    state.pendingBits &= ~bit;
}

void MarkBarrierIfStale(MemoryBarrierStateGLES& state, int kind, uint64_t writeSerial)
{
    if (state.lastIssued[kind] < writeSerial)
        state.pendingBits |= TranslateBarrierKind(kind);
}

void FlushPendingBarriers(GLInterfaceGLES& gl, MemoryBarrierStateGLES& state)
{
    if (state.pendingBits == 0)
        return;
    const uint32_t issued = state.pendingBits & state.relevantMask;
    if (issued != 0)
        gl.gl.glMemoryBarrier(issued);
    for (int kind = 0; kind < kBarrierKindCount; ++kind)
    {
        const GLbitfield bit = TranslateBarrierKind(kind);
        if ((issued & bit) == 0)
            continue;
        state.lastIssued[kind] = state.currentSerial;
        state.pendingBits &= ~bit;
    }
    ++state.currentSerial;
    // Falls back to the draw mask, so a dispatch has to set its own before its next flush.
    state.relevantMask = kBarrierMaskDraw;
}
