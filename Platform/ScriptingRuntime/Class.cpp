/*
 * Answers questions about a managed class: its names, its members, what it derives from and which
 * method a virtual call reaches. Complete does the groundwork once per class, deriving the
 * supertype chain, method table, interface map and reference offsets from the declared members,
 * with parents done first. Casts and virtual calls then read those tables, while searches by name
 * walk the member lists up the parent chain. Until a class is completed its chain and map are
 * empty, so HasParent and Implements answer false.
 */
#include "Platform/ScriptingRuntime/Class.h"

#include "Platform/ScriptingRuntime/ClassDescriptor.h"
#include "Platform/ScriptingRuntime/ClassLibrary/RuntimeType.h"
#include "Platform/ScriptingRuntime/Field.h"
#include "Platform/ScriptingRuntime/Heap.h"
#include "Platform/ScriptingRuntime/Method.h"
#include "Platform/ScriptingRuntime/Object.h"
#include "Platform/ScriptingRuntime/Objects.h"

#include <cstring>
#include <mutex>
#include <thread>

namespace managed
{
// Both types are handed this object's address, so a class must stay where it was built.
Class::Class(
    const ClassDescriptor* descriptor, std::string namespaze, std::string name, ClassCategory category, TypeKind kind)
    : m_descriptor(descriptor)
    , m_namespace(std::move(namespaze))
    , m_name(std::move(name))
    , m_category(category)
    , m_byValue(kind, this, false)
    , m_byRef(kind, this, true)
{
}

Class::~Class() = default;

// A class without an image of its own borrows one: an array from its element class, a generic
// instance from its definition. The calls recurse, so an array of arrays ends at the innermost
// element.
Image* Class::GetImage() const
{
    if (m_image != nullptr)
        return m_image;
    if (m_elementClass != nullptr)
        return m_elementClass->GetImage();
    if (m_genericDefinition != nullptr)
        return m_genericDefinition->GetImage();
    return nullptr;
}

// Leaves the namespace out and joins with a slash: Inner inside Outer gives "Outer/Inner".
std::string Class::GetNestedName() const
{
    if (m_declaringType == nullptr)
        return m_name;
    return m_declaringType->GetNestedName() + "/" + m_name;
}

// A nested class answers with the namespace of its outermost class, whatever its own holds. The
// pointer belongs to that class's string, so the caller must not free it.
const char* Class::GetLookupNamespace() const
{
    return m_declaringType != nullptr ? m_declaringType->GetLookupNamespace() : m_namespace.c_str();
}

// Inner inside Outer of namespace Game gives "Game.Outer+Inner": the namespace is added once, by
// the outermost class.
std::string Class::GetFullName() const
{
    std::string name;
    if (m_declaringType != nullptr)
        name = m_declaringType->GetFullName() + "+";
    else if (!m_namespace.empty())
        name = m_namespace + ".";
    return name + m_name;
}

bool Class::IsInstantiable() const
{
    return !IsAbstract() && !IsInterface() && !IsGenericDefinition() && m_byValue.GetKind() != TypeKind::Void;
}

// An array answers with its element's type here instead of the stored enum base.
const Type* Class::GetEnumBaseType() const
{
    if (IsArray())
        return m_elementClass->GetType();
    return m_enumBaseType;
}

// The search starts at this class, so a field that hides one of the same name in a base is the one
// found. Static and instance fields are treated alike.
Field* Class::FindField(const char* name) const
{
    for (const Class* klass = this; klass != nullptr; klass = klass->m_parent)
    {
        for (Field* field : klass->m_fieldList)
        {
            if (std::strcmp(field->GetName(), name) == 0)
                return field;
        }
    }
    return nullptr;
}

// The first match wins, from this class upwards and in list order, so overloads with equal
// parameter counts are not told apart. A count of -1 accepts any number. Asking for static only
// and instance only together finds nothing.
Method* Class::FindMethod(const char* name, int parameterCount, uint32_t flags) const
{
    for (const Class* klass = this; klass != nullptr; klass = klass->m_parent)
    {
        for (Method* method : klass->m_methodList)
        {
            if (std::strcmp(method->GetName(), name) != 0)
                continue;
            if (parameterCount != -1 && parameterCount != method->GetParameterCount())
                continue;
            if (method->IsGenericDefinition())
                continue;
            if ((flags & kSearchStaticOnly) != 0 && !method->IsStatic())
                continue;
            if ((flags & kSearchInstanceOnly) != 0 && method->IsStatic())
                continue;
            if ((flags & kSearchNoParameters) != 0 && method->GetParameterCount() > 0)
                continue;
            return method;
        }
        if ((flags & kSearchDeclaredOnly) != 0)
            break;
    }
    return nullptr;
}

namespace
{
// Whether a parameter of type `parameter` takes a value of type `argument` without a conversion
// operator: the type itself, a base or implemented interface, or a box of a value.
bool ParameterTakes(const Type* parameter, const Type* argument)
{
    // Types are compared by address, which relies on one Type object standing for each type.
    if (parameter == argument)
        return true;
    // By-reference parameters need the exact type, since the callee may write through them.
    if (parameter->IsByRef() || argument->IsByRef())
        return false;
    const Class* to = parameter->GetClass();
    const Class* from = argument->GetClass();
    // A value parameter takes nothing but its own type; numbers are not widened, so an Int32
    // argument does not fit an Int64 parameter.
    if (to->IsValueType())
        return false;
    return from->IsSubclassOf(to, true);
}
} // namespace

// Exact matches are sought through the whole parent chain before any conversion is considered. For
// a String argument, F(String) in a base class therefore beats F(Object) in this one. Within one
// pass, the class nearest to this one wins.
Method* Class::FindMethodWithParameters(const char* name, const std::vector<const Type*>& parameterTypes,
    uint32_t bindingFlags, bool acceptConversions) const
{
    for (int pass = 0; pass < (acceptConversions ? 2 : 1); ++pass)
    {
        for (const Class* klass = this; klass != nullptr; klass = klass->m_parent)
        {
            for (Method* method : klass->m_methodList)
            {
                if (method->IsGenericDefinition() || std::strcmp(method->GetName(), name) != 0)
                    continue;
                // A method has one placement and one access bit, and the caller must have asked
                // for both. Flags that name neither static nor instance therefore find nothing,
                // and whatever is not public counts as non-public.
                const uint32_t placement = method->IsStatic() ? kBindingStatic : kBindingInstance;
                const uint32_t access
                    = (method->GetFlags() & kMethodAccessMask) == kMethodPublic ? kBindingPublic : kBindingNonPublic;
                if ((bindingFlags & placement) == 0 || (bindingFlags & access) == 0)
                    continue;
                // A base class's private methods are not visible from a derived class.
                if (klass != this && (method->GetFlags() & kMethodAccessMask) == kMethodPrivate)
                    continue;
                if (method->GetParameterCount() != static_cast<int>(parameterTypes.size()))
                    continue;
                bool fits = true;
                for (size_t i = 0; i < parameterTypes.size() && fits; ++i)
                {
                    const Type* parameter = method->GetParameterType(static_cast<int>(i));
                    fits = pass == 0 ? parameter == parameterTypes[i] : ParameterTakes(parameter, parameterTypes[i]);
                }
                if (fits)
                    return method;
            }
            if ((bindingFlags & kBindingDeclaredOnly) != 0)
                break;
        }
    }
    return nullptr;
}

// The chain runs from the root to the class itself, so an ancestor sits at the same index in all
// its descendants and one comparison settles it. With Object, Component, Motor as Motor's chain,
// Component's own chain has two entries, so index 1 is checked. A class counts as its own parent.
// The empty check also keeps the size minus one from wrapping.
bool Class::HasParent(const Class* other) const
{
    if (other == nullptr || other->m_supertypes.empty() || other->m_supertypes.size() > m_supertypes.size())
        return false;
    return m_supertypes[other->m_supertypes.size() - 1] == other;
}

// The map already holds inherited interfaces and the bases of interfaces, so one flat pass is
// enough.
bool Class::Implements(const Class* interfaceClass) const
{
    for (const InterfaceEntry& entry : m_interfaceMap)
    {
        if (entry.interfaceClass == interfaceClass)
            return true;
    }
    return false;
}

bool Class::IsSubclassOf(const Class* other, bool checkInterfaces) const
{
    if (HasParent(other))
        return true;
    return checkInterfaces && other != nullptr && other->IsInterface() && Implements(other);
}

// An attribute derived from the one asked for counts as well.
static bool HasAttributeIn(const std::vector<Class*>& attributes, const Class* attributeClass)
{
    for (const Class* attribute : attributes)
    {
        if (attribute->HasParent(attributeClass))
            return true;
    }
    return false;
}

bool Class::HasAttribute(const Class* attributeClass) const
{
    return HasAttributeIn(m_attributes, attributeClass);
}

namespace
{
RootedObjects MakeAttributes(const std::vector<Class*>& attributes,
    const std::vector<Class::AttributeFactory>& factories, const Class* attributeClass)
{
    RootedObjects instances;
    for (size_t i = 0; i < attributes.size(); ++i)
    {
        Class* attribute = attributes[i];
        if (!attribute->HasParent(attributeClass))
            continue;
        // Factories match attributes by index, and their list may be shorter. An attribute without
        // one is allocated and run through its default constructor; one from a factory is taken as
        // it comes.
        const Class::AttributeFactory factory = i < factories.size() ? factories[i] : nullptr;
        Object* instance = factory != nullptr ? factory() : Heap::AllocateObject(attribute);
        if (factory == nullptr && instance != nullptr)
            RunDefaultConstructor(instance, nullptr);
        // Instances that could not be made are left out, so the result may be shorter than the
        // number of matching attributes.
        if (instance != nullptr)
            instances.push_back(instance);
    }
    return instances;
}
} // namespace

RootedObjects Class::GetCustomAttributes(const Class* attributeClass) const
{
    return MakeAttributes(m_attributes, m_attributeFactories, attributeClass);
}

RootedObjects Method::GetCustomAttributes(const Class* attributeClass) const
{
    return MakeAttributes(m_attributes, m_attributeFactories, attributeClass);
}

bool Field::HasAttribute(const Class* attributeClass) const
{
    return HasAttributeIn(m_attributes, attributeClass);
}

bool Method::HasAttribute(const Class* attributeClass) const
{
    return HasAttributeIn(m_attributes, attributeClass);
}

const Method* Class::GetVirtualImplementation(const Method* method) const
{
    if (method == nullptr)
        return nullptr;
    const Class* declaring = method->GetClass();
    if (declaring->IsInterface())
    {
        for (const InterfaceEntry& entry : m_interfaceMap)
        {
            if (entry.interfaceClass == declaring)
            {
                // An interface method's slot is its place in the declaration order, which is also
                // the order of the entry's implementations. A negative slot becomes a huge index
                // and fails the bound check, giving null.
                size_t index = static_cast<size_t>(method->GetSlot());
                return index < entry.implementations.size() ? entry.implementations[index] : nullptr;
            }
        }
        return nullptr;
    }
    // Comes before the ancestry check because a static call does not depend on the object's class.
    if (method->IsStatic())
        return method;
    // An object of an unrelated class has no implementation of the method.
    if (!HasParent(declaring))
        return nullptr;
    if (method->IsVirtual() && method->GetSlot() >= 0 && static_cast<size_t>(method->GetSlot()) < m_vtable.size())
        return m_vtable[static_cast<size_t>(method->GetSlot())];
    return method;
}

// Static constructors run under one process-wide recursive lock: a constructor that touches its
// own class's statics re-enters on the same thread and sees the class as initialising, while
// other threads wait until it is done.
void Class::RunStaticConstructor(Exception** exception)
{
    if (exception != nullptr)
        *exception = nullptr;
    // The path taken once construction is over, without the lock. The acquire pairs with the
    // release store at the end, so a thread that reads 2 also sees the statics the constructor
    // wrote.
    if (m_staticConstructorState.load(std::memory_order_acquire) == 2)
        return;
    static std::recursive_mutex mutex;
    std::lock_guard lock(mutex);
    // Checked again under the lock: 2 means another thread finished while this one waited, 1 means
    // this same thread has come back in from the constructor. The mutex gives the ordering, so
    // relaxed is enough.
    if (m_staticConstructorState.load(std::memory_order_relaxed) != 0)
        return;
    // Set before the invoke; otherwise a constructor touching its own statics would start itself
    // again without end.
    m_staticConstructorState.store(1, std::memory_order_relaxed);
    if (m_staticConstructor != nullptr)
        m_staticConstructor->Invoke(nullptr, nullptr, exception);
    // Reached also when the invoke reported an exception, so the constructor is not run a second
    // time.
    m_staticConstructorState.store(2, std::memory_order_release);
}

// Made on first use without a lock. Two threads may both build one, but the exchange lets a single
// object in; the loser frees its own and returns the winner's, which the failed exchange left in
// expected. Callers thus see one object per class.
Object* Class::GetSystemType()
{
    if (Object* existing = m_systemType.load(std::memory_order_acquire))
        return existing;
    Object* made = NewRuntimeType(&m_byValue);
    Object* expected = nullptr;
    if (!m_systemType.compare_exchange_strong(expected, made, std::memory_order_acq_rel))
    {
        FreeRuntimeType(made);
        return expected;
    }
    return made;
}

// Completion: everything derived from the members, once all classes a class refers to exist.
void Class::Complete(std::vector<std::string>& errors)
{
    if (m_completed)
        return;
    // Set before the recursion, so classes that lead back to this one return at once instead of
    // looping.
    m_completed = true;
    // The parent goes first because its chain, method table, interfaces and offsets are the
    // starting point for this class.
    if (m_parent != nullptr)
        m_parent->Complete(errors);
    for (Class* interfaceClass : m_interfaces)
        interfaceClass->Complete(errors);
    for (Field* field : m_fieldList)
    {
        // Only embedded values need completing here, as their reference offsets are folded into
        // this class. A reference field contributes just its own offset, and static fields take no
        // part in the instance.
        Class* fieldClass = field->GetType()->GetClass();
        if (!field->IsStatic() && fieldClass->IsValueType())
            fieldClass->Complete(errors);
    }

    if (m_parent != nullptr)
        m_supertypes = m_parent->m_supertypes;
    m_supertypes.push_back(this);

    // The method table has to come before the interface map, which reads the slots and table
    // entries set there.
    BuildMethodTable(errors);
    BuildInterfaceMap();
    BuildReferenceOffsets();

    // Starts from the inherited finalizer; a Finalize declared here replaces it below. The root
    // class's own Finalize is passed over, so a class gets a finalizer only when it or a parent
    // below the root declares one.
    m_finalizer = m_parent != nullptr ? m_parent->m_finalizer : nullptr;
    m_defaultConstructor = FindMethod(".ctor", 0, kSearchInstanceOnly);
    for (const Method* method : m_methodList)
    {
        if (method->IsStatic() && method->GetParameterCount() == 0 && std::strcmp(method->GetName(), ".cctor") == 0)
            m_staticConstructor = method;
        if (!method->IsStatic() && method->GetParameterCount() == 0 && std::strcmp(method->GetName(), "Finalize") == 0
            && m_parent != nullptr)
            m_finalizer = method;
    }
    // With nothing to run, the class counts as initialised from the start and RunStaticConstructor
    // returns on its first check.
    if (m_staticConstructor == nullptr)
        m_staticConstructorState.store(2, std::memory_order_relaxed);
}

void Class::BuildMethodTable(std::vector<std::string>& errors)
{
    if (IsInterface())
    {
        // Interface methods are numbered in declaration order; implementations sit in each
        // implementing class's interface map at that number.
        for (size_t i = 0; i < m_methodList.size(); ++i)
            m_methodList[i]->SetSlot(static_cast<int>(i));
        return;
    }
    // Starting from a copy keeps each inherited slot number valid in this class, so a slot taken
    // from a base method can index a derived table.
    if (m_parent != nullptr)
        m_vtable = m_parent->m_vtable;
    for (Method* method : m_methodList)
    {
        if (!method->IsVirtual() || method->IsStatic())
            continue;
        int slot = -1;
        if ((method->GetFlags() & kMethodNewSlot) == 0)
        {
            // Searched from the end so that the newest slot wins. If a base has Update at slot 0
            // and a middle class adds a new Update at slot 1, an override here takes slot 1 and
            // leaves slot 0 alone.
            for (size_t i = m_vtable.size(); i-- > 0;)
            {
                if (std::strcmp(m_vtable[i]->GetName(), method->GetName()) == 0
                    && m_vtable[i]->HasSameSignature(*method))
                {
                    slot = static_cast<int>(i);
                    break;
                }
            }
            // The error is noted and the method still gets a fresh slot below, so completion goes
            // on and can gather further errors.
            if (slot < 0)
                errors.push_back("Method '" + GetFullName() + "::" + method->GetSignatureText()
                    + "' overrides nothing: no base class declares it virtual");
        }
        if (slot < 0)
        {
            // The new slot is the table's size before the append: after three inherited entries,
            // the method gets slot 3.
            slot = static_cast<int>(m_vtable.size());
            m_vtable.push_back(method);
        }
        else
        {
            m_vtable[static_cast<size_t>(slot)] = method;
        }
        method->SetSlot(slot);
    }
}

// Matches by name and signature, nearest class first, without asking whether the class that
// declares the method names the interface. A base class can thus supply the implementation.
const Method* Class::FindInterfaceImplementation(const Method* interfaceMethod) const
{
    for (const Class* klass = this; klass != nullptr; klass = klass->m_parent)
    {
        for (const Method* method : klass->m_methodList)
        {
            if (method->IsStatic() || std::strcmp(method->GetName(), interfaceMethod->GetName()) != 0
                || !method->HasSameSignature(*interfaceMethod))
                continue;
            // The slot may come from a parent's method but is looked up in this class's table,
            // where it is valid because the table began as a copy of the parent's.
            if (method->IsVirtual() && method->GetSlot() >= 0)
                return m_vtable[static_cast<size_t>(method->GetSlot())];
            return method;
        }
    }
    return nullptr;
}

// First flattens the interfaces into one list without duplicates, the parent's ahead of this
// class's own, then resolves their methods against this class.
void Class::BuildInterfaceMap()
{
    std::vector<const Class*> all;
    // The lambda receives itself as a parameter because it can't name itself while being defined.
    // The duplicate check also stops the recursion when interfaces share a base.
    auto add = [&all](const Class* interfaceClass, auto& self) -> void
    {
        for (const Class* known : all)
        {
            if (known == interfaceClass)
                return;
        }
        all.push_back(interfaceClass);
        for (const Class* base : interfaceClass->m_interfaces)
            self(base, self);
    };
    if (m_parent != nullptr)
    {
        // Only the parent's interface list is reused, not its implementations: they are resolved
        // afresh, so methods declared in this class take effect.
        for (const InterfaceEntry& entry : m_parent->m_interfaceMap)
            add(entry.interfaceClass, add);
    }
    for (const Class* interfaceClass : m_interfaces)
        add(interfaceClass, add);

    for (const Class* interfaceClass : all)
    {
        InterfaceEntry entry {interfaceClass, {}};
        // An interface keeps the entries for type checks but leaves their implementations empty.
        if (!IsInterface())
        {
            // A method without an implementation is stored as null rather than skipped, since the
            // position must stay equal to the slot.
            for (const Method* method : interfaceClass->m_methodList)
                entry.implementations.push_back(FindInterfaceImplementation(method));
        }
        m_interfaceMap.push_back(std::move(entry));
    }
}

void Class::BuildReferenceOffsets()
{
    // Offsets count from the start of the object, header included, so a parent's hold unchanged in
    // a derived class. A value type starts with none.
    if (m_parent != nullptr && !IsValueType())
        m_referenceOffsets = m_parent->m_referenceOffsets;
    for (const Field* field : m_fieldList)
    {
        // A negative offset marks a field with no place in the instance, and it must not reach the
        // unsigned cast below.
        if (field->IsStatic() || field->GetOffset() < 0)
            continue;
        const Type* type = field->GetType();
        // For an embedded value the header is counted in both offsets and must come off once. With
        // a 16-byte header, a struct at 24 whose boxed form has a reference at 24 gives 24 + 24 -
        // 16 = 32.
        uint32_t offset = static_cast<uint32_t>(field->GetOffset());
        if (type->IsReference())
        {
            m_referenceOffsets.push_back(offset);
        }
        else if (type->GetClass()->IsValueType())
        {
            // An embedded value's references, whose offsets are those of its boxed form.
            for (uint32_t inner : type->GetClass()->m_referenceOffsets)
                m_referenceOffsets.push_back(offset + inner - static_cast<uint32_t>(sizeof(Object)));
        }
    }
}

} // namespace managed
