/*
 * Registers a fixed table of engine classes and tells whether all of them are registered. Both
 * functions walk the same table, so a class added there is registered and checked alike. A class
 * that already has registry info is passed over, which makes a repeated call harmless.
 */
#include "Tools/SampleDataBuilder/SampleDataClasses.h"

#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Mono/RuntimeInitializeOnLoadManager.h"
#include "Runtime/Mono/TextAsset.h"
#include "Runtime/ObjectModel/ClassRegistry.h"
#include "Runtime/ObjectModel/DelayedCallManager.h"
#include "Runtime/ObjectModel/GameObject.h"
#include "Runtime/ObjectModel/RectTransform.h"
#include "Runtime/ObjectModel/TagManager.h"
#include "Runtime/ObjectModel/Transform.h"
#include "Runtime/Player/BuildSettings.h"
#include "Runtime/Player/InputManager.h"
#include "Runtime/Player/PlayerSettings.h"
#include "Runtime/Player/QualitySettings.h"
#include "Runtime/Player/TimeManager.h"
#include "Runtime/Serialization/PreloadData.h"
#include "Runtime/Serialization/Resources/ResourceManager.h"

namespace
{
struct SampleClass
{
    int classID;
    void (*registerClass)();
};

// T needs a static RegisterClass taking no arguments and a constant kClassID; both are read at
// compile time, so the table needs no start-up code.
template<class T> constexpr SampleClass Entry()
{
    return SampleClass {T::kClassID, &T::RegisterClass};
}

constexpr SampleClass kSampleClasses[] = {
    Entry<PlayerSettings>(),
    Entry<InputManager>(),
    Entry<TagManager>(),
    Entry<MonoManager>(),
    Entry<TimeManager>(),
    Entry<DelayedCallManager>(),
    Entry<BuildSettings>(),
    Entry<QualitySettings>(),
    Entry<ResourceManager>(),
    Entry<RuntimeInitializeOnLoadManager>(),
    Entry<Radir::GameObject>(),
    Entry<Transform>(),
    Entry<UI::RectTransform>(),
    Entry<PreloadData>(),
    Entry<TextAsset>(),
    Entry<MonoScript>(),
};
} // namespace

void RegisterSampleDataClasses()
{
    // Object is not in the table, so it is registered here, before the classes of the table.
    // AreSampleDataClassesRegistered does not look for it.
    if (Object::GetClassInfo(Object::kClassID) == nullptr)
        Object::RegisterClass();
    for (const SampleClass& sample : kSampleClasses)
    {
        if (Object::GetClassInfo(sample.classID) == nullptr)
            sample.registerClass();
    }
}

bool AreSampleDataClassesRegistered()
{
    for (const SampleClass& sample : kSampleClasses)
    {
        if (Object::GetClassInfo(sample.classID) == nullptr)
            return false;
    }
    return true;
}
