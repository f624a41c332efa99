/*
 * Walks the managed object graph with a visited set and a stack of objects still to scan, and
 * hands matching objects to a callback in batches. Begin holds off collections and creates the
 * state, then any number of root and static walks share it, so an object reached from several of
 * them is reported once. End delivers the last partial batch, frees the walk and lets collections
 * resume.
 */
#include "Platform/ScriptingRuntime/Liveness.h"

#include "Platform/ScriptingRuntime/Array.h"
#include "Platform/ScriptingRuntime/Class.h"
#include "Platform/ScriptingRuntime/Field.h"
#include "Platform/ScriptingRuntime/Heap.h"
#include "Platform/ScriptingRuntime/Registry.h"

#define GC_THREADS
#include <gc/gc.h>

#include <unordered_set>
#include <vector>

namespace managed
{
struct LivenessWalk::State
{
    Class* filter;
    size_t maximumCount;
    ReportCallback report;
    void* userData;
    WorldCallback worldStarted;
    std::unordered_set<const Object*> visited;
    std::vector<Object*> pending;
    std::vector<Object*> batch;

    // Objects are marked as visited when queued, not when scanned, so cycles end and no object is
    // queued twice.
    void Push(Object* object)
    {
        // Only objects of the collected heap are followed: a reference field holding anything else
        // is not a managed object.
        if (object == nullptr || GC_base(object) != object || !visited.insert(object).second)
            return;
        pending.push_back(object);
    }

    // Reference offsets count from the start of an object, header included. Values inside arrays
    // or static storage have no header, so callers pass its size as the bias: with a 16-byte
    // header, offset 24 means byte 8 of the value.
    void PushAt(const char* base, const std::vector<uint32_t>& offsets, size_t bias)
    {
        for (uint32_t offset : offsets)
            Push(*reinterpret_cast<Object* const*>(base + offset - bias));
    }

    void Scan(Object* object)
    {
        const Class* klass = object->klass;
        if (!klass->IsArray())
        {
            PushAt(reinterpret_cast<const char*>(object), klass->GetReferenceOffsets(), 0);
            return;
        }
        auto* array = static_cast<Array*>(object);
        const Class* element = klass->GetElementClass();
        uint32_t length = array->GetLength();
        if (!element->IsValueType())
        {
            for (uint32_t i = 0; i < length; ++i)
                Push(array->GetRef(i));
        }
        else if (element->HasReferences())
        {
            size_t size = static_cast<size_t>(element->GetValueSize());
            for (uint32_t i = 0; i < length; ++i)
                PushAt(array->GetElements() + i * size, element->GetReferenceOffsets(), sizeof(Object));
        }
    }

    // An explicit stack replaces recursion, so a long linked list can't exhaust the thread's
    // stack.
    void Drain()
    {
        while (!pending.empty())
        {
            Object* object = pending.back();
            pending.pop_back();
            if (object->klass->HasParent(filter))
            {
                batch.push_back(object);
                if (batch.size() >= maximumCount)
                    Flush();
            }
            Scan(object);
        }
    }

    void Flush()
    {
        if (!batch.empty() && report != nullptr)
            report(batch.data(), static_cast<int>(batch.size()), userData);
        batch.clear();
    }
};

LivenessWalk* LivenessWalk::Begin(Class* filter, int maximumCount, ReportCallback report, void* userData,
    WorldCallback worldStopped, WorldCallback worldStarted)
{
    Heap::Disable();
    if (worldStopped != nullptr)
        worldStopped();
    // A maximum of zero or less becomes 1, which reports each match by itself.
    auto* state = new State {
        filter, maximumCount > 0 ? static_cast<size_t>(maximumCount) : 1, report, userData, worldStarted, {}, {}, {}};
    return new LivenessWalk(state);
}

void LivenessWalk::FromRoot(Object* root)
{
    m_state->Push(root);
    m_state->Drain();
}

void LivenessWalk::FromStatics()
{
    Registry::ForEachClass(
        [this](Class* klass)
        {
            for (const Field* field : klass->GetFields())
            {
                // Fields without a static address, such as instance fields, are skipped. A static
                // of a value type is no object itself, but the references inside it are roots.
                const char* address = static_cast<const char*>(field->GetStaticAddress());
                if (address == nullptr)
                    continue;
                const Type* type = field->GetType();
                if (type->IsReference())
                    m_state->Push(*reinterpret_cast<Object* const*>(address));
                else if (type->GetClass()->IsValueType())
                    m_state->PushAt(address, type->GetClass()->GetReferenceOffsets(), sizeof(Object));
            }
        });
    m_state->Drain();
}

void LivenessWalk::End(LivenessWalk* walk)
{
    if (walk == nullptr)
        return;
    walk->m_state->Flush();
    // Copied out first because deleting the walk frees the state that holds it. Collections are
    // enabled last, the reverse of the order in Begin.
    WorldCallback worldStarted = walk->m_state->worldStarted;
    delete walk;
    if (worldStarted != nullptr)
        worldStarted();
    Heap::Enable();
}

LivenessWalk::~LivenessWalk()
{
    delete m_state;
}

} // namespace managed
