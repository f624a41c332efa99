#pragma once

#include "Platform/ScriptingRuntime/ClassDescriptor.h"
#include "Platform/ScriptingRuntime/Object.h"
#include "ScriptApi/Core/Object.h"
#include "ScriptApi/Math/Color.h"
#include "ScriptApi/Math/ValueHash.h"
#include "ScriptApi/Math/Vector2.h"
#include "ScriptApi/Widgets/Controls/SelectableColors.h"

#include <cstring>
#include <type_traits>

namespace RadirEngine::UI
{
// The store-only-when-changed operations behind the UI's property setters: each stores the new
// value and answers true only when it differs from the stored one under the type's equality.
struct PropertyChangeHelper : managed::Object
{
    // Unchanged when both are none, or the stored reference equals the new one (engine objects by
    // their engine equality, other objects by identity).
    template<class T> static bool StoreReferenceIfChanged(T*& field, T* value)
    {
        if (field == nullptr && value == nullptr)
            return false;
        if (field != nullptr && ReferenceEquals(field, value))
            return false;
        field = value;
        return true;
    }

    // bool, char16_t, int32_t, enums, float (NaN equals NaN, -0 equals +0), Vector2 and the colour
    // block; a value type of its own passes its equality through `StoreIfChanged`.
    template<class T> static bool StoreValueIfChanged(T& field, T value)
    {
        if (ValueEquals(field, value))
            return false;
        field = value;
        return true;
    }

    // For reference types with a typed equality (`bool Equals(T*)`); the stored value must be
    // present.
    template<class T> static bool StoreEquatableIfChanged(T*& field, T* value)
    {
        if (field == nullptr)
            managed::RaiseNullReference();
        if (field->Equals(value))
            return false;
        field = value;
        return true;
    }

    // Unchanged only when every component is the same.
    static bool StoreColorIfChanged(Color& field, Color value)
    {
        if (field.r == value.r && field.g == value.g && field.b == value.b && field.a == value.a)
            return false;
        field = value;
        return true;
    }

private:
    static bool ReferenceEquals(managed::Object* stored, managed::Object* value);

    template<class T> static bool ValueEquals(const T& a, const T& b)
    {
        if constexpr (std::is_same_v<T, float>)
            return FloatEquals(a, b);
        else if constexpr (std::is_same_v<T, Vector2>)
            return FloatEquals(a.x, b.x) && FloatEquals(a.y, b.y);
        else if constexpr (std::is_same_v<T, SelectableColors>)
            return SelectableColors(a).Equals(b);
        else if constexpr (std::is_integral_v<T> || std::is_enum_v<T>)
            return a == b;
        else
            return const_cast<T&>(a).Equals(b);
    }
};
RADIR_MANAGED_TYPE(PropertyChangeHelper);
} // namespace RadirEngine::UI
