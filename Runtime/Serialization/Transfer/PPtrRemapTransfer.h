/*
 * Walks an object's data through the same Transfer calls as the other transfers, but reacts only
 * to references and descends into containers, pairs and nested types to find them. Types that
 * cannot hold a reference are dropped at compile time. Meta flags gather on a stack along the way
 * down, so the functor sees those of the enclosing fields combined with the reference's own.
 */
#pragma once

#include "Runtime/CoreServices/Containers/dynamic_array.h"
#include "Runtime/Serialization/Transfer/GenerateIDFunctor.h"
#include "Runtime/Serialization/Transfer/TransferBase.h"

// Visits only the object references of an object, handing each to a GenerateIDFunctor together
// with the meta flags in force, and optionally stores the ids it returns.
class PPtrRemapTransfer
{
public:
    // Both stay false even with write-back on, so a Transfer method that branches on them treats
    // this visit as neither loading nor saving.
    static constexpr bool kIsReading = false;
    static constexpr bool kIsWriting = false;

    PPtrRemapTransfer(GenerateIDFunctor& functor, bool writeBack, TransferFlags flags = 0)
        : m_Flags(flags)
        , m_Functor(&functor)
        , m_MetaFlagStack(kMemSerialization)
        , m_WriteBack(writeBack)
    {
        // The bottom entry means no flags. It keeps back() valid for the first push and for the
        // pop that matches it.
        m_MetaFlagStack.push_back(0);
    }

    TransferFlags GetFlags() const { return m_Flags; }
    void* GetUserData() const { return m_UserData; }
    void SetUserData(void* data) { m_UserData = data; }
    bool IsWritingBack() const { return m_WriteBack; }
    TransferMetaFlags GetMetaFlags() const { return m_MetaFlags; }

    // Flags add to those already in force: pushing 1 and then 4 hands 5 to the functor, and one
    // pop brings back 1. Each push needs its own pop.
    void PushMetaFlag(TransferMetaFlags flags)
    {
        m_MetaFlags = flags | m_MetaFlagStack.back();
        m_MetaFlagStack.push_back(m_MetaFlags);
    }
    void PopMetaFlag()
    {
        m_MetaFlagStack.pop_back();
        // m_MetaFlags mirrors the top of the stack, so it has to be refreshed after the pop.
        m_MetaFlags = m_MetaFlagStack.back();
    }

    void SetVersion(int) { }
    void Align() { }

    template<class T> void Transfer(T& data, const char* /*name*/, TransferMetaFlags meta = 0)
    {
        // Discards the whole body for such types, which therefore need no Transfer method of their
        // own.
        if constexpr (!MayHoldReferences<T>())
            return;
        else if constexpr (IsMapType<T>::value)
        {
            // Pushing 0 would only repeat the top entry, so the stack is left alone; the pop below
            // tests the same condition to stay balanced.
            if (meta != 0)
                PushMetaFlag(meta);
            TransferMapElements(data);
            if (meta != 0)
                PopMetaFlag();
        }
        else if constexpr (IsPairType<T>::value)
        {
            Transfer(data.first, "first");
            Transfer(data.second, "second");
        }
        else if constexpr (IsDynamicArrayType<T>::value)
        {
            if (meta != 0)
                PushMetaFlag(meta);
            // By reference, so that a remapped id lands in the array itself and not in a copy.
            for (auto& element : data)
                Transfer(element, "data");
            if (meta != 0)
                PopMetaFlag();
        }
        else if constexpr (IsPPtrType<T>::value)
        {
            if (meta != 0)
                PushMetaFlag(meta);
            // The functor is called even without write-back, which lets it collect references
            // while the object stays unchanged.
            const InstanceID remapped = m_Functor->GenerateInstanceID(data.GetInstanceID(), m_MetaFlags);
            if (m_WriteBack)
                data.SetInstanceID(remapped);
            if (meta != 0)
                PopMetaFlag();
        }
        else
        {
            if (meta != 0)
                PushMetaFlag(meta);
            // Comes back into this class for each member the type transfers, with the flags pushed
            // above still in force.
            data.Transfer(*this);
            if (meta != 0)
                PopMetaFlag();
        }
    }

    // Raw bytes carry no typed references, so both calls do nothing.
    void TransferTypelessSize(int32_t&, const char*, TransferMetaFlags = 0) { }
    void TransferTypelessBytes(int32_t, const void*) { }

private:
    template<class Map> void TransferMapElements(Map& data)
    {
        using Element = typename IsMapType<Map>::Element;
        using Key = typename Element::first_type;
        // Maps whose keys cannot hold references are updated in place, values included; the
        // rebuild is left for keys that may change.
        if (!MayHoldReferences<Key>() || !m_WriteBack)
        {
            // Nothing is stored back into a key here, so visiting it in place is safe.
            for (auto& element : data)
            {
                // The cast only removes the const of the map's key so that it fits Transfer's
                // parameter; no id is set on it in this branch.
                Transfer(const_cast<Key&>(element.first), "first");
                Transfer(element.second, "second");
            }
            return;
        }
        // Keys are immutable inside the map: the remapped pairs go into a new one, ordered by
        // the new keys.
        Map remapped(data.get_allocator());
        for (auto& element : data)
        {
            // Works on a copy, so the key can change while the source map keeps its order during
            // the loop.
            Element copy(element.first, element.second);
            Transfer(copy, "data");
            remapped.emplace(std::move(copy));
        }
        // Done after the loop, because replacing the contents earlier would disturb the iteration.
        // The old pairs are destroyed with the local map.
        data.swap(remapped);
    }

    TransferFlags m_Flags;
    void* m_UserData = nullptr;
    // Not owned; the functor must live as long as the transfer is used.
    GenerateIDFunctor* m_Functor;
    dynamic_array<TransferMetaFlags> m_MetaFlagStack;
    TransferMetaFlags m_MetaFlags = 0;
    bool m_WriteBack;
};
