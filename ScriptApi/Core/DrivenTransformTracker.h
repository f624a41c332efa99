#pragma once

#include "Platform/ScriptingRuntime/ClassDescriptor.h"
#include "ScriptApi/Core/Object.h"

#include <cstdint>

namespace RadirEngine
{
struct RectTransform;

// What the UI library tells about rect transforms that layout drives. The player keeps no record
// of it: both calls do nothing.
struct DrivenTransformTracker
{
    void Add(Object* /*driver*/, RectTransform* /*rectTransform*/, int32_t /*drivenProperties*/) { }
    void Clear() { }
};
RADIR_MANAGED_TYPE(DrivenTransformTracker);
} // namespace RadirEngine
