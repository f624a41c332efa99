/*
 * Holds the meeting points between the player and its optional engine modules: one global pointer
 * per module, with a getter that answers null until something is installed. Installing the
 * animation, IMGUI or audio module also publishes function pointers to the script-behaviour layer,
 * which cannot call the player directly. Those functions read the global pointer when called, so
 * the module and its hooks must be set and cleared together through the setter. The rest tracks
 * the active colour space and passes graphics device events on to callbacks and rendering plugins.
 */
#include "Runtime/Player/ModuleInterfaces.h"

#include "Runtime/CoreServices/Callbacks/GlobalCallbacks.h"
#include "Runtime/Mono/MonoBehaviourModuleHooks.h"
#include "Runtime/Mono/ScriptAudioFilterHooks.h"
#include "Runtime/Player/Modules/IIMGUI.h"
#include "Runtime/Player/PlayerSettings.h"
#include "Runtime/Player/RenderingPluginList.h"
#include "Runtime/ShaderSystem/ShaderColorSpace.h"

namespace
{
// Declaration order of the fifteen slots; the four no module fills have no variable, and the VR
// slot holds only what tests install.
IAnimationStateNetworkProvider* gAnimationStateNetworkProvider;
// These pointers are not owned: setters overwrite them without destroying the former module, so
// whoever installs one must keep it alive until it is replaced or set to null.
IAnimation* gAnimation;
IEnlighten* gEnlighten;
IIMGUI* gIMGUI;
IPhysics2D* gPhysics2D;
IPhysics* gPhysics;
TextRendering::ITextRendering* gTextRendering;
IRaycast* gRaycast;
IAudio* gAudio;
IParticleSystem* gParticleSystem;
IVRModule* gVRModule;

// Stays -1 until GetActiveColorSpace has found player settings.
int gCachedColorSpace = -1;
// Holds its starting value until a device event with number 0 supplies a type.
int gPluginRendererType = 4;
} // namespace

IAnimationStateNetworkProvider* GetIAnimationStateNetworkProvider()
{
    return gAnimationStateNetworkProvider;
}
void SetIAnimationStateNetworkProvider(IAnimationStateNetworkProvider* provider)
{
    gAnimationStateNetworkProvider = provider;
}
IAnimation* GetIAnimation()
{
    return gAnimation;
}
void SetIAnimation(IAnimation* animation)
{
    gAnimation = animation;
    // Script behaviours sit below the player: they register their binding through this.
    MonoBehaviourModuleHooks hooks = GetMonoBehaviourModuleHooks();
    // The unary plus turns the captureless lambda into a plain function pointer, which the
    // conditional needs to find a common type with nullptr.
    hooks.registerAnimationBinding
        = animation == nullptr ? nullptr : +[](int classID, int customBindingType, IAnimationBinding* binding) {
              gAnimation->RegisterBinding(classID, customBindingType, binding);
          };
    SetMonoBehaviourModuleHooks(hooks);
}
IEnlighten* GetIEnlighten()
{
    return gEnlighten;
}
void SetIEnlighten(IEnlighten* enlighten)
{
    gEnlighten = enlighten;
}
IIMGUI* GetIIMGUI()
{
    return gIMGUI;
}
void SetIIMGUI(IIMGUI* imgui)
{
    gIMGUI = imgui;
    MonoBehaviourModuleHooks hooks = GetMonoBehaviourModuleHooks();
    // The five GUI entries are cleared first, so removing the module leaves no hook that would
    // call through a null gIMGUI. The animation binding entry is left as it was.
    hooks.getOnGUIDisplayMask = nullptr;
    hooks.registerOnGUIBehaviour = nullptr;
    hooks.createControlIds = nullptr;
    hooks.destroyControlIds = nullptr;
    hooks.doGUI = nullptr;
    if (imgui != nullptr)
    {
        // The lambdas capture nothing, as plain function pointers require, and so go through the
        // global instead of the imgui parameter.
        hooks.getOnGUIDisplayMask = [](ScriptingClassPtr klass) { return gIMGUI->GetOnGUIDisplayMask(klass); };
        hooks.registerOnGUIBehaviour = [](ListNode<MonoBehaviour>& node) { gIMGUI->RegisterOnGUIBehaviour(node); };
        hooks.createControlIds = [] { return gIMGUI->CreateBehaviourControlIds(); };
        hooks.destroyControlIds = [](BehaviourControlIds* ids) { gIMGUI->DestroyBehaviourControlIds(ids); };
        hooks.doGUI = [](int display, BehaviourControlIds& ids, int layout, int skinMode, ScriptingMethodPtr method,
                          ScriptingClassPtr klass, int instanceID)
        { return gIMGUI->DoGUI(display, ids, layout, skinMode, method, klass, instanceID); };
    }
    SetMonoBehaviourModuleHooks(hooks);
}
IPhysics2D* GetIPhysics2D()
{
    return gPhysics2D;
}
void SetIPhysics2D(IPhysics2D* physics)
{
    gPhysics2D = physics;
}
IPhysics* GetIPhysics()
{
    return gPhysics;
}
void SetIPhysics(IPhysics* physics)
{
    gPhysics = physics;
}
TextRendering::ITextRendering* GetITextRendering()
{
    return gTextRendering;
}
void SetITextRendering(TextRendering::ITextRendering* text)
{
    gTextRendering = text;
}
IRaycast* GetIRaycast()
{
    return gRaycast;
}
void SetIRaycast(IRaycast* raycast)
{
    gRaycast = raycast;
}
IAudio* GetIAudio()
{
    return gAudio;
}
namespace
{
// The forwarders here use gAudio without a null check. They rely on SetIAudio publishing them only
// together with a non-null module.
AudioKit::DSP* ForwardGetFilterDSP(MonoBehaviour* behaviour)
{
    return gAudio->GetFilterDSP(behaviour);
}
AudioCustomFilter* ForwardCreateCustomFilter(MonoBehaviour* behaviour)
{
    return gAudio->CreateCustomFilter(behaviour);
}
void ForwardDestroyCustomFilter(AudioCustomFilter* filter)
{
    gAudio->DestroyCustomFilter(filter);
}
AudioKit::DSP* ForwardGetExistingFilterDSP(MonoBehaviour* behaviour)
{
    return gAudio->GetExistingFilterDSP(behaviour);
}
int ForwardSetFilterBypass(AudioKit::DSP* dsp, bool bypass)
{
    return gAudio->SetFilterBypass(dsp, bypass);
}
} // namespace

void SetIAudio(IAudio* audio)
{
    gAudio = audio;
    // Script behaviours sit below the player: they reach the filter slots through these.
    ScriptAudioFilterHooks hooks;
    if (audio != nullptr)
    {
        hooks.getFilterDSP = &ForwardGetFilterDSP;
        hooks.createCustomFilter = &ForwardCreateCustomFilter;
        hooks.destroyCustomFilter = &ForwardDestroyCustomFilter;
        hooks.getExistingFilterDSP = &ForwardGetExistingFilterDSP;
        hooks.setFilterBypass = &ForwardSetFilterBypass;
    }
    SetScriptAudioFilterHooks(hooks);
}
IParticleSystem* GetIParticleSystem()
{
    return gParticleSystem;
}
void SetIParticleSystem(IParticleSystem* particles)
{
    gParticleSystem = particles;
}

// This and the three getters after it have no setter and always answer null, so callers must treat
// null as an absent module.
void* GetLightingObserverModule()
{
    return nullptr;
}
void* GetTerrainModule()
{
    return nullptr;
}
void* GetOcclusionModule()
{
    return nullptr;
}
void* GetFramePacingModule()
{
    return nullptr;
}
IVRModule* GetVRModule()
{
    return gVRModule;
}
void SetVRModule(IVRModule* module)
{
    gVRModule = module;
}

// More than a getter: it refreshes the cached value and switches the space used for shader values.
// Without player settings it returns -1 and leaves both as they were, so the cache may still hold
// an earlier result.
int GetActiveColorSpace()
{
    const PlayerSettings* settings = GetPlayerSettingsPtr();
    if (settings == nullptr)
        return -1;
    gCachedColorSpace = settings->GetDesiredColorSpace();
    // Shader values are stored converted to this space from now on.
    SetShaderColorSpace(gCachedColorSpace);
    return gCachedColorSpace;
}

// Reads neither the settings nor the shader state, so a changed setting shows up only after the
// next GetActiveColorSpace call.
int GetCachedColorSpace()
{
    return gCachedColorSpace;
}

void NotifyGraphicsDeviceEvent(int deviceType, int event)
{
    // The type is stored before anyone is notified, so a listener or plugin that calls
    // GetPluginRendererType during event 0 gets the new one. Other events leave it unchanged.
    if (event == 0)
        gPluginRendererType = deviceType;
    // Argument order differs between the two audiences: callbacks receive the event first, plugins
    // the device type first. Both are plain ints, so a swap would compile unnoticed.
    GetGlobalCallbacks().graphicsDeviceEvent.Invoke(event, deviceType);
    for (const RenderingPlugin& plugin : GetRenderingPluginList())
    {
        // A plugin may be listed without a device event function and is then passed over. Plugins
        // hear of the event after the engine callbacks.
        if (plugin.deviceEvent != nullptr)
            plugin.deviceEvent(deviceType, event);
    }
}

int GetPluginRendererType()
{
    return gPluginRendererType;
}
