#include "Platform/PhysicsKit/PxFoundation.h"

namespace physx
{
namespace
{
PxFoundation* gFoundation = nullptr;
// Room for the one foundation: it cannot come from its own allocator before it exists.
alignas(PxFoundation) unsigned char gFoundationStorage[sizeof(PxFoundation)];
} // namespace

PxStandInFailures& PxGetStandInFailures()
{
    static PxStandInFailures failures;
    return failures;
}

PxFoundation* PxCreateFoundation(uint32_t version, PxAllocatorCallback& allocator, PxErrorCallback& errors)
{
    if (version != kPxKitVersion || gFoundation != nullptr || PxGetStandInFailures().foundation)
        return nullptr;
    gFoundation = new (gFoundationStorage) PxFoundation(allocator, errors);
    return gFoundation;
}

PxFoundation* PxGetFoundation()
{
    return gFoundation;
}

void PxFoundation::reportError(int code, const char* message, const char* file, int line)
{
    if ((code & m_ErrorMask) != 0)
        m_Errors.reportError(code, message, file, line);
}

void PxFoundation::release()
{
    if (gFoundation == this)
        gFoundation = nullptr;
    this->~PxFoundation();
}
} // namespace physx
