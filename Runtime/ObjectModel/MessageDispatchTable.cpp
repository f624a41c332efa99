#include "Runtime/ObjectModel/MessageDispatchTable.h"

#include "Runtime/CoreServices/Logging/LogEntry.h"
#include "Runtime/CoreServices/Memory/MemoryManager.h"
#include "Runtime/ObjectModel/ClassIDs.h"
#include "Runtime/ObjectModel/ClassRegistry.h"
#include "Runtime/ObjectModel/NativeMessages.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>

MessageDispatchTable* gMessageDispatchTable = nullptr;

namespace
{
// Filled by the class initializers between CreateMessageDispatchTable and
// BuildMessageDispatchTable; indexed by class id.
dynamic_array<MessageHandler>* gMessageHandlers = nullptr;
int gMaxComponentClassID = -1;

bool NameLess(const NativeMessage& message, const char* name)
{
    return strcmp(message.name, name) < 0;
}

bool SameTypeName(const char* a, const char* b)
{
    if (a == nullptr || b == nullptr)
        return a == b;
    return strcmp(a, b) == 0;
}

// Every dispatched message once, sorted by name in byte order. A name defined twice keeps its
// first record; a later one that disagrees with it is reported.
dynamic_array<NativeMessage> CollectNativeMessages()
{
    dynamic_array<NativeMessage> messages(kMemPermanent);
    for (const NativeMessage* message : GetNativeMessageList())
    {
        if ((message->options & kMessageNeverDispatched) != 0)
            continue;
        NativeMessage* found = std::lower_bound(messages.begin(), messages.end(), message->name, &NameLess);
        if (found == messages.end() || strcmp(found->name, message->name) != 0)
        {
            messages.insert(found, *message);
            continue;
        }
        char text[1024];
        if (found->parameterType != message->parameterType
            || !SameTypeName(found->parameterTypeName, message->parameterTypeName))
        {
            snprintf(text, sizeof(text),
                "There are conflicting definitions of the message: %s. The parameter of one message has to be the "
                "same across all definitions of that message.",
                message->name);
            RADIR_LOG_ERROR(text);
        }
        if (found->options != message->options)
        {
            snprintf(text, sizeof(text), "There are conflicting options of the message: %s", message->name);
            RADIR_LOG_ERROR(text);
        }
    }
    return messages;
}

void InitializeMessageIdentifiers()
{
    gMessageDispatchTable->SetMessages(CollectNativeMessages());
    for (NativeMessage* message : GetNativeMessageList())
        message->messageID = gMessageDispatchTable->FindMessageID(message->name);
}

MessageHandler* PrepareHandler(int classID)
{
    if (gMessageHandlers == nullptr || classID < 0)
        return nullptr;
    const size_t count = size_t(std::max(classID, GetMaxComponentClassID())) + 1;
    if (gMessageHandlers->size() < count)
        gMessageHandlers->resize_initialized(count);
    return &(*gMessageHandlers)[classID];
}

int LargestRegisteredClassID()
{
    for (int classID = kClassIDCount - 1; classID >= 0; --classID)
    {
        if (Object::GetClassInfo(classID) != nullptr)
            return classID;
    }
    return -1;
}

template<class T> void DestroyLabelled(T*& pointer)
{
    if (pointer == nullptr)
        return;
    pointer->~T();
    FreeLabeled(pointer, kMemPermanent);
    pointer = nullptr;
}
} // namespace

int MessageDispatchTable::FindMessageID(const char* name) const
{
    const NativeMessage* found = std::lower_bound(m_Messages.begin(), m_Messages.end(), name, &NameLess);
    if (found == m_Messages.end() || strcmp(found->name, name) != 0)
        return -1;
    return int(found - m_Messages.begin());
}

bool MessageDispatchTable::WillHandleMessage(Object* receiver, int classID, const NativeMessage& message) const
{
    if (uint32_t(classID) >= uint32_t(m_ClassCount) || uint32_t(message.messageID) >= uint32_t(m_MessageCount))
        return false;
    return m_Handlers[classID].WillHandleMessage(receiver, message.messageID, message);
}

void MessageDispatchTable::SetMessages(dynamic_array<NativeMessage>&& messages)
{
    m_Messages = std::move(messages);
    for (size_t i = 0; i < m_Messages.size(); ++i)
        m_Messages[i].messageID = int(i);
    m_MessageCount = int(m_Messages.size());
}

void MessageDispatchTable::Initialize(const dynamic_array<MessageHandler>& handlers)
{
    m_Handlers = handlers;
    m_ClassCount = int(m_Handlers.size());
    m_MessageCount = int(m_Messages.size());
    m_Bits.resize(size_t(m_ClassCount) * size_t(m_MessageCount));
    m_Bits.reset_all();

    for (int classID = 0; classID < m_ClassCount; ++classID)
    {
        const MessageHandler& handler = m_Handlers[classID];
        for (int messageID = 0; messageID < m_MessageCount; ++messageID)
        {
            const NativeMessage& message = m_Messages[messageID];
            if (!handler.HasMessageCallback(messageID, message))
                continue;
            const int registeredType = handler.GetParameterType(messageID);
            if (registeredType != 0 && registeredType != message.parameterType)
            {
                char text[4096];
                snprintf(text, sizeof(text),
                    "The message: %s in the class with classID: %d uses a parameter type that is different from the "
                    "message's parameter type: %d != %d.",
                    message.name, classID, registeredType, message.parameterType);
                RADIR_LOG_ERROR(text);
                continue;
            }
            m_Bits.set(size_t(classID) + size_t(m_ClassCount) * size_t(messageID));
        }
    }
}

void CreateMessageDispatchTable()
{
    CleanupMessageDispatchTable();
    void* memory = AllocateForNew(
        sizeof(MessageDispatchTable), kMemPermanent, alignof(MessageDispatchTable), __FILE__, __LINE__);
    gMessageDispatchTable = new (memory) MessageDispatchTable();
    memory = AllocateForNew(sizeof(dynamic_array<MessageHandler>), kMemPermanent,
        alignof(dynamic_array<MessageHandler>), __FILE__, __LINE__);
    gMessageHandlers = new (memory) dynamic_array<MessageHandler>(kMemPermanent);
    InitializeMessageIdentifiers();
}

void RegisterMessageCallback(int classID, const NativeMessage& message, MessageCallback callback, int parameterType)
{
    if (MessageHandler* handler = PrepareHandler(classID))
        handler->RegisterMessageCallback(message.messageID, callback, parameterType);
}

void RegisterAllMessagesHandler(int classID, MessageCallback callback, WillHandleMessageQuery willHandle)
{
    if (MessageHandler* handler = PrepareHandler(classID))
        handler->RegisterAllMessagesCallback(callback, willHandle);
}

void BuildMessageDispatchTable()
{
    if (gMessageDispatchTable == nullptr || gMessageHandlers == nullptr)
        return;
    dynamic_array<MessageHandler>& handlers = *gMessageHandlers;
    handlers.resize_initialized(size_t(LargestRegisteredClassID() + 1));

    // Each class walks its whole chain, so the order in which classes are visited does not matter.
    for (int classID = 0; classID < int(handlers.size()); ++classID)
    {
        if (Object::GetClassInfo(classID) == nullptr)
            continue;
        for (int baseID = Object::GetSuperClassID(classID); baseID != 0; baseID = Object::GetSuperClassID(baseID))
            handlers[classID].MergeFrom(handlers[baseID]);
    }

    gMessageDispatchTable->Initialize(handlers);
    handlers.clear_dealloc();
}

void CleanupMessageDispatchTable()
{
    DestroyLabelled(gMessageDispatchTable);
    DestroyLabelled(gMessageHandlers);
    gMaxComponentClassID = -1;
}

int GetMaxComponentClassID()
{
    if (gMaxComponentClassID >= 0)
        return gMaxComponentClassID;
    for (int classID = kClassIDCount - 1; classID >= 0; --classID)
    {
        if (Object::GetClassInfo(classID) != nullptr && Object::IsDerivedFromClassID(classID, kComponentClassID))
        {
            gMaxComponentClassID = classID;
            break;
        }
    }
    return gMaxComponentClassID;
}
