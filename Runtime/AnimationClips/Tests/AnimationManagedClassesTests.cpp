/*
 * Checks how the native side finds managed classes and script methods by name. The first tests
 * look up classes, counting log messages to separate required entries from optional ones. The last
 * one asks the script cache which state machine messages a behaviour class implements and compares
 * the answer as a short pattern string.
 */
#include "Runtime/AnimationClips/ScriptBindings/AnimationManagedClasses.h"
#include "Runtime/AnimationClips/Tests/AnimatorBindingTestScripts.h"
#include "Runtime/AnimationClips/Tests/DirectorTestSupport.h"
#include "Runtime/AnimationClips/Tests/StateMachineBehaviourTestScripts.h"
#include "Runtime/Mono/MonoScriptCache.h"
#include "Runtime/Mono/ScriptingAPI.h"

namespace
{
class AnimationManagedClassesTest : public PlayableTest
{
protected:
    // Counts messages, not occurrences: a message that contains the text twice adds one.
    size_t CountLogged(const std::string& text) const
    {
        size_t count = 0;
        for (const std::string& message : Messages())
            count += message.find(text) != std::string::npos ? 1 : 0;
        return count;
    }

    // The slots 21-27 of the class's script cache: which hold a method.
    static std::string FilledBehaviourSlots(const char* nameSpace, const char* className)
    {
        ScriptingClassPtr klass = ScriptingClassFromName("", nameSpace, className);
        EXPECT_NE(klass, nullptr) << className;
        MonoScriptCache* cache = AcquireScriptCache(klass, nullptr);
        // Held while read: the release below must not drop a script asset's reference.
        RetainScriptCache(cache);
        // One character per slot, in order from slot 21: "1" for a method, "." for none. Slot 21
        // is at index 0 and slot 27 at index 6, so ".....11" means that slots 26 and 27 are
        // filled.
        std::string filled;
        for (int slot = 21; slot <= 27; ++slot)
            filled += cache->GetMethod(slot) != nullptr ? '1' : '.';
        ReleaseScriptCache(cache);
        return filled;
    }
};

TEST_F(AnimationManagedClassesTest, WithTheScriptClassesRegisteredEveryEntryResolvesSilently)
{
    const AnimationManagedClasses& classes = GetAnimationManagedClasses();
    const ScriptingClassPtr entries[] = {classes.animationEvent, classes.animationState, classes.animator,
        classes.animatorClipInfo, classes.animatorStateInfo, classes.animatorTransitionInfo,
        classes.animatorControllerPlayable, classes.humanBone, classes.skeletonBone};
    for (size_t i = 0; i < std::size(entries); ++i)
        EXPECT_NE(entries[i], nullptr) << i;
    EXPECT_EQ(ScriptingClassGetName(classes.skeletonBone), std::string("SkeletonBone"));
    EXPECT_EQ(ScriptingClassGetNamespace(classes.animatorControllerPlayable),
        std::string("RadirEngine.Experimental.Director"));
    // A failed lookup of a required class would have logged this text.
    EXPECT_EQ(CountLogged("Unable to find type"), 0u);
}

TEST_F(AnimationManagedClassesTest, AMissingRequiredClassLogsOnceAndStaysNull)
{
    const ManagedClassEntry entries[] = {
        {"RadirEngine", "NoSuchRequiredClass", true},
        {"RadirEngine", "NoSuchOptionalClass", false},
        {"RadirEngine", "Animator", true},
    };
    ScriptingClassPtr found[3] = {};
    // Results go to the same index as their entries. The valid entry is last, to show that the two
    // failures before it do not stop the lookup.
    LookUpManagedClassEntries("RadirEngine.dll", entries, 3, found);
    EXPECT_EQ(found[0], nullptr);
    EXPECT_EQ(found[1], nullptr);
    EXPECT_NE(found[2], nullptr);
    EXPECT_EQ(CountLogged("Unable to find type [RadirEngine.dll]RadirEngine.NoSuchRequiredClass"), 1u);
    // An optional class that is missing also yields null, but without a message.
    EXPECT_EQ(CountLogged("NoSuchOptionalClass"), 0u);
}

// Slots 21-25 are the state messages, 26 and 27 the state-machine ones.
TEST_F(AnimationManagedClassesTest, BehaviourMethodsFillTheirSlotsOnlyWithTheMessageTypes)
{
    struct Case
    {
        const char* nameSpace;
        const char* className;
        const char* filled;
    };
    // A method with the right name is not enough: a wrong parameter type leaves its slot empty, as
    // WrongLayerType and MachineEnterWithStateInfo show. InheritedMachineMessages expects the same
    // pattern as MachineMessages, so methods from a base class count too.
    const Case cases[] = {
        {"ControllerTests", "EnterNoter", "1......"},
        {"ControllerTests", "PlayableEnterNoter", "1......"}, // with the controller playable
        {"ControllerTests", "ExitNoter", ".1....."},
        {"AnimatorBindingTests", "WrongLayerType", "......."},
        {"AnimatorBindingTests", "TwoParameterEnter", "1......"}, // another count: unchecked
        {"AnimatorBindingTests", "MachineEnterWithStateInfo", "......."},
        {"AnimatorBindingTests", "MachineMessages", ".....11"},
        {"AnimatorBindingTests", "InheritedMachineMessages", ".....11"},
    };
    for (const Case& test : cases)
        EXPECT_EQ(FilledBehaviourSlots(test.nameSpace, test.className), test.filled) << test.className;
}
} // namespace
