#include "Platform/ScriptingRuntime/Registry.h"

#include "Platform/ScriptingRuntime/Array.h"
#include "Platform/ScriptingRuntime/Class.h"
#include "Platform/ScriptingRuntime/ClassLibrary/Corlib.h"
#include "Platform/ScriptingRuntime/Image.h"

#include <map>
#include <memory>
#include <mutex>
#include <string_view>
#include <unordered_map>

namespace managed
{
struct RegistryState
{
    std::recursive_mutex mutex;
    std::unordered_map<const ClassDescriptor*, Class*> byDescriptor;
    std::map<std::pair<Class*, int>, Class*> arrayClasses;
    std::vector<std::unique_ptr<Class>> classes;
    std::vector<Class*> pending;
    std::vector<std::unique_ptr<Image>> images;
    std::unordered_map<Invoker, const Method*> byInvoker;
    std::vector<std::string> errors;
    int depth = 0;
    bool corlibRegistered = false;
};

// Never destroyed: classes are referenced from objects and threads until the process ends.
static RegistryState& TheRegistry()
{
    static RegistryState* state = new RegistryState;
    return *state;
}

// The registry's access to the classes it builds.
struct RegistryAccess
{
    static Class* GetOrCreateLocked(RegistryState& state, const ClassDescriptor& descriptor);
    static Image* RegisterImageLocked(RegistryState& state, const ImageDefinition& definition);
    static Class* CreateArrayClassLocked(RegistryState& state, Class* elementClass, int rank);
    static void SetArrayCache(Class* elementClass, Class* arrayClass)
    {
        elementClass->m_arrayClass.store(arrayClass, std::memory_order_release);
    }
    static void Complete(RegistryState& state, Class* klass) { klass->Complete(state.errors); }
};

static void EnsureCorlib(RegistryState& state)
{
    if (state.corlibRegistered)
        return;
    state.corlibRegistered = true;
    RegistryAccess::RegisterImageLocked(state, CorlibDefinition());
}

static void SetSizes(
    const ClassDescriptor& descriptor, int32_t& instanceSize, int32_t& valueSize, int32_t& valueAlignment)
{
    switch (descriptor.category)
    {
    case ClassCategory::ValueType:
    case ClassCategory::Enum:
        valueSize = static_cast<int32_t>(descriptor.size);
        valueAlignment = static_cast<int32_t>(descriptor.alignment);
        instanceSize = static_cast<int32_t>(sizeof(Object) + descriptor.size);
        break;
    default:
        valueSize = sizeof(void*);
        valueAlignment = alignof(void*);
        instanceSize = static_cast<int32_t>(descriptor.size);
        break;
    }
}

// A class is published (descriptor's cache, array cache) only once it is complete, so that lock-free
// readers never see a class under construction.
static void Publish(RegistryState& state, Class* klass)
{
    for (Method* method : klass->GetMethods())
    {
        if (method->GetInvoker() != nullptr)
            state.byInvoker.emplace(method->GetInvoker(), method);
    }
    if (klass->GetDescriptor() != nullptr)
        klass->GetDescriptor()->cached.store(klass, std::memory_order_release);
    if (klass->IsArray() && klass->GetRank() == 1)
        RegistryAccess::SetArrayCache(klass->GetElementClass(), klass);
}

// Classes are made in two steps so that classes can refer to each other (a field of type B in
// A and of type A in B): the shell is entered in the map before its members are described, and
// completion (method tables, interface maps, reference offsets) runs for every pending class
// when the outermost registration call returns.
Class* Registry::GetOrCreate(const ClassDescriptor& descriptor)
{
    RegistryState& state = TheRegistry();
    std::lock_guard lock(state.mutex);
    EnsureCorlib(state);
    Class* klass = RegistryAccess::GetOrCreateLocked(state, descriptor);
    if (state.depth == 0)
        CompletePending();
    return klass;
}

Class* RegistryAccess::GetOrCreateLocked(RegistryState& state, const ClassDescriptor& descriptor)
{
    if (auto found = state.byDescriptor.find(&descriptor); found != state.byDescriptor.end())
        return found->second;

    ++state.depth;
    Class* parent = descriptor.parent != nullptr ? GetOrCreateLocked(state, descriptor.parent()) : nullptr;
    // The parent's registration may have made this class already (a parent naming its subclass).
    if (auto found = state.byDescriptor.find(&descriptor); found != state.byDescriptor.end())
    {
        --state.depth;
        return found->second;
    }
    TypeKind kind = descriptor.kind;
    auto owned = std::make_unique<Class>(&descriptor, descriptor.namespaze, descriptor.name, descriptor.category, kind);
    Class* klass = owned.get();
    state.classes.push_back(std::move(owned));
    state.byDescriptor.emplace(&descriptor, klass);
    state.pending.push_back(klass);

    klass->m_parent = parent;
    klass->m_flags = descriptor.typeFlags;
    SetSizes(descriptor, klass->m_instanceSize, klass->m_valueSize, klass->m_valueAlignment);
    klass->m_genericParameterCount = descriptor.genericParameterCount;
    if (descriptor.genericDefinition != nullptr)
        klass->m_genericDefinition = GetOrCreateLocked(state, descriptor.genericDefinition());
    if (descriptor.describe != nullptr)
        descriptor.describe(klass);
    --state.depth;
    return klass;
}

Image* RegistryAccess::RegisterImageLocked(RegistryState& state, const ImageDefinition& definition)
{
    for (const auto& image : state.images)
    {
        if (std::string_view(image->GetName()) == definition.name)
            return image.get();
    }
    state.images.push_back(std::make_unique<Image>(definition.name));
    Image* image = state.images.back().get();
    ++state.depth;
    for (size_t i = 0; i < definition.classCount; ++i)
    {
        Class* klass = GetOrCreateLocked(state, definition.classes[i]());
        if (klass->m_image != nullptr && klass->m_image != image)
        {
            state.errors.push_back("Class '" + klass->GetFullName() + "' is listed in both '"
                + klass->m_image->GetName() + "' and '" + image->GetName() + "'");
            continue;
        }
        if (klass->m_image == image)
            continue;
        klass->m_image = image;
        image->AddCompiledClass(klass);
    }
    --state.depth;
    return image;
}

void Registry::CompletePending()
{
    RegistryState& state = TheRegistry();
    while (!state.pending.empty())
    {
        std::vector<Class*> pending;
        pending.swap(state.pending);
        for (Class* klass : pending)
            RegistryAccess::Complete(state, klass);
        for (Class* klass : pending)
            Publish(state, klass);
    }
}

Class* Registry::GetArrayClass(Class* elementClass, int rank)
{
    if (elementClass == nullptr || rank < 1 || rank > 32)
        return nullptr;
    if (rank == 1)
    {
        if (Class* cached = elementClass->m_arrayClass.load(std::memory_order_acquire))
            return cached;
    }
    RegistryState& state = TheRegistry();
    std::lock_guard lock(state.mutex);
    EnsureCorlib(state);
    if (auto found = state.arrayClasses.find({elementClass, rank}); found != state.arrayClasses.end())
        return found->second;
    Class* klass = RegistryAccess::CreateArrayClassLocked(state, elementClass, rank);
    if (state.depth == 0)
        CompletePending();
    return klass;
}

Class* RegistryAccess::CreateArrayClassLocked(RegistryState& state, Class* elementClass, int rank)
{
    ++state.depth;
    Class* arrayBase = GetOrCreateLocked(state, DescriptorOf<Array>());
    auto owned = std::make_unique<Class>(nullptr, elementClass->GetNamespace(),
        elementClass->GetName() + ArrayRankSuffix(rank), ClassCategory::Array,
        rank == 1 ? TypeKind::SzArray : TypeKind::Array);
    Class* klass = owned.get();
    state.classes.push_back(std::move(owned));
    state.arrayClasses.emplace(std::make_pair(elementClass, rank), klass);
    klass->m_parent = arrayBase;
    klass->m_flags = kTypePublic | kTypeSealed | kTypeSerializable;
    klass->m_elementClass = elementClass;
    klass->m_rank = rank;
    klass->m_instanceSize = sizeof(Array);
    klass->m_valueSize = sizeof(void*);
    klass->m_valueAlignment = alignof(void*);
    state.pending.push_back(klass);
    --state.depth;
    return klass;
}

Image* Registry::RegisterImage(const ImageDefinition& definition)
{
    RegistryState& state = TheRegistry();
    std::lock_guard lock(state.mutex);
    EnsureCorlib(state);
    Image* image = RegistryAccess::RegisterImageLocked(state, definition);
    if (state.depth == 0)
        CompletePending();
    return image;
}

Image* Registry::FindImage(const char* name)
{
    RegistryState& state = TheRegistry();
    std::lock_guard lock(state.mutex);
    EnsureCorlib(state);
    if (state.depth == 0)
        CompletePending();
    for (const auto& image : state.images)
    {
        if (std::string_view(image->GetName()) == name)
            return image.get();
    }
    return nullptr;
}

std::vector<Image*> Registry::GetImages()
{
    RegistryState& state = TheRegistry();
    std::lock_guard lock(state.mutex);
    EnsureCorlib(state);
    if (state.depth == 0)
        CompletePending();
    std::vector<Image*> images;
    for (const auto& image : state.images)
        images.push_back(image.get());
    return images;
}

Image* Registry::GetCorlib()
{
    return FindImage(CorlibDefinition().name);
}

const Method* Registry::FindMethodByInvoker(Invoker invoker)
{
    RegistryState& state = TheRegistry();
    std::lock_guard lock(state.mutex);
    auto found = state.byInvoker.find(invoker);
    return found != state.byInvoker.end() ? found->second : nullptr;
}

std::vector<std::string> Registry::GetErrors()
{
    RegistryState& state = TheRegistry();
    std::lock_guard lock(state.mutex);
    EnsureCorlib(state);
    if (state.depth == 0)
        CompletePending();
    std::vector<std::string> errors = state.errors;
    for (const auto& klass : state.classes)
    {
        if (klass->GetImage() == nullptr && !klass->IsArray())
            errors.push_back("Class '" + klass->GetFullName() + "' is used but listed in no image");
    }
    return errors;
}

void Registry::ReportError(std::string message)
{
    RegistryState& state = TheRegistry();
    std::lock_guard lock(state.mutex);
    state.errors.push_back(std::move(message));
}

void Registry::ForEachClass(const std::function<void(Class*)>& visit)
{
    RegistryState& state = TheRegistry();
    std::lock_guard lock(state.mutex);
    for (const auto& klass : state.classes)
        visit(klass.get());
}

} // namespace managed
