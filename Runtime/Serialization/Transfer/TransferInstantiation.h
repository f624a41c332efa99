#pragma once

#include "Runtime/Serialization/Transfer/DeclareRunTransfer.h"
#include "Runtime/Serialization/Transfer/PPtrRemapTransfer.h"
#include "Runtime/Serialization/Transfer/StreamReadTransfer.h"
#include "Runtime/Serialization/Transfer/StreamWriteTransfer.h"
#include "Runtime/Serialization/Transfer/SwappedStreamReadTransfer.h"
#include "Runtime/Serialization/Transfer/TypeTreeBuildTransfer.h"
#include "Runtime/Serialization/Transfer/TypeTreeReadTransfer.h"

// An object's whole transfer in one kind: the tree kinds wrap it in the root node "Base" of the
// class's type.
template<class T, class TransferFunction> void TransferObjectRoot(T& object, TransferFunction& transfer)
{
    if constexpr (std::is_same_v<TransferFunction, TypeTreeBuildTransfer>)
    {
        transfer.BeginTransfer("Base", T::kClassName, &object, 0);
        object.Transfer(transfer);
        transfer.EndTransfer();
    }
    else if constexpr (std::is_same_v<TransferFunction, TypeTreeReadTransfer>)
    {
        if (transfer.BeginTransfer("Base", T::kClassName, nullptr, true) == kNotFound)
            return;
        object.Transfer(transfer);
        transfer.EndTransfer();
    }
    else
        object.Transfer(transfer);
}

// Defines a class's six RunTransfer overrides (declare them with RADIR_DECLARE_RUN_TRANSFER).
#define RADIR_IMPLEMENT_RUN_TRANSFER(ClassName)                                                                        \
    void ClassName::RunTransfer(StreamWriteTransfer& transfer)                                                         \
    {                                                                                                                  \
        TransferObjectRoot(*this, transfer);                                                                           \
    }                                                                                                                  \
    void ClassName::RunTransfer(StreamReadTransfer& transfer)                                                          \
    {                                                                                                                  \
        TransferObjectRoot(*this, transfer);                                                                           \
    }                                                                                                                  \
    void ClassName::RunTransfer(PPtrRemapTransfer& transfer)                                                           \
    {                                                                                                                  \
        TransferObjectRoot(*this, transfer);                                                                           \
    }                                                                                                                  \
    void ClassName::RunTransfer(TypeTreeBuildTransfer& transfer)                                                       \
    {                                                                                                                  \
        TransferObjectRoot(*this, transfer);                                                                           \
    }                                                                                                                  \
    void ClassName::RunTransfer(SwappedStreamReadTransfer& transfer)                                                   \
    {                                                                                                                  \
        TransferObjectRoot(*this, transfer);                                                                           \
    }                                                                                                                  \
    void ClassName::RunTransfer(TypeTreeReadTransfer& transfer)                                                        \
    {                                                                                                                  \
        TransferObjectRoot(*this, transfer);                                                                           \
    }
