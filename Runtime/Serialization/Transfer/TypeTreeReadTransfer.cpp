/*
 * Reads fields by name out of data laid out by a stored type tree. BeginTransfer finds a field
 * under the node on top of m_Positions and pushes where it lies; the caller reads there, then
 * EndTransfer pops it. StepOver works out positions by walking stored nodes, reading array counts
 * as it goes, and m_Arrays tells BeginTransfer which element of the innermost array comes next.
 * The first BeginTransfer is taken as the root, and begins and ends must pair up. Two tables
 * shared by all transfers supply former field names and type conversions.
 */
#include "Runtime/Serialization/Transfer/TypeTreeReadTransfer.h"

#include "Runtime/CoreServices/Logging/LogEntry.h"
#include "Runtime/CoreServices/Utilities/StartupShutdownTable.h"
#include "Runtime/ObjectModel/Object.h"
#include "Runtime/Serialization/Files/FileSystemAllocation.h"

#include <algorithm>
#include <map>
#include <string_view>
#include <utility>

namespace
{
using NamePair = std::pair<std::string_view, std::string_view>;
using ConversionTable = std::map<NamePair, StoredValueConverter>;
using RenameTable = std::map<NamePair, dynamic_array<const char*>>;

// Both tables exist from engine start-up to shut-down. A registration that comes earlier (a test,
// a static initialiser) creates them itself. Main thread only.
ConversionTable* s_Conversions = nullptr;
RenameTable* s_Renames = nullptr;

ConversionTable& Conversions()
{
    if (s_Conversions == nullptr)
        s_Conversions = NewFileObject<ConversionTable>(kMemSerialization);
    return *s_Conversions;
}

RenameTable& Renames()
{
    if (s_Renames == nullptr)
        s_Renames = NewFileObject<RenameTable>(kMemSerialization);
    return *s_Renames;
}

void CreateTransferTables(void*)
{
    Conversions();
    Renames();
}

void DestroyTransferTables(void*)
{
    // The pointers are cleared as well, because lookups take null to mean no table and a later
    // registration would create a new one.
    DeleteFileObject(s_Conversions, kMemSerialization);
    DeleteFileObject(s_Renames, kMemSerialization);
    s_Conversions = nullptr;
    s_Renames = nullptr;
}

const StartupShutdownRegistration gTransferTablesRegistration(&CreateTransferTables, &DestroyTransferTables);

constexpr TransferMetaFlags kAlignedMask = kMetaAlignBytes | kMetaAnyChildAligned;

// Tells whether array elements of this node can be reached by multiplying. A size of -1 varies,
// and alignment on the node or below it can add padding that m_ByteSize leaves out: a 5-byte
// aligned element takes 8 bytes.
bool HasFixedSize(const TypeTreeNode& node)
{
    return node.m_ByteSize != -1 && (node.m_MetaFlag & kAlignedMask) == 0;
}

template<class From, class To> bool ConvertStoredValue(void* destination, TypeTreeReadTransfer& transfer)
{
    using Stored = std::conditional_t<std::is_same_v<From, bool>, uint8_t, From>;
    // A stored bool is carried as its byte, so a stored 2 becomes the integer 2 but the bool true.
    const Stored value = transfer.ReadStoredValue<Stored>();
    To converted;
    if constexpr (std::is_same_v<To, bool>)
        converted = value != 0;
    else
        converted = static_cast<To>(value);
    std::memcpy(destination, &converted, sizeof(To));
    return true;
}

template<class From, class... To> void AddConversionsFrom()
{
    (TypeTreeReadTransfer::AddTypeConversion(BasicTypeName<From>(), BasicTypeName<To>(), &ConvertStoredValue<From, To>),
        ...);
}

template<class... From> void AddIntegerConversions()
{
    (AddConversionsFrom<From, uint64_t, int64_t, int32_t, uint32_t, uint16_t, int16_t, uint8_t, int8_t, bool>(), ...);
}
} // namespace

TypeTreeReadTransfer::TypeTreeReadTransfer(const TypeTreeIterator& storedRoot, CacheReaderBase& reader, size_t start,
    size_t size, TransferFlags flags, MemoryLabel label)
    : m_Flags(flags)
    , m_MemoryLabel(label)
    , m_Start(int64_t(start))
    , m_End(int64_t(start + size))
    , m_StoredRoot(storedRoot)
    , m_Positions(kMemSerialization)
    , m_Arrays(kMemSerialization)
{
    m_Positions.assign_external(m_PositionStorage, m_PositionStorage + kInlineFieldDepth);
    m_Positions.clear();
    m_Arrays.assign_external(m_ArrayStorage, m_ArrayStorage + kInlineArrayDepth);
    m_Arrays.clear();
    m_Cursor.Init(reader, start, size);
}

int32_t TypeTreeReadTransfer::ReadCountAt(int64_t position)
{
    if (IsPastEnd(position))
        return 0;
    int32_t count = m_Cursor.ReadAt<int32_t>(size_t(position));
    if (m_Flags & kTransferSwapEndian)
        SwapEndianBytes(count);
    return count;
}

// Returns the position just after the node, recursing only where a size cannot be added outright.
// A result above m_End means the walk has left the object, and the loops here stop on it.
int64_t TypeTreeReadTransfer::StepOver(const TypeTreeIterator& node, int64_t position)
{
    // Once past the object nothing more is read; the caller's lookups then find nothing in range.
    if (IsPastEnd(position))
        return position;
    const TypeTreeNode& stored = node.Node();
    // Only alignment below the node forces a descent; the node's own padding is added at the end.
    // A 5-byte aligned node at 8 goes to 13, then 16.
    if (stored.m_ByteSize != -1 && (stored.m_MetaFlag & kMetaAnyChildAligned) == 0)
        position += stored.m_ByteSize;
    else if (stored.m_IsArray)
    {
        const int32_t count = ReadCountAt(position);
        position += 4;
        const TypeTreeIterator size = node.FirstChild();
        const TypeTreeIterator element = size.IsNull() ? size : size.NextSibling();
        // As for the arrays a caller reads: no count beyond the bytes left, even for elements
        // that take none, or a walk would run as long as the count says without moving.
        if (count < 0 || int64_t(count) > m_End - position)
        {
            m_Cursor.CheckBounds(size_t(position), count < 0 ? ~size_t(0) - size_t(position) : size_t(count));
            return m_End + 1;
        }
        if (!element.IsNull())
        {
            if (HasFixedSize(element.Node()))
                position += int64_t(count) * element.Node().m_ByteSize;
            else
            {
                for (int32_t i = 0; i < count && !IsPastEnd(position); ++i)
                    position = StepOver(element, position);
            }
        }
    }
    else
    {
        for (TypeTreeIterator child = node.FirstChild(); !child.IsNull() && !IsPastEnd(position);
             child = child.NextSibling())
            position = StepOver(child, position);
    }
    // Rounding applies to the position in the reader, not to the offset within the object; the two
    // agree only when m_Start is a multiple of 4.
    if (stored.m_MetaFlag & kMetaAlignBytes)
        position = (position + 3) & ~int64_t(3);
    return position;
}

int TypeTreeReadTransfer::BeginTransfer(
    const char* name, const char* type, StoredValueConverter* converter, bool acceptAnyType)
{
    if (converter != nullptr)
        *converter = nullptr;
    m_DidClose = false;

    // The root has no parent to search. A wrong name is logged but still accepted, and its type is
    // not compared.
    if (m_Positions.empty())
    {
        if (std::strcmp(m_StoredRoot.Name(), name) != 0)
            RADIR_LOG_ERROR("name != m_OldBaseType.Name ()");
        m_Positions.push_back({m_StoredRoot, type, m_Start, 1, m_Start, m_StoredRoot.FirstChild()});
        return kMatchesType;
    }

    // This reference must not be used after the push_back below, which may move the entries.
    PositionEntry& parent = m_Positions.back();
    // The search resumes at the field found last, so fields asked for in stored order cost one
    // pass. That node is tested again first, which is how repeated requests for an array's
    // elements keep finding the same node.
    TypeTreeIterator match = parent.scanNode;
    int64_t position = parent.scanPosition;
    while (!match.IsNull() && std::strcmp(match.Name(), name) != 0)
    {
        position = StepOver(match, position);
        match = match.NextSibling();
    }

    // A field stored before the last match, or under a former name, needs a second pass from the
    // first child. With a, b, c stored, asking for c and then a ends up here.
    if (match.IsNull())
    {
        const dynamic_array<const char*>* oldNames = nullptr;
        if (s_Renames != nullptr)
        {
            // parent.type is the type the caller asked for, not the stored one, so a rename is
            // found only under the name the class has now.
            if (auto found = s_Renames->find(NamePair(parent.type, name)); found != s_Renames->end())
                oldNames = &found->second;
        }
        const auto matches = [&](const char* stored)
        {
            if (std::strcmp(stored, name) == 0)
                return true;
            return oldNames != nullptr
                && std::any_of(
                    oldNames->begin(), oldNames->end(), [&](const char* old) { return std::strcmp(old, stored) == 0; });
        };
        position = parent.position;
        for (match = parent.node.FirstChild(); !match.IsNull() && !matches(match.Name()); match = match.NextSibling())
            position = StepOver(match, position);
        if (match.IsNull())
            return kNotFound;
    }
    // Saved before the element offset is added, so for an array scanPosition stays at the first
    // element.
    parent.scanNode = match;
    parent.scanPosition = position;

    // The first child is the array's size, not an element. Without that test, reading the size of
    // a nested array would use and advance the index of the array around it.
    if (parent.node.Node().m_IsArray && match != parent.node.FirstChild() && !m_Arrays.empty())
    {
        ArrayEntry& array = m_Arrays.back();
        const int32_t index = array.index;
        if (HasFixedSize(match.Node()))
            position += int64_t(index) * match.Node().m_ByteSize;
        else
        {
            int32_t at = 0;
            // Elements of varying size are walked, but from the last one found, so reading in
            // order costs one step each. A lower index starts again from the first element.
            if (index >= array.cachedIndex)
            {
                at = array.cachedIndex;
                position = array.cachedPosition;
            }
            for (; at < index && !IsPastEnd(position); ++at)
                position = StepOver(match, position);
            array.cachedIndex = index;
            array.cachedPosition = position;
        }
        ++array.index;
    }

    m_Positions.push_back({match, type, position, 1, position, match.FirstChild()});
    if (acceptAnyType || std::strcmp(match.Type(), type) == 0)
        return HasFixedSize(match.Node()) ? kFastPathMatchesType : kMatchesType;
    if (converter != nullptr)
        *converter = FindTypeConversion(match.Type(), type);
    return kNeedConversion;
}

// How much the caller read does not matter: the next lookup steps over this field by the stored
// tree.
void TypeTreeReadTransfer::EndTransfer()
{
    m_Positions.pop_back();
    m_DidClose = true;
}

// Opens the array and replaces count with the stored one; when the tree has no size node, count
// keeps the caller's value. After true, even with a count of 0, EndArrayTransfer must follow.
bool TypeTreeReadTransfer::BeginArrayTransfer(const char* name, const char* type, int32_t& count)
{
    if (BeginTransfer(name, type, nullptr, false) == kNotFound)
        return false;
    StoredValueConverter converter = nullptr;
    const int found = BeginTransfer("size", CommonString::kInt, &converter, false);
    if (found != kNotFound)
    {
        const int64_t position = m_Positions.back().position;
        if (found > 0)
            count = ReadStoredValue<int32_t>();
        else if (converter != nullptr)
            converter(&count, *this);
        EndTransfer();
        // A stored count sizes the caller's buffer: its elements must fit what is left of the
        // object, each at least one byte or the fixed size the stored tree gives it.
        const int64_t left = m_End - (position + 4);
        const TypeTreeIterator size = m_Positions.back().node.FirstChild();
        const TypeTreeIterator element = size.IsNull() ? size : size.NextSibling();
        const int64_t elementBytes
            = !element.IsNull() && HasFixedSize(element.Node()) ? std::max(element.Node().m_ByteSize, 1) : 1;
        // Dividing the bytes left avoids a product that could overflow. With 40 bytes left and
        // 12-byte elements at most 3 fit, so a count of 4 is refused and becomes 0.
        if (count < 0 || left < 0 || int64_t(count) > left / elementBytes)
        {
            m_Cursor.CheckBounds(size_t(position),
                count < 0 ? ~size_t(0) - size_t(position) : size_t(count) * size_t(elementBytes) + 4);
            count = 0;
        }
    }
    // No element has been located yet: the highest int32_t as cachedIndex keeps the cached
    // position of -1 from being used before the first element sets it.
    m_Arrays.push_back({0, -1, 0x7fffffff});
    return true;
}

void TypeTreeReadTransfer::EndArrayTransfer()
{
    m_Arrays.pop_back();
    EndTransfer();
}

void TypeTreeReadTransfer::ReadCharacters(char* destination, size_t count)
{
    StoredValueConverter converter = nullptr;
    const int found = BeginTransfer("data", CommonString::kChar, &converter, false);
    if (found == kFastPathMatchesType)
    {
        const int64_t start = m_Positions.back().position;
        const int32_t size = StoredNode().m_ByteSize;
        if (size == 1)
        {
            m_Cursor.SetPosition(size_t(start));
            m_Cursor.ReadBulk(destination, count);
        }
        else
        {
            // Characters stored wider than one byte are picked out one by one: with a size of 4
            // they are read at start, start + 4, start + 8.
            for (size_t i = 0; i < count; ++i)
                destination[i] = m_Cursor.ReadAt<char>(size_t(start + int64_t(i) * size));
        }
        EndTransfer();
        return;
    }
    // The first lookup was only a probe, but it moved the index to 1. It is closed and the index
    // set back, so that the loop begins at element 0.
    if (found != kNotFound)
        EndTransfer();
    // Stored elements of another layout: each through its own lookup.
    m_Arrays.back().index = 0;
    for (size_t i = 0; i < count; ++i)
    {
        const int each = BeginTransfer("data", CommonString::kChar, &converter, false);
        if (each == kNotFound)
            return;
        if (each > 0)
            destination[i] = ReadStoredValue<char>();
        else if (converter != nullptr)
            converter(&destination[i], *this);
        EndTransfer();
    }
}

// Remembers where the bytes start, 4 past the count, and closes the array again. There is one such
// position, so TransferTypelessBytes must come before the next call here.
void TypeTreeReadTransfer::TransferTypelessSize(int32_t& count, const char* name, TransferMetaFlags /*meta*/)
{
    count = 0;
    if (!BeginArrayTransfer(name, "TypelessData", count))
        return;
    m_TypelessPosition = m_Positions.back().position + 4;
    EndArrayTransfer();
}

void TypeTreeReadTransfer::TransferTypelessBytes(int32_t count, void* data)
{
    if (data == nullptr || count <= 0)
        return;
    m_Cursor.SetPosition(size_t(m_TypelessPosition));
    m_Cursor.ReadBulk(data, size_t(count));
}

void TypeTreeReadTransfer::RegisterFieldRename(const char* typeName, const char* oldName, const char* newName)
{
    dynamic_array<const char*>& names = Renames()[NamePair(typeName, newName)];
    if (std::none_of(names.begin(), names.end(), [&](const char* name) { return std::strcmp(name, oldName) == 0; }))
        names.push_back(oldName);
}

void TypeTreeReadTransfer::RegisterFieldRenameWithDerived(
    const char* className, const char* oldName, const char* newName)
{
    RegisterFieldRename(className, oldName, newName);
    // Lookups use the exact type name the caller gives, so a rename on a base class would not be
    // found for its derived classes unless each is registered.
    dynamic_array<int> derived(kMemSerialization);
    Object::ListDerivedClasses(Object::ClassIDOf(className), derived, false);
    for (int classID : derived)
    {
        if (const char* name = Object::ClassNameOf(classID))
            RegisterFieldRename(name, oldName, newName);
    }
}

void TypeTreeReadTransfer::ClearFieldRenames()
{
    if (s_Renames != nullptr)
        s_Renames->clear();
}

void TypeTreeReadTransfer::AddTypeConversion(
    const char* storedType, const char* expectedType, StoredValueConverter converter)
{
    Conversions()[NamePair(storedType, expectedType)] = converter;
}

StoredValueConverter TypeTreeReadTransfer::FindTypeConversion(const char* storedType, const char* expectedType)
{
    if (s_Conversions == nullptr)
        return nullptr;
    const auto found = s_Conversions->find(NamePair(storedType, expectedType));
    return found != s_Conversions->end() ? found->second : nullptr;
}

void TypeTreeReadTransfer::ClearTypeConversions()
{
    if (s_Conversions != nullptr)
        s_Conversions->clear();
}

void TypeTreeReadTransfer::RegisterBasicTypeConversions()
{
    // float and double are converted only into each other here, and of the integers only int32_t
    // into float. A pair that is nowhere registered yields a null converter, and the field keeps
    // its value.
    AddConversionsFrom<float, double>();
    AddConversionsFrom<double, float>();
    AddConversionsFrom<int32_t, float>();
    AddIntegerConversions<uint64_t, int32_t, uint32_t, uint16_t, int16_t, uint8_t, int8_t, bool>();
}
