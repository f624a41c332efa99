#pragma once

#include "Runtime/CoreServices/Containers/dynamic_array.h"
#include "Runtime/CoreServices/Messaging/ScriptMessageValue.h"
#include "Runtime/CoreServices/Threads/Mutex.h"

// A message for the scripts of a game object named by its name or root path.
struct QueuedMessage
{
    ScriptMessageText objectName;
    ScriptMessageText methodName;
    ScriptMessageValue argument;
};

// What finds the game object and calls its scripts. The scripting layer installs it; without
// one, no object is ever found.
struct ScriptMessageReceiver
{
    // The object a name or "/root/child" path names, null when there is none.
    void* (*findObject)(const char* name);
    // Calls the method on the object's scripts; answers whether any script had it.
    bool (*sendMessage)(void* object, const char* methodName, const ScriptMessageValue& argument);
};
void SetScriptMessageReceiver(const ScriptMessageReceiver* receiver);

// Messages from native plug-ins to scripts. Any thread enqueues; the main thread delivers once
// per frame everything queued before the delivery began.
//
// Threads: m_Mutex guards m_Messages only; it is never held while scripts run, so a plug-in
// thread enqueueing during delivery does not wait for the scripts.
class SendMessageQueue
{
public:
    SendMessageQueue();

    void Enqueue(QueuedMessage&& message);
    // Takes every queued message, leaving the queue empty.
    void TakeAll(dynamic_array<QueuedMessage>& messages);
    size_t GetCount();

private:
    Mutex m_Mutex;
    dynamic_array<QueuedMessage> m_Messages;
};

SendMessageQueue& GetSendMessageQueue();

// Main thread, from the player loop. Messages enqueued while it runs (by the scripts it calls,
// too) wait for the next frame, so a receiver that enqueues cannot keep one pass going forever.
void DeliverQueuedSendMessages(SendMessageQueue& queue);

// The plain entry point for native plug-ins; callable from any thread. The text becomes a string
// argument.
extern "C" void EnqueueSendMessage(const char* objectName, const char* methodName, const char* message);
