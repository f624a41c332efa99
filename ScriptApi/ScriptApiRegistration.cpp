/*
 * Collects the script types of the engine's script image and hands them to the runtime in batches.
 * RegisterScriptApi names the types as template arguments of MakeImageDefinition, which yields a
 * class array and a count for one image name, and AddEngineScriptClasses then takes each array.
 * Event types come in through a function of their own between the first and second batch, and the
 * player's binding calls are added at the very end. The include block is long because the lists
 * need the declaration of each type they name.
 */
#include "ScriptApi/ScriptApiRegistration.h"

#include "Runtime/Mono/EngineScriptImage.h"
#include "Runtime/Player/ScriptBindings/PlayerBindingCalls.h"
#include "ScriptApi/Animation/Animation.h"
#include "ScriptApi/Animation/AnimationCurve.h"
#include "ScriptApi/Animation/AnimationEvent.h"
#include "ScriptApi/Animation/AnimationNameKey.h"
#include "ScriptApi/Animation/AnimationState.h"
#include "ScriptApi/Animation/Animator.h"
#include "ScriptApi/Animation/AnimatorClipInfo.h"
#include "ScriptApi/Animation/AnimatorControllerPlayable.h"
#include "ScriptApi/Animation/AnimatorStateInfo.h"
#include "ScriptApi/Animation/AnimatorTransitionInfo.h"
#include "ScriptApi/Animation/HumanBone.h"
#include "ScriptApi/Animation/HumanBoneLimit.h"
#include "ScriptApi/Animation/RuntimeAnimatorController.h"
#include "ScriptApi/Animation/SharedBetweenAnimatorsAttribute.h"
#include "ScriptApi/Animation/SkeletonBone.h"
#include "ScriptApi/Animation/TrackedReference.h"
#include "ScriptApi/Assets/AsyncOperation.h"
#include "ScriptApi/Assets/Resources.h"
#include "ScriptApi/Assets/Scene.h"
#include "ScriptApi/Assets/SceneManager.h"
#include "ScriptApi/Assets/ScriptableObject.h"
#include "ScriptApi/Attributes/AttributeHelperEngine.h"
#include "ScriptApi/Attributes/ScriptAttributes.h"
#include "ScriptApi/Audio/AudioClip.h"
#include "ScriptApi/Audio/AudioSettings.h"
#include "ScriptApi/Audio/AudioSource.h"
#include "ScriptApi/Binding/ScriptText.h"
#include "ScriptApi/Core/Application.h"
#include "ScriptApi/Core/Behaviour.h"
#include "ScriptApi/Core/Component.h"
#include "ScriptApi/Core/Coroutine.h"
#include "ScriptApi/Core/DrivenTransformTracker.h"
#include "ScriptApi/Core/GameObject.h"
#include "ScriptApi/Core/MonoBehaviour.h"
#include "ScriptApi/Core/Object.h"
#include "ScriptApi/Core/PlayerPrefs.h"
#include "ScriptApi/Core/PreferenceStoreException.h"
#include "ScriptApi/Core/QualitySettings.h"
#include "ScriptApi/Core/RadirException.h"
#include "ScriptApi/Core/RectTransform.h"
#include "ScriptApi/Core/RectTransformUtility.h"
#include "ScriptApi/Core/RunOnLoadAttribute.h"
#include "ScriptApi/Core/SetupCoroutine.h"
#include "ScriptApi/Core/Time.h"
#include "ScriptApi/Core/Transform.h"
#include "ScriptApi/Core/YieldInstructions.h"
#include "ScriptApi/EngineCallbacks/CullingGroup.h"
#include "ScriptApi/EngineCallbacks/Display.h"
#include "ScriptApi/Events/EventsRegistration.h"
#include "ScriptApi/Input/Input.h"
#include "ScriptApi/Input/SendMouseEvents.h"
#include "ScriptApi/Input/TouchScreenKeyboard.h"
#include "ScriptApi/Logging/DebugLogHandler.h"
#include "ScriptApi/Logging/LogCallback.h"
#include "ScriptApi/Logging/ScriptLog.h"
#include "ScriptApi/Logging/StackTraceUtility.h"
#include "ScriptApi/Math/Bounds.h"
#include "ScriptApi/Math/Color.h"
#include "ScriptApi/Math/Color32.h"
#include "ScriptApi/Math/Keyframe.h"
#include "ScriptApi/Math/LayerMask.h"
#include "ScriptApi/Math/Mathf.h"
#include "ScriptApi/Math/Matrix4x4.h"
#include "ScriptApi/Math/Quaternion.h"
#include "ScriptApi/Math/Random.h"
#include "ScriptApi/Math/Rect.h"
#include "ScriptApi/Math/RectOffset.h"
#include "ScriptApi/Math/Vector2.h"
#include "ScriptApi/Math/Vector3.h"
#include "ScriptApi/Math/Vector4.h"
#include "ScriptApi/Networking/BitStream.h"
#include "ScriptApi/Networking/HostData.h"
#include "ScriptApi/Networking/NetworkMessageInfo.h"
#include "ScriptApi/Networking/NetworkPlayer.h"
#include "ScriptApi/Networking/NetworkView.h"
#include "ScriptApi/Networking/NetworkViewID.h"
#include "ScriptApi/Networking/RPC.h"
#include "ScriptApi/Particles/ParticleSystem.h"
#include "ScriptApi/Physics/Physics.h"
#include "ScriptApi/Physics/Physics2D.h"
#include "ScriptApi/Physics/Ray.h"
#include "ScriptApi/Rendering/Camera.h"
#include "ScriptApi/Rendering/Canvas.h"
#include "ScriptApi/Rendering/CanvasGroup.h"
#include "ScriptApi/Rendering/CanvasRenderer.h"
#include "ScriptApi/Rendering/Cursor.h"
#include "ScriptApi/Rendering/Font.h"
#include "ScriptApi/Rendering/GL.h"
#include "ScriptApi/Rendering/Gradient.h"
#include "ScriptApi/Rendering/Graphics.h"
#include "ScriptApi/Rendering/Material.h"
#include "ScriptApi/Rendering/Mesh.h"
#include "ScriptApi/Rendering/MeshFilter.h"
#include "ScriptApi/Rendering/MeshRenderer.h"
#include "ScriptApi/Rendering/Playable.h"
#include "ScriptApi/Rendering/Projector.h"
#include "ScriptApi/Rendering/RenderBuffer.h"
#include "ScriptApi/Rendering/RenderTexture.h"
#include "ScriptApi/Rendering/Renderer.h"
#include "ScriptApi/Rendering/Screen.h"
#include "ScriptApi/Rendering/Shader.h"
#include "ScriptApi/Rendering/SortingLayer.h"
#include "ScriptApi/Rendering/Sprite.h"
#include "ScriptApi/Rendering/SpriteRenderer.h"
#include "ScriptApi/Rendering/SystemInfo.h"
#include "ScriptApi/Rendering/Texture.h"
#include "ScriptApi/Serialization/ISerializationCallbackReceiver.h"
#include "ScriptApi/Serialization/SerializationAttributes.h"
#include "ScriptApi/SocialPlatforms/GameCenter/GameCenterPlatform.h"
#include "ScriptApi/SocialPlatforms/SocialAchievementDescription.h"
#include "ScriptApi/Text/TextGenerator.h"
#include "ScriptApi/Text/TextSettings.h"
#include "ScriptApi/Text/UIVertex.h"
#include "ScriptApi/Web/WWW.h"
#include "ScriptApi/iOS/ADBannerView.h"
#include "ScriptApi/iOS/ADInterstitialAd.h"
#include "ScriptApi/iOS/Device.h"
#include "ScriptApi/iOS/NotificationServices.h"

// Runs straight through with no guard of its own. The function-local statics are built when
// control first reaches them and live until the program ends, so a second call does not rebuild
// the definitions but passes the same arrays and counts again. The registration calls themselves
// run on every call, so calling this twice relies on them accepting the same input again. Only
// RadirEngine is opened for the whole function, which is why types from nested namespaces carry a
// prefix, as SceneManagement::Scene and Sprites::DataUtility do.
void RegisterScriptApi()
{
    using namespace RadirEngine;
    // The largest batch: core objects, rendering, audio, networking, input, physics, logging and
    // script attributes. To add a script type, declare it in a header with RADIR_MANAGED_TYPE,
    // describe it in a source file with RADIR_MANAGED_CLASS, RADIR_MANAGED_ENUM or
    // RADIR_MANAGED_INTERFACE, include the header above and name the type in one of these lists.
    // Texture, TextureWrapMode and ISerializationCallbackReceiver are examples of the three kinds.
    // A type left out of the lists can still compile, but is not handed over here.
    static const managed::ImageDefinition classes = managed::MakeImageDefinition<Object, HideFlags, RadirException,
        Component, SendMessageOptions, Behaviour, Transform, GameObject, CoroutineWaitBase, Coroutine, Vector3,
        Quaternion, ISerializationCallbackReceiver, AnimationCurve, StateMachineBehaviour,
        SharedBetweenAnimatorsAttribute, AsyncOperation, AssetBundleCreateRequest, AssetBundleRequest, ResourceRequest,
        ScriptableObject, Resources, SceneManagement::Scene, SceneManagement::SceneManager, PlayerPrefs,
        PreferenceStoreException, QualitySettings, RunOnLoadAttribute, Gradient, PlayState, FrameData, Playable,
        TextureFormat, TextureWrapMode, Texture, Texture2D, RenderBuffer, RenderTextureFormat, RenderTextureReadWrite,
        RenderTexture, CubemapFace, InternalDrawTextureArguments, Graphics, Screen, Cursor, Material, ShadowCastingMode,
        Renderer, SortingLayer, SpriteRenderer, SpriteMeshType, Sprite, Sprites::DataUtility, Shader, Mesh, MeshFilter,
        MeshRenderer, Projector, GL, Gizmos, FontTextureRebuiltCallback, FontRebuildCallback, Font, NPOTSupport,
        SystemInfo, Display, DisplaysUpdatedDelegate, CullingGroup, CullingGroupEvent, CullingStateChanged,
        AudioSettings, AudioConfigurationChangeHandler, PCMReaderCallback, PCMSetPositionCallback, AudioClip, FFTWindow,
        AudioSource, BitStream, HostData, NetworkMessageInfo, NetworkPlayer, NetworkView, NetworkViewID, RPC,
        ScriptText, Mathf, Vector2, Vector4, Matrix4x4, Keyframe, LayerMask, Color, Color32, ColorText, Bounds, Rect,
        RectOffset, Random, Space, TransformChildEnumerator, RectTransform, ReapplyDrivenProperties, Touch,
        IMECompositionMode, Input, TouchScreenKeyboardType, TouchScreenKeyboard_InternalConstructorHelperArguments,
        TouchScreenKeyboard, Ray, Plane, Collider2D, ForceMode2D, Rigidbody2D, RaycastHit2D, Physics2D, CameraCallback,
        CameraClearFlags, Camera, GUILayer, SendMouseEventsHitRecord, SendMouseEvents, WillRenderCanvases, Canvas,
        CanvasGroup, CanvasRenderer, DrivenTransformTracker, RectTransformUtility, QueryTriggerInteraction, Collider,
        Rigidbody, RaycastHit, Physics, ContactPoint, Collision, CollisionContactEnumerator, ControllerColliderHit,
        ContactPoint2D, Collision2D, Joint2D, AnchoredJoint2D, SpringJoint2D, HingeJoint2D, MonoBehaviour,
        SetupCoroutine, SerializeField, SerializePrivateVariables, FormerlySerializedAsAttribute, ValueRangeAttribute,
        RequiredComponentAttribute, WaitForEndOfFrame, WaitForFixedUpdate, WaitForSeconds, Time, EngineClock, LogType,
        IScriptLogHandler, IScriptLogger, ScriptLogger, DebugLogHandler, ScriptLog, Application, LogCallback,
        EditModeExecutionAttribute, SectionHeaderAttribute, FieldAttributeBase, HideInInspector,
        StructAlignmentAttribute, ImageEffectOpaque, ImageEffectTransformsToLDR, ParameterDefaultAttribute,
        DocsExclusionAttribute, StackTraceUtility, UnhandledExceptionHandler, UniqueComponentAttribute,
        RequiredComponentsAttribute, ComponentMenuEntryAttribute, AssemblyIsEditorAssembly, AttributeHelperEngine, WWW>(
        kEngineScriptImageName);
    // Passes the class array with its count. The definition is static, so what it holds is still
    // there after this function returns, should the callee keep the pointer; an ordinary local
    // would not give that.
    AddEngineScriptClasses(classes.classes, classes.classCount);
    // Event types are not listed here but come from a function of the Events namespace. By this
    // point the first batch, with Object, Component and MonoBehaviour, has already been handed
    // over.
    Events::AddEventScriptClasses();
    // Animation types, with the particle-system types in the same list. Splitting the types into
    // batches does not split the image: each definition is given the same kEngineScriptImageName.
    // AnimationCurve, Keyframe and StateMachineBehaviour belong to the first batch and are not
    // repeated, since a type is named in one list only.
    static const managed::ImageDefinition animationClasses = managed::MakeImageDefinition<PlayMode, TrackedReference,
        AnimationState, Animation, AnimationStateEnumerator, AnimatorStateInfo, AnimatorTransitionInfo,
        AnimatorClipInfo, RuntimeAnimatorController, Animator, AnimatorControllerPlayable, AnimationEvent,
        AnimationNameKey, HumanBoneLimit, HumanBone, SkeletonBone, ParticleSystem, ParticleSystemParticle,
        ParticleSystemEmitParams, ParticleSystemEmissionModule, ParticleSystemIteratorDelegate>(kEngineScriptImageName);
    // Each batch is handed over before the next definition is built, so on a first call the order
    // of the statements is also the order in which the classes arrive.
    AddEngineScriptClasses(animationClasses.classes, animationClasses.classCount);
    // Five types for laying out text: the vertex, character and line records, the settings and the
    // generator. Font is not among them; it is in the first batch with the other rendering types.
    static const managed::ImageDefinition textClasses
        = managed::MakeImageDefinition<UIVertex, UICharInfo, UILineInfo, TextSettings, TextGenerator>(
            kEngineScriptImageName);
    AddEngineScriptClasses(textClasses.classes, textClasses.classCount);
    {
        using namespace RadirEngine::iOS;
        using namespace RadirEngine::SocialPlatforms;
        using namespace RadirEngine::SocialPlatforms::GameCenter;
        // The block keeps its three using directives away from the rest of the function, so short
        // names such as NotificationType or GcScoreData resolve only in here. Device is written
        // with its full path, so finding it does not depend on those directives. The types that
        // GameCenterPlatform exchanges with the engine and with scripts are listed beside it: the
        // Gc data structs its entry points receive and the two callback types its requests take.
        static const managed::ImageDefinition platformClasses
            = managed::MakeImageDefinition<CalendarUnit, CalendarIdentifier, NotificationType, LocalNotification,
                RemoteNotification, NotificationServices, BannerWasClickedHandler, BannerWasLoadedHandler,
                BannerFailedToLoadHandler, ADBannerView, InterstitialWasLoadedHandler, InterstitialWasViewedHandler,
                ADInterstitialAd, RadirEngine::iOS::Device, SocialUserProfile, SocialLocalUser, SocialAchievement,
                SocialAchievementDescription, SocialScore, ScoreRange, SocialLeaderboard, SocialBoolCallback,
                SocialArrayCallback, GcUserProfileData, GcAchievementDescriptionData, GcAchievementData, GcScoreData,
                GcLeaderboard, GameCenterPlatform>(kEngineScriptImageName);
        // No platform condition surrounds this block, so the iOS and Game Center types are handed
        // over in every program that calls this function.
        AddEngineScriptClasses(platformClasses.classes, platformClasses.classCount);
    }
    // Runs after the last class batch. Put a new batch above this line to keep the order of
    // classes first, binding calls second.
    AddPlayerBindingCalls();
}
