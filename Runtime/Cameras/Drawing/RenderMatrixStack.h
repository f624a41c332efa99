#pragma once

#include "Runtime/CoreServices/Math/Matrix4x4f.h"

// A fixed-depth stack that saves a device matrix around work that may change it. A push stores
// the matrix below the new top, so the top after the matching pop is what that push saved.
// Main thread.
class RenderMatrixStack
{
public:
    static constexpr int kMaxDepth = 16;

    RenderMatrixStack() { Reset(); }
    void Reset();
    // Full: logs "Matrix stack full depth reached" and changes nothing.
    void Push(const Matrix4x4f& matrix);
    // Empty: logs "Matrix stack empty" and changes nothing. False when nothing was popped: the
    // pop matched a refused push, or the stack was empty.
    bool Pop();
    const Matrix4x4f& GetTop() const { return m_Matrices[m_Depth - 1]; }
    int GetDepth() const { return m_Depth; }

private:
    Matrix4x4f m_Matrices[kMaxDepth];
    int m_Depth = 1;
    // Pushes refused while full, each to be matched by a pop that then changes nothing.
    int m_RefusedPushes = 0;
};

RenderMatrixStack& GetWorldMatrixStack();
RenderMatrixStack& GetViewMatrixStack();
RenderMatrixStack& GetProjectionMatrixStack();

// The device's three matrices onto the stacks, and back; a matrix whose save was refused stays
// as the device has it.
void SaveDeviceMatrices();
void RestoreDeviceMatrices();
