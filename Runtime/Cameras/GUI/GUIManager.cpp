/*
 * Owns the single GUI manager and turns its queue of registration changes into the set of element
 * ids that layers read.
 */
#include "Runtime/Cameras/GUI/GUIManager.h"

namespace
{
GUIManager* gGUIManager = nullptr;
} // namespace

void GUIManager::Create()
{
    if (gGUIManager == nullptr)
        gGUIManager = new GUIManager();
}

void GUIManager::Destroy()
{
    delete gGUIManager;
    gGUIManager = nullptr;
}

GUIManager* GUIManager::Get()
{
    return gGUIManager;
}

void GUIManager::ApplyPendingChanges()
{
    // Replayed in order, so the last request for an id wins: add, remove, add leaves it
    // registered. Repeated adds and removals of absent ids have no effect.
    for (const PendingChange& change : m_Pending)
    {
        if (change.add)
            m_Elements.insert(change.instanceID);
        else
            m_Elements.erase(change.instanceID);
    }
    m_Pending.clear();
}
