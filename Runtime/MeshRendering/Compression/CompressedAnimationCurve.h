#pragma once

#include "Runtime/CoreServices/Containers/CoreString.h"
#include "Runtime/CoreServices/Math/Curves/AnimationCurve.h"
#include "Runtime/MeshRendering/Compression/PackedBitVector.h"

// A rotation curve in its compressed stored form: key times in hundredths of a second,
// delta-coded; one packed quaternion per key; tangents at 6 bits, 4 floats per key when every
// in-tangent equals its out-tangent, else 8 (all in-tangents, then all out-tangents). Keys at
// negative times come back shifted so that the earliest is at 0.
struct CompressedAnimationCurve
{
    static constexpr int kSlopeBits = 6;
    // An empty path and three empty packed vectors, then the two wrap modes.
    static constexpr size_t kMinimumStreamedSize = 4 + 12 + 8 + 20 + 8;

    CoreString m_Path;
    PackedBitVectorInt m_Times;
    PackedBitVectorQuat m_Values;
    PackedBitVectorFloat m_Slopes;
    int32_t m_PreInfinity = 0;
    int32_t m_PostInfinity = 0;

    // Whether each packed vector holds the items it claims and every key has its value: stored
    // data failing this is damaged, and decompressing it would size keys by a count nothing backs.
    bool IsConsistent() const;

    static const char* GetTypeString() { return "CompressedAnimationCurve"; }
    template<class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_Path, "m_Path");
        transfer.Align();
        transfer.Transfer(m_Times, "m_Times");
        transfer.Transfer(m_Values, "m_Values");
        transfer.Transfer(m_Slopes, "m_Slopes");
        transfer.Transfer(m_PreInfinity, "m_PreInfinity");
        transfer.Transfer(m_PostInfinity, "m_PostInfinity");
    }
};

// The clip's compressor and expander, one rotation curve at a time; the path travels in m_Path.
void CompressRotationCurve(
    CompressedAnimationCurve& out, const CoreString& path, const AnimationCurveQuaternion& curve);
void DecompressRotationCurve(const CompressedAnimationCurve& in, AnimationCurveQuaternion& curve);
