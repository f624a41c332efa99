#include "Runtime/ObjectModel/MessageHandler.h"

#include <algorithm>

void MessageHandler::RegisterMessageCallback(int messageID, MessageCallback callback, int parameterType)
{
    if (messageID < 0)
        return;
    if (m_Callbacks.size() <= size_t(messageID))
    {
        m_Callbacks.resize_initialized(messageID + 1, nullptr);
        m_ParameterTypes.resize_initialized(messageID + 1, 0);
    }
    m_Callbacks[messageID] = callback;
    m_ParameterTypes[messageID] = parameterType;
}

void MessageHandler::RegisterAllMessagesCallback(MessageCallback callback, WillHandleMessageQuery willHandle)
{
    m_AllMessagesCallback = callback;
    m_WillHandleMessage = willHandle;
}

void MessageHandler::MergeFrom(const MessageHandler& base)
{
    const size_t count = std::max(m_Callbacks.size(), base.m_Callbacks.size());
    m_Callbacks.resize_initialized(count, nullptr);
    m_ParameterTypes.resize_initialized(count, 0);
    for (size_t messageID = 0; messageID < base.m_Callbacks.size(); ++messageID)
    {
        if (m_Callbacks[messageID] != nullptr || base.m_Callbacks[messageID] == nullptr)
            continue;
        m_Callbacks[messageID] = base.m_Callbacks[messageID];
        m_ParameterTypes[messageID] = base.m_ParameterTypes[messageID];
    }
    if (m_AllMessagesCallback == nullptr)
    {
        m_AllMessagesCallback = base.m_AllMessagesCallback;
        m_WillHandleMessage = base.m_WillHandleMessage;
    }
}

bool MessageHandler::HasMessageCallback(int messageID, const NativeMessage& message) const
{
    if (GetCallback(messageID) != nullptr)
        return true;
    return m_AllMessagesCallback != nullptr && (message.options & kMessageSendToScripts) != 0;
}

bool MessageHandler::WillHandleMessage(Object* receiver, int messageID, const NativeMessage& message) const
{
    if (GetCallback(messageID) != nullptr)
        return true;
    if (m_AllMessagesCallback == nullptr || (message.options & kMessageSendToScripts) == 0
        || m_WillHandleMessage == nullptr)
        return false;
    MessageArgument empty;
    return m_WillHandleMessage(receiver, messageID, empty);
}
