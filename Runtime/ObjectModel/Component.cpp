/*
 * Lets a component act through the game object that owns it: naming and message dispatch are
 * passed on to m_GameObject, and a detached component falls back to its class name or does
 * nothing. The consistency check repairs a one-sided link, where the component knows its owner but
 * the owner's list lacks it. Reference marking reports the owner alone.
 */
#include "Runtime/ObjectModel/Component.h"

#include "Runtime/CoreServices/Logging/LogEntry.h"
#include "Runtime/CoreServices/Strings/StringFormat.h"
#include "Runtime/ObjectModel/ClassRegistry.h"
#include "Runtime/ObjectModel/GameObject.h"
#include "Runtime/Serialization/Transfer/TransferInstantiation.h"
#include "Runtime/Serialization/UnloadUnusedAssets.h"

namespace Radir
{
RADIR_IMPLEMENT_OBJECT_CLASS(Component)
RADIR_IMPLEMENT_RUN_TRANSFER(Component)

Component::Component(MemoryLabel label, ObjectCreationMode mode)
    : EditorExtension(label, mode)
{
}

Component::~Component() = default;

const char* Component::GetName() const
{
    return m_GameObject != nullptr ? m_GameObject->GetName() : GetClassName();
}

void Component::SetName(const char* name)
{
    if (m_GameObject != nullptr)
        m_GameObject->SetName(name);
}

void Component::CheckConsistency()
{
    // -1 means that the owner's list lacks this component; a detached component has no link to
    // repair.
    if (m_GameObject == nullptr || m_GameObject->GetComponentIndex(this) != -1)
        return;
    const CoreString message
        = FormatString("CheckConsistency: GameObject does not reference component %s. Fixing.", GetClassName());
    RADIR_LOG_ERROR_OBJECT(message.c_str(), m_GameObject->GetInstanceID());
    m_GameObject->AttachComponent(*this);
}

void Component::MarkDependencies(GCMarkingContext& context) const
{
    if (m_GameObject != nullptr)
        GCMarkInstanceID(m_GameObject->GetInstanceID(), context);
}

void Component::DispatchMessage(const NativeMessage& message, MessageArgument& argument)
{
    if (m_GameObject != nullptr)
        m_GameObject->DispatchMessage(message, argument);
}

void Component::DispatchMessage(const NativeMessage& message)
{
    // Lives for this call only, so whatever a receiver writes into it is lost to the caller.
    MessageArgument argument;
    DispatchMessage(message, argument);
}
} // namespace Radir
