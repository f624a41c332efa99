#pragma once

#include <cstddef>

// An intrusive node of a circular doubly linked list, carrying a back pointer to the object that
// embeds it. Unlinked nodes have null links, so membership is one pointer test. Not copyable:
// neighbours point at the node's address.
template<class T> class ListNode
{
public:
    explicit ListNode(T* owner = nullptr)
        : m_Owner(owner)
    {
    }
    ListNode(const ListNode&) = delete;
    ListNode& operator=(const ListNode&) = delete;
    ~ListNode() { RemoveFromList(); }

    bool IsInList() const { return m_Prev != nullptr; }
    T* GetOwner() const { return m_Owner; }
    void SetOwner(T* owner) { m_Owner = owner; }
    ListNode* GetNext() const { return m_Next; }
    ListNode* GetPrev() const { return m_Prev; }

    void RemoveFromList()
    {
        if (m_Prev == nullptr)
            return;
        m_Prev->m_Next = m_Next;
        m_Next->m_Prev = m_Prev;
        m_Prev = nullptr;
        m_Next = nullptr;
    }

    // Links this node just before position (position may be a list's sentinel: then at the end).
    void InsertBefore(ListNode& position)
    {
        RemoveFromList();
        m_Next = &position;
        m_Prev = position.m_Prev;
        m_Prev->m_Next = this;
        position.m_Prev = this;
    }

private:
    template<class> friend class List;
    ListNode* m_Prev = nullptr;
    ListNode* m_Next = nullptr;
    T* m_Owner;
};

// A circular list around a sentinel node. Destroying the list unlinks its members.
template<class T> class List
{
public:
    List()
    {
        m_Root.m_Prev = &m_Root;
        m_Root.m_Next = &m_Root;
    }
    List(const List&) = delete;
    List& operator=(const List&) = delete;
    ~List() { clear(); }

    bool empty() const { return m_Root.m_Next == &m_Root; }
    void push_back(ListNode<T>& node) { node.InsertBefore(m_Root); }
    void push_front(ListNode<T>& node) { node.InsertBefore(*m_Root.m_Next); }

    void clear()
    {
        while (!empty())
            m_Root.m_Next->RemoveFromList();
    }

    // Iteration: for (ListNode<T>* n = list.First(); n != list.End(); n = n->GetNext()).
    ListNode<T>* First() const { return m_Root.m_Next; }
    const ListNode<T>* End() const { return &m_Root; }

    size_t size() const
    {
        size_t count = 0;
        for (const ListNode<T>* node = First(); node != End(); node = node->GetNext())
            ++count;
        return count;
    }

private:
    ListNode<T> m_Root;
};
