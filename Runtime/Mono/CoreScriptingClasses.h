/*
 * Keeps the names of the engine's script classes and methods in one macro table and turns that
 * table into a struct of handles. RADIR_CORE_SCRIPTING_CLASSES takes two macros, one for class
 * rows and one for method rows, and the code that passes them decides what a row becomes. Here
 * they declare the members of CoreScriptingClasses; in the builder behind GetCoreScriptingClasses
 * they assign those members by lookup. Since both expansions use the same rows, a member and its
 * lookup are added or removed together. Native code reads the handles through the two getters, of
 * which only GetCoreScriptingClasses builds a missing record.
 */
#pragma once

#include "Runtime/Mono/ScriptingTypes.h"

// The classes and methods of "RadirEngine.dll" that native code uses by name, looked up once
// after the assemblies load. Each row: member, namespace, class name, method name (methods only),
// and whether a missing entry goes unreported.
#define RADIR_ENGINE_NS "RadirEngine"
// A nested namespace is written out in full, because namespace and class name go to the lookup as
// separate arguments. The adBannerView row asks for "ADBannerView" in "RadirEngine.iOS", which is
// not the same as asking in "RadirEngine". The table has no platform conditions, so these rows are
// looked up on every platform that builds the record, and all of them except
// onDemandResourcesRequest use the Require lookup.
#define RADIR_IOS_NS "RadirEngine.iOS"
// The four rows in this namespace are all optional, so a script library without them gives null
// handles for commandBuffer, graphicsDeviceType, reflectionProbeBlendInfo and
// sphericalHarmonicsL2. Code that uses one of these must be ready for null.
#define RADIR_RENDERING_NS "RadirEngine.Rendering"
// Shared by the method helper below and by five class rows, gameCenterPlatform and the four whose
// members start with gc. Changing the string moves 26 lookups at once, 21 methods and 5 classes,
// and none of them is optional.
#define RADIR_GAMECENTER_NS "RadirEngine.SocialPlatforms.GameCenter"
// Shortens a method row by fixing its namespace, its class and the optional flag. METHOD has to be
// passed in, because this macro is defined outside the table and can't see which macro the table
// was given. RADIR_GAMECENTER_METHOD(METHOD, setUser, "SetUser") becomes METHOD(setUser,
// "RadirEngine.SocialPlatforms.GameCenter", "GameCenterPlatform", "SetUser", false), which then
// expands like any other method row. As the flag is fixed at false, an optional method of this
// class needs a full METHOD row.
#define RADIR_GAMECENTER_METHOD(METHOD, member, method)                                                                \
    METHOD(member, RADIR_GAMECENTER_NS, "GameCenterPlatform", method, false)

// Row order sets both the member order and the lookup order. Member names must be unique
// identifiers. A method row names its class by string and needs no class row: "SendMouseEvents"
// has two methods here and no class handle. The flag belongs to its row alone, so Camera is
// optional while its three methods are not. Every row but the last must end in a backslash, and a
// // comment inside the table would swallow the rows after it, because lines are joined before
// comments are removed. A new row also needs the count in the static_assert raised.
#define RADIR_CORE_SCRIPTING_CLASSES(CLASS, METHOD)                                                                    \
    CLASS(androidJNIHelperInternal, RADIR_ENGINE_NS, "_AndroidJNIHelper", true)                                        \
    CLASS(androidJNIHelper, RADIR_ENGINE_NS, "AndroidJNIHelper", true)                                                 \
    CLASS(animationCurve, RADIR_ENGINE_NS, "AnimationCurve", false)                                                    \
    CLASS(animator, RADIR_ENGINE_NS, "Animator", true)                                                                 \
    METHOD(callLogCallback, RADIR_ENGINE_NS, "Application", "CallLogCallback", false)                                  \
    CLASS(assemblyIsEditorAssembly, RADIR_ENGINE_NS, "AssemblyIsEditorAssembly", false)                                \
    CLASS(assetBundleCreateRequest, RADIR_ENGINE_NS, "AssetBundleCreateRequest", false)                                \
    CLASS(assetBundleRequest, RADIR_ENGINE_NS, "AssetBundleRequest", false)                                            \
    CLASS(asyncOperation, RADIR_ENGINE_NS, "AsyncOperation", false)                                                    \
    METHOD(checkIsEditorScript, RADIR_ENGINE_NS, "AttributeHelperEngine", "CheckIsEditorScript", false)                \
    METHOD(getParentTypeDisallowingMultipleInclusion, RADIR_ENGINE_NS, "AttributeHelperEngine",                        \
        "GetParentTypeDisallowingMultipleInclusion", false)                                                            \
    METHOD(getRequiredComponents, RADIR_ENGINE_NS, "AttributeHelperEngine", "GetRequiredComponents", false)            \
    METHOD(invokeOnAudioConfigurationChanged, RADIR_ENGINE_NS, "AudioSettings", "InvokeOnAudioConfigurationChanged",   \
        false)                                                                                                         \
    CLASS(bitStream, RADIR_ENGINE_NS, "BitStream", false)                                                              \
    CLASS(boneWeight, RADIR_ENGINE_NS, "BoneWeight", true)                                                             \
    CLASS(bounds, RADIR_ENGINE_NS, "Bounds", true)                                                                     \
    CLASS(cacheIndex, RADIR_ENGINE_NS, "CacheIndex", true)                                                             \
    CLASS(camera, RADIR_ENGINE_NS, "Camera", true)                                                                     \
    METHOD(fireOnPostRender, RADIR_ENGINE_NS, "Camera", "FireOnPostRender", false)                                     \
    METHOD(fireOnPreCull, RADIR_ENGINE_NS, "Camera", "FireOnPreCull", false)                                           \
    METHOD(fireOnPreRender, RADIR_ENGINE_NS, "Camera", "FireOnPreRender", false)                                       \
    CLASS(color, RADIR_ENGINE_NS, "Color", true)                                                                       \
    CLASS(color32, RADIR_ENGINE_NS, "Color32", true)                                                                   \
    CLASS(component, RADIR_ENGINE_NS, "Component", false)                                                              \
    CLASS(coroutine, RADIR_ENGINE_NS, "Coroutine", false)                                                              \
    METHOD(cullingGroupSendEvents, RADIR_ENGINE_NS, "CullingGroup", "SendEvents", false)                               \
    CLASS(display, RADIR_ENGINE_NS, "Display", true)                                                                   \
    METHOD(fireDisplaysUpdated, RADIR_ENGINE_NS, "Display", "FireDisplaysUpdated", false)                              \
    METHOD(recreateDisplayList, RADIR_ENGINE_NS, "Display", "RecreateDisplayList", false)                              \
    CLASS(playable, "RadirEngine.Experimental.Director", "Playable", false)                                            \
    CLASS(gradient, RADIR_ENGINE_NS, "Gradient", false)                                                                \
    CLASS(gradientAlphaKey, RADIR_ENGINE_NS, "GradientAlphaKey", true)                                                 \
    CLASS(gradientColorKey, RADIR_ENGINE_NS, "GradientColorKey", true)                                                 \
    CLASS(hideInInspector, RADIR_ENGINE_NS, "HideInInspector", true)                                                   \
    CLASS(hostData, RADIR_ENGINE_NS, "HostData", false)                                                                \
    CLASS(imageEffectOpaque, RADIR_ENGINE_NS, "ImageEffectOpaque", true)                                               \
    CLASS(imageEffectTransformsToLDR, RADIR_ENGINE_NS, "ImageEffectTransformsToLDR", true)                             \
    CLASS(adBannerView, RADIR_IOS_NS, "ADBannerView", false)                                                           \
    METHOD(fireBannerFailedToLoad, RADIR_IOS_NS, "ADBannerView", "FireBannerFailedToLoad", false)                      \
    METHOD(fireBannerWasClicked, RADIR_IOS_NS, "ADBannerView", "FireBannerWasClicked", false)                          \
    METHOD(fireBannerWasLoaded, RADIR_IOS_NS, "ADBannerView", "FireBannerWasLoaded", false)                            \
    CLASS(adInterstitialAd, RADIR_IOS_NS, "ADInterstitialAd", false)                                                   \
    METHOD(fireInterstitialWasLoaded, RADIR_IOS_NS, "ADInterstitialAd", "FireInterstitialWasLoaded", false)            \
    METHOD(fireInterstitialWasViewed, RADIR_IOS_NS, "ADInterstitialAd", "FireInterstitialWasViewed", false)            \
    CLASS(localNotification, RADIR_IOS_NS, "LocalNotification", false)                                                 \
    CLASS(onDemandResourcesRequest, RADIR_IOS_NS, "OnDemandResourcesRequest", true)                                    \
    CLASS(remoteNotification, RADIR_IOS_NS, "RemoteNotification", false)                                               \
    CLASS(iSerializationCallbackReceiver, RADIR_ENGINE_NS, "ISerializationCallbackReceiver", false)                    \
    METHOD(onAfterDeserialize, RADIR_ENGINE_NS, "ISerializationCallbackReceiver", "OnAfterDeserialize", true)          \
    METHOD(onBeforeSerialize, RADIR_ENGINE_NS, "ISerializationCallbackReceiver", "OnBeforeSerialize", true)            \
    CLASS(keyframe, RADIR_ENGINE_NS, "Keyframe", false)                                                                \
    CLASS(layerMask, RADIR_ENGINE_NS, "LayerMask", true)                                                               \
    CLASS(lod, RADIR_ENGINE_NS, "LOD", true)                                                                           \
    CLASS(matrix4x4, RADIR_ENGINE_NS, "Matrix4x4", true)                                                               \
    CLASS(monoBehaviour, RADIR_ENGINE_NS, "MonoBehaviour", false)                                                      \
    CLASS(networkMessageInfo, RADIR_ENGINE_NS, "NetworkMessageInfo", false)                                            \
    CLASS(networkPlayer, RADIR_ENGINE_NS, "NetworkPlayer", false)                                                      \
    CLASS(networkViewID, RADIR_ENGINE_NS, "NetworkViewID", false)                                                      \
    CLASS(object, RADIR_ENGINE_NS, "Object", false)                                                                    \
    CLASS(proceduralPropertyDescription, RADIR_ENGINE_NS, "ProceduralPropertyDescription", true)                       \
    CLASS(quaternion, RADIR_ENGINE_NS, "Quaternion", true)                                                             \
    CLASS(rect, RADIR_ENGINE_NS, "Rect", true)                                                                         \
    CLASS(rectOffset, RADIR_ENGINE_NS, "RectOffset", true)                                                             \
    METHOD(sendReapplyDrivenProperties, RADIR_ENGINE_NS, "RectTransform", "SendReapplyDrivenProperties", false)        \
    CLASS(commandBuffer, RADIR_RENDERING_NS, "CommandBuffer", true)                                                    \
    CLASS(graphicsDeviceType, RADIR_RENDERING_NS, "GraphicsDeviceType", true)                                          \
    CLASS(reflectionProbeBlendInfo, RADIR_RENDERING_NS, "ReflectionProbeBlendInfo", true)                              \
    CLASS(sphericalHarmonicsL2, RADIR_RENDERING_NS, "SphericalHarmonicsL2", true)                                      \
    CLASS(renderTexture, RADIR_ENGINE_NS, "RenderTexture", true)                                                       \
    CLASS(resolution, RADIR_ENGINE_NS, "Resolution", true)                                                             \
    CLASS(resourceRequest, RADIR_ENGINE_NS, "ResourceRequest", false)                                                  \
    CLASS(rpc, RADIR_ENGINE_NS, "RPC", false)                                                                          \
    CLASS(scriptableObject, RADIR_ENGINE_NS, "ScriptableObject", false)                                                \
    METHOD(doSendMouseEvents, RADIR_ENGINE_NS, "SendMouseEvents", "DoSendMouseEvents", false)                          \
    METHOD(setMouseMoved, RADIR_ENGINE_NS, "SendMouseEvents", "SetMouseMoved", false)                                  \
    CLASS(formerlySerializedAsAttribute, "RadirEngine.Serialization", "FormerlySerializedAsAttribute", false)          \
    CLASS(serializeField, RADIR_ENGINE_NS, "SerializeField", false)                                                    \
    CLASS(serializePrivateVariables, RADIR_ENGINE_NS, "SerializePrivateVariables", false)                              \
    CLASS(setupCoroutine, RADIR_ENGINE_NS, "SetupCoroutine", false)                                                    \
    METHOD(invokeMember, RADIR_ENGINE_NS, "SetupCoroutine", "InvokeMember", false)                                     \
    CLASS(sharedBetweenAnimatorsAttribute, RADIR_ENGINE_NS, "SharedBetweenAnimatorsAttribute", false)                  \
    CLASS(gameCenterPlatform, RADIR_GAMECENTER_NS, "GameCenterPlatform", false)                                        \
    RADIR_GAMECENTER_METHOD(METHOD, achievementCallbackWrapper, "AchievementCallbackWrapper")                          \
    RADIR_GAMECENTER_METHOD(METHOD, authenticateCallbackWrapper, "AuthenticateCallbackWrapper")                        \
    RADIR_GAMECENTER_METHOD(METHOD, clearAchievementDescriptions, "ClearAchievementDescriptions")                      \
    RADIR_GAMECENTER_METHOD(METHOD, clearFriends, "ClearFriends")                                                      \
    RADIR_GAMECENTER_METHOD(METHOD, clearUsers, "ClearUsers")                                                          \
    RADIR_GAMECENTER_METHOD(METHOD, leaderboardCallbackWrapper, "LeaderboardCallbackWrapper")                          \
    RADIR_GAMECENTER_METHOD(METHOD, populateLocalUser, "PopulateLocalUser")                                            \
    RADIR_GAMECENTER_METHOD(METHOD, progressCallbackWrapper, "ProgressCallbackWrapper")                                \
    RADIR_GAMECENTER_METHOD(METHOD, safeSetUserImage, "SafeSetUserImage")                                              \
    RADIR_GAMECENTER_METHOD(METHOD, scoreCallbackWrapper, "ScoreCallbackWrapper")                                      \
    RADIR_GAMECENTER_METHOD(METHOD, scoreLoaderCallbackWrapper, "ScoreLoaderCallbackWrapper")                          \
    RADIR_GAMECENTER_METHOD(METHOD, setAchievementDescription, "SetAchievementDescription")                            \
    RADIR_GAMECENTER_METHOD(METHOD, setAchievementDescriptionImage, "SetAchievementDescriptionImage")                  \
    RADIR_GAMECENTER_METHOD(METHOD, setFriendImage, "SetFriendImage")                                                  \
    RADIR_GAMECENTER_METHOD(METHOD, setFriends, "SetFriends")                                                          \
    RADIR_GAMECENTER_METHOD(METHOD, setUser, "SetUser")                                                                \
    RADIR_GAMECENTER_METHOD(METHOD, setUserImage, "SetUserImage")                                                      \
    RADIR_GAMECENTER_METHOD(METHOD, triggerAchievementDescriptionCallback, "TriggerAchievementDescriptionCallback")    \
    RADIR_GAMECENTER_METHOD(METHOD, triggerFriendsCallbackWrapper, "TriggerFriendsCallbackWrapper")                    \
    RADIR_GAMECENTER_METHOD(METHOD, triggerResetAchievementCallback, "TriggerResetAchievementCallback")                \
    RADIR_GAMECENTER_METHOD(METHOD, triggerUsersCallbackWrapper, "TriggerUsersCallbackWrapper")                        \
    CLASS(gcAchievementData, RADIR_GAMECENTER_NS, "GcAchievementData", false)                                          \
    CLASS(gcAchievementDescriptionData, RADIR_GAMECENTER_NS, "GcAchievementDescriptionData", false)                    \
    CLASS(gcScoreData, RADIR_GAMECENTER_NS, "GcScoreData", false)                                                      \
    CLASS(gcUserProfileData, RADIR_GAMECENTER_NS, "GcUserProfileData", false)                                          \
    METHOD(extractStackTrace, RADIR_ENGINE_NS, "StackTraceUtility", "ExtractStackTrace", false)                        \
    METHOD(postprocessStacktrace, RADIR_ENGINE_NS, "StackTraceUtility", "PostprocessStacktrace", false)                \
    METHOD(extractStringFromExceptionInternal, RADIR_ENGINE_NS, "StackTraceUtility",                                   \
        "ExtractStringFromExceptionInternal", false)                                                                   \
    METHOD(setProjectFolder, RADIR_ENGINE_NS, "StackTraceUtility", "SetProjectFolder", false)                          \
    CLASS(stateMachineBehaviour, RADIR_ENGINE_NS, "StateMachineBehaviour", false)                                      \
    METHOD(registerUECatcher, RADIR_ENGINE_NS, "UnhandledExceptionHandler", "RegisterUECatcher", false)                \
    CLASS(radirException, RADIR_ENGINE_NS, "RadirException", false)                                                    \
    CLASS(vector2, RADIR_ENGINE_NS, "Vector2", true)                                                                   \
    CLASS(vector3, RADIR_ENGINE_NS, "Vector3", true)                                                                   \
    CLASS(vector4, RADIR_ENGINE_NS, "Vector4", true)                                                                   \
    CLASS(waitForEndOfFrame, RADIR_ENGINE_NS, "WaitForEndOfFrame", false)                                              \
    CLASS(waitForFixedUpdate, RADIR_ENGINE_NS, "WaitForFixedUpdate", false)                                            \
    CLASS(waitForSeconds, RADIR_ENGINE_NS, "WaitForSeconds", false)                                                    \
    CLASS(www, RADIR_ENGINE_NS, "WWW", true)

// One handle per row above; null where the script library lacks the class or method.
struct CoreScriptingClasses
{
// Uses only the member name; the other parameters are there because each class row passes four
// arguments. CLASS(color, RADIR_ENGINE_NS, "Color", true) becomes "ScriptingClassPtr color =
// nullptr;". The semicolon belongs to the macro, as the rows have no separators. The null
// initializer matters while the record is being built: it is already reachable then, and a handle
// not yet looked up must read as null.
#define RADIR_CORE_CLASS_MEMBER(member, namespaze, name, optional) ScriptingClassPtr member = nullptr;
// Takes one parameter more than the class macro, since a method row gives the class name before
// the method name. The setMouseMoved row becomes "ScriptingMethodPtr setMouseMoved = nullptr;".
// The parameter count and order must stay the same as in the builder's method lookup macro,
// because the same rows are passed to both; a new column in the table means changing all four row
// macros and the Game Center helper.
#define RADIR_CORE_METHOD_MEMBER(member, namespaze, klass, name, optional) ScriptingMethodPtr member = nullptr;
    // Expands to 73 class handles and 48 method handles, 21 of the latter through the Game Center
    // helper. The two kinds are mixed in row order, so camera is followed directly by
    // fireOnPostRender, fireOnPreCull and fireOnPreRender. The row macros serve this one expansion
    // and are undefined right after it, so files that include this header don't see them.
    RADIR_CORE_SCRIPTING_CLASSES(RADIR_CORE_CLASS_MEMBER, RADIR_CORE_METHOD_MEMBER)
#undef RADIR_CORE_CLASS_MEMBER
#undef RADIR_CORE_METHOD_MEMBER
};
// The 73 class rows and 48 method rows make 121 handles, or 968 bytes with 8-byte pointers. Adding
// or removing a row without changing the number stops the build, as does a member declared outside
// the table that makes the struct larger. The check sees only the size: swapped rows or a
// misspelled class or method name still compile and show up only when the lookups run.
static_assert(sizeof(CoreScriptingClasses) == 121 * sizeof(void*), "one handle per row");

// The record, built on first use (and its builder registered with RegisterManagedClassTable once).
// Main thread.
const CoreScriptingClasses& GetCoreScriptingClasses();
// Null until first built, and again after the managed class tables are cleared.
const CoreScriptingClasses* GetCoreScriptingClassesPtr();
