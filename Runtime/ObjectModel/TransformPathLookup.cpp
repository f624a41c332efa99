// Lookups of Transforms and game objects by "/"-separated name paths.
#include "Runtime/ObjectModel/Transform.h"

#include <cstring>

namespace
{
// Resolves name paths by recursion: one component is matched against the children of a Transform,
// and the rest of the path is searched below each match. A path with a leading "/" leaves the
// given Transform and starts from the active game object lists, whose matches lead back into the
// relative search. Since the two searches call each other, a shared nesting counter limits their
// depth, and a lookup beyond the limit finds nothing. CalculateTransformPath goes the other way
// and builds a path from the father chain.
constexpr int kMaxPathNesting = 2000;

// Process-wide, like the lookups themselves: main thread only.
int gPathNesting = 0;

// Counts in the constructor and destructor, so every return of the lookup, early ones included,
// restores the counter.
struct NestingGuard
{
    NestingGuard() { ++gPathNesting; }
    ~NestingGuard() { --gPathNesting; }
};

bool NameEquals(const Transform& transform, const char* name, size_t length)
{
    const char* own = transform.GetName();
    // The terminator check rejects longer names: "Army" agrees with "Arm" for 3 characters, but
    // own[3] is 'y'. A shorter name already differs in strncmp, so own[length] is not read past
    // its end.
    return std::strncmp(own, name, length) == 0 && own[length] == '\0';
}

// The Transform of a candidate game object when its name is the first component of the path
// (a whole component: "/" or the end must follow the name).
Transform* MatchRootGameObjectPath(Radir::GameObject& gameObject, const char* path, bool absolute)
{
    const char* name = gameObject.GetName();
    const size_t length = std::strlen(name);
    if (std::strncmp(name, path, length) != 0)
        return nullptr;
    // For the path "Arm/Hand", the name "Arm" leaves "/Hand" and matches, while "Ar" leaves
    // "m/Hand" and is refused.
    const char* rest = path + length;
    if (*rest != '\0' && *rest != '/')
        return nullptr;
    if (*rest == '/')
        ++rest;

    Transform* transform = gameObject.GetTransform();
    // Only an absolute path demands a root. Otherwise the first component may name a listed object
    // at any depth.
    if (transform == nullptr || (absolute && transform->GetParent() != nullptr))
        return nullptr;
    if (*rest == '\0')
        return transform;
    return FindTransformByRelativePath(*transform, rest, true);
}

Transform* MatchInList(const List<Radir::GameObject>& list, const char* path, bool absolute)
{
    for (ListNode<Radir::GameObject>* node = list.First(); node != list.End(); node = node->GetNext())
    {
        // A candidate whose name fits but which lacks the rest of the path does not end the
        // search; the next object is tried.
        if (Transform* found = MatchRootGameObjectPath(*node->GetOwner(), path, absolute))
            return found;
    }
    return nullptr;
}
} // namespace

Transform* FindTransformByRelativePath(Transform& transform, const char* path, bool onlyActive)
{
    NestingGuard guard;
    if (gPathNesting > kMaxPathNesting || path == nullptr)
        return nullptr;
    // An empty rest means the path is used up, so "Arm/" finds the same Transform as "Arm".
    if (*path == '\0')
        return &transform;

    // Only a whole ".." component climbs to the parent; a name such as "..x" is matched like any
    // other. At a root the result is null.
    if (path[0] == '.' && path[1] == '.')
    {
        if (path[2] == '\0')
            return transform.GetParent();
        if (path[2] == '/')
        {
            Transform* father = transform.GetParent();
            return father != nullptr ? FindTransformByRelativePath(*father, path + 3, false) : nullptr;
        }
    }
    if (path[0] == '/')
        return FindGameObjectByPath(path);

    const char* separator = std::strchr(path, '/');
    const size_t length = separator != nullptr ? size_t(separator - path) : std::strlen(path);
    for (int i = 0; i < transform.GetChildrenCount(); ++i)
    {
        Transform& child = transform.GetChild(i);
        // The filter covers the direct children of this call only, as the recursion below passes
        // false.
        if (onlyActive)
        {
            const Radir::GameObject* gameObject = child.GetGameObjectPtr();
            if (gameObject == nullptr || !gameObject->IsActiveInHierarchy())
                continue;
        }
        if (!NameEquals(child, path, length))
            continue;
        if (separator == nullptr)
            return &child;
        // A later sibling of the same name is tried when this one has no such descendant.
        if (Transform* found = FindTransformByRelativePath(child, separator + 1, false))
            return found;
    }
    return nullptr;
}

Transform* FindGameObjectByPath(const char* path)
{
    if (path == nullptr)
        return nullptr;
    const bool absolute = path[0] == '/';
    if (absolute)
        ++path;
    // Unlike in the relative lookup, an empty path finds nothing here, since there is no starting
    // Transform to return.
    if (*path == '\0')
        return nullptr;
    const Radir::ActiveGameObjectLists* lists = Radir::GetActiveGameObjectLists();
    if (lists == nullptr)
        return nullptr;
    if (Transform* found = MatchInList(lists->tagged, path, absolute))
        return found;
    return MatchInList(lists->untagged, path, absolute);
}

// The ancestor's own name is left out: for Root/Arm/Hand, ancestor Root gives "Arm/Hand". A null
// ancestor, or one not in the chain, gives "Root/Arm/Hand" without a leading "/". Siblings of the
// same name yield equal paths.
CoreString CalculateTransformPath(const Transform& transform, const Transform* ancestor)
{
    if (&transform == ancestor)
        return CoreString();
    CoreString path(transform.GetName());
    for (const Transform* father = transform.GetParent(); father != nullptr && father != ancestor;
         father = father->GetParent())
    {
        CoreString prefixed(father->GetName());
        prefixed += "/";
        prefixed += path;
        path = prefixed;
    }
    return path;
}
