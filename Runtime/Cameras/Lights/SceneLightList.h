#pragma once

#include "Runtime/ObjectModel/ListNode.h"

class Light;

// The enabled lights of the scene, in the order they were last added. Created with the render
// settings' class start-up (here: the cameras' registration) and destroyed at shut-down.
// Main thread only; culling reads it on the main thread.
using SceneLightList = List<Light>;

SceneLightList* GetSceneLightListPtr();
void CreateSceneLightList();
void DestroySceneLightList();
