/*
 * Answers component queries by walking game objects and testing their components against the
 * searched class. FindComponentsOfType turns the system type into a class, gets a matcher for it
 * from MatcherFor and lets a ComponentCollector gather raw component pointers from the object, its
 * children or its parents. Those pointers then become managed wrappers, handed back singly, in a
 * new array or in the caller's list. Matchers and their recent subclass answers stay in per-thread
 * storage between queries. GetComponentFastPath tries a direct lookup by class id and falls back
 * to the same query.
 */
#include "Runtime/Mono/ComponentSearch.h"

#include "Runtime/CoreServices/Containers/ScratchVector.h"
#include "Runtime/Mono/CoreScriptingClasses.h"
#include "Runtime/Mono/ScriptingAPI.h"
#include "Runtime/Mono/ScriptingBindings.h"
#include "Runtime/Mono/ScriptingExceptions.h"
#include "Runtime/Mono/ScriptingManager.h"
#include "Runtime/Mono/ScriptingObjectWrapper.h"
#include "Runtime/ObjectModel/ClassIDs.h"
#include "Runtime/ObjectModel/GameObject.h"
#include "Runtime/ObjectModel/Transform.h"

#include <cstdint>
#include <vector>

namespace
{
enum class ComponentSearchKind
{
    EngineClass,
    ScriptClass,
    // Also covers generic classes, and unlike ScriptClass it can match built-in components.
    Interface,
};

// A kind's subclass answers for the component classes it met last. Classes live as long as the
// program and their hierarchy never changes, so an answer kept here never goes stale.
struct SubclassAnswers
{
    // Slots are refilled in turn, so a fifth distinct class overwrites slot 0.
    static constexpr int kSlots = 4;
    ScriptingClassPtr tested[kSlots] = {};
    bool answer[kSlots] = {};
    int next = 0;

    // managedClass must not be null: an unused slot holds null and would answer false without
    // running the test. Both callers in Matches check for null first.
    template<class Test> bool Ask(ScriptingClassPtr managedClass, Test test)
    {
        for (int i = 0; i < kSlots; ++i)
        {
            if (tested[i] == managedClass)
                return answer[i];
        }
        const bool result = test(managedClass);
        tested[next] = managedClass;
        answer[next] = result;
        next = (next + 1) % kSlots;
        return result;
    }
};

struct ComponentMatcher
{
    ComponentSearchKind kind;
    ScriptingClassPtr klass;
    int classID;
    // Points into the KeptMatcher that holds this matcher, so the answers outlive a single query.
    SubclassAnswers* answers;

    bool Matches(const Radir::GameObject& gameObject, int index) const
    {
        const int componentClassID = gameObject.GetComponentClassIDAtIndex(index);
        // Class ids alone decide here, so neither the component pointer nor its wrapper is
        // fetched.
        if (kind == ComponentSearchKind::EngineClass)
            return Object::IsDerivedFromClassID(componentClassID, classID);
        Radir::Component* component = gameObject.GetComponentPtrAtIndex(index);
        if (kind == ComponentSearchKind::ScriptClass)
        {
            if (componentClassID != kMonoBehaviourClassID)
                return false;
            ScriptingObjectPtr instance = component->GetManagedWrapper();
            // A script component without a managed instance has no class to test and counts as no
            // match.
            return instance != nullptr
                && answers->Ask(ScriptingObjectGetClass(instance), [this](ScriptingClassPtr managedClass)
                    { return ScriptingClassIsSubclassOfNoInterfaces(managedClass, klass); });
        }
        ScriptingClassPtr managedClass = nullptr;
        if (componentClassID == kMonoBehaviourClassID)
        {
            ScriptingObjectPtr instance = component->GetManagedWrapper();
            managedClass = instance != nullptr ? ScriptingObjectGetClass(instance) : nullptr;
        }
        else
            managedClass = ClassIDToScriptingClass(componentClassID);
        // Built-in components are tested through the script class mapped to their id; one with no
        // mapped class doesn't match.
        return managedClass != nullptr
            && answers->Ask(managedClass, [this](ScriptingClassPtr tested) { return ScriptingClassIsSubclassOf(tested, klass); });
    }
};

// The order of the tests matters: a class with an engine id is matched by id, and only the rest
// are split into interface or generic classes and plain script classes. Without a manager the id
// is -1, so the class falls through to the later kinds.
ComponentMatcher MakeComponentMatcher(ScriptingClassPtr klass, SubclassAnswers* answers)
{
    ScriptingManager* manager = GetScriptingManagerPtr();
    const int classID = manager != nullptr ? manager->LookupClassID(klass) : -1;
    if (classID >= 0)
        return {ComponentSearchKind::EngineClass, klass, classID, answers};
    if (ScriptingClassIsInterface(klass) || ScriptingClassIsGeneric(klass))
        return {ComponentSearchKind::Interface, klass, -1, answers};
    return {ComponentSearchKind::ScriptClass, klass, -1, answers};
}

// Layout passes ask the same few kinds several times per child: each kind's matcher is kept per
// thread (direct-mapped by the class) until the class-id table changes.
struct KeptMatcher
{
    ScriptingClassPtr klass = nullptr;
    uint32_t mappingVersion = 0;
    ComponentMatcher matcher {};
    SubclassAnswers answers;
};

const ComponentMatcher& MatcherFor(ScriptingClassPtr klass)
{
    static thread_local KeptMatcher kept[16];
    // The low four bits are dropped before the slot is chosen: 0x1230 gives 0x123 % 16 = 3 and
    // 0x1240 gives slot 4, while 0x1330 also gives 3 and evicts the first.
    KeptMatcher& entry = kept[(reinterpret_cast<uintptr_t>(klass) >> 4) % 16];
    const uint32_t version = ScriptingManager::GetClassMappingVersion();
    if (entry.klass != klass || entry.mappingVersion != version)
    {
        // The answers depend on the searched class alone, so a new mapping version rebuilds the
        // matcher but keeps them. A different class must start empty, or it would inherit the
        // evicted class's answers.
        if (entry.klass != klass)
            entry.answers = SubclassAnswers {};
        entry.klass = klass;
        entry.mappingVersion = version;
        entry.matcher = MakeComponentMatcher(klass, &entry.answers);
    }
    // The reference is to the shared slot, so a later call on this thread for another class with
    // the same slot changes what it refers to.
    return entry.matcher;
}

// Collects matches; with a single result the walk stops at the first.
struct ComponentCollector
{
    // Both references are borrowed: the kept matcher and the query's buffer must outlive the
    // collector.
    const ComponentMatcher& matcher;
    bool singleResult;
    std::vector<void*>& matches;

    bool Done() const { return singleResult && !matches.empty(); }

    void Search(const Radir::GameObject& gameObject)
    {
        for (int i = 0; i < gameObject.GetComponentCount() && !Done(); ++i)
        {
            if (matcher.Matches(gameObject, i))
                matches.push_back(gameObject.GetComponentPtrAtIndex(i));
        }
    }

    // Depth first: a child's whole sub-tree before the next child.
    void SearchChildren(const Transform& transform, bool includeInactive)
    {
        // With a child A that has a child A1, followed by a child B, the order is A, A1, B. Once a
        // single result is found, Done ends the loop at each level of the recursion.
        for (int i = 0; i < transform.GetChildrenCount() && !Done(); ++i)
        {
            const Transform& child = transform.GetChild(i);
            Radir::GameObject* gameObject = child.GetGameObjectPtr();
            // Skipping a child drops its whole sub-tree, even descendants that would pass the test
            // themselves.
            if (gameObject == nullptr || (!includeInactive && !gameObject->IsActive()))
                continue;
            Search(*gameObject);
            SearchChildren(child, includeInactive);
        }
    }

    // An inactive ancestor is skipped, but the walk goes on above it.
    void SearchParents(Radir::GameObject& start, bool includeInactive)
    {
        // The walk begins at the start object, which must pass the same activity test as its
        // ancestors.
        for (Transform* transform = start.GetTransform(); transform != nullptr && !Done();
             transform = transform->GetParent())
        {
            Radir::GameObject* gameObject = transform->GetGameObjectPtr();
            if (gameObject != nullptr && (includeInactive || gameObject->IsActiveInHierarchy()))
                Search(*gameObject);
        }
    }
};
} // namespace

ScriptingObjectPtr FindComponentsOfType(const ComponentSearchQuery& query)
{
    ScriptingClassPtr klass = query.systemType != nullptr ? ScriptingClassFromSystemType(query.systemType) : nullptr;
    if (klass == nullptr)
        RaiseArgumentException("%s", "Type cannot be null.");
    const ComponentMatcher& matcher = MatcherFor(klass);
    // Queries run every layout pass, several per child: their buffer keeps its storage.
    ScratchVector<void*> found;
    ComponentCollector collector {matcher, query.singleResult != 0, found.Items()};
    // A null game object leaves the matches empty, so the query still ends normally with null, an
    // empty array or an emptied result.
    if (query.gameObject != nullptr)
    {
        if (!query.recursive)
            collector.Search(*query.gameObject);
        else if (query.reverse == 1)
            collector.SearchParents(*query.gameObject, query.includeInactive != 0);
        else if (query.reverse == 0)
        {
            // The root is searched without an activity test; includeInactive only filters the
            // objects below it.
            collector.Search(*query.gameObject);
            if (Transform* transform = query.gameObject->GetTransform())
                collector.SearchChildren(*transform, query.includeInactive != 0);
        }
    }

    // A single result is returned before resultList is looked at, so the list stays untouched.
    if (query.singleResult)
        return collector.matches.empty() ? nullptr
                                         : GetManagedWrapper(static_cast<Radir::Component*>(collector.matches.front()));

    // Each match is replaced by its wrapper in place.
    std::vector<void*>& wrappers = collector.matches;
    // From here on the buffer holds wrappers, not components, which is why the array loop below
    // casts its items to ScriptingObjectPtr.
    for (void*& item : wrappers)
        item = GetManagedWrapper(static_cast<Radir::Component*>(item));
    const uint32_t count = uint32_t(wrappers.size());
    ScriptingClassPtr elementClass = query.useSearchTypeAsArrayElement ? klass : GetCoreScriptingClasses().component;
    if (query.resultList == nullptr)
    {
        ScriptingArrayPtr array = ScriptingArrayNew(elementClass, sizeof(void*), count);
        for (uint32_t i = 0; i < count; ++i)
            ScriptingArraySetRef(array, i, static_cast<ScriptingObjectPtr>(wrappers[i]));
        return reinterpret_cast<ScriptingObjectPtr>(array);
    }
    FillScriptingList(query.resultList, elementClass, sizeof(void*), wrappers.data(), count);
    // Slots past the count must not keep components of an earlier query alive.
    ScriptingArrayPtr items = *reinterpret_cast<ScriptingArrayPtr*>(reinterpret_cast<char*>(query.resultList) + 16);
    // With 3 matches and a backing array of length 8, slots 3 to 7 are set to null; if the length
    // equals the count, the loop doesn't run.
    for (uint32_t i = count; i < ScriptingArrayGetLength(items); ++i)
        ScriptingArraySetRef(items, i, nullptr);
    return nullptr;
}

ScriptingObjectPtr GetComponentFastPath(Radir::GameObject& gameObject, ScriptingObjectPtr systemType)
{
    ScriptingClassPtr klass = systemType != nullptr ? ScriptingClassFromSystemType(systemType) : nullptr;
    ScriptingManager* manager = GetScriptingManagerPtr();
    const int classID = klass != nullptr && manager != nullptr ? manager->LookupClassID(klass) : -1;
    // A null type gives -1 here and falls through, so FindComponentsOfType raises the same
    // exception for it as for any other query.
    if (classID >= 0)
        return GetManagedWrapper(gameObject.GetComponentByClass(classID));
    ComponentSearchQuery query;
    query.gameObject = &gameObject;
    query.systemType = systemType;
    query.singleResult = 1;
    query.includeInactive = 1;
    query.useSearchTypeAsArrayElement = 1;
    return FindComponentsOfType(query);
}
