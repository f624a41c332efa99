/*
 * Keeps counted references to command buffers in one list per event and runs them on request. Add
 * takes a reference, and every path that drops an entry ends in ReleaseCommandBuffer, so
 * references and entries stay in step. Removal and execution are arranged so that a list may
 * change while buffers are being released or run.
 */
#include "Runtime/Cameras/Camera/CommandBufferLists.h"

#include "Runtime/Cameras/Camera/CameraRenderLoop.h"

#include <algorithm>

// The buffers are the render loops' (above this library): every use goes through their hooks.
namespace
{
void ReleaseCommandBuffer(RenderingCommandBuffer& buffer)
{
    if (GetRenderLoopHooks().releaseCommandBuffer != nullptr)
        GetRenderLoopHooks().releaseCommandBuffer(buffer);
}
} // namespace

// The clamp keeps every later loop up to m_EventCount inside the fixed array of kMaxEvents lists.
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
    if (&source == this)
        return;
    ReleaseAll();
    // Taken over even when no copy hook is installed; the lists are then left empty but accept the
    // source's events.
    m_EventCount = source.m_EventCount;
    const RenderLoopHooks& hooks = GetRenderLoopHooks();
    if (hooks.copyCommandBuffer == nullptr)
        return;
    for (int event = 0; event < m_EventCount; ++event)
    {
        // No retain here: the list takes over the reference that the new buffer comes with, and
        // drops it on removal like any other.
        for (const RenderingCommandBuffer* buffer : source.m_Lists[event])
            m_Lists[event].push_back(hooks.copyCommandBuffer(*buffer));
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

bool CommandBufferLists::Add(int event, RenderingCommandBuffer& buffer)
{
    if (event < 0 || event >= m_EventCount || GetRenderLoopHooks().retainCommandBuffer == nullptr)
        return false;
    GetRenderLoopHooks().retainCommandBuffer(buffer);
    m_Lists[event].push_back(&buffer);
    return true;
}

void CommandBufferLists::Remove(int event, const RenderingCommandBuffer& buffer)
{
    if (event < 0 || event >= m_EventCount)
        return;
    dynamic_array<RenderingCommandBuffer*>& list = m_Lists[event];
    // Walking backwards keeps the indices still to visit valid after an erase: removing A from [A,
    // B, A] visits 2, 1, 0 and leaves [B].
    for (size_t i = list.size(); i-- > 0;)
    {
        if (list[i] != &buffer)
            continue;
        RenderingCommandBuffer* entry = list[i];
        // Erased before the release, so the list never holds a pointer to a buffer whose last
        // reference is gone.
        list.erase(list.begin() + std::ptrdiff_t(i));
        ReleaseCommandBuffer(*entry);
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
    // The member list is already empty when the first release runs, so nothing reached from a
    // release can find a half-cleared list.
    list.swap(m_Lists[event]);
    for (RenderingCommandBuffer* buffer : list)
        ReleaseCommandBuffer(*buffer);
}

void CommandBufferLists::ReleaseAll()
{
    for (int event = 0; event < m_EventCount; ++event)
        ClearEvent(event);
}

void CommandBufferLists::Execute(int event, ShaderPassContext& globals) const
{
    const dynamic_array<RenderingCommandBuffer*>* list = GetList(event);
    const RenderLoopHooks& hooks = GetRenderLoopHooks();
    if (list == nullptr || list->empty() || hooks.executeCommandBuffer == nullptr
        || hooks.retainCommandBuffer == nullptr)
        return;
    // A buffer's own commands cannot change the list, but a plug-in callback could: run a
    // counted snapshot.
    dynamic_array<RenderingCommandBuffer*> running(*list);
    // All are retained before the first one runs, so a buffer removed by an earlier one stays
    // alive and still executes. One added meanwhile waits for the next call.
    for (RenderingCommandBuffer* buffer : running)
        hooks.retainCommandBuffer(*buffer);
    for (RenderingCommandBuffer* buffer : running)
        hooks.executeCommandBuffer(*buffer, globals);
    for (RenderingCommandBuffer* buffer : running)
        ReleaseCommandBuffer(*buffer);
}

void CommandBufferLists::ReleaseTemporaryRTs() const
{
    const RenderLoopHooks& hooks = GetRenderLoopHooks();
    if (hooks.releaseCommandBufferTemporaries == nullptr)
        return;
    // This walks the lists themselves, not a snapshot as Execute does, so the hook must not add or
    // remove entries.
    for (int event = 0; event < m_EventCount; ++event)
    {
        for (RenderingCommandBuffer* buffer : m_Lists[event])
            hooks.releaseCommandBufferTemporaries(*buffer);
    }
}
