#pragma once

#include "Runtime/Mono/ScriptingTypes.h"

#include <cstddef>
#include <cstdint>

// How game-service answers reach the script platform class: a call of one of its static methods
// by name at once, or through a queue the player loop drains one entry per frame.

// The value that stands for "no argument" in a queue entry.
constexpr int32_t kGameCenterNoArgument = -1000;

// Calls the static method of the platform class with the name, whatever its parameter count, with
// the arguments in order; a thread other than the main one is attached to the scripting runtime
// for the call. The record form passes the value record's address.
void CallGameCenterPlatform(const char* method);
void CallGameCenterPlatform(const char* method, int32_t value);
void CallGameCenterPlatform(const char* method, ScriptingArrayPtr array);
void CallGameCenterPlatform(const char* method, ScriptingObjectPtr object, int32_t index);
void CallGameCenterPlatformWithRecord(const char* method, void* record, int32_t index);

// Appends an entry; never calls scripts. Any thread.
void QueueGameCenterCallback(const char* method, int32_t value);
void QueueGameCenterCallbackNoArgs(const char* method);
// The player loop's end-of-frame step: the oldest entry, if any, is called and removed. The queue's
// recursive lock is held during the script call, so a script that queues again from the main
// thread goes on, and other threads wait until it returns.
void DeliverGameCenterCallback();
size_t GetQueuedGameCenterCallbackCount();
// Drops every entry (tests).
void ClearGameCenterCallbackQueue();
