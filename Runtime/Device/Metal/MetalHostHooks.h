#pragma once

#include "Platform/MetalFake/MetalTypes.h"

#include <cstdint>

struct ColorRGBAf;
struct RadirFrameStats;
struct RenderSurfaceBase;
struct ShaderPassContext;

// What the Metal back end needs from the layers above it: the host (its chosen device, queue,
// screen and frame events) and the camera code (the clear quad). The host installs them at
// launch; the device never includes the host. A missing hook is skipped (queries answer 0).
struct MetalHostHooks
{
    void* (*getMetalDevice)() = nullptr; // an mtl::Device, or null when none was chosen
    mtl::CommandQueue* (*getCommandQueue)() = nullptr;
    bool (*isIOS81OrLater)() = nullptr;
    void (*initMainDisplayRendering)() = nullptr;
    void (*getScreenSize)(uint32_t& width, uint32_t& height) = nullptr;
    void (*startFrameRendering)() = nullptr;
    // The main display's colour and depth surface records (Metal surface records).
    void (*getMainDisplaySurfaces)(RenderSurfaceBase*& color, RenderSurfaceBase*& depth) = nullptr;
    void (*present)(const RadirFrameStats& stats) = nullptr;
    void (*drawClearQuad)(uint32_t clearFlags, const ColorRGBAf& color, const ShaderPassContext& context) = nullptr;
};

void SetMetalHostHooks(const MetalHostHooks& hooks);
const MetalHostHooks& GetMetalHostHooks();
