#pragma once

#include "Game/GameNames.h"
#include "Platform/ScriptingRuntime/Array.h"
#include "Platform/ScriptingRuntime/ClassBuilder.h"
#include "Platform/ScriptingRuntime/Heap.h"
#include "Platform/ScriptingRuntime/Exception.h"
#include "ScriptApi/Core/Time.h"
#include "ScriptApi/Math/Random.h"

#include <utility>

namespace Game
{
// Picks a random item other than the one picked last, and nothing while the last pick is more
// recent than `minInterval` seconds of level time, so that one sound cannot stack on itself.
// The items array is reordered in place: the last pick waits at its end, out of the next draw.
template<class T> struct RandomPicker : managed::Object
{
    managed::ArrayOf<T>* items;
    float lastPickTime;
    float minInterval;

    static RandomPicker* New(managed::ArrayOf<T>* pickFrom, float interval)
    {
        auto* picker = static_cast<RandomPicker*>(managed::Heap::AllocateObject(managed::ClassOf<RandomPicker>()));
        if (picker == nullptr)
            managed::RaiseOutOfMemory();
        picker->Construct(pickFrom, interval);
        return picker;
    }
    static RandomPicker* NewSingle(T item, float interval)
    {
        managed::ArrayOf<T>* one = managed::ArrayOf<T>::New(1);
        one->Data()[0] = item;
        return New(one, interval);
    }

    void Construct(managed::ArrayOf<T>* pickFrom, float interval)
    {
        items = pickFrom;
        minInterval = interval;
    }

    // The default (null) while too soon after the last pick, and for no items at all: an empty
    // list would otherwise fail inside the caller's event chain.
    T Pick()
    {
        const float now = RadirEngine::Time::get_timeSinceLevelLoad();
        if (minInterval > now - lastPickTime)
            return T {};
        const int32_t count = items != nullptr ? static_cast<int32_t>(items->GetLength()) : 0;
        if (count == 0)
            return T {};
        lastPickTime = now;
        if (count == 1)
            return items->Data()[0];
        const int32_t index = RadirEngine::Random::RandomRangeInt(0, count - 1);
        std::swap(items->Data()[index], items->Data()[count - 1]);
        return items->Data()[count - 1];
    }
};

struct RandomPickerDefinition : managed::Object
{
};
RADIR_MANAGED_TYPE(RandomPickerDefinition);

template<class T> void DescribeRandomPicker(managed::ClassBuilder<RandomPicker<T>>& builder)
{
    using Self = RandomPicker<T>;
    builder.template GenericArguments<T>();
    builder.AddField("items", &Self::items).Private();
    builder.AddField("lastPickTime", &Self::lastPickTime).Private();
    builder.AddField("minInterval", &Self::minInterval).Private();
    builder.template AddMethod<&Self::Construct>(".ctor");
    builder.template AddMethod<&Self::Pick>("Pick");
}

template<class T> const managed::ClassDescriptor& ManagedDescriptorOf(managed::TypeTag<RandomPicker<T>>)
{
    static const managed::ClassDescriptor descriptor = managed::MakeGenericInstanceDescriptor<RandomPicker<T>,
        managed::Object, RandomPickerDefinition, &DescribeRandomPicker<T>>(kGameNamespace, "RandomPicker`1");
    return descriptor;
}
} // namespace Game
