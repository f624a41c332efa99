#include "Runtime/Player/ObjectLinks/ObjectLinkList.h"

#include "Runtime/ObjectModel/MessageDispatchTable.h"
#include "Runtime/ObjectModel/NativeMessage.h"

#include <algorithm>

void ObjectLinkList::Link(ObjectLinkList& a, ObjectLinkList& b)
{
    const int32_t aPosition = a.GetCount();
    a.m_Links.push_back({&b, b.GetCount()});
    b.m_Links.push_back({&a, aPosition});
}

void ObjectLinkList::LinkSingle(ObjectLinkList& list, ObjectSingleLink& holder)
{
    if (holder.list != nullptr)
        RemoveAt(*holder.list, holder.index);
    holder.list = &list;
    holder.index = list.GetCount();
    list.m_Links.push_back({&holder, -1});
}

void ObjectLinkList::RemoveAt(ObjectLinkList& list, int32_t position)
{
    const int32_t last = list.GetCount() - 1;
    if (position < 0 || position > last)
        return;
    if (position != last)
    {
        const ObjectLinkEntry moved = list.m_Links[size_t(last)];
        list.m_Links[size_t(position)] = moved;
        if (moved.mirrorIndex < 0)
            static_cast<ObjectSingleLink*>(moved.partner)->index = position;
        else
            static_cast<ObjectLinkList*>(moved.partner)->m_Links[size_t(moved.mirrorIndex)].mirrorIndex = position;
    }
    list.m_Links.pop_back();
}

void ObjectLinkList::UnlinkSingle(ObjectSingleLink& holder)
{
    if (holder.list == nullptr)
        return;
    RemoveAt(*holder.list, holder.index);
    holder.list = nullptr;
    holder.index = -1;
}

void ObjectLinkList::Clear(ObjectLinkList& list)
{
    for (const ObjectLinkEntry& entry : list.m_Links)
    {
        if (entry.mirrorIndex < 0)
        {
            ObjectSingleLink* holder = static_cast<ObjectSingleLink*>(entry.partner);
            holder->list = nullptr;
            holder->index = -1;
        }
        else if (entry.partner != &list)
            RemoveAt(*static_cast<ObjectLinkList*>(entry.partner), entry.mirrorIndex);
    }
    list.m_Links.clear_dealloc();
}

void ObjectLinkList::Reserve(ObjectLinkList& list, size_t capacity)
{
    list.m_Links.reserve(capacity);
}

void ObjectLinkList::SendMessage(ObjectLinkList& list, const NativeMessage& message)
{
    // The next position is re-read after every dispatch: a receiver that removed entries (or
    // cleared the list) ends or shortens the walk instead of leaving it on a removed entry.
    for (int32_t position = list.GetCount() - 1; position >= 0; position = std::min(list.GetCount(), position) - 1)
    {
        const ObjectLinkEntry entry = list.m_Links[size_t(position)];
        Object* receiver = entry.mirrorIndex < 0 ? static_cast<ObjectSingleLink*>(entry.partner)->owner
                                                 : static_cast<ObjectLinkList*>(entry.partner)->m_Owner;
        if (receiver == nullptr)
            continue;
        MessageArgument argument;
        DispatchMessageToComponent(receiver, message, argument);
    }
}
