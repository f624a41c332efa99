/*
 * Checks lists of links between objects, in which an entry knows its partner and its own position
 * on the partner's side, so either side can be cut without a search. The first tests work on bare
 * lists and single links; the fixture then builds real components and sends a message along a list
 * whose receivers change it during the walk. Removal fills the gap with the last entry, so
 * positions shift and the stored indices must follow.
 */
#include "Runtime/ObjectModel/ClassRegistry.h"
#include "Runtime/ObjectModel/Component.h"
#include "Runtime/ObjectModel/GameObject.h"
#include "Runtime/ObjectModel/MessageDispatchTable.h"
#include "Runtime/ObjectModel/NativeMessages.h"
#include "Runtime/ObjectModel/Transform.h"
#include "Runtime/Player/ObjectLinks/ObjectLinkList.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace
{
// Checks the two-way invariant of every entry of the lists.
void ExpectMirrored(std::initializer_list<const ObjectLinkList*> lists)
{
    for (const ObjectLinkList* list : lists)
        for (int32_t k = 0; k < list->GetCount(); ++k)
        {
            const ObjectLinkEntry& entry = list->GetEntry(k);
            // A negative mirror index marks a partner that is a single link and not a list, so it
            // also decides which type the partner pointer is cast to.
            if (entry.mirrorIndex < 0)
            {
                const ObjectSingleLink* holder = static_cast<const ObjectSingleLink*>(entry.partner);
                EXPECT_EQ(holder->list, list);
                EXPECT_EQ(holder->index, k);
            }
            else
            {
                const ObjectLinkList* partner = static_cast<const ObjectLinkList*>(entry.partner);
                // Checked with ASSERT because the next lines read the partner's entry at this
                // index.
                ASSERT_LT(entry.mirrorIndex, partner->GetCount());
                EXPECT_EQ(partner->GetEntry(entry.mirrorIndex).partner, list);
                EXPECT_EQ(partner->GetEntry(entry.mirrorIndex).mirrorIndex, k);
            }
        }
}

TEST(ObjectLinkList, LinksAreMirroredAndRemovalSwapsInTheLastEntry)
{
    ObjectLinkList clip, a, b, c;
    ObjectLinkList::Link(clip, a);
    ObjectLinkList::Link(clip, b);
    ObjectLinkList::Link(clip, c);
    ExpectMirrored({&clip, &a, &b, &c});

    // Removing the middle entry moves the third into its place; c's mirror index becomes 1.
    ObjectLinkList::RemoveAt(clip, 1);
    // The clip held a, b, c at 0, 1, 2. Taking out 1 leaves a, c, and c's own entry must now say 1
    // where it said 2.
    ASSERT_EQ(clip.GetCount(), 2);
    EXPECT_EQ(clip.GetEntry(1).partner, &c);
    EXPECT_EQ(c.GetEntry(0).mirrorIndex, 1);

    // Clearing one side leaves the other with no entry pointing at it.
    ObjectLinkList::Clear(clip);
    EXPECT_EQ(clip.GetCount(), 0);
    EXPECT_EQ(a.GetCount(), 0);
    EXPECT_EQ(c.GetCount(), 0);
    EXPECT_EQ(b.GetCount(), 1); // b's own entry was dropped only from the clip's side
    // This entry still names the clip, which holds nothing for it any more, so it is taken out on
    // b's side alone.
    ObjectLinkList::RemoveAt(b, 0);

    ObjectLinkList::Reserve(a, 5);
    EXPECT_GE(a.GetCapacity(), 5u);
    ObjectLinkList::RemoveAt(a, 3); // out of range: nothing
}

TEST(ObjectLinkList, SingleLinksMoveBetweenLists)
{
    ObjectLinkList first, second;
    ObjectSingleLink x, y, z;
    ObjectLinkList::LinkSingle(first, x);
    ObjectLinkList::LinkSingle(first, y);
    ObjectLinkList::LinkSingle(first, z);
    ExpectMirrored({&first});

    // Linking x elsewhere shortens the first list and moves z into x's place.
    ObjectLinkList::LinkSingle(second, x);
    EXPECT_EQ(first.GetCount(), 2);
    EXPECT_EQ(second.GetCount(), 1);
    // first was x, y, z; x leaves index 0 and the last entry takes it, giving z, y. y keeps index
    // 1.
    EXPECT_EQ(z.index, 0);
    ExpectMirrored({&first, &second});

    ObjectLinkList::UnlinkSingle(y);
    EXPECT_EQ(y.list, nullptr);
    EXPECT_EQ(y.index, -1);
    EXPECT_EQ(first.GetCount(), 1);
    ObjectLinkList::UnlinkSingle(y); // unlinked: untouched
    ExpectMirrored({&first, &second});

    ObjectLinkList::Clear(first);
    EXPECT_EQ(z.list, nullptr);
    EXPECT_EQ(z.index, -1);
    {
        ObjectLinkList temporary;
        ObjectLinkList::LinkSingle(temporary, z);
    }
    EXPECT_EQ(z.list, nullptr); // a list going away unlinks its holders
}

class LinkProbe : public Radir::Component
{
    RADIR_OBJECT_CLASS(LinkProbe, Radir::Component, 325)

public:
    LinkProbe(MemoryLabel label, ObjectCreationMode mode)
        : Radir::Component(label, mode)
    {
    }
    // The list gets its owner here, while the single link has its owner assigned by the test that
    // sends through it.
    ObjectLinkList links {this};
    ObjectSingleLink single;
    std::function<void()> onMessage;
    static inline std::vector<LinkProbe*> s_Received;
};
RADIR_IMPLEMENT_OBJECT_CLASS(LinkProbe)

void RecordLinkMessage(Object* receiver, int, MessageArgument&)
{
    LinkProbe* probe = static_cast<LinkProbe*>(receiver);
    // Recorded before the callback runs, so a receiver that unlinks itself is still counted and
    // the order is that of delivery.
    LinkProbe::s_Received.push_back(probe);
    if (probe->onMessage)
        probe->onMessage();
}

class ObjectLinkMessages : public testing::Test
{
protected:
    void SetUp() override
    {
        Radir::GameObject::RegisterClass();
        Transform::RegisterClass();
        // The classes must be registered before the registry is built from them, and the message
        // callback before the dispatch table is built. The probes come last because they are
        // created by class ID.
        LinkProbe::RegisterClass();
        Object::BuildClassRegistry();
        CreateMessageDispatchTable();
        RegisterMessageCallback(LinkProbe::kClassID, kDidModifyAnimatorController, &RecordLinkMessage, 0);
        BuildMessageDispatchTable();
        LinkProbe::s_Received.clear();
        for (LinkProbe*& probe : probes)
            probe = static_cast<LinkProbe*>(Object::CreateByClassID(LinkProbe::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    }
    void TearDown() override
    {
        // The probes go while the dispatch table still exists.
        for (LinkProbe* probe : probes)
            DestroyObjectNow(probe);
        CleanupMessageDispatchTable();
    }

    LinkProbe* probes[4] = {};
};

TEST_F(ObjectLinkMessages, TheWalkGoesFromLastToFirstAndSurvivesRemovals)
{
    LinkProbe& sender = *probes[0];
    ObjectLinkList::Link(sender.links, probes[1]->links);
    ObjectLinkList::Link(sender.links, probes[2]->links);
    ObjectLinkList::LinkSingle(sender.links, probes[3]->single);
    probes[3]->single.owner = probes[3];
    ObjectLinkList::SendMessage(sender.links, kDidModifyAnimatorController);
    EXPECT_EQ(LinkProbe::s_Received, (std::vector<LinkProbe*>{probes[3], probes[2], probes[1]}));

    // A receiver that unlinks itself and the entry before it: the walk goes on at what is left.
    LinkProbe::s_Received.clear();
    // The entries are probes 1, 2, 3 at 0, 1, 2 and the walk starts at 2. The callback cuts
    // entries 2 and 1, so only index 0 is left to visit, and probe 2 gets no message.
    probes[3]->onMessage = [&] {
        ObjectLinkList::UnlinkSingle(probes[3]->single);
        ObjectLinkList::Clear(probes[2]->links);
    };
    ObjectLinkList::SendMessage(sender.links, kDidModifyAnimatorController);
    EXPECT_EQ(LinkProbe::s_Received, (std::vector<LinkProbe*>{probes[3], probes[1]}));
    ExpectMirrored({&sender.links, &probes[1]->links});

    // A receiver that clears the sending list ends the walk.
    LinkProbe::s_Received.clear();
    ObjectLinkList::Link(sender.links, probes[2]->links);
    probes[3]->onMessage = nullptr;
    // The list is now probe 1, probe 2. Probe 2 is reached first and empties it, so probe 1 is not
    // called although it was linked when the walk began.
    probes[2]->onMessage = [&] { ObjectLinkList::Clear(sender.links); };
    ObjectLinkList::SendMessage(sender.links, kDidModifyAnimatorController);
    EXPECT_EQ(LinkProbe::s_Received, (std::vector<LinkProbe*>{probes[2]}));
    EXPECT_EQ(sender.links.GetCount(), 0);
}
} // namespace
