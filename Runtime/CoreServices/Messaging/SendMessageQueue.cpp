/*
 * Collects messages for scripts under a mutex and delivers them in one batch through an installed
 * receiver. EnqueueSendMessage fills the process-wide queue; DeliverQueuedSendMessages empties the
 * queue it is given and then looks up each target object by name.
 */
#include "Runtime/CoreServices/Messaging/SendMessageQueue.h"

#include "Runtime/CoreServices/Logging/Console.h"

#include <atomic>
#include <new>
#include <utility>

namespace
{
// Only the pointer is kept, so the receiver must stay alive as long as a delivery may use it.
std::atomic<const ScriptMessageReceiver*> gReceiver {nullptr};
} // namespace

void SetScriptMessageReceiver(const ScriptMessageReceiver* receiver)
{
    gReceiver.store(receiver, std::memory_order_release);
}

SendMessageQueue::SendMessageQueue()
    : m_Messages(kMemNewDelete)
{
}

void SendMessageQueue::Enqueue(QueuedMessage&& message)
{
    Mutex::ScopedLock lock(m_Mutex);
    m_Messages.emplace_back(std::move(message));
}

void SendMessageQueue::TakeAll(dynamic_array<QueuedMessage>& messages)
{
    Mutex::ScopedLock lock(m_Mutex);
    // The queue receives the caller's old contents, so the array passed in must be empty for the
    // queue to end up empty.
    messages.swap(m_Messages);
}

size_t SendMessageQueue::GetCount()
{
    Mutex::ScopedLock lock(m_Mutex);
    return m_Messages.size();
}

SendMessageQueue& GetSendMessageQueue()
{
    // Either side may come first, from any thread; lives to the end of the process.
    static SendMessageQueue* const queue = new SendMessageQueue();
    return *queue;
}

void DeliverQueuedSendMessages(SendMessageQueue& queue)
{
    dynamic_array<QueuedMessage> messages(kMemNewDelete);
    queue.TakeAll(messages);
    for (const QueuedMessage& message : messages)
    {
        const char* objectName = message.objectName.c_str();
        // Loaded once per message, so the lookup and the call use the same receiver, and a
        // replacement takes effect from the next message.
        const ScriptMessageReceiver* receiver = gReceiver.load(std::memory_order_acquire);
        void* object = receiver != nullptr ? receiver->findObject(objectName) : nullptr;
        if (object == nullptr)
        {
            PrintToConsole("SendMessage: object %s not found!\n", objectName);
            // The message is dropped, not queued again.
            continue;
        }
        const char* methodName = message.methodName.c_str();
        if (!receiver->sendMessage(object, methodName, message.argument))
            PrintToConsole("SendMessage: object %s does not have receiver for function %s!\n", objectName, methodName);
    }
}

extern "C" void EnqueueSendMessage(const char* objectName, const char* methodName, const char* message)
{
    // The texts are copied here, so the caller may reuse its buffers after the call.
    QueuedMessage queued {
        ScriptMessageText(objectName), ScriptMessageText(methodName), ScriptMessageValue::MakeString(message)};
    GetSendMessageQueue().Enqueue(std::move(queued));
}
