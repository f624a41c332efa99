#pragma once

#include "Platform/ScriptingRuntime/ClassDescriptor.h"
#include "Platform/ScriptingRuntime/Object.h"
#include "Platform/ScriptingRuntime/String.h"

#include <cstdint>

namespace RadirEngine
{
// Four integer insets (left, right, top, bottom) in a native record. An offset made by a script
// owns its record and frees it when finalised; one made for a style leaves it to the style.
struct RectOffset : managed::Object
{
    void* m_Ptr;
    managed::Object* m_SourceStyle;

    void Construct();
    void ConstructWithValues(int32_t left, int32_t right, int32_t top, int32_t bottom);
    void ConstructForStyle(managed::Object* sourceStyle, void* source);
    void Finalize();
    managed::String* ToString();

    void Init();
    void Cleanup();
    int32_t get_left();
    void set_left(int32_t value);
    int32_t get_right();
    void set_right(int32_t value);
    int32_t get_top();
    void set_top(int32_t value);
    int32_t get_bottom();
    void set_bottom(int32_t value);
    int32_t get_horizontal();
    int32_t get_vertical();
};
RADIR_MANAGED_TYPE(RectOffset);
} // namespace RadirEngine
