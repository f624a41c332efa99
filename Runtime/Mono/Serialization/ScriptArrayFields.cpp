/*
 * Moves script array, List and wrapped native value fields between managed objects and a transfer.
 * ExecuteScriptArrayWrapper loads a field into a ScriptArrayView, the field's inner command works
 * on that view through the context, and the wrapper stores the view back when the transfer changes
 * script data. Value elements pass through a temporary native vector, while elements of
 * serializable classes run their own field commands in place. ScriptArrayCommandSetForKey picks
 * the command table of a transfer kind. The write, read and tree branches must agree on counts,
 * order and alignment, or the fields behind an array are read from the wrong position.
 */
#include "Runtime/Mono/Serialization/ScriptArrayFields.h"

#include "Runtime/CoreServices/Containers/dynamic_array.h"
#include "Runtime/Mono/ScriptingClassLookup.h"
#include "Runtime/Mono/ScriptingInvocationNoArgs.h"
#include "Runtime/Mono/Serialization/ScriptArrayElements.h"
#include "Runtime/Serialization/Transfer/PPtrRemapTransfer.h"
#include "Runtime/Serialization/Transfer/StreamReadTransfer.h"
#include "Runtime/Serialization/Transfer/StreamWriteTransfer.h"
#include "Runtime/Serialization/Transfer/SwappedStreamReadTransfer.h"
#include "Runtime/Serialization/Transfer/TypeTreeBuildTransfer.h"
#include "Runtime/Serialization/Transfer/TypeTreeReadTransfer.h"

#include <limits>

namespace
{
// An array of elements that take no stream bytes cannot be bounded by the bytes left; it gets
// this many at most.
constexpr uint32_t kScriptEmptyElementLimit = 1u << 16;

// The remap pass is the one kind that learns from the transfer object, not from its type, whether
// it stores arrays back.
template<class Tr> constexpr bool kIsScriptRemap = std::is_same_v<Tr, PPtrRemapTransfer>;

// The fewest stream bytes one element takes, to bound a stored count before anything is sized.
template<class Element> constexpr size_t ScriptElementMinimumStreamSize()
{
    // A minimum above the real one would refuse valid data, so these numbers follow the Transfer
    // functions. A reference is a 4-byte file id and an 8-byte path id. A GUIStyle with an empty
    // name is 4 + 8 states of 28 + 4 offsets of 16 + 12 for the font + 12 for three ints + 4 for
    // two padded bools + 8 + 8 + 8 + 4 for the last padded bools = 348. Adding or removing a
    // stored style member changes that sum.
    if constexpr (std::is_same_v<Element, CoreString>)
        return 4;
    else if constexpr (std::is_same_v<Element, PPtr<Object>>)
        return 12;
    else if constexpr (std::is_same_v<Element, AnimationCurve>)
        return 16;
    else if constexpr (std::is_same_v<Element, Gradient>)
        return 68;
    else if constexpr (std::is_same_v<Element, GUIStyle>)
        return 348;
    else
        return sizeof(Element);
}

// Only 1- and 2-byte numbers can end an array off a 4-byte boundary: three int16_t take 4 + 6 = 10
// bytes with the count, two short of 12.
template<class Element> constexpr bool kScriptElementIsSmall = std::is_arithmetic_v<Element> && sizeof(Element) < 4;

// Reads the stored count; one that the bytes left cannot hold marks the data corrupted and reads
// as -1, so the field keeps its array.
template<class Tr> int64_t ReadScriptArrayCount(Tr& transfer, size_t minimumElementSize, uint32_t emptyLimit)
{
    // Read unsigned, so a stored -1 becomes 4294967295 and fails the int32 limit below.
    uint32_t count = 0;
    transfer.ReadValue(count);
    CacheReadCursor& cursor = transfer.GetCursor();
    if (cursor.IsOutOfBounds())
        return -1;
    const size_t left = cursor.GetBytesLeft();
    // Dividing the bytes left avoids the overflow that count * size could have. With 100 bytes
    // left, 8 references of 12 bytes fit and a count of 9 is refused. A minimum of 0 takes the
    // separate limit, which also keeps it out of the division.
    const bool fits = count <= uint32_t(std::numeric_limits<int32_t>::max())
        && (minimumElementSize == 0 ? count <= emptyLimit : count <= left / minimumElementSize);
    if (!fits)
    {
        const size_t position = cursor.GetPosition();
        // Asks for a range that ends at the largest size_t, which no buffer holds, so the cursor
        // itself records the failure. Subtracting the position keeps the sum from wrapping round
        // to a small, acceptable end.
        cursor.CheckBounds(position, ~size_t(0) - position);
        return -1;
    }
    return int64_t(count);
}

// Fills the vector with the view's elements. A null array and a negative count both give an empty
// vector.
template<class Traits>
void ScriptArrayToVector(dynamic_array<typename Traits::Element>& vector, const ScriptArrayView& view,
    ScriptingClassPtr elementClass)
{
    const size_t count = view.count > 0 && view.array != nullptr ? size_t(view.count) : 0;
    vector.resize_initialized(count);
    // The presence of kByteCopy selects this path, not its value. It needs managed elements laid
    // out exactly like the native ones. kBulk is a separate matter, about the stream: matrices are
    // copied in one piece here although their stored order differs.
    if constexpr (requires { Traits::kByteCopy; })
    {
        // An empty array has no element 0 to take the address of.
        if (count > 0)
            std::memcpy(static_cast<void*>(vector.data()), ScriptingArrayElementPtr(view.array, 0, Traits::kManagedSize),
                count * sizeof(typename Traits::Element));
    }
    else
    {
        for (size_t i = 0; i < count; ++i)
            Traits::FromManaged(
                ScriptingArrayElementPtr(view.array, uint32_t(i), Traits::kManagedSize), vector[i], elementClass);
    }
}

// Puts the vector's elements into the view's array, which is reused if the count matches, so that
// scripts holding it see the new values. A new array goes into the view only; the field changes
// when the wrapper stores the view. For a list of 3 items in an array of 4, reading 3 keeps the
// array and reading 4 makes a new one.
template<class Traits>
void VectorToScriptArray(const dynamic_array<typename Traits::Element>& vector, ScriptArrayView& view,
    ScriptingClassPtr elementClass, TransferFlags flags)
{
    const int32_t count = int32_t(vector.size());
    if (view.count != count || view.array == nullptr)
    {
        ScriptingArrayPtr array
            = ScriptingArrayNew(elementClass, ScriptingClassArrayElementSize(elementClass), uint32_t(count));
        // The view stays as it was, so the wrapper puts the previous array back.
        if (array == nullptr)
            return;
        view = {array, count};
    }
    for (int32_t i = 0; i < count; ++i)
        Traits::ToManaged(ScriptingArrayElementPtr(view.array, uint32_t(i), Traits::kManagedSize), vector[size_t(i)],
            elementClass, flags);
    if constexpr (std::is_same_v<typename Traits::Element, GUIStyle>)
    {
        // A second pass, so that a style's callback runs when the whole array is filled.
        for (int32_t i = 0; i < count; ++i)
            CallGUIStyleAfterDeserialize(static_cast<ScriptingObjectPtr>(ScriptingArrayGetRef(view.array, uint32_t(i))));
    }
}

// The count, then each element in its stream form; fixed-size elements in one copy.
template<class Traits>
void WriteScriptArrayVector(StreamWriteTransfer& transfer, dynamic_array<typename Traits::Element>& vector)
{
    using Element = typename Traits::Element;
    CacheWriteCursor& cursor = transfer.GetCursor();
    cursor.Write(int32_t(vector.size()));
    if constexpr (Traits::kBulk)
        cursor.WriteBulk(vector.data(), vector.size() * sizeof(Element));
    else
    {
        for (Element& element : vector)
            transfer.Transfer(element, "data");
    }
}

// The count, the vector sized to exactly it, then the elements (byte-swapped ones one by one);
// false, with nothing read, for a count the stream cannot hold.
template<class Traits, class Tr> bool ReadScriptArrayVector(Tr& transfer, dynamic_array<typename Traits::Element>& vector)
{
    using Element = typename Traits::Element;
    const int64_t count
        = ReadScriptArrayCount(transfer, ScriptElementMinimumStreamSize<Element>(), kScriptEmptyElementLimit);
    if (count < 0)
        return false;
    vector.resize_initialized(size_t(count));
    // One copy is possible only if memory and stream agree in layout and byte order; a swapping
    // reader must visit the numbers one by one.
    if constexpr (Traits::kBulk && !Tr::kSwapsBytes)
        transfer.GetCursor().ReadBulk(vector.data(), size_t(count) * sizeof(Element));
    else
    {
        for (Element& element : vector)
            transfer.Transfer(element, "data");
    }
    // True says only that the count was accepted. The elements may still have run past the end,
    // which the caller checks.
    return true;
}

// Describes the field as a vector node holding an Array node with one data node for all elements.
// It uses the command alone and touches no script object.
template<class Traits> void BuildScriptArrayTree(TypeTreeBuildTransfer& transfer, const SerializationCommand& command)
{
    using Element = typename Traits::Element;
    transfer.BeginTransfer(command.name, "vector", nullptr, TransferMetaFlags(command.metaFlags));
    transfer.BeginArrayTransfer("Array", "Array", nullptr, 0);
    if constexpr (std::is_same_v<Element, PPtr<Object>>)
    {
        // A reference's node carries a type name derived from the declared element class, so it is
        // spelled out by hand. Its 4- and 8-byte ids must match what a stored reference holds.
        const CoreString typeName = ScriptReferenceTypeName(command.valueClass);
        transfer.BeginTransfer("data", typeName.c_str(), nullptr, 0);
        int32_t fileID = 0;
        int64_t pathID = 0;
        transfer.Transfer(fileID, "m_FileID", kMetaHideInEditor);
        transfer.Transfer(pathID, "m_PathID", kMetaHideInEditor);
        transfer.EndTransfer();
    }
    else
    {
        Element element {};
        transfer.Transfer(element, "data", Traits::kNodeMeta);
        if constexpr (std::is_same_v<Element, CoreString>)
            transfer.Align();
    }
    transfer.EndArrayTransfer();
    // Bytes are aligned here and again after the outer node; int8_t and the 16-bit numbers only
    // there. That later call is the counterpart of the Align after small elements in
    // ExecuteScriptArrayElements, so the two have to change together.
    if constexpr (std::is_same_v<Element, uint8_t>)
        transfer.Align();
    transfer.EndTransfer();
    if constexpr (kScriptElementIsSmall<Element>)
        transfer.Align();
}

// The style's references through the remap pass: the eight states' backgrounds in state order,
// then the font; its other members hold none.
void RemapGUIStyleReferences(GUIStyle& style, PPtrRemapTransfer& transfer)
{
    for (GUIStyleState& state : style.states)
        transfer.Transfer(state.background, "m_Background");
    transfer.Transfer(style.font, "m_Font");
}

// The element command of a value, string, reference or wrapped-value array, per transfer kind.
template<class Tr, class Traits>
void ExecuteScriptArrayElements(const SerializationCommand& command, ScriptSerializationContext& context)
{
    using Element = typename Traits::Element;
    Tr& transfer = ScriptTransferOf<Tr>(context);
    // Set by ExecuteScriptArrayWrapper, so this command must be run through it and not directly.
    ScriptArrayView& view = *context.arrayView;
    dynamic_array<Element> vector(kMemTempAlloc);
    if constexpr (std::is_same_v<Tr, StreamWriteTransfer>)
    {
        // A null array is written with count 0, like an empty one, and therefore comes back as an
        // empty array.
        ScriptArrayToVector<Traits>(vector, view, command.valueClass);
        WriteScriptArrayVector<Traits>(transfer, vector);
        if constexpr (kScriptElementIsSmall<Element>)
            transfer.Align();
    }
    else if constexpr (kIsScriptStreamRead<Tr>)
    {
        if (!ReadScriptArrayVector<Traits>(transfer, vector))
            return;
        if constexpr (kScriptElementIsSmall<Element>)
            transfer.Align();
        // The managed array is touched only after every element has been read: data that ends too
        // early leaves the script's old values whole.
        if (ScriptReadFailed(transfer))
            return;
        VectorToScriptArray<Traits>(vector, view, command.valueClass, transfer.GetFlags());
    }
    else if constexpr (std::is_same_v<Tr, TypeTreeBuildTransfer>)
        BuildScriptArrayTree<Traits>(transfer, command);
    else if constexpr (std::is_same_v<Tr, TypeTreeReadTransfer>)
    {
        // A field the stored data lacks keeps its array.
        if (transfer.BeginTransfer(command.name, "vector", nullptr, true) == kNotFound)
            return;
        // Stays 0 if the stored field has no array inside it. The vector is then empty and the
        // script field becomes an empty array.
        int32_t count = 0;
        if (transfer.BeginArrayTransfer("Array", "Array", count))
        {
            vector.resize_initialized(size_t(count));
            for (Element& element : vector)
                transfer.Transfer(element, "data");
            transfer.EndArrayTransfer();
        }
        transfer.EndTransfer();
        VectorToScriptArray<Traits>(vector, view, command.valueClass, transfer.GetFlags());
    }
    else
    {
        // Only elements that can hold references enter a references-only list.
        if constexpr (Traits::kHoldsReferences)
        {
            // The ids are copied out, remapped in the vector and written back below. The element
            // count does not change, so an array that is present is refilled in place.
            ScriptArrayToVector<Traits>(vector, view, command.valueClass);
            transfer.PushMetaFlag(TransferMetaFlags(command.metaFlags));
            for (Element& element : vector)
            {
                if constexpr (std::is_same_v<Element, GUIStyle>)
                    RemapGUIStyleReferences(element, transfer);
                else
                    transfer.Transfer(element, "data");
            }
            transfer.PopMetaFlag();
            VectorToScriptArray<Traits>(vector, view, command.valueClass, transfer.GetFlags());
        }
    }
}

// Element i of an array of a serializable class or struct as the target of its commands; a null
// class element first gets a new constructed object.
ScriptSerializationContext ScriptArrayElementTarget(
    const ScriptArrayView& view, uint32_t index, ScriptingClassPtr elementClass, const ScriptSerializationContext& outer)
{
    // Starts as a copy, so the transfer and the other outer state carry over to the element's
    // commands.
    ScriptSerializationContext target = outer;
    target.klass = elementClass;
    // The outer view describes the array around this element. An array field inside the element
    // gets its own view from its wrapper command.
    target.arrayView = nullptr;
    if (ScriptingClassIsValueType(elementClass))
    {
        target.isObject = false;
        // Points into the array's storage, so the commands change the struct itself and nothing
        // has to be copied back.
        target.instance
            = ScriptingArrayElementPtr(view.array, index, size_t(ScriptingClassArrayElementSize(elementClass)));
        return target;
    }
    target.isObject = true;
    auto element = static_cast<ScriptingObjectPtr>(ScriptingArrayGetRef(view.array, index));
    if (element == nullptr)
    {
        // This happens when writing and remapping too, and the new object stays in the script's
        // array. The stream thus needs no mark for null: each class element takes its full set of
        // fields.
        element = NewConstructedScriptObject(elementClass);
        ScriptingArraySetRef(view.array, index, element);
    }
    target.instance = element;
    return target;
}

// Makes the view hold exactly count elements. With an equal count the array and its objects stay
// and are filled again; otherwise a new array replaces it and no old element is carried over.
// False means that the allocation failed and the view is unchanged.
bool ResizeScriptArrayView(ScriptArrayView& view, ScriptingClassPtr elementClass, int32_t count)
{
    if (view.count == count && view.array != nullptr)
        return true;
    ScriptingArrayPtr array
        = ScriptingArrayNew(elementClass, ScriptingClassArrayElementSize(elementClass), uint32_t(count));
    if (array == nullptr)
        return false;
    view = {array, count};
    return true;
}

// Whether the element commands move any bytes (callbacks alone do not).
bool ScriptElementsTakeBytes(const SerializationCommand* first, const SerializationCommand* last)
{
    // A callback command has no field, which is how the two are told apart.
    for (const SerializationCommand* command = first; command != last; ++command)
    {
        if (command->field != nullptr)
            return true;
    }
    return false;
}

// The count, the view sized to it, then the element class's commands on each element in turn.
template<class Tr>
void ReadScriptClassArray(Tr& transfer, ScriptArrayView& view, ScriptingClassPtr elementClass,
    const SerializationCommand* first, const SerializationCommand* last, const ScriptSerializationContext& context)
{
    // The size of a class element is not known here, so one byte each is the bound: 50 bytes left
    // allow at most 50 elements. A class with callbacks only takes no bytes and falls under the
    // limit of 65536.
    const int64_t count
        = ReadScriptArrayCount(transfer, ScriptElementsTakeBytes(first, last) ? 1 : 0, kScriptEmptyElementLimit);
    if (count < 0 || context.instance == nullptr || !ResizeScriptArrayView(view, elementClass, int32_t(count)))
        return;
    // Elements are filled in place, so those read before a failure keep their new values. Checking
    // before each element stops a bad count from creating objects long after the data has ended.
    for (int32_t i = 0; i < int32_t(count) && !ScriptReadFailed(transfer); ++i)
    {
        ScriptSerializationContext target = ScriptArrayElementTarget(view, uint32_t(i), elementClass, context);
        RunFieldCommands(first, last, target);
    }
}

template<class Tr>
void ExecuteScriptNestedArray(const SerializationCommand& command, ScriptSerializationContext& context)
{
    // The element class's commands lie directly behind this one in the same list. If this is
    // command 4 with a nestedCount of 3, it runs commands 5 to 7. The command must therefore be
    // passed by reference to its place in the list, never as a copy.
    const SerializationCommand* first = &command + 1;
    const SerializationCommand* last = first + command.nestedCount;
    Tr& transfer = ScriptTransferOf<Tr>(context);
    ScriptArrayView& view = *context.arrayView;
    ScriptingClassPtr elementClass = command.valueClass;
    // A null array counts as 0 here, so the -1 of an absent view never reaches the stream.
    const int32_t present = view.array != nullptr && view.count > 0 ? view.count : 0;
    if constexpr (std::is_same_v<Tr, StreamWriteTransfer>)
    {
        transfer.GetCursor().Write(present);
        for (int32_t i = 0; i < present; ++i)
        {
            ScriptSerializationContext target = ScriptArrayElementTarget(view, uint32_t(i), elementClass, context);
            RunFieldCommands(first, last, target);
        }
    }
    else if constexpr (kIsScriptStreamRead<Tr>)
        ReadScriptClassArray(transfer, view, elementClass, first, last, context);
    else if constexpr (std::is_same_v<Tr, TypeTreeBuildTransfer>)
    {
        transfer.BeginTransfer(command.name, command.elementClassName, nullptr, TransferMetaFlags(command.metaFlags));
        transfer.BeginArrayTransfer("Array", "Array", nullptr, 0);
        transfer.BeginTransfer("data", "Generic Mono", nullptr, 0);
        // Without an instance the commands have no values to reach and only add their nodes, so
        // one run describes all elements.
        ScriptSerializationContext target = context;
        target.instance = nullptr;
        target.klass = elementClass;
        target.arrayView = nullptr;
        RunFieldCommands(first, last, target);
        transfer.EndTransfer();
        transfer.EndArrayTransfer();
        transfer.EndTransfer();
    }
    else if constexpr (std::is_same_v<Tr, TypeTreeReadTransfer>)
    {
        if (transfer.BeginTransfer(command.name, command.elementClassName, nullptr, true) == kNotFound)
            return;
        int32_t count = 0;
        if (transfer.BeginArrayTransfer("Array", "Array", count))
        {
            // The array is sized before any element is visited; if that fails the elements are
            // skipped, but the array and field nodes are still closed below.
            if (context.instance != nullptr && ResizeScriptArrayView(view, elementClass, count))
            {
                for (int32_t i = 0; i < count; ++i)
                {
                    ScriptSerializationContext target
                        = ScriptArrayElementTarget(view, uint32_t(i), elementClass, context);
                    // A node that was not found has not been opened, so this path skips
                    // EndTransfer. The element keeps its values, or those of the object just
                    // constructed for it.
                    if (transfer.BeginTransfer("data", command.elementClassName, nullptr, true) == kNotFound)
                        continue;
                    RunFieldCommands(first, last, target);
                    transfer.EndTransfer();
                }
            }
            transfer.EndArrayTransfer();
        }
        transfer.EndTransfer();
    }
    else
    {
        transfer.PushMetaFlag(TransferMetaFlags(command.metaFlags));
        for (int32_t i = 0; i < present; ++i)
        {
            ScriptSerializationContext target = ScriptArrayElementTarget(view, uint32_t(i), elementClass, context);
            RunFieldCommands(first, last, target);
        }
        transfer.PopMetaFlag();
    }
}

// Wraps the inner command of an array or List field. The inner command sees only a view, so the
// same one serves both kinds of field.
template<class Tr> void ExecuteScriptArrayWrapper(const SerializationCommand& command, ScriptSerializationContext& context)
{
    // An array of a nested class owns the commands after it and runs them per element.
    if (command.nestedCount > 0 && context.cursor != nullptr)
        context.cursor->next = &command + 1 + command.nestedCount;
    // A local value: the inner command may replace its array and count, and the field itself keeps
    // the old array until the store at the end.
    ScriptArrayView view = GetScriptArrayView(command, context);
    bool store = Tr::kIsReading;
    if constexpr (kIsScriptRemap<Tr>)
    {
        // A remap pass that does not write back leaves the field's array pointer and list size
        // alone.
        store = ScriptTransferOf<Tr>(context).IsWritingBack();
        // A null array is remapped, and stored when written back, as an empty one.
        if (view.count == -1 && context.instance != nullptr)
            ResizeScriptArrayView(view, command.valueClass, 0);
    }
    // The view lives on this stack frame, so its address goes into a copy and never into the
    // caller's context.
    ScriptSerializationContext local = context;
    local.arrayView = &view;
    command.innerCommand(command, local);
    // A count still at -1 means that the field was null and nothing was read for it, so it stays
    // null.
    if (store && view.count != -1 && context.instance != nullptr)
        SetScriptArrayView(command, context, view);
}

// A single field of a wrapped native value, per transfer kind.
template<class Tr, class Native>
void TransferScriptBuiltinValue(const SerializationCommand& command, ScriptSerializationContext& context)
{
    Tr& transfer = ScriptTransferOf<Tr>(context);
    // Null when there is no instance to address, as when a type tree is built; each later use
    // checks for it.
    auto* slot = static_cast<ScriptingObjectPtr*>(ScriptFieldAddress(command, context));
    // Reads go into this temporary first, so a failed one leaves the script's wrapper as it was.
    Native value {};
    const TransferMetaFlags meta = TransferMetaFlags(command.metaFlags);
    bool store = false;
    if constexpr (std::is_same_v<Tr, StreamWriteTransfer>)
    {
        if (slot != nullptr)
            CopyFromManagedWrapper(command.valueClass, *slot, value);
        transfer.Transfer(value, command.name, meta);
    }
    else if constexpr (std::is_same_v<Tr, TypeTreeBuildTransfer>)
        transfer.Transfer(value, command.name, meta);
    else if constexpr (kIsScriptStreamRead<Tr>)
    {
        transfer.Transfer(value, command.name, meta);
        store = !ScriptReadFailed(transfer);
    }
    else if constexpr (std::is_same_v<Tr, TypeTreeReadTransfer>)
    {
        // A field the stored data lacks keeps its value; members the stored value lacks keep the
        // defaults of the temporary, which then replace the whole value.
        if (transfer.BeginTransfer(command.name, Native::GetTypeString(), nullptr, true) == kNotFound)
            return;
        value.Transfer(transfer);
        transfer.EndTransfer();
        store = true;
    }
    else if constexpr (std::is_same_v<Native, GUIStyle>)
    {
        if (slot != nullptr)
            CopyFromManagedWrapper(command.valueClass, *slot, value);
        transfer.PushMetaFlag(meta);
        RemapGUIStyleReferences(value, transfer);
        transfer.PopMetaFlag();
        store = true;
    }
    // A remap of a curve, gradient or rectangle offset arrives here with store still false, since
    // those hold no references.
    if (!store || slot == nullptr)
        return;
    // Overwrites the native value inside the existing wrapper, so scripts that share the wrapper
    // see the change. Only a null slot gets a new one.
    CopyToManagedWrapper(command.valueClass, value, *slot);
    if constexpr (std::is_same_v<Native, GUIStyle>)
        CallGUIStyleAfterDeserialize(*slot);
}

template<class Tr> std::array<SerializationCommandFunction, kScriptValueKindCount> ScriptWrappedValueCommands()
{
    // Zero-filled: a null entry marks a kind that has no wrapped-value command.
    std::array<SerializationCommandFunction, kScriptValueKindCount> commands {};
    commands[kScriptValueAnimationCurve] = &TransferScriptBuiltinValue<Tr, AnimationCurve>;
    commands[kScriptValueGradient] = &TransferScriptBuiltinValue<Tr, Gradient>;
    commands[kScriptValueRectOffset] = &TransferScriptBuiltinValue<Tr, RectOffset>;
    commands[kScriptValueGUIStyle] = &TransferScriptBuiltinValue<Tr, GUIStyle>;
    return commands;
}

// The element table below lists one command per ScriptValueKind, in the enumeration's order.
static_assert(kScriptValueObjectReference == 22 && kScriptValueKindCount == 27);

// One set per transfer type, built on first use and then shared. The value kind is the index into
// the first table: entry 0 is null, references sit at 22 and GUI styles at 26, the last of the 27.
// A new kind needs its entry at the matching position.
template<class Tr> const ScriptArrayCommandSet& ScriptArrayCommandSetFor()
{
    static const ScriptArrayCommandSet set {
        {
            nullptr,
            &ExecuteScriptArrayElements<Tr, ScriptValueElementTraits<uint8_t>>,
            &ExecuteScriptArrayElements<Tr, ScriptValueElementTraits<int8_t>>,
            &ExecuteScriptArrayElements<Tr, ScriptValueElementTraits<int16_t>>,
            &ExecuteScriptArrayElements<Tr, ScriptValueElementTraits<uint16_t>>,
            &ExecuteScriptArrayElements<Tr, ScriptValueElementTraits<int32_t>>,
            &ExecuteScriptArrayElements<Tr, ScriptValueElementTraits<uint32_t>>,
            &ExecuteScriptArrayElements<Tr, ScriptValueElementTraits<int64_t>>,
            &ExecuteScriptArrayElements<Tr, ScriptValueElementTraits<uint64_t>>,
            &ExecuteScriptArrayElements<Tr, ScriptValueElementTraits<float>>,
            &ExecuteScriptArrayElements<Tr, ScriptValueElementTraits<double>>,
            &ExecuteScriptArrayElements<Tr, ScriptStringElementTraits>,
            &ExecuteScriptArrayElements<Tr, ScriptBlockElementTraits<ScriptVector3Proxy>>,
            &ExecuteScriptArrayElements<Tr, ScriptBlockElementTraits<ScriptVector2Proxy>>,
            &ExecuteScriptArrayElements<Tr, ScriptBlockElementTraits<ScriptVector4Proxy>>,
            &ExecuteScriptArrayElements<Tr, ScriptBlockElementTraits<ScriptRectProxy>>,
            &ExecuteScriptArrayElements<Tr, ScriptBlockElementTraits<ScriptQuaternionProxy>>,
            // Stored row by row, kept column by column: never one copy.
            &ExecuteScriptArrayElements<Tr, ScriptBlockElementTraits<ScriptMatrix4x4Proxy, false>>,
            &ExecuteScriptArrayElements<Tr, ScriptBlockElementTraits<ScriptBoundsProxy>>,
            &ExecuteScriptArrayElements<Tr, ScriptBlockElementTraits<ScriptColorProxy>>,
            &ExecuteScriptArrayElements<Tr, ScriptBlockElementTraits<ScriptColor32Proxy>>,
            &ExecuteScriptArrayElements<Tr, ScriptBlockElementTraits<ScriptLayerMaskProxy>>,
            &ExecuteScriptArrayElements<Tr, ScriptReferenceElementTraits>,
            &ExecuteScriptArrayElements<Tr, ScriptWrapperElementTraits<AnimationCurve>>,
            &ExecuteScriptArrayElements<Tr, ScriptWrapperElementTraits<Gradient>>,
            &ExecuteScriptArrayElements<Tr, ScriptWrapperElementTraits<RectOffset>>,
            &ExecuteScriptArrayElements<Tr, ScriptWrapperElementTraits<GUIStyle>>,
        },
        &ExecuteScriptArrayWrapper<Tr>,
        &ExecuteScriptNestedArray<Tr>,
        ScriptWrappedValueCommands<Tr>(),
    };
    return set;
}
} // namespace

const ScriptArrayCommandSet& ScriptArrayCommandSetForKey(uint16_t key)
{
    // The written return type matters: a deduced one would drop the reference and copy the set.
    return VisitScriptTransferKind(key, []<class Tr>() -> const ScriptArrayCommandSet& { return ScriptArrayCommandSetFor<Tr>(); });
}

// The class of one element of an array or List field; null for any other type, which callers must
// expect.
ScriptingClassPtr ScriptArrayElementClass(ScriptingTypePtr type, int32_t kind, ScriptingClassPtr typeClass)
{
    if (kind == kElementArray)
        return type != nullptr ? ScriptingTypeGetClassOrElementClass(type) : nullptr;
    if (typeClass == nullptr || !ScriptingClassIsGenericList(typeClass))
        return nullptr;
    // A List keeps its items in an array field, so that field's type leads to the element class:
    // for a list of int the field is an int array, which gives int.
    ScriptingFieldPtr items = ScriptingListGetItemsField(typeClass);
    return items != nullptr ? ScriptingTypeGetClassOrElementClass(ScriptingFieldGetType(items)) : nullptr;
}

namespace
{
// The list's item array field and, right after it, its int32 size.
char* ScriptListItemsAddress(ScriptingObjectPtr list, ScriptingClassPtr listClass)
{
    // The field's offset counts from the start of the object, so it is added to the list pointer
    // itself.
    ScriptingFieldPtr items = ScriptingListGetItemsField(listClass);
    return items != nullptr ? reinterpret_cast<char*>(list) + ScriptingFieldGetOffset(items) : nullptr;
}
} // namespace

// Reads the field's array and count without changing anything. An absent array or list gives the
// default view, which the wrapper tells by its count of -1 from an empty array's 0.
ScriptArrayView GetScriptArrayView(const SerializationCommand& command, const ScriptSerializationContext& context)
{
    void* address = ScriptFieldAddress(command, context);
    if (address == nullptr)
        return {};
    if (command.kind == kElementArray)
    {
        auto array = *static_cast<ScriptingArrayPtr*>(address);
        return array != nullptr ? ScriptArrayView {array, int32_t(ScriptingArrayGetLength(array))} : ScriptArrayView {};
    }
    auto list = *static_cast<ScriptingObjectPtr*>(address);
    char* items = list != nullptr ? ScriptListItemsAddress(list, command.typeClass) : nullptr;
    if (items == nullptr)
        return {};
    auto array = *reinterpret_cast<ScriptingArrayPtr*>(items);
    if (array == nullptr)
        return {};
    int32_t size = 0;
    std::memcpy(&size, items + sizeof(void*), sizeof(size));
    // A size beyond the item array would read past it.
    const int32_t length = int32_t(ScriptingArrayGetLength(array));
    // For an item array of length 4, a size of 3 stays 3, a size of 5 becomes 4 and a negative
    // size becomes 0.
    return {array, size < 0 ? 0 : (size > length ? length : size)};
}

void SetScriptArrayView(
    const SerializationCommand& command, const ScriptSerializationContext& context, const ScriptArrayView& view)
{
    void* address = ScriptFieldAddress(command, context);
    if (address == nullptr)
        return;
    if (command.kind == kElementArray)
    {
        *static_cast<ScriptingArrayPtr*>(address) = view.array;
        return;
    }
    // A null list field gets a list object here. It goes into the field last, after its items and
    // size are set, so the field never holds a half-filled list.
    ScriptingObjectPtr list = GetOrCreateFieldObject(command, context, false);
    char* items = list != nullptr ? ScriptListItemsAddress(list, command.typeClass) : nullptr;
    if (items == nullptr)
        return;
    *reinterpret_cast<ScriptingArrayPtr*>(items) = view.array;
    // The size may be below the array's length: 3 items in an array of 4 leave one spare place.
    const int32_t size = view.count < 0 ? 0 : view.count;
    std::memcpy(items + sizeof(void*), &size, sizeof(size));
    *static_cast<ScriptingObjectPtr*>(address) = list;
}

void CallGUIStyleAfterDeserialize(ScriptingObjectPtr style)
{
    if (style == nullptr)
        return;
    // Looked up on the style's own class at each call; a class without the method is passed over.
    ScriptingMethodPtr method = FindScriptingMethodWithFlags(
        ScriptingObjectGetClass(style), "InternalOnAfterDeserialize", kScriptingMethodInstanceOnly);
    if (method == nullptr)
        return;
    ScriptingInvocationNoArgs invocation(method);
    invocation.object = style;
    // What the callback throws is caught in this local and goes no further, so the fields behind
    // the style are still transferred.
    ScriptingExceptionPtr exception = nullptr;
    invocation.Invoke(&exception);
}
