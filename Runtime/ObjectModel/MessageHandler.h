#pragma once

#include "Runtime/CoreServices/Containers/dynamic_array.h"
#include "Runtime/ObjectModel/NativeMessage.h"

class Object;

// Called with the receiving component, the message id and the argument.
using MessageCallback = void (*)(Object* receiver, int messageID, MessageArgument& argument);
// Asked, for a message the class does not handle itself, whether its all-messages callback would.
using WillHandleMessageQuery = bool (*)(Object* receiver, int messageID, MessageArgument& argument);

// What one class does with each message id: its own callbacks (with the parameter type each was
// registered for; 0 = unchecked) and an optional catch-all for the script-visible messages.
class MessageHandler
{
public:
    MessageHandler() = default;

    void RegisterMessageCallback(int messageID, MessageCallback callback, int parameterType);
    void RegisterAllMessagesCallback(MessageCallback callback, WillHandleMessageQuery willHandle);
    // Takes what the base handles and this class does not.
    void MergeFrom(const MessageHandler& base);

    MessageCallback GetCallback(int messageID) const
    {
        return size_t(messageID) < m_Callbacks.size() ? m_Callbacks[messageID] : nullptr;
    }
    int GetParameterType(int messageID) const
    {
        return size_t(messageID) < m_ParameterTypes.size() ? m_ParameterTypes[messageID] : 0;
    }
    bool HasMessageCallback(int messageID, const NativeMessage& message) const;
    bool WillHandleMessage(Object* receiver, int messageID, const NativeMessage& message) const;
    void HandleMessage(Object* receiver, int messageID, MessageArgument& argument) const
    {
        if (MessageCallback callback = GetCallback(messageID))
            callback(receiver, messageID, argument);
        else if (m_AllMessagesCallback != nullptr)
            m_AllMessagesCallback(receiver, messageID, argument);
    }

private:
    dynamic_array<MessageCallback> m_Callbacks {kMemPermanent};
    dynamic_array<int> m_ParameterTypes = dynamic_array<int>(kMemPermanent);
    MessageCallback m_AllMessagesCallback = nullptr;
    WillHandleMessageQuery m_WillHandleMessage = nullptr;
};
