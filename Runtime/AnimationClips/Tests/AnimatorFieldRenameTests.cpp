#include "Runtime/Animator/Tests/BlobTestSupport.h"

#include <gtest/gtest.h>

namespace
{
// A state stored before "m_ID" was renamed "m_PathID".
struct StateWithOldName
{
    uint32_t m_ID = 0;
    static const char* GetTypeString() { return "StateConstant"; }
    template<class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.SetVersion(3);
        transfer.Transfer(m_ID, "m_ID");
    }
};

// The environment registers the animation library as the program does; its class registration
// enters the former names.
TEST(AnimatorFieldRenames, TheAnimationClassRegistrationEntersThem)
{
    BlobOwner<StateWithOldName> old;
    old.root = blob::NewRecord<StateWithOldName>(old.allocator);
    old.root->m_ID = 0xABCD;
    BlobOwner<StateConstant> state;
    ReadThroughTree(state, old);
    EXPECT_EQ(state.root->m_PathID, 0xABCDu);
}
} // namespace
