#include "Runtime/ObjectModel/Tests/BehaviourTestSupport.h"

#include "Runtime/ObjectModel/BehaviourManager.h"
#include "Runtime/ObjectModel/ClassRegistry.h"
#include "Runtime/Serialization/Transfer/TransferInstantiation.h"

RADIR_IMPLEMENT_OBJECT_CLASS(TestBehaviour)
RADIR_IMPLEMENT_RUN_TRANSFER(TestBehaviour)

namespace
{
void Note(Object& object, const char* what)
{
    HierarchyTestEvents().push_back(std::string(object.GetName()) + ":" + what);
}
} // namespace

TestBehaviour::TestBehaviour(MemoryLabel label, ObjectCreationMode mode)
    : Behaviour(label, mode)
    , m_UpdateNode(this)
    , m_FixedUpdateNode(this)
    , m_LateUpdateNode(this)
{
}

void TestBehaviour::Update()
{
    Note(*this, "update");
    if (onUpdate)
        onUpdate();
}

void TestBehaviour::FixedUpdate()
{
    Note(*this, "fixed");
}

void TestBehaviour::LateUpdate()
{
    Note(*this, "late");
}

void TestBehaviour::AddToManager()
{
    ++addCount;
    GetBehaviourManager()->AddBehaviour(m_UpdateNode, executionOrder);
    GetFixedBehaviourManager()->AddBehaviour(m_FixedUpdateNode, executionOrder);
    GetLateBehaviourManager()->AddBehaviour(m_LateUpdateNode, executionOrder);
}

void TestBehaviour::RemoveFromManager()
{
    ++removeCount;
    BaseBehaviourManager::RemoveBehaviour(m_UpdateNode);
    BaseBehaviourManager::RemoveBehaviour(m_FixedUpdateNode);
    BaseBehaviourManager::RemoveBehaviour(m_LateUpdateNode);
}

void BehaviourTest::SetUp()
{
    static bool registered = false;
    if (!registered)
    {
        RegisterClassCallbacks(TestBehaviour::kClassID, &TestBehaviour::RegisterClass);
        registered = true;
    }
    HierarchyTest::SetUp();
    Behaviour::InitializeClass();
}

void BehaviourTest::TearDown()
{
    HierarchyTest::TearDown();
    Behaviour::CleanupClass();
}

TestBehaviour& BehaviourTest::AddBehaviour(Radir::GameObject& gameObject, int executionOrder)
{
    TestBehaviour& behaviour = Make<TestBehaviour>();
    behaviour.executionOrder = executionOrder;
    gameObject.AttachComponent(behaviour);
    return behaviour;
}

std::string BehaviourTest::Calls(const char* stage)
{
    return EventsWith(std::string(":") + stage);
}
