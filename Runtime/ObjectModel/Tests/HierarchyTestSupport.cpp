/*
 * Gives hierarchy tests a process-wide list of text events and a component that writes to it.
 * Events arrive by two paths: the component's overridden virtual calls, and RecordMessage, which
 * the dispatch table calls for the messages registered in SetUp. Both paths end in Note, so the
 * list keeps the order in which things happened. The table must be created, given its callbacks
 * and built in that order, and TearDown destroys the tracked objects while the table still exists.
 */
#include "Runtime/ObjectModel/Tests/HierarchyTestSupport.h"

#include "Runtime/ObjectModel/ClassRegistry.h"
#include "Runtime/ObjectModel/MessageDispatchTable.h"
#include "Runtime/ObjectModel/NativeMessages.h"

#include <algorithm>

RADIR_IMPLEMENT_OBJECT_CLASS(ProbeComponent)

std::vector<std::string>& HierarchyTestEvents()
{
    static std::vector<std::string> events;
    return events;
}

namespace
{
void Note(Object& object, const std::string& what)
{
    HierarchyTestEvents().push_back(std::string(object.GetName()) + ":" + what);
}

// The suffix follows the parameter type: an int message gives "name:message:value", one that
// carries a component gives "name:message:ClassName", and others get none. The component pointer
// is dereferenced, so it must not be null.
void RecordMessage(Object* receiver, int messageID, MessageArgument& argument)
{
    std::string what = GetMessageDispatchTable()->GetMessageName(messageID);
    if (argument.parameterType == kMessageParameterInt)
        what += ":" + std::to_string(argument.value.intValue);
    else if (argument.parameterType == Radir::Component::kClassID)
        what += ":" + std::string(static_cast<Object*>(argument.value.pointerValue)->GetClassName());
    Note(*receiver, what);
    auto& probe = static_cast<ProbeComponent&>(*receiver);
    // The event is already in the list here, so whatever the callback causes is recorded after it.
    if (messageID == kTransformChanged.messageID && probe.onTransformChanged)
        probe.onTransformChanged(probe);
}
} // namespace

void ProbeComponent::OnAfterLoad(AwakeFromLoadMode mode)
{
    Note(*this, "awake:" + std::to_string(mode));
    if (onAfterLoad)
        onAfterLoad(*this);
}

void ProbeComponent::Deactivate(Radir::DeactivateOperation operation)
{
    Note(*this, "deactivate:" + std::to_string(operation));
    if (onDeactivate)
        onDeactivate(*this);
}

void ProbeComponent::OnMessageInterestChanged(uint32_t mask)
{
    Note(*this, "interest:" + std::to_string(mask));
}

void ProbeComponent::OnBeforeDestroy()
{
    Note(*this, "beforeDestroy");
}

std::vector<std::string>& HierarchyTest::Events()
{
    return HierarchyTestEvents();
}

void HierarchyTest::SetUp()
{
    // Class callbacks are registered once per process, while the remaining steps run again for
    // each test.
    static bool registered = false;
    if (!registered)
    {
        RegisterClassCallbacks(ProbeComponent::kClassID, &ProbeComponent::RegisterClass);
        registered = true;
    }
    FreshObjectModelTest::SetUp();
    CreateMessageDispatchTable();
    for (const NativeMessage* message : {&kTransformChanged, &kTransformParentChanged, &kTransformChildrenChanged,
             &kBeforeTransformParentChanged, &kLayersChanged, &kDidRemoveComponent})
        RegisterMessageCallback(ProbeComponent::kClassID, *message, &RecordMessage, message->parameterType);
    BuildMessageDispatchTable();
    // The list outlives the fixture, so events noted while an earlier test was torn down are
    // dropped here.
    ClearEvents();
}

void HierarchyTest::TearDown()
{
    // Newest objects go first. An object that a test has already destroyed must have been passed
    // to Forget, or its stale pointer would be destroyed again here.
    for (auto it = m_Objects.rbegin(); it != m_Objects.rend(); ++it)
        DestroyObjectNow(*it);
    m_Objects.clear();
    CleanupMessageDispatchTable();
    FreshObjectModelTest::TearDown();
}

Radir::GameObject& HierarchyTest::MakeGameObject(const char* name, Transform* father, bool active)
{
    Radir::GameObject& gameObject = Make<Radir::GameObject>();
    gameObject.Reset();
    gameObject.SetName(name);
    Transform& transform = Make<Transform>();
    transform.Reset();
    gameObject.AttachComponent(transform);
    if (father != nullptr)
        transform.SetParent(father, kSetParentKeepLocalPose);
    if (active)
        gameObject.Activate();
    return gameObject;
}

ProbeComponent& HierarchyTest::AddProbe(Radir::GameObject& gameObject)
{
    ProbeComponent& probe = Make<ProbeComponent>();
    gameObject.AttachComponent(probe);
    return probe;
}

void HierarchyTest::Forget(Object* object)
{
    // Only pointer values are compared, so the object may already be gone; an untracked pointer
    // changes nothing.
    m_Objects.erase(std::remove(m_Objects.begin(), m_Objects.end(), object), m_Objects.end());
}

std::string HierarchyTest::JoinedEvents() const
{
    std::string joined;
    for (const std::string& event : HierarchyTestEvents())
        joined += (joined.empty() ? "" : " ") + event;
    return joined;
}

std::string HierarchyTest::EventsWith(const std::string& text)
{
    std::string joined;
    for (const std::string& event : HierarchyTestEvents())
    {
        if (event.find(text) != std::string::npos)
            joined += (joined.empty() ? "" : " ") + event;
    }
    return joined;
}
