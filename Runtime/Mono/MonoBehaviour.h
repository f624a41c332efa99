#pragma once

#include "Runtime/CoreServices/Containers/CoreString.h"
#include "Runtime/Mono/ScriptingTypes.h"
#include "Runtime/ObjectModel/Behaviour.h"
#include "Runtime/ObjectModel/ListNode.h"
#include "Runtime/ObjectModel/PPtr.h"

#include <cstdint>

class AudioCustomFilter;
class BehaviourControlIds;
struct ImageFilter;
class MonoScript;
class TypeTree;
struct MonoScriptCache;
namespace AudioKit
{
class DSP;
}
struct Coroutine;
struct MessageArgument;

// The component that carries one instance of a script class: it binds the managed instance to
// its MonoScript and shared MonoScriptCache and turns the engine's life cycle into script calls
// (Awake, OnEnable, Start, the three updates, OnDisable, OnDestroy) and native messages into
// script methods. Without a game object it is the native side of a scriptable object.
//
// Every step that runs script code checks afterwards that the instance is still alive: the
// script may destroy its own object. Main thread.
class MonoBehaviour : public Behaviour
{
    RADIR_OBJECT_CLASS(MonoBehaviour, Behaviour, 114)

public:
    MonoBehaviour(MemoryLabel label, ObjectCreationMode mode);
    ~MonoBehaviour() override;

    void CleanupBeforeDestroy() override;
    void OnAfterLoad(AwakeFromLoadMode mode) override;
    const char* GetName() const override;
    void SetName(const char* name) override;
    bool IsScriptInstanceHolder() const override { return true; }
    uint32_t GetMessageInterest() override;
    void OnBeforeDestroy() override;
    void Deactivate(Radir::DeactivateOperation operation) override;
    void Update() override { CallUpdateMethod(0); }
    void FixedUpdate() override { CallUpdateMethod(2); }
    void LateUpdate() override { CallUpdateMethod(1); }
    void AddToManager() override;
    void RemoveFromManager() override;
    RADIR_DECLARE_RUN_TRANSFER

    static void InitializeClass();
    static void CleanupClass();

    // Binding.
    void SetScript(const PPtr<MonoScript>& script, ScriptingObjectPtr instance = nullptr);
    void SetClass(ScriptingClassPtr klass, ScriptingObjectPtr instance = nullptr);
    // A new clone takes over the source's script: its script asset when that resolves, else its
    // class; either way the clone gets its own instance. A source with neither leaves the clone
    // to bind the script reference it reads.
    void CopyScriptFrom(const MonoBehaviour& source);
    const PPtr<MonoScript>& GetScript() const { return m_Script; }
    // Stores the reference without binding: for tools that write data with no runtime running.
    void SetScriptReference(const PPtr<MonoScript>& script) { m_Script = script; }
    ScriptingClassPtr GetClass() const;
    // The layout a behaviour of the script has now (its own fields, then the script class's), for a
    // behaviour not bound yet; false when the script or its class cannot be found (on the loading
    // thread, a script not read yet).
    bool GenerateScriptLayout(InstanceID script, TypeTree& tree, TransferFlags flags);
    int GetScriptType() const;
    bool IsScriptableObjectKind() const { return GetScriptType() == 1; }
    MonoScriptCache* GetScriptCache() const { return m_ScriptCache; }
    CoreString GetScriptClassName() const;
    CoreString GetScriptFullName() const;
    ScriptingObjectPtr GetInstance() const { return GetManagedWrapper(); }
    // The method of a slot (below 28) or of native message m (28 + m); null when absent.
    ScriptingMethodPtr GetMethod(int index) const;
    bool IsStateMachineAsset() const;
    bool DidAwake() const { return m_DidAwake; }
    bool DidStart() const { return m_DidStart; }
    bool IsDestroying() const { return m_IsDestroying; }
    bool GetUseGUILayout() const { return m_UseGUILayout; }
    void SetUseGUILayout(bool use) { m_UseGUILayout = use; }

    // Calls into the script.
    bool CallMethod(ScriptingMethodPtr method);
    bool CallMethodByName(const char* name);
    ScriptingMethodPtr FindMethodByName(const char* name) const;
    // The first method of that name in the script's class, then in its bases, whatever its
    // parameters; null when the behaviour has no script instance.
    ScriptingMethodPtr FindScriptMethod(const char* name) const;
    ScriptingObjectPtr CallMethodWithValue(
        ScriptingMethodPtr method, ScriptingObjectPtr value, ScriptingExceptionPtr* exception);
    Coroutine* CallMethodOrStartCoroutine(ScriptingMethodPtr method, ScriptingObjectPtr value);
    void CallAwake();
    void CallStart();
    void CallUpdateMethod(int slot);
    // Before a scriptable object is unloaded: OnDisable; whether the instance lives on.
    bool WillUnloadScriptableObject();

    // Native messages (the handler pair of class 114).
    void HandleNotifyMessage(int messageID, MessageArgument& argument);
    bool CanHandleNotifyMessage(int messageID) const;

    // Script audio filter: a behaviour whose script has OnAudioFilterRead gets one filter (from the
    // audio module) the first time its DSP is asked for with creation while its game object is
    // active, and keeps it until it is cleaned up. Null without the audio module.
    AudioKit::DSP* GetOrCreateFilterDSP();
    AudioKit::DSP* GetFilterDSP() const;
    AudioCustomFilter* GetAudioCustomFilter() const { return m_AudioCustomFilter; }
    // Mutes (true) or unmutes the filter; unmuting creates it as GetOrCreateFilterDSP does.
    void SetAudioFilterBypass(bool bypass);
    void DestroyAudioFilter();

    // The modules that call the script on their own schedule (MonoBehaviourModuleCalls.cpp): the
    // render manager's OnRenderObject receivers, the camera's image effect and the immediate-mode
    // GUI, each through the hooks those modules install.
    void RegisterRenderAndGUIHooks();
    void AddImageEffect();
    void RemoveImageEffect();
    void RenderObject();
    // The behaviour's GUI code for the current event of the display (layout 1 when it runs in
    // the layout passes); whether the event was used. False, running nothing, without an instance,
    // an OnGUI or the GUI module.
    bool DoGUI(int layout, int displayIndex);
    // The GUI module's id list for this behaviour, made on first request; null without the module.
    BehaviourControlIds* GetOrCreateGUIState();
    BehaviourControlIds* GetControlIds() const { return m_ControlIds; }
    // The displays its OnGUI draws on (bit per display), asked of the module when it registers.
    int GetOnGUIDisplayMask() const { return m_OnGUIDisplayMask; }

    // The instance its stored fields were read into while it waits for its binding, which then
    // makes it the behaviour's instance; null when there is none. A reference to the behaviour
    // read in the same load resolves to it.
    ScriptingObjectPtr GetInstanceReadBeforeBinding() const;
    // A behaviour produced from a file, not read yet, takes the script the file names for it
    // and, when that script has been read, the instance its fields will be read into: a
    // reference to the behaviour read before it, from anywhere in the same load, then has an
    // instance to hold. Callable on the loading thread.
    void TakeProducedScript(InstanceID script, const MonoScript* asset);
    // What a reference to the behaviour read in the same load holds: the instance read before
    // binding; under the loading flag, one made now when the behaviour was produced before its
    // script had been read.
    ScriptingObjectPtr GetInstanceForReferenceRead(TransferFlags flags);

    // The coroutines running on this behaviour (Coroutine.h).
    List<Coroutine>& GetCoroutines() { return m_Coroutines; }

private:
    void Rebind(ScriptingClassPtr klass, MonoScript* script, ScriptingObjectPtr instance);
    // A stored behaviour is bound on the main thread after it is read; its fields are read at
    // once into an instance of the script's class, kept here until the binding takes it.
    template<class TransferFunction> void ReadFieldsBeforeBinding(TransferFunction& transfer, bool dataLeft);
    ScriptingObjectPtr TakeInstanceReadBeforeBinding();
    // A constructed instance of the class, kept as the instance read before binding; the caller
    // is a thread of the scripting runtime.
    ScriptingObjectPtr NewInstanceReadBeforeBinding(ScriptingClassPtr klass);
    void ReleaseBinding();
    void WarnMissingScript();
    void CallLifecycleMethod(int slot);
    void UnlinkNodes();
    ImageFilter MakeImageFilter();
    static void RenderImageFilter(Object* behaviour, Object* source, Object* destination);
    void ReleaseControlIds();

    PPtr<MonoScript> m_Script;
    CoreString m_Name;
    MonoScriptCache* m_ScriptCache = nullptr;
    const ScriptingMethod* m_Methods = nullptr;
    ScriptingGCHandle m_InstanceReadBeforeBinding = 0;
    // Set only while GenerateScriptLayout builds the tree of a behaviour not bound yet.
    ScriptingClassPtr m_LayoutClass = nullptr;
    List<Coroutine> m_Coroutines;
    AudioCustomFilter* m_AudioCustomFilter = nullptr;
    BehaviourListNode m_UpdateNode {this};
    BehaviourListNode m_FixedUpdateNode {this};
    BehaviourListNode m_LateUpdateNode {this};
    ListNode<MonoBehaviour> m_GUINode {this};
    ListNode<MonoBehaviour> m_RenderObjectNode {this};
    BehaviourControlIds* m_ControlIds = nullptr;
    int m_OnGUIDisplayMask = 1;
    bool m_DidAwake = false;
    bool m_DidStart = false;
    bool m_UseGUILayout = true;
    bool m_IsDestroying = false;

public:
    template<class TransferFunction> void Transfer(TransferFunction& transfer);
};

// Whether the engine is running this instance's constructor on this thread (while binding it,
// or before it reads a stored behaviour's fields into it): the scriptable-object constructor
// then leaves the binding to the engine.
bool IsScriptInstanceUnderEngineConstruction(ScriptingObjectPtr instance);

// The object's reset, reset-after-add and, with awake, its after-load as a new object.
void ResetAndAwakeObject(Object& object, bool awake);

// Turns the native record of a 2D collision message into its managed object, for handlers that
// take it. Installed by the 2D physics module (which sits above the bridge); without it such
// handlers receive null.
using ManagedCollision2DBuilder = ScriptingObjectPtr (*)(const void* record);
void SetManagedCollision2DBuilder(ManagedCollision2DBuilder builder);
// The same for 3D collision messages, installed by the 3D physics module.
using ManagedCollisionBuilder = ScriptingObjectPtr (*)(const void* record);
void SetManagedCollisionBuilder(ManagedCollisionBuilder builder);
