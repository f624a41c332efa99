#pragma once

#include "Platform/ScriptingRuntime/ClassDescriptor.h"
#include "Platform/ScriptingRuntime/Objects.h"
#include "Platform/ScriptingRuntime/String.h"
#include "ScriptApi/Attributes/AttributeHelperEngine.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace RadirEngine
{
// A text fixed at compile time, so that an argument-less attribute factory can carry it.
template<size_t N> struct AttributeText
{
    char text[N];
    constexpr AttributeText(const char (&value)[N]) { std::copy_n(value, N, text); }
};

// Factories for ClassBuilder::AddAttribute, which registers a class attribute with data:
//     builder.AddAttribute<ComponentMenuEntryAttribute>(&MakeComponentMenuEntry<"UI/Image", 11>);
//     builder.AddAttribute<RequiredComponentsAttribute>(&MakeRequiredComponents<RectTransform, CanvasRenderer>);
template<AttributeText Path, int32_t Order = 0> managed::Object* MakeComponentMenuEntry()
{
    auto* attribute = managed::New<ComponentMenuEntryAttribute>();
    attribute->ConstructWithOrder(managed::String::NewFromUTF8(Path.text), Order);
    return attribute;
}

template<class... Components>
requires(sizeof...(Components) >= 1 && sizeof...(Components) <= 3) managed::Object* MakeRequiredComponents()
{
    managed::SystemType* types[3] = {};
    size_t index = 0;
    ((types[index++] = static_cast<managed::SystemType*>(managed::ClassOf<Components>()->GetSystemType())), ...);
    auto* attribute = managed::New<RequiredComponentsAttribute>();
    attribute->Construct3(types[0], types[1], types[2]);
    return attribute;
}
} // namespace RadirEngine
