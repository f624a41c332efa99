#pragma once

#include <cstdint>

namespace managed
{
// Element-type codes of the metadata standard; the engine compares against these numbers.
enum class TypeKind : uint8_t
{
    End = 0x00,
    Void = 0x01,
    Boolean = 0x02,
    Char = 0x03,
    I1 = 0x04,
    U1 = 0x05,
    I2 = 0x06,
    U2 = 0x07,
    I4 = 0x08,
    U4 = 0x09,
    I8 = 0x0a,
    U8 = 0x0b,
    R4 = 0x0c,
    R8 = 0x0d,
    String = 0x0e,
    Ptr = 0x0f,
    ByRef = 0x10,
    ValueType = 0x11,
    Class = 0x12,
    Var = 0x13,
    Array = 0x14,
    GenericInst = 0x15,
    TypedByRef = 0x16,
    I = 0x18,
    U = 0x19,
    FnPtr = 0x1b,
    Object = 0x1c,
    SzArray = 0x1d,
    MVar = 0x1e,
};

// Type attribute bits.
enum TypeAttributes : uint32_t
{
    kTypeVisibilityMask = 0x7,
    kTypeNotPublic = 0x0,
    kTypePublic = 0x1,
    kTypeNestedPublic = 0x2,
    kTypeNestedPrivate = 0x3,
    kTypeSequentialLayout = 0x8,
    kTypeInterface = 0x20,
    kTypeAbstract = 0x80,
    kTypeSealed = 0x100,
    kTypeSpecialName = 0x400,
    kTypeSerializable = 0x2000,
    kTypeBeforeFieldInit = 0x100000,
};

// Field attribute bits; the access level is the low three bits.
enum FieldAttributes : uint32_t
{
    kFieldAccessMask = 0x7,
    kFieldPrivate = 0x1,
    kFieldFamANDAssem = 0x2,
    kFieldAssembly = 0x3,
    kFieldFamily = 0x4,
    kFieldFamORAssem = 0x5,
    kFieldPublic = 0x6,
    kFieldStatic = 0x10,
    kFieldInitOnly = 0x20,
    kFieldLiteral = 0x40,
    kFieldNotSerialized = 0x80,
    kFieldSpecialName = 0x200,
};

// Method attribute bits.
enum MethodAttributes : uint32_t
{
    kMethodAccessMask = 0x7,
    kMethodPrivate = 0x1,
    kMethodFamily = 0x4,
    kMethodPublic = 0x6,
    kMethodStatic = 0x10,
    kMethodFinal = 0x20,
    kMethodVirtual = 0x40,
    kMethodHideBySig = 0x80,
    kMethodNewSlot = 0x100,
    kMethodAbstract = 0x400,
    kMethodSpecialName = 0x800,
    kMethodPInvokeImpl = 0x2000,
    kMethodRTSpecialName = 0x1000,
};

// Bits of the method search (FindMethod's last argument).
enum MethodSearchFlags : uint32_t
{
    kSearchInstanceOnly = 1,
    kSearchStaticOnly = 2,
    kSearchNoParameters = 4,
    kSearchDeclaredOnly = 8,
};

// Reflection's binding flags (System.Reflection.BindingFlags), as member lookups by parameter
// types take them.
enum BindingFlags : uint32_t
{
    kBindingDeclaredOnly = 2,
    kBindingInstance = 4,
    kBindingStatic = 8,
    kBindingPublic = 16,
    kBindingNonPublic = 32,
};

} // namespace managed
