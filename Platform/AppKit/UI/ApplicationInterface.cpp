/*
 * Keeps the interface state in plain variables that setters write and getters read back, with no
 * call to the system. Since the state is shared by the whole process, ResetApplicationInterface
 * has to restore it between uses that must not affect each other.
 */
#include "Platform/AppKit/UI/ApplicationInterface.h"

namespace
{
int gStatusBarOrientation = 1;
bool gViewAnimationsEnabled = true;
int gAnimationTransactionDepth = 0;
int gRotationAttempts = 0;
bool gStatusBarHidden = false;
int64_t gIconBadgeNumber = 0;
} // namespace

int GetStatusBarOrientation()
{
    return gStatusBarOrientation;
}

void SetStatusBarOrientation(int orientation)
{
    gStatusBarOrientation = orientation;
}

double GetStatusBarHeight()
{
    return 20.0;
}

bool IsStatusBarHidden()
{
    return gStatusBarHidden;
}

void SetStatusBarHidden(bool hidden)
{
    gStatusBarHidden = hidden;
}

bool AreViewAnimationsEnabled()
{
    return gViewAnimationsEnabled;
}

void SetViewAnimationsEnabled(bool enabled)
{
    gViewAnimationsEnabled = enabled;
}

void BeginAnimationTransaction()
{
    ++gAnimationTransactionDepth;
}

// A commit without a matching begin is ignored, so the depth never goes below zero: begin, begin,
// commit leaves 1.
void CommitAnimationTransaction()
{
    if (gAnimationTransactionDepth > 0)
        --gAnimationTransactionDepth;
}

int AnimationTransactionDepth()
{
    return gAnimationTransactionDepth;
}

void AttemptRotationToDeviceOrientation()
{
    ++gRotationAttempts;
}

int RotationAttemptCount()
{
    return gRotationAttempts;
}

int64_t GetApplicationIconBadgeNumber()
{
    return gIconBadgeNumber;
}

void SetApplicationIconBadgeNumber(int64_t number)
{
    gIconBadgeNumber = number;
}

// Repeats the initial values given at the top by hand; a new variable or a changed default must be
// updated in both places.
void ResetApplicationInterface()
{
    gIconBadgeNumber = 0;
    gStatusBarOrientation = 1;
    gViewAnimationsEnabled = true;
    gAnimationTransactionDepth = 0;
    gRotationAttempts = 0;
    gStatusBarHidden = false;
}
