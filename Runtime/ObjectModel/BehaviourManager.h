#pragma once

#include "Runtime/ObjectModel/BaseBehaviourManager.h"

// The four update managers differ only in the stage that runs them and the operation they call:
//   FixedBehaviourManager  each fixed step          Behaviour::FixedUpdate
//   BehaviourManager       update stage            Behaviour::Update
//   LateBehaviourManager   late-update stage       Behaviour::LateUpdate
//   UpdateManager          after script messages   Behaviour::Update
class FixedBehaviourManager final : public BaseBehaviourManager
{
public:
    void Update() override { RunPass(&Behaviour::FixedUpdate); }
};

class BehaviourManager final : public BaseBehaviourManager
{
public:
    void Update() override { RunPass(&Behaviour::Update); }
};

class LateBehaviourManager final : public BaseBehaviourManager
{
public:
    void Update() override { RunPass(&Behaviour::LateUpdate); }
};

class UpdateManager final : public BaseBehaviourManager
{
public:
    void Update() override { RunPass(&Behaviour::Update); }
};

// The singletons, null outside the Behaviour class's lifetime.
FixedBehaviourManager* GetFixedBehaviourManager();
BehaviourManager* GetBehaviourManager();
LateBehaviourManager* GetLateBehaviourManager();
UpdateManager* GetUpdateManager();

// Behaviour::InitializeClass and Behaviour::CleanupClass.
void CreateBehaviourManagers();
void DestroyBehaviourManagers();
