#pragma once

#include "Platform/ScriptingRuntime/Class.h"
#include "Platform/ScriptingRuntime/ClassDescriptor.h"
#include "Platform/ScriptingRuntime/ClassLibrary/ObsoleteAttribute.h"
#include "Platform/ScriptingRuntime/Field.h"
#include "Platform/ScriptingRuntime/Method.h"
#include "Platform/ScriptingRuntime/MethodThunk.h"
#include "Platform/ScriptingRuntime/TypeOf.h"

#include <cstdint>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

namespace managed
{
// Chained settings of a field just registered.
class FieldSettings
{
public:
    explicit FieldSettings(Field& field)
        : m_field(field)
    {
    }
    FieldSettings& Private() { return Access(kFieldPrivate); }
    FieldSettings& Family() { return Access(kFieldFamily); }
    FieldSettings& Internal() { return Access(kFieldAssembly); }
    FieldSettings& NotSerialized() { return AddFlags(kFieldNotSerialized); }
    FieldSettings& InitOnly() { return AddFlags(kFieldInitOnly); }
    // A name the field was stored under before (what a former-name attribute says).
    FieldSettings& FormerlySerializedAs(const char* oldName)
    {
        m_field.AddFormerName(oldName);
        return *this;
    }
    FieldSettings& AddFlags(uint32_t flags);
    template<class A> FieldSettings& Attribute()
    {
        m_field.AddAttribute(ClassOf<A>());
        return *this;
    }

private:
    FieldSettings& Access(uint32_t access);
    Field& m_field;
};

// Chained settings of a method just registered.
class MethodSettings
{
public:
    explicit MethodSettings(Method& method)
        : m_method(method)
    {
    }
    // A new virtual method (a new slot in the method table).
    MethodSettings& Virtual() { return AddFlags(kMethodVirtual | kMethodNewSlot); }
    // Overrides the base method of the same name and signature.
    MethodSettings& Override() { return AddFlags(kMethodVirtual); }
    MethodSettings& Abstract() { return AddFlags(kMethodVirtual | kMethodNewSlot | kMethodAbstract); }
    MethodSettings& Private() { return Access(kMethodPrivate); }
    MethodSettings& Family() { return Access(kMethodFamily); }
    MethodSettings& AddFlags(uint32_t flags);
    MethodSettings& GenericDefinition();
    MethodSettings& GenericInstance();
    template<class A> MethodSettings& Attribute()
    {
        m_method.AddAttribute(ClassOf<A>());
        return *this;
    }
    // An attribute with values: the factory makes each instance reflection hands out.
    template<class A> MethodSettings& Attribute(Method::AttributeFactory factory)
    {
        m_method.AddAttribute(ClassOf<A>(), factory);
        return *this;
    }
    // Kept for old scripts, with the text (a constant of the keeping class) of what replaces it.
    template<const char* const* Message, bool IsError = false> MethodSettings& Obsolete()
    {
        return Attribute<ObsoleteAttribute>(&MakeObsolete<Message, IsError>);
    }

private:
    MethodSettings& Access(uint32_t access);
    Method& m_method;
};

// What every class builder does, independent of the C++ type.
class ClassBuilderBase
{
public:
    explicit ClassBuilderBase(Class* klass)
        : m_class(klass)
    {
    }
    Class* GetClass() const { return m_class; }

protected:
    Field& CreateField(const char* name, const Type* type, uint32_t flags, int32_t offset, void* staticAddress);
    Method& CreateMethod(const char* name, uint32_t flags, const Type* returnType, std::vector<const Type*> parameters,
        Invoker invoker, const void* direct, const std::type_info* directSignature);
    void AddInterfaceClass(Class* interfaceClass);
    void AddAttributeClass(Class* attributeClass, Class::AttributeFactory factory = nullptr);
    void SetDeclaringType(Class* outer);
    void AddTypeFlags(uint32_t flags);
    void SetGenericArguments(std::vector<const Type*> arguments);
    void SetEnumBaseType(const Type* type);
    void Fail(const std::string& message);

    Class* m_class;
};

// Registers the members of the C++ struct T as the managed class's members. Offsets and types
// come from the member pointers, so nothing is written by hand.
template<class T> class ClassBuilder : public ClassBuilderBase
{
public:
    using Self = T;
    using ClassBuilderBase::ClassBuilderBase;

    template<class M, class C> FieldSettings AddField(const char* name, M C::*member)
    {
        static_assert(std::is_same_v<C, T>, "a class registers only the fields it declares itself");
        static_assert(!std::is_array_v<M>, "fixed-size buffers are not managed fields");
        int32_t offset = MemberOffset(member);
        if constexpr (!std::is_base_of_v<Object, T>)
            offset += static_cast<int32_t>(sizeof(Object)); // value-type offsets are those of the boxed form
        return FieldSettings(CreateField(name, TypeOf<M>(), kFieldPublic, offset, nullptr));
    }

    template<class M> FieldSettings AddStaticField(const char* name, M* address)
    {
        return FieldSettings(CreateField(name, TypeOf<M>(), kFieldPublic | kFieldStatic, -1, address));
    }

    // A constant: metadata only, no storage.
    template<class M> FieldSettings AddLiteralField(const char* name)
    {
        return FieldSettings(CreateField(name, TypeOf<M>(), kFieldPublic | kFieldStatic | kFieldLiteral, -1, nullptr));
    }

    template<auto F> MethodSettings AddMethod(const char* name)
    {
        using Thunk = MethodThunk<F>;
        uint32_t flags = kMethodPublic | kMethodHideBySig | (Thunk::kStatic ? kMethodStatic : 0u);
        if (name[0] == '.')
            flags |= kMethodSpecialName | kMethodRTSpecialName;
        return MethodSettings(CreateMethod(name, flags, Thunk::Return(), Thunk::Parameters(), &Thunk::Invoke,
            Thunk::DirectEntry(), &typeid(typename Thunk::Direct)));
    }

    // A method known by name and signature only: an open generic definition, which is never
    // invoked.
    template<class R, class... A> MethodSettings AddGenericMethodDefinition(const char* name, bool isStatic)
    {
        uint32_t flags = kMethodPublic | kMethodHideBySig | (isStatic ? kMethodStatic : 0u);
        MethodSettings settings(CreateMethod(name, flags, TypeOf<R>(), {TypeOf<A>()...}, nullptr, nullptr, nullptr));
        settings.GenericDefinition();
        return settings;
    }

    template<class I> ClassBuilder& AddInterface()
    {
        AddInterfaceClass(ClassOf<I>());
        return *this;
    }

    template<class A> ClassBuilder& AddAttribute()
    {
        AddAttributeClass(ClassOf<A>());
        return *this;
    }
    // An attribute with data: the factory makes each instance reflection hands out.
    template<class A> ClassBuilder& AddAttribute(Class::AttributeFactory factory)
    {
        AddAttributeClass(ClassOf<A>(), factory);
        return *this;
    }

    template<class Outer> ClassBuilder& NestedIn()
    {
        SetDeclaringType(ClassOf<Outer>());
        return *this;
    }

    template<class... Arguments> ClassBuilder& GenericArguments()
    {
        SetGenericArguments({TypeOf<Arguments>()...});
        return *this;
    }

    ClassBuilder& Abstract()
    {
        AddTypeFlags(kTypeAbstract);
        return *this;
    }
    ClassBuilder& Sealed()
    {
        AddTypeFlags(kTypeSealed);
        return *this;
    }
    // Fields keep their declared order and offsets when native code copies the object.
    ClassBuilder& SequentialLayout()
    {
        AddTypeFlags(kTypeSequentialLayout);
        return *this;
    }
    ClassBuilder& Serializable()
    {
        AddTypeFlags(kTypeSerializable);
        return *this;
    }

    template<class Underlying> ClassBuilder& EnumBase()
    {
        SetEnumBaseType(TypeOf<Underlying>());
        return *this;
    }

private:
    // Offset of a member of T, taken from a member pointer on storage that is never an object
    // (the address arithmetic reads nothing).
    template<class M, class C> static int32_t MemberOffset(M C::*member)
    {
        alignas(T) static unsigned char storage[sizeof(T)];
        const T* object = reinterpret_cast<const T*>(storage);
        return static_cast<int32_t>(reinterpret_cast<const unsigned char*>(&(object->*member)) - storage);
    }
};

template<class T, void (*Describe)(ClassBuilder<T>&)> void DescribeTrampoline(Class* klass)
{
    ClassBuilder<T> builder(klass);
    Describe(builder);
}

// Script structs are made by the runtime from zeroed collected memory: no C++ construction,
// destruction or virtual table may be involved.
template<class T>
constexpr bool IsManagedLayout
    = std::is_trivially_default_constructible_v<T>&& std::is_trivially_destructible_v<T> && !std::is_polymorphic_v<T>;

template<class T, class Base, void (*Describe)(ClassBuilder<T>&)>
ClassDescriptor MakeReferenceDescriptor(const char* namespaze, const char* name)
{
    static_assert(std::is_base_of_v<Object, T> && std::is_base_of_v<Base, T>, "a managed class derives from its base");
    static_assert(IsManagedLayout<T>,
        "a managed class has no C++ constructor, destructor, virtual function or member "
        "initialiser");
    static_assert(alignof(T) <= 16, "collected memory is 16-byte aligned");
    return ClassDescriptor {namespaze, name, ClassCategory::Reference, TypeKind::Class, kTypePublic, sizeof(T),
        alignof(T), &DescriptorOf<Base>, &DescribeTrampoline<T, Describe>, &typeid(T), nullptr, 0};
}

template<class T, void (*Describe)(ClassBuilder<T>&)>
ClassDescriptor MakeInterfaceDescriptor(const char* namespaze, const char* name)
{
    static_assert(std::is_base_of_v<Object, T> && sizeof(T) == sizeof(Object), "an interface struct has no fields");
    return ClassDescriptor {namespaze, name, ClassCategory::Interface, TypeKind::Class,
        kTypePublic | kTypeInterface | kTypeAbstract, sizeof(T), alignof(T), nullptr, &DescribeTrampoline<T, Describe>,
        &typeid(T), nullptr, 0};
}

const ClassDescriptor& ValueTypeBaseDescriptor();
const ClassDescriptor& EnumBaseDescriptor();

template<class T, void (*Describe)(ClassBuilder<T>&)>
ClassDescriptor MakeValueDescriptor(const char* namespaze, const char* name)
{
    static_assert(!std::is_base_of_v<Object, T>, "a value type has no object header");
    static_assert(IsManagedLayout<T>, "a value type has no C++ constructor, destructor or virtual function");
    static_assert(alignof(T) <= 16, "collected memory is 16-byte aligned");
    return ClassDescriptor {namespaze, name, ClassCategory::ValueType, TypeKind::ValueType,
        kTypePublic | kTypeSealed | kTypeSerializable, sizeof(T), alignof(T), &ValueTypeBaseDescriptor,
        &DescribeTrampoline<T, Describe>, &typeid(T), nullptr, 0};
}

template<class T> void DescribeEnum(ClassBuilder<T>& builder)
{
    builder.template EnumBase<std::underlying_type_t<T>>();
}

template<class T> ClassDescriptor MakeEnumDescriptor(const char* namespaze, const char* name)
{
    static_assert(std::is_enum_v<T>);
    return ClassDescriptor {namespaze, name, ClassCategory::Enum, TypeKind::ValueType,
        kTypePublic | kTypeSealed | kTypeSerializable, sizeof(T), alignof(T), &EnumBaseDescriptor,
        &DescribeTrampoline<T, &DescribeEnum<T>>, &typeid(T), nullptr, 0};
}

// An enumeration declared inside a class: named without a namespace, as nested classes are.
template<class T, class Outer> void DescribeNestedEnum(ClassBuilder<T>& builder)
{
    builder.template EnumBase<std::underlying_type_t<T>>();
    builder.template NestedIn<Outer>();
}

template<class T, class Outer> ClassDescriptor MakeNestedEnumDescriptor(const char* name)
{
    static_assert(std::is_enum_v<T>);
    return ClassDescriptor {"", name, ClassCategory::Enum, TypeKind::ValueType,
        kTypePublic | kTypeSealed | kTypeSerializable, sizeof(T), alignof(T), &EnumBaseDescriptor,
        &DescribeTrampoline<T, &DescribeNestedEnum<T, Outer>>, &typeid(T), nullptr, 0};
}

// Generic classes are C++ templates. The open definition is a struct of its own, named with its
// parameter count ("Name`1"), listed in its image and never instantiated; each instantiation the
// program uses is registered by a descriptor that names the definition and whose Describe calls
// GenericArguments. The descriptors of instantiations are made in the templates' headers.
template<class T, class Base>
ClassDescriptor MakeGenericDefinitionDescriptor(
    const char* namespaze, const char* name, int parameterCount, uint32_t typeFlags = 0)
{
    static_assert(std::is_base_of_v<Object, T> && std::is_base_of_v<Base, T>, "a managed class derives from its base");
    return ClassDescriptor {namespaze, name, ClassCategory::Reference, TypeKind::Class, kTypePublic | typeFlags,
        sizeof(T), alignof(T), &DescriptorOf<Base>, nullptr, &typeid(T), nullptr, parameterCount};
}

template<class T, class Base, class Definition, void (*Describe)(ClassBuilder<T>&)>
ClassDescriptor MakeGenericInstanceDescriptor(const char* namespaze, const char* name, uint32_t typeFlags = 0)
{
    static_assert(std::is_base_of_v<Object, T> && std::is_base_of_v<Base, T>, "a managed class derives from its base");
    static_assert(IsManagedLayout<T>,
        "a managed class has no C++ constructor, destructor, virtual function or member "
        "initialiser");
    static_assert(alignof(T) <= 16, "collected memory is 16-byte aligned");
    return ClassDescriptor {namespaze, name, ClassCategory::Reference, TypeKind::GenericInst, kTypePublic | typeFlags,
        sizeof(T), alignof(T), &DescriptorOf<Base>, &DescribeTrampoline<T, Describe>, &typeid(T),
        &DescriptorOf<Definition>, 0};
}

} // namespace managed

#define RADIR_MANAGED_DEFINE_DESCRIPTOR(Type, Maker)                                                                   \
    static void ManagedDescribe##Type(::managed::ClassBuilder<Type>& builder);                                         \
    const ::managed::ClassDescriptor& ManagedDescriptorOf(::managed::TypeTag<Type>)                                    \
    {                                                                                                                  \
        static const ::managed::ClassDescriptor descriptor = Maker;                                                    \
        return descriptor;                                                                                             \
    }                                                                                                                  \
    static void ManagedDescribe##Type([[maybe_unused]] ::managed::ClassBuilder<Type>& builder)

// Registration of a class, written in the struct's .cpp inside the struct's namespace and followed
// by a block of member registrations:
//
//     RADIR_MANAGED_CLASS(PlayerMotor, RadirEngine::MonoBehaviour, "", "PlayerMotor")
//     {
//         RADIR_FIELD(speed);
//         RADIR_METHOD(Update);
//     }
#define RADIR_MANAGED_CLASS(Type, Base, Namespace, Name)                                                               \
    RADIR_MANAGED_DEFINE_DESCRIPTOR(                                                                                   \
        Type, (::managed::MakeReferenceDescriptor<Type, Base, &ManagedDescribe##Type>(Namespace, Name)))
#define RADIR_MANAGED_INTERFACE(Type, Namespace, Name)                                                                 \
    RADIR_MANAGED_DEFINE_DESCRIPTOR(                                                                                   \
        Type, (::managed::MakeInterfaceDescriptor<Type, &ManagedDescribe##Type>(Namespace, Name)))
#define RADIR_MANAGED_STRUCT(Type, Namespace, Name)                                                                    \
    RADIR_MANAGED_DEFINE_DESCRIPTOR(                                                                                   \
        Type, (::managed::MakeValueDescriptor<Type, &ManagedDescribe##Type>(Namespace, Name)))
#define RADIR_MANAGED_ENUM(Type, Namespace, Name)                                                                      \
    const ::managed::ClassDescriptor& ManagedDescriptorOf(::managed::TypeTag<Type>)                                    \
    {                                                                                                                  \
        static const ::managed::ClassDescriptor descriptor = ::managed::MakeEnumDescriptor<Type>(Namespace, Name);     \
        return descriptor;                                                                                             \
    }

#define RADIR_MANAGED_NESTED_ENUM(Type, Outer, Name)                                                                  \
    const ::managed::ClassDescriptor& ManagedDescriptorOf(::managed::TypeTag<Type>)                                    \
    {                                                                                                                  \
        static const ::managed::ClassDescriptor descriptor = ::managed::MakeNestedEnumDescriptor<Type, Outer>(Name);   \
        return descriptor;                                                                                             \
    }

#define RADIR_MANAGED_SELF std::remove_reference_t<decltype(builder)>::Self
// Member registrations; the managed name is the C++ name.
#define RADIR_FIELD(Name) builder.AddField(#Name, &RADIR_MANAGED_SELF::Name)
#define RADIR_STATIC_FIELD(Name) builder.AddStaticField(#Name, &RADIR_MANAGED_SELF::Name)
#define RADIR_METHOD(Name) builder.AddMethod<&RADIR_MANAGED_SELF::Name>(#Name)
// A method whose managed name differs from the C++ one (overloads, operators, accessors).
#define RADIR_METHOD_AS(ManagedName, Function) builder.AddMethod<Function>(ManagedName)
#define RADIR_CONSTRUCTOR(Name) builder.AddMethod<&RADIR_MANAGED_SELF::Name>(".ctor")
#define RADIR_STATIC_CONSTRUCTOR(Name) builder.AddMethod<&RADIR_MANAGED_SELF::Name>(".cctor").Private()
