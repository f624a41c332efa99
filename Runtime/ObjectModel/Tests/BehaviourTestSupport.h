#pragma once

#include "Runtime/ObjectModel/Behaviour.h"
#include "Runtime/ObjectModel/Tests/HierarchyTestSupport.h"

#include <functional>
#include <string>
#include <vector>

// A script-like behaviour: joins the update, fixed-update and late-update managers with its
// execution order, notes every call as "name:stage" and may run test code in Update. Its one
// reference field lets cloning tests watch references being remapped.
class TestBehaviour : public Behaviour
{
    RADIR_OBJECT_CLASS(TestBehaviour, Behaviour, 310)

public:
    TestBehaviour(MemoryLabel label, ObjectCreationMode mode);

    void Update() override;
    void FixedUpdate() override;
    void LateUpdate() override;
    void AddToManager() override;
    void RemoveFromManager() override;
    RADIR_DECLARE_RUN_TRANSFER

    template<class TransferFunction> void Transfer(TransferFunction& transfer);

    int executionOrder = 0;
    int addCount = 0;
    int removeCount = 0;
    int32_t value = 0;
    Object* reference = nullptr;
    TransferFlags lastReadFlags = 0;
    std::function<void()> onUpdate;

private:
    BehaviourListNode m_UpdateNode;
    BehaviourListNode m_FixedUpdateNode;
    BehaviourListNode m_LateUpdateNode;
};

template<class TransferFunction> void TestBehaviour::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(value, "value");
    TransferObjectPointer(transfer, reference, "reference", 0);
    if constexpr (TransferFunction::kIsReading)
        lastReadFlags = transfer.GetFlags();
}

// Hierarchy tests with the update managers alive and the test behaviour registered.
class BehaviourTest : public HierarchyTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    TestBehaviour& AddBehaviour(Radir::GameObject& gameObject, int executionOrder = 0);
    // "name:stage" events only.
    static std::string Calls(const char* stage);
};
