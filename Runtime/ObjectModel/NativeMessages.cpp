#include "Runtime/ObjectModel/NativeMessages.h"

#include "Runtime/CoreServices/Utilities/StartupShutdownTable.h"

// Records: name, script-side type name, id (assigned later), parameter type, options.
NativeMessage kTriggerEnter = {"OnTriggerEnter", nullptr, -1, 56 /* Collider */, kMessageSendToScripts};
NativeMessage kTriggerExit = {"OnTriggerExit", nullptr, -1, 56 /* Collider */, kMessageSendToScripts};
NativeMessage kTriggerStay = {"OnTriggerStay", nullptr, -1, 56 /* Collider */, kMessageSendToScripts};
NativeMessage kCollisionEnter = {"OnCollisionEnter", nullptr, -1, kMessageParameterCollision, kMessageSendToScripts};
NativeMessage kCollisionExit = {"OnCollisionExit", nullptr, -1, kMessageParameterCollision, kMessageSendToScripts};
NativeMessage kCollisionStay = {"OnCollisionStay", nullptr, -1, kMessageParameterCollision, kMessageSendToScripts};
NativeMessage kCollisionEnter2D
    = {"OnCollisionEnter2D", nullptr, -1, kMessageParameterCollision2D, kMessageSendToScripts};
NativeMessage kCollisionExit2D
    = {"OnCollisionExit2D", nullptr, -1, kMessageParameterCollision2D, kMessageSendToScripts};
NativeMessage kCollisionStay2D
    = {"OnCollisionStay2D", nullptr, -1, kMessageParameterCollision2D, kMessageSendToScripts};
NativeMessage kTriggerEnter2D = {"OnTriggerEnter2D", nullptr, -1, 53 /* Collider2D */, kMessageSendToScripts};
NativeMessage kTriggerExit2D = {"OnTriggerExit2D", nullptr, -1, 53 /* Collider2D */, kMessageSendToScripts};
NativeMessage kTriggerStay2D = {"OnTriggerStay2D", nullptr, -1, 53 /* Collider2D */, kMessageSendToScripts};
NativeMessage kJointBreak2D = {"OnJointBreak2D", nullptr, -1, 230 /* Joint2D */, kMessageSendToScripts};
NativeMessage kJointBreak = {"OnJointBreak", nullptr, -1, kMessageParameterFloat, kMessageSendToScripts};
NativeMessage kTransformChanged = {"OnTransformChanged", nullptr, -1, kMessageParameterInt, 0};
NativeMessage kBeforeTransformParentChanged
    = {"OnBeforeTransformParentChanged", nullptr, -1, kMessageParameterNone, kMessageSendToScripts};
NativeMessage kTransformParentChanged
    = {"OnTransformParentChanged", nullptr, -1, kMessageParameterNone, kMessageSendToScripts};
NativeMessage kTransformChildrenChanged
    = {"OnTransformChildrenChanged", nullptr, -1, kMessageParameterNone, kMessageSendToScripts};
NativeMessage kParticleCollision = {"OnParticleCollision", nullptr, -1, 1 /* GameObject */, kMessageSendToScripts};
NativeMessage kDidModifyMeshValidity = {"OnDidModifyMeshValidity", nullptr, -1, kMessageParameterNone, 0};
NativeMessage kDidModifyMeshDelete = {"OnDidModifyMeshDelete", nullptr, -1, 43 /* Mesh */, 0};
NativeMessage kDidModifyMeshBounds = {"OnDidModifyMeshBounds", nullptr, -1, kMessageParameterNone, 0};
NativeMessage kDidModifyMesh = {"OnDidModifyMesh", nullptr, -1, kMessageParameterNone, 0};
NativeMessage kLayersChanged = {"OnLayersChanged", nullptr, -1, kMessageParameterNone, 0};
NativeMessage kDestroyedComponent
    = {"OnDestroyedComponent", nullptr, -1, kMessageParameterNone, kMessageNeverDispatched};
NativeMessage kDidAddComponent = {"OnDidAddComponent", nullptr, -1, 2 /* Component */, 0};
NativeMessage kDidRemoveComponent = {"OnDidRemoveComponent", nullptr, -1, 2 /* Component */, 0};
NativeMessage kBecameVisible = {"OnBecameVisible", nullptr, -1, kMessageParameterNone, kMessageSendToScripts};
NativeMessage kBecameInvisible = {"OnBecameInvisible", nullptr, -1, kMessageParameterNone, kMessageSendToScripts};
NativeMessage kWillRenderObject = {
    "OnWillRenderObject", nullptr, -1, kMessageParameterNone, kMessageSendToScripts | kMessageScriptsOnlyWhenEnabled};
NativeMessage kPreCull
    = {"OnPreCull", nullptr, -1, kMessageParameterNone, kMessageSendToScripts | kMessageScriptsOnlyWhenEnabled};
NativeMessage kPostRender
    = {"OnPostRender", nullptr, -1, kMessageParameterNone, kMessageSendToScripts | kMessageScriptsOnlyWhenEnabled};
NativeMessage kPreRender
    = {"OnPreRender", nullptr, -1, kMessageParameterNone, kMessageSendToScripts | kMessageScriptsOnlyWhenEnabled};
NativeMessage kControllerColliderHit
    = {"OnControllerColliderHit", nullptr, -1, kMessageParameterScriptObject, kMessageSendToScripts};
NativeMessage kAnimatorMove
    = {"OnAnimatorMove", nullptr, -1, kMessageParameterNone, kMessageSendToScripts | kMessageScriptsOnlyWhenEnabled};
NativeMessage kAnimatorMoveBuiltin = {"OnAnimatorMoveBuiltin", nullptr, -1, kMessageParameterRootMotion, 0};
NativeMessage kAnimatorIK
    = {"OnAnimatorIK", nullptr, -1, kMessageParameterInt, kMessageSendToScripts | kMessageScriptsOnlyWhenEnabled};
NativeMessage kForceRecreateCollider = {"ForceRecreateCollider", nullptr, -1, kMessageParameterNone, 0};
NativeMessage kServerInitialized
    = {"OnServerInitialized", "NetworkPlayer", -1, kMessageParameterInt, kMessageSendToScripts};
NativeMessage kPlayerConnected
    = {"OnPlayerConnected", "NetworkPlayer", -1, kMessageParameterInt, kMessageSendToScripts};
NativeMessage kConnectedToServer = {"OnConnectedToServer", nullptr, -1, kMessageParameterNone, kMessageSendToScripts};
NativeMessage kPlayerDisconnected
    = {"OnPlayerDisconnected", "NetworkPlayer", -1, kMessageParameterInt, kMessageSendToScripts};
NativeMessage kDisconnectedFromServer
    = {"OnDisconnectedFromServer", "NetworkDisconnection", -1, kMessageParameterInt, kMessageSendToScripts};
NativeMessage kFailedToConnect
    = {"OnFailedToConnect", "NetworkConnectionError", -1, kMessageParameterInt, kMessageSendToScripts};
NativeMessage kFailedToConnectToMasterServer
    = {"OnFailedToConnectToMasterServer", "NetworkConnectionError", -1, kMessageParameterInt, kMessageSendToScripts};
NativeMessage kDisconnectedFromMasterServer
    = {"OnDisconnectedFromMasterServer", "NetworkDisconnection", -1, kMessageParameterInt, kMessageSendToScripts};
NativeMessage kMasterServerEvent
    = {"OnMasterServerEvent", "MasterServerEvent", -1, kMessageParameterInt, kMessageSendToScripts};
NativeMessage kLevelWasLoaded = {"OnLevelWasLoaded", nullptr, -1, kMessageParameterInt, kMessageSendToScripts};
NativeMessage kApplicationPause = {"OnApplicationPause", nullptr, -1, kMessageParameterBool, kMessageSendToScripts};
NativeMessage kApplicationFocus = {"OnApplicationFocus", nullptr, -1, kMessageParameterBool, kMessageSendToScripts};
NativeMessage kApplicationQuit = {"OnApplicationQuit", nullptr, -1, kMessageParameterNone, kMessageSendToScripts};
NativeMessage kTerrainChanged
    = {"OnTerrainChanged", "TerrainChangedFlags", -1, kMessageParameterInt, kMessageSendToScripts};
NativeMessage kDidModifyAnimatorController = {"OnDidModifyAnimatorController", nullptr, -1, kMessageParameterNone, 0};
NativeMessage kDidModifyMotion = {"OnDidModifyMotion", nullptr, -1, kMessageParameterNone, 0};
NativeMessage kDidDeleteMotion = {"OnDidDeleteMotion", nullptr, -1, kMessageParameterNone, 0};
NativeMessage kDidVelocityChange
    = {"OnDidVelocityChange", nullptr, -1, kMessageParameterVelocityChange, kMessageScriptsOnlyWhenEnabled};
NativeMessage kDidModifyAvatar = {"OnDidModifyAvatar", nullptr, -1, kMessageParameterNone, 0};
NativeMessage kRectTransformRemoved
    = {"OnRectTransformRemoved", nullptr, -1, kMessageParameterNone, kMessageSendToScripts};
NativeMessage kDidModifyAudioMixer = {"OnDidModifyAudioMixer", nullptr, -1, kMessageParameterNone, 0};
NativeMessage kChangeAudioMixerFloat = {"OnChangeAudioMixerFloat", nullptr, -1, kMessageParameterMixerFloat, 0};
NativeMessage kChangeAudioMixerMute = {"OnChangeAudioMixerMute", nullptr, -1, kMessageParameterMixerSwitch, 0};
NativeMessage kChangeAudioMixerSolo = {"OnChangeAudioMixerSolo", nullptr, -1, kMessageParameterMixerSwitch, 0};
NativeMessage kChangeAudioMixerBypassGroupEffects
    = {"OnChangeAudioMixerBypassGroupEffects", nullptr, -1, kMessageParameterMixerSwitch, 0};
NativeMessage kChangeAudioMixerBypassSingleEffect
    = {"OnChangeAudioMixerBypassSingleEffect", nullptr, -1, kMessageParameterMixerSwitch, 0};
NativeMessage kRectTransformDimensionsChange
    = {"OnRectTransformDimensionsChange", nullptr, -1, kMessageParameterNone, kMessageSendToScripts};
NativeMessage kMovieEvent = {"OnMovieEvent", nullptr, -1, kMessageParameterInt, kMessageSendToScripts};
NativeMessage kCanvasGroupChanged = {"OnCanvasGroupChanged", nullptr, -1, kMessageParameterNone, kMessageSendToScripts};
NativeMessage kCanvasHierarchyChanged
    = {"OnCanvasHierarchyChanged", nullptr, -1, kMessageParameterNone, kMessageSendToScripts};
NativeMessage kDidDeleteBillboard = {"OnDidDeleteBillboard", nullptr, -1, 226 /* class 226 */, 0};
NativeMessage kDidModifyBillboardBounds = {"OnDidModifyBillboardBounds", nullptr, -1, 226 /* class 226 */, 0};
NativeMessage kUpdateCollider2D = {"OnUpdateCollider2D", nullptr, -1, kMessageParameterColliderUpdate2D, 0};

namespace
{
NativeMessage* const kListOrder[] = {
    &kTriggerEnter,
    &kTriggerExit,
    &kTriggerStay,
    &kCollisionEnter,
    &kCollisionExit,
    &kCollisionStay,
    &kCollisionEnter2D,
    &kCollisionExit2D,
    &kCollisionStay2D,
    &kTriggerEnter2D,
    &kTriggerExit2D,
    &kTriggerStay2D,
    &kJointBreak2D,
    &kJointBreak,
    &kTransformChanged,
    &kBeforeTransformParentChanged,
    &kTransformParentChanged,
    &kTransformChildrenChanged,
    &kParticleCollision,
    &kDidModifyMeshValidity,
    &kDidModifyMeshDelete,
    &kDidModifyMeshBounds,
    &kDidModifyMesh,
    &kLayersChanged,
    &kDestroyedComponent,
    &kDidAddComponent,
    &kDidRemoveComponent,
    &kBecameVisible,
    &kBecameInvisible,
    &kWillRenderObject,
    &kPreCull,
    &kPostRender,
    &kPreRender,
    &kControllerColliderHit,
    &kAnimatorMove,
    &kAnimatorMoveBuiltin,
    &kAnimatorIK,
    &kForceRecreateCollider,
    &kServerInitialized,
    &kPlayerConnected,
    &kConnectedToServer,
    &kPlayerDisconnected,
    &kDisconnectedFromServer,
    &kFailedToConnect,
    &kFailedToConnectToMasterServer,
    &kDisconnectedFromMasterServer,
    &kMasterServerEvent,
    &kLevelWasLoaded,
    &kApplicationPause,
    &kApplicationFocus,
    &kApplicationQuit,
    &kTerrainChanged,
    &kDidModifyAnimatorController,
    &kDidModifyMotion,
    &kDidDeleteMotion,
    &kDidVelocityChange,
    &kDidModifyAvatar,
    &kRectTransformRemoved,
    &kDidModifyAudioMixer,
    &kChangeAudioMixerFloat,
    &kChangeAudioMixerMute,
    &kChangeAudioMixerSolo,
    &kChangeAudioMixerBypassGroupEffects,
    &kChangeAudioMixerBypassSingleEffect,
    &kRectTransformDimensionsChange,
    &kMovieEvent,
    &kCanvasGroupChanged,
    &kCanvasHierarchyChanged,
    &kDidDeleteBillboard,
    &kDidModifyBillboardBounds,
    &kUpdateCollider2D,
};
static_assert(sizeof(kListOrder) / sizeof(kListOrder[0]) == 71);

dynamic_array<NativeMessage*> gNativeMessageList(kMemPermanent);

void BuildNativeMessageList(void*)
{
    gNativeMessageList.assign(kListOrder, kListOrder + sizeof(kListOrder) / sizeof(kListOrder[0]));
}

void ReleaseNativeMessageList(void*)
{
    gNativeMessageList.clear_dealloc();
}

const StartupShutdownRegistration gNativeMessageListRegistration(&BuildNativeMessageList, &ReleaseNativeMessageList, 0);
} // namespace

dynamic_array<NativeMessage*>& GetNativeMessageList()
{
    return gNativeMessageList;
}
