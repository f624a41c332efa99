#pragma once

#include "Runtime/CoreServices/Containers/dynamic_array.h"

#include <cstdint>

class Object;
class ObjectLinkList;
struct NativeMessage;

// One link: the partner (an ObjectLinkList, or an ObjectSingleLink when mirrorIndex is -1) and
// the position of the matching entry in the partner's list.
struct ObjectLinkEntry
{
    void* partner;
    int32_t mirrorIndex;
};
static_assert(sizeof(ObjectLinkEntry) == 16);

// The side of a many-to-one link that holds a single link.
struct ObjectSingleLink
{
    Object* owner = nullptr;
    ObjectLinkList* list = nullptr; // null when unlinked
    int32_t index = -1; // position of its entry in that list
};

// Two-way links between objects that depend on each other, so that either side notifies or
// forgets the other in constant time. Invariant: when entry k of list L holds partner P with
// mirror index i >= 0, entry i of P holds L with mirror index k; with mirror index -1 the
// single-link holder P's link is (L, k).
class ObjectLinkList
{
public:
    explicit ObjectLinkList(Object* owner = nullptr)
        : m_Owner(owner)
    {
    }
    // A list going away unlinks its partners, which would otherwise keep pointing at it.
    ~ObjectLinkList() { Clear(*this); }
    ObjectLinkList(const ObjectLinkList&) = delete;
    ObjectLinkList& operator=(const ObjectLinkList&) = delete;

    static void Link(ObjectLinkList& a, ObjectLinkList& b);
    static void LinkSingle(ObjectLinkList& list, ObjectSingleLink& holder);
    static void RemoveAt(ObjectLinkList& list, int32_t position);
    static void UnlinkSingle(ObjectSingleLink& holder);
    static void Clear(ObjectLinkList& list);
    static void Reserve(ObjectLinkList& list, size_t capacity);
    // Dispatches the message to each partner's owner from the last entry to the first; receivers
    // may remove links (or clear the list) while the walk runs.
    static void SendMessage(ObjectLinkList& list, const NativeMessage& message);

    Object* GetOwner() const { return m_Owner; }
    void SetOwner(Object* owner) { m_Owner = owner; }
    int32_t GetCount() const { return static_cast<int32_t>(m_Links.size()); }
    const ObjectLinkEntry& GetEntry(int32_t position) const { return m_Links[size_t(position)]; }
    size_t GetCapacity() const { return m_Links.capacity(); }

private:
    Object* m_Owner;
    dynamic_array<ObjectLinkEntry> m_Links;
};
