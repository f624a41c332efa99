// libFuzzer entry over received view state: NetworkView::UnpackState of a view observing a
// transform, a rigidbody or a legacy animation, delta-compressed or not, fed a run of messages
// (initial states and updates, each against what the view last received). The first byte picks
// the observed kind (value % 3) and the mode (bit 2: unreliable); then each message is a flags byte
// (bit 0: an initial state), a length byte and its bytes. Built by radir_fuzz_target and run by
// scripts/fuzz, seeded with Fuzz/StateCorpus. Bad state must be dropped, never read past its end.
#include "Runtime/AnimationClips/Legacy/Animation.h"
#include "Runtime/LegacyNetwork/Fuzz/NetworkFuzzStart.h"
#include "Runtime/LegacyNetwork/NetworkMessages.h"
#include "Runtime/LegacyNetwork/NetworkView.h"
#include "Runtime/ObjectModel/GameObject.h"
#include "Runtime/ObjectModel/GameObjectUtility.h"
#include "Runtime/ObjectModel/Transform.h"
#include "Runtime/Physics3D/Rigidbody.h"

#include <algorithm>

namespace
{
constexpr const char* kObservedComponents[3] = {"Transform", "Rigidbody", "Animation"};
constexpr int kObservedClassIDs[3] = {Transform::kClassID, Rigidbody::kClassID, Animation::kClassID};
constexpr size_t kMaxMessages = 16;

// A fresh view for each input: what a view received last shapes how the next update reads.
NetworkView* MakeView(int kind, bool unreliable)
{
    Radir::GameObject* object = kind == 0 ? CreateGameObject("Viewed", "Transform", "NetworkView", nullptr)
                                          : CreateGameObject("Viewed", "Transform", "NetworkView",
                                              kObservedComponents[kind], nullptr);
    if (object == nullptr)
        return nullptr;
    auto* view = static_cast<NetworkView*>(object->GetComponentByClass(NetworkView::kClassID));
    view->SetObserved(object->GetComponentByClass(kObservedClassIDs[kind]));
    view->SetStateSynchronization(unreliable ? NetworkView::kUnreliable : NetworkView::kReliableDeltaCompressed);
    view->AssignViewID(NetworkViewID::FromAllocatedID(7));
    return view;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static NetworkManager& manager = StartFuzzNetworkManager("NetworkStateFuzzer");
    (void)manager;
    if (size == 0)
        return 0;
    NetworkView* view = MakeView(data[0] % 3, (data[0] & 4) != 0);
    if (view == nullptr)
        return 0;
    size_t messages = 0;
    for (size_t at = 1; at + 2 <= size && messages < kMaxMessages; ++messages)
    {
        const uint8_t flags = data[at];
        const size_t length = std::min<size_t>(data[at + 1], size - at - 2);
        transport::BitStream stream(data + at + 2, length);
        view->UnpackState(stream, NetworkMessageInfo {}, (flags & 1) ? kStateInitial : kStateUpdate);
        at += 2 + length;
    }
    DestroyObjectWithChecks(&view->GetGameObject(), true);
    return 0;
}
