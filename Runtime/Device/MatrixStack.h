#pragma once

#include "Runtime/CoreServices/Logging/LogEntry.h"
#include "Runtime/CoreServices/Math/Matrix4x4f.h"

// A fixed stack of 16 matrices whose top is the current one; it starts at depth 1 with identity.
// A push past the last slot is refused with a logged error, a pop at depth 1 keeps the top.
class MatrixStack
{
public:
    static constexpr int kCapacity = 16;

    MatrixStack() { Reset(); }

    void Reset()
    {
        m_Depth = 1;
        m_Matrices[0].SetIdentity();
    }
    void Push(const Matrix4x4f& matrix)
    {
        if (m_Depth >= kCapacity)
        {
            RADIR_LOG_ERROR("Matrix stack full depth reached");
            return;
        }
        m_Matrices[m_Depth++] = matrix;
    }
    void Pop()
    {
        if (m_Depth > 1)
            --m_Depth;
    }
    const Matrix4x4f& GetMatrix() const { return m_Matrices[m_Depth - 1]; }
    int GetDepth() const { return m_Depth; }

private:
    Matrix4x4f m_Matrices[kCapacity];
    int m_Depth = 1;
};
