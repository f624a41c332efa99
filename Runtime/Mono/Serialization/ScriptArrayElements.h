#pragma once

#include "Runtime/CoreServices/Containers/CoreString.h"
#include "Runtime/CoreServices/Math/Curves/AnimationCurve.h"
#include "Runtime/CoreServices/Math/Curves/Gradient.h"
#include "Runtime/Mono/ScriptingAPI.h"
#include "Runtime/Mono/ScriptingBindings.h"
#include "Runtime/Mono/Serialization/GUIStyle.h"
#include "Runtime/Mono/Serialization/RectOffset.h"
#include "Runtime/Mono/Serialization/ScriptFieldSupport.h"
#include "Runtime/Mono/Serialization/ScriptFieldValueProxies.h"
#include "Runtime/Serialization/AnimationCurveTransfer.h"

#include <cstring>
#include <type_traits>

// The native element of each kind of script array element and its conversion from and to the
// managed element. Every array travels through a vector of the native element.

// A math or colour struct held by value: its bytes are the managed struct's bytes.
template<class Proxy> struct ScriptBlockElement
{
    typename Proxy::Storage values {};

    static const char* GetTypeString() { return Proxy::GetTypeString(); }
    template<class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        Proxy proxy {values};
        proxy.Transfer(transfer);
    }
};

// Numbers and math values: a copy of the managed element's bytes.
template<class Native, uint32_t NodeMeta = 0, bool Bulk = true> struct ScriptValueElementTraits
{
    using Element = Native;
    static constexpr int32_t kManagedSize = int32_t(sizeof(Native));
    static constexpr uint32_t kNodeMeta = NodeMeta;
    // Stored exactly as in memory, so a native-order stream moves in one copy.
    static constexpr bool kBulk = Bulk;
    static constexpr bool kHoldsReferences = false;
    static constexpr bool kByteCopy = true;
    static void FromManaged(const void* managed, Element& out, ScriptingClassPtr)
    {
        std::memcpy(static_cast<void*>(&out), managed, sizeof(Native));
    }
    static void ToManaged(void* managed, const Element& in, ScriptingClassPtr, TransferFlags)
    {
        std::memcpy(managed, static_cast<const void*>(&in), sizeof(Native));
    }
};

template<class Proxy, bool Bulk = true>
using ScriptBlockElementTraits = ScriptValueElementTraits<ScriptBlockElement<Proxy>, Proxy::kNodeMeta, Bulk>;

// Strings: UTF-8 up to the first NUL; a null element is written empty and read back empty.
struct ScriptStringElementTraits
{
    using Element = CoreString;
    static constexpr int32_t kManagedSize = int32_t(sizeof(void*));
    static constexpr uint32_t kNodeMeta = 0;
    static constexpr bool kBulk = false;
    static constexpr bool kHoldsReferences = false;
    static void FromManaged(const void* managed, Element& out, ScriptingClassPtr)
    {
        auto string = *static_cast<const ScriptingStringPtr*>(managed);
        out.clear();
        if (string == nullptr)
            return;
        out = ScriptingStringToUTF8(string);
        out.resize(std::strlen(out.c_str()));
    }
    static void ToManaged(void* managed, const Element& in, ScriptingClassPtr, TransferFlags)
    {
        *static_cast<ScriptingStringPtr*>(managed) = ScriptingStringNew(in.c_str());
    }
};

// Object references travel as instance ids.
struct ScriptReferenceElementTraits
{
    using Element = PPtr<Object>;
    static constexpr int32_t kManagedSize = int32_t(sizeof(void*));
    static constexpr uint32_t kNodeMeta = 0;
    static constexpr bool kBulk = false;
    static constexpr bool kHoldsReferences = true;
    static void FromManaged(const void* managed, Element& out, ScriptingClassPtr)
    {
        auto object = *static_cast<const ScriptingObjectPtr*>(managed);
        out.SetInstanceID(object != nullptr ? ScriptingObjectGetInstanceID(object) : 0);
    }
    static void ToManaged(void* managed, const Element& in, ScriptingClassPtr elementClass, TransferFlags flags)
    {
        *static_cast<ScriptingObjectPtr*>(managed)
            = InstanceIDToScriptingObject(in.GetInstanceID(), elementClass, flags);
    }
};

// Managed wrappers of a native value (curve, gradient, rectangle offset, GUI style). The wrapper
// keeps a pointer to its native value in its first field; its constructor makes that value.
template<class Native> void CopyFromManagedWrapper(ScriptingClassPtr klass, ScriptingObjectPtr slot, Native& out)
{
    // A null field is transferred as a freshly constructed wrapper, which is not kept.
    if (slot == nullptr)
        slot = NewConstructedScriptObject(klass);
    void* native = slot != nullptr ? *ScriptingHandleSlot(slot) : nullptr;
    if (native != nullptr)
        out = *static_cast<const Native*>(native);
}

template<class Native> void CopyToManagedWrapper(ScriptingClassPtr klass, const Native& in, ScriptingObjectPtr& slot)
{
    if (slot == nullptr)
        slot = NewConstructedScriptObject(klass);
    void* native = slot != nullptr ? *ScriptingHandleSlot(slot) : nullptr;
    if (native != nullptr)
        *static_cast<Native*>(native) = in;
}

// Runs "InternalOnAfterDeserialize" of a managed style once its values are in place.
void CallGUIStyleAfterDeserialize(ScriptingObjectPtr style);

template<class Native> struct ScriptWrapperElementTraits
{
    using Element = Native;
    static constexpr int32_t kManagedSize = int32_t(sizeof(void*));
    static constexpr uint32_t kNodeMeta = 0;
    static constexpr bool kBulk = false;
    static constexpr bool kHoldsReferences = std::is_same_v<Native, GUIStyle>;
    // A null element keeps the vector's default value: no wrapper is constructed for it.
    static void FromManaged(const void* managed, Element& out, ScriptingClassPtr elementClass)
    {
        auto element = *static_cast<const ScriptingObjectPtr*>(managed);
        if (element != nullptr)
            CopyFromManagedWrapper(elementClass, element, out);
    }
    static void ToManaged(void* managed, const Element& in, ScriptingClassPtr elementClass, TransferFlags)
    {
        CopyToManagedWrapper(elementClass, in, *static_cast<ScriptingObjectPtr*>(managed));
    }
};
