#pragma once

#include "Runtime/CoreServices/Containers/dynamic_array.h"
#include "Runtime/CoreServices/Containers/dynamic_bitset.h"
#include "Runtime/ObjectModel/MessageHandler.h"
#include "Runtime/ObjectModel/NativeMessage.h"
#include "Runtime/ObjectModel/Object.h"

#include <cstdint>

// Which class handles which message, as one bit per (class, message), and the merged handlers
// that deliver them. Built once at start-up (BuildMessageDispatchTable) and read-only afterwards;
// main thread only.
class MessageDispatchTable
{
public:
    MessageDispatchTable() = default;

    int GetMessageCount() const { return m_MessageCount; }
    int GetClassCount() const { return m_ClassCount; }
    const char* GetMessageName(int messageID) const { return m_Messages[messageID].name; }
    int GetMessageParameterType(int messageID) const { return m_Messages[messageID].parameterType; }
    NativeMessage GetMessage(int messageID) const { return m_Messages[messageID]; }
    // The id of a dispatched message by name, -1 for an unknown name.
    int FindMessageID(const char* name) const;

    bool HasMessageBit(int classID, int messageID) const
    {
        if (uint32_t(classID) >= uint32_t(m_ClassCount) || uint32_t(messageID) >= uint32_t(m_MessageCount))
            return false;
        return m_Bits.test(uint32_t(classID) + uint32_t(m_ClassCount) * uint32_t(messageID));
    }
    const MessageHandler& GetHandler(int classID) const { return m_Handlers[classID]; }
    bool WillHandleMessage(Object* receiver, int classID, const NativeMessage& message) const;

    // Replaces the message records by the given ones, sorted by name; record i gets id i.
    void SetMessages(dynamic_array<NativeMessage>&& messages);
    // Takes the handlers and sets the bits; a handler registered for a parameter type other than
    // the message's is reported and loses that message.
    void Initialize(const dynamic_array<MessageHandler>& handlers);

private:
    dynamic_bitset m_Bits {kMemPermanent};
    dynamic_array<MessageHandler> m_Handlers {kMemPermanent};
    int m_ClassCount = 0;
    int m_MessageCount = 0;
    // Sorted by name, so the index is the id and the name lookup is a binary search.
    dynamic_array<NativeMessage> m_Messages {kMemPermanent};
};

// Start-up: the table and its message ids (after the class registry is built), the class
// initializers' registrations, then the bits (after the class post-initializers). Registrations
// made after BuildMessageDispatchTable do not reach the table.
void CreateMessageDispatchTable();
void RegisterMessageCallback(int classID, const NativeMessage& message, MessageCallback callback, int parameterType);
void RegisterAllMessagesHandler(int classID, MessageCallback callback, WillHandleMessageQuery willHandle);
void BuildMessageDispatchTable();
// Frees the table and the handler array (shut-down).
void CleanupMessageDispatchTable();

// The largest registered class id that derives from Component; computed on first use.
int GetMaxComponentClassID();

// Null before CreateMessageDispatchTable.
extern MessageDispatchTable* gMessageDispatchTable;
inline MessageDispatchTable* GetMessageDispatchTable()
{
    return gMessageDispatchTable;
}

// One bit test, and the class's handler when the bit is set.
inline void DispatchMessageToComponent(Object* component, const NativeMessage& message, MessageArgument& argument)
{
    const MessageDispatchTable* table = GetMessageDispatchTable();
    const int classID = component->GetClassID();
    if (table != nullptr && table->HasMessageBit(classID, message.messageID))
        table->GetHandler(classID).HandleMessage(component, message.messageID, argument);
}
