/*
 * Parameter, layer and state calls of the Animator, passed on to the controller playables found
 * under its root playable. Each call first makes sure that the shared playable list is filled,
 * then works on the whole list or on its first entry. Names are hashed to signed ids, which are
 * cast back to unsigned before they reach a playable.
 */
#include "Runtime/Animator/Component/Animator.h"
#include "Runtime/Animator/Playables/AnimatorControllerPlayable.h"
#include "Runtime/CoreServices/Hashing/CRC32.h"

#include <cstring>

int32_t Animator::StringToHash(const char* name)
{
    if (name == nullptr)
        return 0;
    const uint32_t crc = CRCDone(UpdateCRC32(CRCBegin(), name, std::strlen(name)));
    // The cast keeps the bits, so a hash with the top bit set comes out negative: 0xFFFFFFFF
    // becomes -1, and uint32_t(id) in the setters restores it.
    return static_cast<int32_t>(crc);
}

// True means only that a root exists; the list may still be empty afterwards. Callers that index
// entry 0 must therefore test for emptiness as well.
bool Animator::CollectControllerPlayablesOfRoot()
{
    if (m_RootPlayable == nullptr)
        return false;
    // The graph is walked only while the list is empty; later calls reuse the collected pointers.
    if (m_ControllerPlayables.empty())
        m_RootPlayable->CollectControllerPlayables(m_ControllerPlayables);
    return true;
}

uint32_t Animator::SetFloat(int32_t id, float value)
{
    if (!CollectControllerPlayablesOfRoot())
        return kParameterNoPlayable;
    uint32_t code = 0;
    // Every playable gets the value even if an earlier one reported a problem. Equal codes merge
    // into themselves (4 | 4 = 4), different ones into a sum that matches no single code. With an
    // empty list the result stays 0.
    for (AnimatorControllerPlayable* playable : m_ControllerPlayables)
        code |= playable->SetFloat(uint32_t(id), value);
    return code;
}

uint32_t Animator::SetBool(int32_t id, bool value)
{
    if (!CollectControllerPlayablesOfRoot())
        return kParameterNoPlayable;
    uint32_t code = 0;
    for (AnimatorControllerPlayable* playable : m_ControllerPlayables)
        code |= playable->SetBool(uint32_t(id), value);
    return code;
}

// The getter and the trigger calls ask only the first controller playable.
uint32_t Animator::GetBool(int32_t id, bool& value)
{
    // Set before the early return, so the caller reads a defined false when there is no playable.
    value = false;
    if (!CollectControllerPlayablesOfRoot() || m_ControllerPlayables.empty())
        return kParameterNoPlayable;
    return m_ControllerPlayables[0]->GetBool(uint32_t(id), value);
}

uint32_t Animator::SetTrigger(int32_t id)
{
    if (!CollectControllerPlayablesOfRoot() || m_ControllerPlayables.empty())
        return kParameterNoPlayable;
    return m_ControllerPlayables[0]->SetTrigger(uint32_t(id));
}

uint32_t Animator::ResetTrigger(int32_t id)
{
    if (!CollectControllerPlayablesOfRoot() || m_ControllerPlayables.empty())
        return kParameterNoPlayable;
    return m_ControllerPlayables[0]->ResetTrigger(uint32_t(id));
}

void Animator::SetLayerWeight(int32_t layer, float weight)
{
    if (!CollectControllerPlayablesOfRoot())
        return;
    for (AnimatorControllerPlayable* playable : m_ControllerPlayables)
        playable->SetLayerWeight(layer, weight);
}

void Animator::Play(int32_t layer, int32_t stateNameHash, float normalizedTime)
{
    if (m_Controller.GetInstanceID() == 0 || m_OwnControllerPlayable == nullptr)
        return;
    CollectControllerPlayablesOfRoot();
    for (AnimatorControllerPlayable* playable : m_ControllerPlayables)
        playable->GotoState(layer, uint32_t(stateNameHash), normalizedTime, 0.0f, 0.0f);
}
