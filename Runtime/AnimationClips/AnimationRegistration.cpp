#include "Runtime/AnimationClips/AnimationRegistration.h"

#include "Runtime/AnimationClips/Director/DirectorPlayer.h"
#include "Runtime/AnimationClips/Director/PlayableBindingCalls.h"
#include "Runtime/ObjectModel/ClassRegistry.h"
#include "Runtime/Player/ProgramModules.h"

namespace
{
void RegisterAnimationClasses()
{
    RegisterClassCallbacks(DirectorPlayer::kClassID, &DirectorPlayer::RegisterClass);
}
} // namespace

void RegisterAnimation()
{
    AddProgramClassRegistration(&RegisterAnimationClasses);
    AddPlayableBindingCalls();
}
