/*
 * Starts a coroutine each time the component is enabled and hands its object to the pool when the
 * wait is over. The enumerator steps through three states: the first MoveNext asks for the wait,
 * get_Current supplies it, and the second MoveNext recycles.
 */
#include "Game/Play/Effects/DespawnAfterDelay.h"

#include "Game/Flow/DescribeEnumerator.h"
#include "Game/GameNames.h"
#include "Game/Play/ObjectPoolManager.h"
#include "Platform/ScriptingRuntime/ClassLibrary/SystemExceptions.h"
#include "Platform/ScriptingRuntime/Exception.h"
#include "ScriptApi/Core/YieldInstructions.h"

namespace Game
{
namespace
{
enum WaitState : int32_t
{
    // Must stay zero: OnEnable sets only the owner and counts on a new wait beginning in this
    // state.
    kWaitStarting = 0,
    kWaiting = 1,
    kWaitDone = 2,
};
} // namespace

void DespawnAfterDelay::OnEnable()
{
    auto* wait = managed::New<DespawnWait>();
    wait->owner = this;
    StartCoroutine(reinterpret_cast<managed::IEnumerator*>(wait));
}

bool DespawnWait::MoveNext()
{
    if (state == kWaitStarting)
    {
        state = kWaiting;
        return true;
    }
    if (state == kWaiting)
    {
        // Marked done before recycling, so a further MoveNext returns false and cannot recycle the
        // object twice.
        state = kWaitDone;
        if (owner != nullptr)
            ObjectPoolManager::Recycle(owner->get_gameObject());
    }
    return false;
}

managed::Object* DespawnWait::get_Current()
{
    return state == kWaiting && owner != nullptr ? RadirEngine::WaitForSeconds::New(owner->delay) : nullptr;
}

void DespawnWait::Reset()
{
    managed::Raise(managed::ClassOf<managed::NotSupportedException>(), "A despawn wait cannot be restarted.");
}

RADIR_MANAGED_CLASS(DespawnAfterDelay, RadirEngine::MonoBehaviour, kGameNamespace, "DespawnAfterDelay")
{
    RADIR_FIELD(delay);
    RADIR_CONSTRUCTOR(Construct);
    RADIR_METHOD(OnEnable).Private();
}

RADIR_MANAGED_CLASS(DespawnWait, managed::Object, kGameNamespace, "DespawnWait")
{
    DescribeEnumerator(builder);
    RADIR_FIELD(owner).Private();
    RADIR_FIELD(state).Private();
}
} // namespace Game
