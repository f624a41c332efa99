#pragma once

#include "Platform/ScriptingRuntime/Array.h"
#include "Platform/ScriptingRuntime/ClassDescriptor.h"
#include "Platform/ScriptingRuntime/Object.h"
#include "ScriptApi/Math/Keyframe.h"

#include <cstdint>

namespace RadirEngine
{
// A curve of keyframes; its one field is the native curve handle.
struct AnimationCurve : managed::Object
{
    void* m_Ptr;

    // Both constructors make the native curve: from the keys, or empty.
    void ConstructWithKeys(managed::ArrayOf<Keyframe>* keys) { Init(keys); }
    void Construct() { Init(nullptr); }
    // Frees the native curve; System.Object's finalizer runs after it even when the clean-up
    // raised, and the exception passes on afterwards.
    void Finalize();
    float Evaluate(float time);

    // A curve from (timeStart, valueStart) to (timeEnd, valueEnd), both keys flat.
    static AnimationCurve* MakeEaseCurve(float timeStart, float valueStart, float timeEnd, float valueEnd);

    void Init(managed::ArrayOf<Keyframe>* keys);
    void Cleanup();
};
RADIR_MANAGED_TYPE(AnimationCurve);
} // namespace RadirEngine
