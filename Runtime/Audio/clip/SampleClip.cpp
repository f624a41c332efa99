/*
 * Registers the sample clip class and its field transfer through two macros; construction only
 * forwards to NamedObject.
 */
#include "Runtime/Audio/clip/SampleClip.h"

#include "Runtime/ObjectModel/ClassRegistry.h"
#include "Runtime/Serialization/Transfer/TransferInstantiation.h"

RADIR_IMPLEMENT_OBJECT_CLASS(SampleClip)
RADIR_IMPLEMENT_RUN_TRANSFER(SampleClip)

SampleClip::SampleClip(MemoryLabel label, ObjectCreationMode mode)
    : NamedObject(label, mode)
{
}

SampleClip::~SampleClip() = default;
