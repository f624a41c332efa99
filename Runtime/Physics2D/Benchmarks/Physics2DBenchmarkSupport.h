#pragma once

#include "Runtime/ObjectModel/GameObject.h"
#include "Runtime/ObjectModel/Object.h"
#include "Runtime/Physics2D/Rigidbody2D.h"

#include <type_traits>

// What the 2D physics benchmarks share: the engine started as the program starts it, with 2D
// physics; components added as a loaded scene has them (rigid bodies never sleep); and a count
// of every heap allocation of the process (0 under the sanitizers, which keep their own).
void StartPhysics2DEngine();
long GetPhysics2DBenchAllocations();

template<class T> T& AddBenchComponent(Radir::GameObject& gameObject)
{
    T& component = *static_cast<T*>(Object::CreateByClassID(T::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    component.Reset();
    if constexpr (std::is_same_v<T, Rigidbody2D>)
        component.m_SleepingMode = 0;
    gameObject.AttachComponent(component);
    return component;
}
