#pragma once

#include "Runtime/CoreServices/Utilities/ThreadSharedObject.h"

class ShaderPropertySheet;

// A recorded piece of device work that can be performed again and again, with the property
// values of the sheet given to each call. Shared by reference count between its holder and the
// calls still pending on a render thread.
class GfxDisplayList : public ThreadSharedObject
{
public:
    // Performs the list once on the global device; false when it cannot be performed there.
    virtual bool Call(const ShaderPropertySheet* sheet) = 0;
};
