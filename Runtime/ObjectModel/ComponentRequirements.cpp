/*
 * Answers which component classes need, exclude or may repeat each other, from arrays indexed by
 * class id. Start-up only allocates the tables; the first query fills them through BuiltTables,
 * because the rules are spread over derived classes and so need the class registry. A refill
 * empties everything first and then enters requirements, conflicts and the multiple-allowed flags.
 * Queries with an id outside the arrays get an empty list or false.
 */
#include "Runtime/ObjectModel/ComponentRequirements.h"

#include "Runtime/CoreServices/Utilities/StartupShutdownTable.h"
#include "Runtime/ObjectModel/ClassRegistry.h"

#include <algorithm>
#include <initializer_list>
#include <new>

namespace
{
// Class ids are below kClassIDCount, so the maps are arrays indexed by id.
struct ComponentRequirementTables
{
    dynamic_array<int> required[kClassIDCount];
    dynamic_array<int> conflicting[kClassIDCount];
    bool allowsMultiple[kClassIDCount];
    bool built;
};

ComponentRequirementTables* gTables = nullptr;
const dynamic_array<int> gNoClasses;

void CreateTables(void*)
{
    // BuiltTables and the initialization may get here before the start-up callback does; the
    // second call then keeps the existing tables.
    if (gTables != nullptr)
        return;
    void* memory = MallocLabeled(
        sizeof(ComponentRequirementTables), alignof(ComponentRequirementTables), kMemBaseObject, 0, __FILE__, __LINE__);
    // The empty parentheses matter: they zero the flags, so `built` starts false and the first
    // query triggers the fill.
    gTables = new (memory) ComponentRequirementTables();
}

void DestroyTables(void*)
{
    if (gTables == nullptr)
        return;
    // Placement new built the object in labelled memory, so the destructor and the release are two
    // separate steps, in this order.
    gTables->~ComponentRequirementTables();
    FreeLabeled(gTables, kMemBaseObject);
    gTables = nullptr;
}

const StartupShutdownRegistration gTablesRegistration(&CreateTables, &DestroyTables, 0);

bool IsTableIndex(int classID)
{
    return classID >= 0 && classID < kClassIDCount;
}

// Keeps the list ascending and free of repeats, so overlapping rules are harmless: 20 put into {4,
// 23} gives {4, 20, 23}, and a second 4 changes nothing.
void InsertSorted(dynamic_array<int>& classes, int classID)
{
    int* at = std::lower_bound(classes.begin(), classes.end(), classID);
    if (at == classes.end() || *at != classID)
        classes.insert(at, classID);
}

// Enters `rule` for each class of `classes` and every registered class derived from it. The
// ruled-out or required classes are entered by id, registered or not.
void EnterRule(
    dynamic_array<int> (&table)[kClassIDCount], std::initializer_list<int> classes, std::initializer_list<int> rule)
{
    dynamic_array<int> derived(kMemTempAlloc);
    for (int classID : classes)
    {
        // A class missing from the registry gets no rule of its own and does not stop the rest of
        // the list.
        if (Object::GetClassInfo(classID) == nullptr)
            continue;
        derived.clear();
        Object::ListDerivedClasses(classID, derived, false);
        for (int target : derived)
        {
            for (int ruled : rule)
                InsertSorted(table[target], ruled);
        }
    }
}

// Rules for one class add up: 230 gets 4 from one line and 50 from the next, giving {4, 50}.
// Chains are not followed: 124 gets 20 here, while the need of 20 for 4 stays in the list of 20.
void EnterRequirements(dynamic_array<int> (&required)[kClassIDCount])
{
    constexpr int kTransform = 4;
    EnterRule(required, {25, 33, 12, 15, 76, 198, 199, 20, 108}, {kTransform});
    EnterRule(required, {212, 54, 50, 53, 230}, {kTransform});
    EnterRule(required, {230, 247}, {50});
    EnterRule(required, {133, 82, 81, 167}, {kTransform});
    EnterRule(required, {169, 168, 170, 164, 165, 166}, {180});
    EnterRule(required, {102}, {kTransform, 23});
    EnterRule(required, {56}, {kTransform});
    EnterRule(required, {57, 75}, {54});
    EnterRule(required, {124, 92}, {20});
    EnterRule(required, {122}, {kTransform});
    EnterRule(required, {223}, {224});
    EnterRule(required, {183}, {kTransform, 137});
}

// A rule is entered only for the classes in the first list, so excluding a pair from both sides
// takes two calls, as for 33 and 102.
void EnterConflicts(dynamic_array<int> (&conflicting)[kClassIDCount])
{
    EnterRule(conflicting, {33}, {102});
    EnterRule(conflicting, {102}, {33});
    EnterRule(conflicting, {33}, {212});
    EnterRule(conflicting, {23}, {212});
    EnterRule(conflicting, {212}, {33});
    EnterRule(conflicting, {212}, {23});
    // 3D and 2D physics never share a game object.
    EnterRule(conflicting, {54, 56, 57, 75}, {50, 53, 230});
    EnterRule(conflicting, {50, 53, 230}, {54, 56, 57, 75});
    EnterRule(conflicting, {246}, {54, 56, 57});
    EnterRule(conflicting, {248}, {54, 56, 248});
}

constexpr int kMultipleAllowed[] = {231, 232, 255, 256, 233, 254, 257, 234, 235, 247, 59, 138, 144, 153, 145, 82, 191,
    45, 114, 148, 65, 135, 136, 64, 58, 61, 68, 60};

ComponentRequirementTables& BuiltTables()
{
    if (gTables == nullptr)
        CreateTables(nullptr);
    if (!gTables->built)
        InitializeComponentRequirements();
    return *gTables;
}
} // namespace

void InitializeComponentRequirements()
{
    if (gTables == nullptr)
        CreateTables(nullptr);
    ComponentRequirementTables& tables = *gTables;
    // Set before the fill, so that a query made meanwhile through BuiltTables does not start a
    // second fill.
    tables.built = true;
    // Entering rules only ever adds ids, so without this a refill would keep those of the previous
    // registry state.
    for (int classID = 0; classID < kClassIDCount; ++classID)
    {
        tables.required[classID].clear_dealloc();
        tables.conflicting[classID].clear_dealloc();
        tables.allowsMultiple[classID] = false;
    }
    EnterRequirements(tables.required);
    EnterConflicts(tables.conflicting);
    for (int classID : kMultipleAllowed)
        tables.allowsMultiple[classID] = true;
}

// The reference points into the table itself: a later InitializeComponentRequirements changes the
// list behind it, and the shutdown frees it.
const dynamic_array<int>& GetRequiredComponentClasses(int classID)
{
    ComponentRequirementTables& tables = BuiltTables();
    return IsTableIndex(classID) ? tables.required[classID] : gNoClasses;
}

const dynamic_array<int>& GetConflictingComponentClasses(int classID)
{
    ComponentRequirementTables& tables = BuiltTables();
    return IsTableIndex(classID) ? tables.conflicting[classID] : gNoClasses;
}

bool AllowsMultipleComponents(int classID)
{
    ComponentRequirementTables& tables = BuiltTables();
    // The range test comes first and keeps a negative or too large id from indexing the array.
    return IsTableIndex(classID) && tables.allowsMultiple[classID];
}
