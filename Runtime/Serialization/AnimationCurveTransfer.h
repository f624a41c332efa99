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
template<> template<> void AnimationCurveTpl<float>::Transfer(TypeTreeBuildTransfer& transfer);
template<> template<> void AnimationCurveTpl<float>::Transfer(TypeTreeReadTransfer& transfer);
template<> template<> void AnimationCurveTpl<float>::Transfer(StreamReadTransfer& transfer);
template<> template<> void AnimationCurveTpl<float>::Transfer(SwappedStreamReadTransfer& transfer);
template<> template<> void AnimationCurveTpl<float>::Transfer(StreamWriteTransfer& transfer);
template<> template<> void AnimationCurveTpl<float>::Transfer(PPtrRemapTransfer& transfer);
