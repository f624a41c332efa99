#pragma once

#include "Platform/AudioKit/AudioKitTypes.h"
#include "Runtime/CoreServices/Memory/MemoryLabels.h"

#include <cstdint>

// The engine services the audio kit runs on: its memory through the engine allocator under the
// audio labels, its files through the engine's file system, and the device-list callback. They
// run on any kit thread (main, loading, mixer, stream threads).

// The label of a kit memory type: only its low 16 bits count.
MemoryLabel AudioKitMemoryLabel(uint32_t type);
void* AudioKitAlloc(unsigned int size, uint32_t type);
void* AudioKitRealloc(void* pointer, unsigned int size, uint32_t type);
void AudioKitFree(void* pointer, uint32_t type);

int AudioKitFileOpen(const char* name, int unicode, unsigned int* fileSize, void** handle, void** userData);
int AudioKitFileClose(void* handle, void* userData);
int AudioKitFileRead(void* handle, void* buffer, unsigned int size, unsigned int* bytesRead, void* userData);
int AudioKitFileSeek(void* handle, unsigned int position, void* userData);

int AudioKitSystemCallback(AudioKit::System* system, int type, void* data1, void* data2);

