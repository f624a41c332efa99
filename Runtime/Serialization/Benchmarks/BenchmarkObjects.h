#pragma once

#include "Runtime/ObjectModel/Object.h"

// Creates a registered object of the class through the registry, as loading does.
template<class T> T* CreateBenchmarkObject()
{
    return static_cast<T*>(Object::CreateByClassID(T::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
}
