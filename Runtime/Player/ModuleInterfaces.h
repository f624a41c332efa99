#pragma once

#include "Runtime/Player/Modules/IAnimation.h"
#include "Runtime/Player/Modules/IAnimationStateNetworkProvider.h"
#include "Runtime/Player/Modules/IAudio.h"
#include "Runtime/Player/Modules/IEnlighten.h"

// The optional modules, reached only through these slots: each module publishes its interface
// object when it starts and stores null when it stops; every caller tests for null and skips the
// work. The interfaces that code below their module calls (Modules/) live here; the others belong
// wholly to their modules.
class IVRModule;
class IIMGUI;
class IPhysics2D;
class IPhysics;
class IRaycast;
class IParticleSystem;
namespace TextRendering
{
class ITextRendering;
}

// Threads: written on the main thread during start-up and shut-down, read on the main thread. No
// lock.
IAnimationStateNetworkProvider* GetIAnimationStateNetworkProvider();
void SetIAnimationStateNetworkProvider(IAnimationStateNetworkProvider* provider);
IAnimation* GetIAnimation();
void SetIAnimation(IAnimation* animation);
IEnlighten* GetIEnlighten();
void SetIEnlighten(IEnlighten* enlighten);
IIMGUI* GetIIMGUI();
void SetIIMGUI(IIMGUI* imgui);
IPhysics2D* GetIPhysics2D();
void SetIPhysics2D(IPhysics2D* physics);
IPhysics* GetIPhysics();
void SetIPhysics(IPhysics* physics);
TextRendering::ITextRendering* GetITextRendering();
void SetITextRendering(TextRendering::ITextRendering* text);
IRaycast* GetIRaycast();
void SetIRaycast(IRaycast* raycast);
IAudio* GetIAudio();
void SetIAudio(IAudio* audio);
IParticleSystem* GetIParticleSystem();
void SetIParticleSystem(IParticleSystem* particles);

// Slots no module of this engine fills; they answer null for the whole run.
void* GetLightingObserverModule();
void* GetTerrainModule();
void* GetOcclusionModule();
void* GetFramePacingModule();
// The VR device's module; no module of this engine fills it (tests install stand-ins).
IVRModule* GetVRModule();
void SetVRModule(IVRModule* module);

// The colour space rendering runs in: -1 while the player settings are not loaded (nothing is
// cached then), else the settings' colour space when the device writes sRGB, else 0 (gamma).
// The answer is cached for the texture code.
int GetActiveColorSpace();
// The last answer of GetActiveColorSpace, -1 before the first.
int GetCachedColorSpace();

// The graphics back end reports its device: event 0 after creating it, 1 before destroying it.
// Event 0 records the device type for the plug-in renderer query; every event reaches the
// rendering plug-ins and the listeners of the graphicsDeviceEvent callbacks.
void NotifyGraphicsDeviceEvent(int deviceType, int event);
// The device type of the last created device, 4 before any.
int GetPluginRendererType();
