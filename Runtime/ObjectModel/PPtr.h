#pragma once

#include "Runtime/ObjectModel/FileLocalObjectID.h"
#include "Runtime/ObjectModel/InstanceIDMap.h"
#include "Runtime/ObjectModel/Object.h"

#include <type_traits>

// Loads a stored object by its positive id through the persistent manager; run-time ids (0 and
// below) that are not live stay gone.
Object* LoadObjectOnDemand(InstanceID instanceID);

// Dereference of a persistent reference: the live object, else the stored one loaded from its
// file, else null. Main thread: the map is read without its lock.
inline Object* DereferencePPtr(InstanceID instanceID)
{
    if (instanceID == 0)
        return nullptr;
    if (const InstanceIDMap* map = Object::GetInstanceIDMap())
    {
        InstanceIDMap::const_iterator found = map->find(instanceID);
        if (found != map->end() && found->second != nullptr)
            return found->second;
    }
    return LoadObjectOnDemand(instanceID);
}

// Conversions between instance ids and the file-local form of the file being read or written.
void InstanceIDToFileLocalObjectID(InstanceID instanceID, FileLocalObjectID& identifier);
void FileLocalObjectIDToInstanceID(const FileLocalObjectID& identifier, InstanceID& instanceID);

// The object a reference field being read must hold. While the persistent manager is reading
// (loading set) the object is produced without being read, so cycles between stored objects
// close; otherwise a normal dereference.
Object* ResolveInstanceIDForRead(InstanceID instanceID, bool loading);

// A persistent reference: one instance id, resolved on use.
template<class T> class PPtr
{
public:
    PPtr() = default;
    explicit PPtr(InstanceID instanceID)
        : m_InstanceID(instanceID)
    {
    }
    PPtr(const T* object)
        : m_InstanceID(object != nullptr ? object->GetInstanceID() : 0)
    {
    }
    template<class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    PPtr(const PPtr<U>& other)
        : m_InstanceID(other.GetInstanceID())
    {
    }

    InstanceID GetInstanceID() const { return m_InstanceID; }
    void SetInstanceID(InstanceID instanceID) { m_InstanceID = instanceID; }
    bool IsNull() const { return m_InstanceID == 0; }

    operator T*() const;
    T* operator->() const { return *this; }
    T& operator*() const { return *static_cast<T*>(*this); }

    friend bool operator==(const PPtr& a, const PPtr& b) { return a.m_InstanceID == b.m_InstanceID; }
    friend bool operator<(const PPtr& a, const PPtr& b) { return a.m_InstanceID < b.m_InstanceID; }

private:
    InstanceID m_InstanceID = 0;
};
static_assert(sizeof(PPtr<Object>) == 4, "a persistent reference is one instance id");

// Typed dereference. The object must be of the reference's class: an id that names an object of
// another class (a damaged or hostile file can store one) gives null rather than a mistyped
// pointer.
template<class T> T* DereferencePPtr(const PPtr<T>& pptr)
{
    Object* object = DereferencePPtr(pptr.GetInstanceID());
    if constexpr (std::is_same_v<T, Object>)
        return object;
    else
        return Object::DynamicCast<T>(object);
}

template<class T> PPtr<T>::operator T*() const
{
    return DereferencePPtr(*this);
}
