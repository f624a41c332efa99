#pragma once

#include "Runtime/AnimationCore/Constants/ControllerConstant.h"
#include "Runtime/AnimationCore/Constants/ControllerConstantCheck.h"
#include "Runtime/AnimationCore/Memory/ChainedAllocator.h"

// An empty constant with its parameter table and default values.
ControllerConstant* CreateEmptyControllerConstant(animrt::memory::ChainedAllocator& allocator);
// One layer of full weight whose state machine has one looping state playing clip 0 at its own
// speed: the smallest controller that plays a clip.
ControllerConstant* CreateOneStateControllerConstant(
    animrt::memory::ChainedAllocator& allocator, uint32_t layerID, uint32_t stateID, uint32_t fullPathID);

// The controller's fields "m_ControllerSize" and "m_Controller", in any transfer kind. A missing
// constant is created after reserving the stored size, so that it lands in one block. Data that
// ends early or fails the check leaves an empty constant.
template<class TransferFunction>
void TransferControllerConstantFields(TransferFunction& transfer, uint32_t& controllerSize, ControllerConstant*& constant,
    animrt::memory::ChainedAllocator& allocator, const char* assetName)
{
    if constexpr (blob::kIsTreeBuild<TransferFunction>)
    {
        transfer.Transfer(controllerSize, "m_ControllerSize");
        ControllerConstant described;
        transfer.Transfer(described, "m_Controller");
    }
    else if constexpr (!blob::kIsRemap<TransferFunction>)
    {
        void* const previous = transfer.GetUserData();
        transfer.SetUserData(static_cast<animrt::memory::Allocator*>(&allocator));
        transfer.Transfer(controllerSize, "m_ControllerSize");
        if (constant == nullptr)
        {
            allocator.Reserve(blob::ReservableBlobSize(transfer, controllerSize));
            constant = blob::NewRecord<ControllerConstant>(allocator);
        }
        transfer.Transfer(*constant, "m_Controller");
        if constexpr (TransferFunction::kIsReading)
        {
            // The type-tree reader leaves pointers of absent fields null.
            if (constant->m_Values.IsNull())
                constant->m_Values.Set(blob::NewRecord<ValueArrayConstant>(allocator));
            if (constant->m_DefaultValues.IsNull())
                constant->m_DefaultValues.Set(blob::NewRecord<ValueArray>(allocator));
            if (transfer.GetCursor().IsOutOfBounds() || !CheckControllerConstant(*constant, assetName))
            {
                allocator.Reset();
                constant = CreateEmptyControllerConstant(allocator);
            }
        }
        transfer.SetUserData(previous);
    }
}
