/*
 * Packs a command type, one payload and 16 raw bytes into a plain value that can be copied through
 * a queue. The factories fill the payload and leave the raw bytes zero; SetData then adds a small
 * value, which GetData must read back as the same type. A command owns nothing, so copying or
 * dropping one frees nothing.
 */
#pragma once

#include <cstdint>
#include <cstring>

enum SubstanceCommandType : int32_t
{
    kRegisterHandleUser = 0,
    kResetHandleBudget = 1,
    kReportError = 2,
    kLinkPending = 3,
    kNoOperation = 4,
    kEnableGeneration = 5,
    kGenerate = 6,
    kFinishLink = 7,
    kQueueForLink = 8,
    kApplyLinked = 9,
    kReleaseKitHandle = 10,
    kApplyRecord = 11,
    kOutputReady = 12,
    kWaitFence = 13,
    kNothingGenerated = 14,
};

// One entry of the queues between the main thread and the substance worker.
struct SubstanceCommand
{
    int32_t type = kNoOperation;
    // The pointer and the id pair share storage, so the command type must tell the reader which of
    // them was written.
    union
    {
        void* pointer;
        struct
        {
            int32_t a;
            int32_t b;
        } ids;
    } payload {nullptr};
    uint8_t data[16] = {};

    static SubstanceCommand WithPointer(int32_t type, void* pointer)
    {
        SubstanceCommand command;
        command.type = type;
        command.payload.pointer = pointer;
        return command;
    }
    static SubstanceCommand WithIDs(int32_t type, int32_t a, int32_t b = 0)
    {
        SubstanceCommand command;
        command.type = type;
        command.payload.ids = {a, b};
        return command;
    }
    template<class T> void SetData(const T& value)
    {
        // The value travels as bytes, so T must be trivially copyable; four floats just fit.
        static_assert(sizeof(T) <= sizeof(data));
        std::memcpy(data, &value, sizeof(T));
    }
    template<class T> T GetData() const
    {
        static_assert(sizeof(T) <= sizeof(data));
        T value;
        std::memcpy(&value, data, sizeof(T));
        return value;
    }
};

// Progress of WaitForAll: done * scale / total goes to progressOut (1 while total is 0).
struct SubstanceProgress
{
    float* progressOut = nullptr;
    float scale = 1;
    float total = 0;
    float done = 0;
};
