/*
 * Builds a controller constant whose value descriptions and default values are already attached as
 * fresh records from the same allocator.
 */
#include "Runtime/Animator/Constants/ControllerConstantField.h"

ControllerConstant* CreateEmptyControllerConstant(animrt::memory::ChainedAllocator& allocator)
{
    ControllerConstant* constant = blob::NewRecord<ControllerConstant>(allocator);
    constant->m_Values.Set(blob::NewRecord<ValueArrayConstant>(allocator));
    constant->m_DefaultValues.Set(blob::NewRecord<ValueArray>(allocator));
    return constant;
}
