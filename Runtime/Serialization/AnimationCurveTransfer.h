#pragma once

#include "Runtime/CoreServices/Math/Curves/AnimationCurve.h"

class PPtrRemapTransfer;
class StreamReadTransfer;
class StreamWriteTransfer;
class SwappedStreamReadTransfer;
class TypeTreeBuildTransfer;
class TypeTreeReadTransfer;

// The one stored form of a float curve, whoever owns it. The owner opens the field (its own name,
// type "AnimationCurve") and the curve transfers its content:
//
//   m_Curve (vector) > Array > size (int), data (Keyframe: time, value, inSlope, outSlope)
//   m_PreInfinity, m_PostInfinity, m_RotationOrder (int)
//
// Streamed: key count, 16 bytes per key, the three integers; never any padding. Every read ends
// with the curve's caches reset. Include this header wherever a curve is transferred.
// The one stored form of a keyed curve, whoever owns it; a vector or rotation curve stores its
// values as "Vector3f" or "Quaternionf" nodes (meta 0x200000), so a key is 40 or 52 bytes.
template<typename T> struct AnimationCurveTransfer
{
    static void Build(AnimationCurveTpl<T>& curve, TypeTreeBuildTransfer& transfer);
    static void ReadTree(AnimationCurveTpl<T>& curve, TypeTreeReadTransfer& transfer);
    template<class Read> static void ReadStream(AnimationCurveTpl<T>& curve, Read& transfer);
    static void Write(AnimationCurveTpl<T>& curve, StreamWriteTransfer& transfer);
};

template<> template<> void AnimationCurveTpl<float>::Transfer(TypeTreeBuildTransfer& transfer);
template<> template<> void AnimationCurveTpl<float>::Transfer(TypeTreeReadTransfer& transfer);
template<> template<> void AnimationCurveTpl<float>::Transfer(StreamReadTransfer& transfer);
template<> template<> void AnimationCurveTpl<float>::Transfer(SwappedStreamReadTransfer& transfer);
template<> template<> void AnimationCurveTpl<float>::Transfer(StreamWriteTransfer& transfer);
template<> template<> void AnimationCurveTpl<float>::Transfer(PPtrRemapTransfer& transfer);

template<> template<> void AnimationCurveTpl<Vector3f>::Transfer(TypeTreeBuildTransfer& transfer);
template<> template<> void AnimationCurveTpl<Vector3f>::Transfer(TypeTreeReadTransfer& transfer);
template<> template<> void AnimationCurveTpl<Vector3f>::Transfer(StreamReadTransfer& transfer);
template<> template<> void AnimationCurveTpl<Vector3f>::Transfer(SwappedStreamReadTransfer& transfer);
template<> template<> void AnimationCurveTpl<Vector3f>::Transfer(StreamWriteTransfer& transfer);
template<> template<> void AnimationCurveTpl<Vector3f>::Transfer(PPtrRemapTransfer& transfer);

template<> template<> void AnimationCurveTpl<Quaternionf>::Transfer(TypeTreeBuildTransfer& transfer);
template<> template<> void AnimationCurveTpl<Quaternionf>::Transfer(TypeTreeReadTransfer& transfer);
template<> template<> void AnimationCurveTpl<Quaternionf>::Transfer(StreamReadTransfer& transfer);
template<> template<> void AnimationCurveTpl<Quaternionf>::Transfer(SwappedStreamReadTransfer& transfer);
template<> template<> void AnimationCurveTpl<Quaternionf>::Transfer(StreamWriteTransfer& transfer);
template<> template<> void AnimationCurveTpl<Quaternionf>::Transfer(PPtrRemapTransfer& transfer);
