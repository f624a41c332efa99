/*
 * Keeps one list of command buffers per event and runs an event's list in the order in which
 * buffers were added. Each entry owns one reference: Add takes it, and Remove, ClearEvent and the
 * destructor give it back. Copying a set duplicates the buffers themselves, so the two sets share
 * none. Event numbers outside the range are ignored or give an empty result.
 */
#include "Runtime/RenderLoops/CommandBufferLists.h"

#include "Runtime/RenderLoops/RenderingCommandBuffer.h"

#include <algorithm>

// The clamped count is the bound for every index into m_Lists, so a count that is negative or too
// large cannot lead outside the array.
CommandBufferLists::CommandBufferLists(int eventCount)
    : m_EventCount(std::clamp(eventCount, 0, kMaxEvents))
{
}

CommandBufferLists::CommandBufferLists(const CommandBufferLists& source)
    : m_EventCount(source.m_EventCount)
{
    CopyFrom(source);
}

void CommandBufferLists::CopyFrom(const CommandBufferLists& source)
{
    // Without this check a self-copy would release its own buffers before reading them.
    if (&source == this)
        return;
    // Must run under the old event count. Going from 8 events to 3, the lists 3 to 7 would
    // otherwise keep their references.
    ReleaseAll();
    m_EventCount = source.m_EventCount;
    for (int event = 0; event < m_EventCount; ++event)
    {
        for (const RenderingCommandBuffer* buffer : source.m_Lists[event])
            m_Lists[event].push_back(RenderingCommandBuffer::CreateCopy(*buffer));
    }
}

CommandBufferLists::~CommandBufferLists()
{
    ReleaseAll();
}

const dynamic_array<RenderingCommandBuffer*>* CommandBufferLists::GetList(int event) const
{
    return event >= 0 && event < m_EventCount ? &m_Lists[event] : nullptr;
}

int CommandBufferLists::GetBufferCount(int event) const
{
    const dynamic_array<RenderingCommandBuffer*>* list = GetList(event);
    return list != nullptr ? int(list->size()) : 0;
}

int CommandBufferLists::GetTotalBufferCount() const
{
    int count = 0;
    for (int event = 0; event < m_EventCount; ++event)
        count += int(m_Lists[event].size());
    return count;
}

// Duplicates are allowed: a buffer added twice is held by two references and runs twice.
bool CommandBufferLists::Add(int event, RenderingCommandBuffer& buffer)
{
    if (event < 0 || event >= m_EventCount)
        return false;
    buffer.AddRef();
    m_Lists[event].push_back(&buffer);
    return true;
}

void CommandBufferLists::Remove(int event, const RenderingCommandBuffer& buffer)
{
    if (event < 0 || event >= m_EventCount)
        return;
    dynamic_array<RenderingCommandBuffer*>& list = m_Lists[event];
    // Walking backwards lets an erase shift only entries already visited. Removing A from A, B, A
    // drops index 2, then index 0, and leaves B.
    for (size_t i = list.size(); i-- > 0;)
    {
        if (list[i] != &buffer)
            continue;
        RenderingCommandBuffer* entry = list[i];
        list.erase(list.begin() + std::ptrdiff_t(i));
        entry->Release(RenderingCommandBuffer::kLabel);
    }
}

void CommandBufferLists::RemoveFromAll(const RenderingCommandBuffer& buffer)
{
    for (int event = 0; event < m_EventCount; ++event)
        Remove(event, buffer);
}

void CommandBufferLists::ClearEvent(int event)
{
    if (event < 0 || event >= m_EventCount)
        return;
    dynamic_array<RenderingCommandBuffer*> list;
    // The list is emptied before any reference is dropped, so it never shows a buffer that may
    // already be destroyed.
    list.swap(m_Lists[event]);
    for (RenderingCommandBuffer* buffer : list)
        buffer->Release(RenderingCommandBuffer::kLabel);
}

void CommandBufferLists::ReleaseAll()
{
    for (int event = 0; event < m_EventCount; ++event)
        ClearEvent(event);
}

void CommandBufferLists::Execute(int event, ShaderPassContext& globals) const
{
    const dynamic_array<RenderingCommandBuffer*>* list = GetList(event);
    if (list == nullptr || list->empty())
        return;
    // A buffer's own commands cannot change the list, but a plug-in callback could: run a
    // counted snapshot.
    dynamic_array<RenderingCommandBuffer*> running(*list);
    // All references are taken before the first buffer runs, so a callback that removes a later
    // buffer cannot destroy it before its turn.
    for (RenderingCommandBuffer* buffer : running)
        buffer->AddRef();
    for (RenderingCommandBuffer* buffer : running)
        buffer->Execute(globals);
    for (RenderingCommandBuffer* buffer : running)
        buffer->Release(RenderingCommandBuffer::kLabel);
}

void CommandBufferLists::ReleaseTemporaryRTs() const
{
    for (int event = 0; event < m_EventCount; ++event)
    {
        for (RenderingCommandBuffer* buffer : m_Lists[event])
            buffer->ReleaseTemporaryRTs();
    }
}
