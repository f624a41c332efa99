/*
 * Gives the runtime its descriptors of the core types and gathers them into the image definition
 * of the core library. Each ManagedDescriptorOf overload is picked by a TypeTag and returns a
 * function-local static, built on the first call and the same object on later ones. A base is
 * stored as the address of a function rather than as a descriptor, so building one descriptor does
 * not build its base. CorlibDefinition lists the C++ types that make up the image, both those
 * described here and those whose descriptors come from the included headers.
 */
#include "Platform/ScriptingRuntime/ClassLibrary/Corlib.h"

#include "Platform/ScriptingRuntime/Array.h"
#include "Platform/ScriptingRuntime/ClassBuilder.h"
#include "Platform/ScriptingRuntime/ClassLibrary/BinaryReader.h"
#include "Platform/ScriptingRuntime/ClassLibrary/BinaryWriter.h"
#include "Platform/ScriptingRuntime/ClassLibrary/Collections.h"
#include "Platform/ScriptingRuntime/ClassLibrary/Convert.h"
#include "Platform/ScriptingRuntime/ClassLibrary/Dictionary.h"
#include "Platform/ScriptingRuntime/ClassLibrary/Encoding.h"
#include "Platform/ScriptingRuntime/ClassLibrary/File.h"
#include "Platform/ScriptingRuntime/ClassLibrary/List.h"
#include "Platform/ScriptingRuntime/ClassLibrary/MemoryStream.h"
#include "Platform/ScriptingRuntime/ClassLibrary/MonoPInvokeCallbackAttribute.h"
#include "Platform/ScriptingRuntime/ClassLibrary/ObsoleteAttribute.h"
#include "Platform/ScriptingRuntime/ClassLibrary/RuntimeMethodHandle.h"
#include "Platform/ScriptingRuntime/ClassLibrary/RuntimeType.h"
#include "Platform/ScriptingRuntime/ClassLibrary/Serialization/BinaryFormatter.h"
#include "Platform/ScriptingRuntime/ClassLibrary/StringBuilder.h"
#include "Platform/ScriptingRuntime/ClassLibrary/StringComparer.h"
#include "Platform/ScriptingRuntime/ClassLibrary/StringReader.h"
#include "Platform/ScriptingRuntime/ClassLibrary/SystemExceptions.h"
#include "Platform/ScriptingRuntime/String.h"

namespace managed
{
namespace
{
// Size and alignment come from T itself, so Int32 gets 4 and 4 from int32_t. The describing
// function is null, so a primitive registers no fields or methods through its descriptor.
template<class T> ClassDescriptor MakePrimitive(const char* name, TypeKind kind)
{
    return ClassDescriptor {"System", name, ClassCategory::ValueType, kind,
        kTypePublic | kTypeSealed | kTypeSerializable, sizeof(T), alignof(T), &ValueTypeBaseDescriptor, nullptr,
        &typeid(T), nullptr, 0};
}

// System.Object's own methods; the struct only lends them a member-function form.
struct ObjectMethods : Object
{
    // Both bodies are empty: a plain object has nothing to set up or release, yet the metadata
    // still needs a function behind each name.
    void Construct() { }
    void Finalize() { }
};
} // namespace

// Defines the overload for one C++ type. The match is on the exact type, because TypeTag<CppType>
// converts to no other tag; each C++ type can therefore stand for one managed primitive only.
#define RADIR_PRIMITIVE(CppType, Name, Kind)                                                                           \
    const ClassDescriptor& ManagedDescriptorOf(TypeTag<CppType>)                                                       \
    {                                                                                                                  \
        static const ClassDescriptor descriptor = MakePrimitive<CppType>(Name, TypeKind::Kind);                        \
        return descriptor;                                                                                             \
    }

// char16_t and uint16_t are distinct C++ types of the same size, which is what lets Char and
// UInt16 have separate descriptors. Plain char is distinct from int8_t and uint8_t and has no line
// here.
RADIR_PRIMITIVE(bool, "Boolean", Boolean)
RADIR_PRIMITIVE(char16_t, "Char", Char)
RADIR_PRIMITIVE(int8_t, "SByte", I1)
RADIR_PRIMITIVE(uint8_t, "Byte", U1)
RADIR_PRIMITIVE(int16_t, "Int16", I2)
RADIR_PRIMITIVE(uint16_t, "UInt16", U2)
RADIR_PRIMITIVE(int32_t, "Int32", I4)
RADIR_PRIMITIVE(uint32_t, "UInt32", U4)
RADIR_PRIMITIVE(int64_t, "Int64", I8)
RADIR_PRIMITIVE(uint64_t, "UInt64", U8)
RADIR_PRIMITIVE(float, "Single", R4)
RADIR_PRIMITIVE(double, "Double", R8)
RADIR_PRIMITIVE(void*, "IntPtr", I)
#undef RADIR_PRIMITIVE

const ClassDescriptor& ManagedDescriptorOf(TypeTag<void>)
{
    // Written out by hand because sizeof and alignof cannot be applied to void: size 0, alignment
    // 1.
    static const ClassDescriptor descriptor {"System", "Void", ClassCategory::ValueType, TypeKind::Void,
        kTypePublic | kTypeSealed, 0, 1, &ValueTypeBaseDescriptor, nullptr, &typeid(void), nullptr, 0};
    return descriptor;
}

const ClassDescriptor& ManagedDescriptorOf(TypeTag<Object>)
{
    // The root of the hierarchy, so the base is null where the other descriptors in this file name
    // one.
    static const ClassDescriptor descriptor {"System", "Object", ClassCategory::Reference, TypeKind::Object,
        kTypePublic | kTypeSerializable, sizeof(Object), alignof(Object), nullptr,
        [](Class* klass)
        {
            // Runs when the class is described, not when the descriptor is built. Finalize is
            // virtual so that a derived class can override it, and Family is the metadata term for
            // protected access.
            ClassBuilder<Object> builder(klass);
            builder.AddMethod<&ObjectMethods::Construct>(".ctor");
            builder.AddMethod<&ObjectMethods::Finalize>("Finalize").Virtual().Family();
        },
        &typeid(Object), nullptr, 0};
    return descriptor;
}

// The primitives above reach this class through ValueTypeBaseDescriptor; it is itself a reference
// class derived from Object, as its C++ struct is.
RADIR_MANAGED_CLASS(ValueTypeBase, Object, "System", "ValueType")
{
    builder.Abstract();
}

RADIR_MANAGED_CLASS(EnumBase, ValueTypeBase, "System", "Enum")
{
    builder.Abstract();
}

// A plain function, so that its address fits the base slot of a descriptor, as in MakePrimitive.
const ClassDescriptor& ValueTypeBaseDescriptor()
{
    return DescriptorOf<ValueTypeBase>();
}

// The same for enums. Enum has ValueType as its base, so the chain from an enum that names it runs
// Enum, ValueType, Object.
const ClassDescriptor& EnumBaseDescriptor()
{
    return DescriptorOf<EnumBase>();
}

RADIR_MANAGED_CLASS(Attribute, Object, "System", "Attribute")
{
    builder.Abstract();
}

const ClassDescriptor& ManagedDescriptorOf(TypeTag<String>)
{
    // The describing function is null here too, so this descriptor adds no members to the class.
    // The separate kind String sets it apart from ordinary classes, and sealed rules out derived
    // ones.
    static const ClassDescriptor descriptor {"System", "String", ClassCategory::Reference, TypeKind::String,
        kTypePublic | kTypeSealed | kTypeSerializable, sizeof(String), alignof(String), &DescriptorOf<Object>, nullptr,
        &typeid(String), nullptr, 0};
    return descriptor;
}

RADIR_MANAGED_CLASS(Array, Object, "System", "Array")
{
    builder.Abstract();
}

const ClassDescriptor& ManagedDescriptorOf(TypeTag<ListDefinition>)
{
    // The open generic type. The last value, 1, is its number of type parameters and agrees with
    // the suffix of the name.
    static const ClassDescriptor descriptor {"System.Collections.Generic", "List`1", ClassCategory::Reference,
        TypeKind::Class, kTypePublic | kTypeSerializable, sizeof(ListDefinition), alignof(ListDefinition),
        &DescriptorOf<Object>, nullptr, &typeid(ListDefinition), nullptr, 1};
    return descriptor;
}

const ClassDescriptor& ManagedDescriptorOf(TypeTag<DictionaryDefinition>)
{
    // Two type parameters, K and V. The instances in Dictionary.h carry the same name but have
    // kind GenericInst and point back to this descriptor as their definition.
    static const ClassDescriptor descriptor {"System.Collections.Generic", "Dictionary`2", ClassCategory::Reference,
        TypeKind::Class, kTypePublic | kTypeSerializable, sizeof(DictionaryDefinition), alignof(DictionaryDefinition),
        &DescriptorOf<Object>, nullptr, &typeid(DictionaryDefinition), nullptr, 2};
    return descriptor;
}

const ImageDefinition& CorlibDefinition()
{
    // A class belongs to the image only by being named here; having a descriptor is not enough.
    // Dictionary appears as its open definition alone, since its instances are described by a
    // template for each K and V.
    static const ImageDefinition definition = MakeImageDefinition<Object, ValueTypeBase, EnumBase, void, bool, char16_t,
        int8_t, uint8_t, int16_t, uint16_t, int32_t, uint32_t, int64_t, uint64_t, float, double, void*, String, Array,
        Attribute, SystemType, RuntimeType, Exception, SystemException, NullReferenceException, ArgumentException,
        ArgumentNullException, ArgumentOutOfRangeException, InvalidOperationException, SecurityException,
        MemberAccessException, MissingMemberException, MissingMethodException, IndexOutOfRangeException,
        InvalidCastException, KeyNotFoundException, NotSupportedException, NotImplementedException, ArithmeticException,
        OverflowException, OutOfMemoryException, ListDefinition, IEnumerator, IDisposable, IList, IDictionary,
        DictionaryEntry, IDictionaryEnumerator, ArrayList, ArrayListEnumerator, Hashtable, HashtableEnumerator,
        DateTimeKind, DateTime, Delegate, MulticastDelegate, DictionaryDefinition, RuntimeMethodHandle, FormatException,
        Convert, IOException, File, Directory, SerializationException, StringBuilder, StringComparer, StringReader,
        Encoding, Stream, MemoryStream, BinaryReader, BinaryWriter, MonoPInvokeCallbackAttribute, ObsoleteAttribute>(
        kCorlibName);
    return definition;
}

} // namespace managed
