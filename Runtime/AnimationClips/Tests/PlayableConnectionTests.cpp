/*
 * Exercises the native connection graph between playables and the pool that supplies larger port
 * records. Connect takes source, target, output port and input port, where -1 means the single
 * output or a newly appended input; it sets the input side first and the output side second, so a
 * refusal of the second leaves the first in place. Each link is stored at both ends, and
 * disconnecting, clearing, overwriting and destroying must update the two together. The pool is
 * shared by the whole process, so its tests compare counts with those taken at their start.
 */
#include "Runtime/AnimationClips/Director/PlayableConnectionPool.h"
#include "Runtime/AnimationClips/Tests/DirectorTestSupport.h"

#include <thread>
#include <vector>

namespace
{
// Engine-owned nodes: ports and the pool without the scripting side.
class PlayableConnectionTest : public PlayableTest
{
};

// A node feeds at most one consumer, which keeps the graph a tree. The refused call is not undone:
// the second target keeps an input port naming a source whose output still points at the first.
TEST_F(PlayableConnectionTest, ASecondOutputIsRefusedWithItsMessageAndTheTargetsInputStays)
{
    Playable source, first, second;
    ASSERT_TRUE(Playable::Connect(&source, &first, -1, -1));

    EXPECT_FALSE(Playable::Connect(&source, &second, -1, -1));
    EXPECT_TRUE(Logged("Cannot connect output 0, it is already connected, the tree topology will be invalid. "
                       "Disconnect it first"));
    ASSERT_EQ(second.GetInputCount(), 1) << "the input side was connected before the output side failed";
    EXPECT_EQ(second.GetInputPort(0).node, &source);
    EXPECT_EQ(source.GetOutputPort(0).node, &first);
}

TEST_F(PlayableConnectionTest, OnlyOutputPortMinusOneOrZeroExists)
{
    Playable source, target;
    EXPECT_FALSE(Playable::Connect(&source, &target, 1, -1));
    EXPECT_TRUE(Logged("attempting to explicitely set an output connection to a non-existing port"));
    EXPECT_EQ(target.GetInputCount(), 1) << "the input side stays connected";
    // An explicit input port must already exist; only -1 appends. With one input, 3 is out of
    // range, and -2 is not taken for another way to append.
    EXPECT_FALSE(Playable::Connect(&source, &target, -1, 3)) << "input port 3 of a node with one input";
    EXPECT_FALSE(Playable::Connect(&source, &target, -1, -2));
    EXPECT_TRUE(Playable::Connect(&source, nullptr, 0, -1)) << "a null target leaves only the output side";
    EXPECT_TRUE(Playable::Connect(nullptr, &target, -1, -1));
    // One port came from the first, refused call and one from the null source. The two calls with
    // bad input ports added none.
    EXPECT_EQ(target.GetInputCount(), 2);
}

// PlayerOutputMarker is a special pointer value that marks a node as a root and is no real node.
// It must not be dereferenced, so conversion to a script object gives null for it, and unlike a
// real consumer it does not block a later connection.
TEST_F(PlayableConnectionTest, TheRootMarkerReadsAsEmptyAndIsOverwritten)
{
    Playable root, consumer;
    ASSERT_TRUE(Playable::Connect(&root, PlayerOutputMarker, -1, -1));
    EXPECT_EQ(root.GetOutputPort(0).node, PlayerOutputMarker);
    EXPECT_EQ(consumer.GetInputCount(), 0);
    EXPECT_EQ(PlayableToScriptingObject(PlayerOutputMarker), nullptr);

    EXPECT_TRUE(Playable::Connect(&root, &consumer, -1, -1));
    EXPECT_EQ(root.GetOutputPort(0).node, &consumer);
}

TEST_F(PlayableConnectionTest, TheFourthInputMovesTheRecordUpAClassKeepingOrderAndWeights)
{
    Playable mixer, inputs[5];
    for (int i = 0; i < 3; ++i)
    {
        ASSERT_TRUE(Playable::Connect(&inputs[i], &mixer, -1, -1));
        // The weights 0, 0.25 and 0.5 differ from each other and from the starting weight of 1, so
        // a record move that reset or shuffled them would show.
        mixer.SetInputWeight(i, 0.25f * float(i));
    }
    EXPECT_EQ(mixer.GetConnections().sizeClass, 0);

    ASSERT_TRUE(Playable::Connect(&inputs[3], &mixer, -1, -1));
    EXPECT_EQ(mixer.GetConnections().sizeClass, 1);
    ASSERT_EQ(mixer.GetInputCount(), 4);
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_EQ(mixer.GetInputPort(i).node, &inputs[i]);
        EXPECT_EQ(mixer.GetInputWeight(i), 0.25f * float(i));
    }
    EXPECT_EQ(mixer.GetInputWeight(3), 1.0f) << "an appended input starts at weight 1";
    // The output port is kept in the same record as the inputs and has to move along with them.
    EXPECT_EQ(mixer.GetOutputCount(), 1);
}

// Setting takes zero and up on an existing port and ignores anything else without a message. Zero
// is a valid weight, so the refusal must test for below zero, not for zero or less.
TEST_F(PlayableConnectionTest, WeightsIgnoreNegativeValuesAndBadPorts)
{
    Playable mixer, input;
    ASSERT_TRUE(Playable::Connect(&input, &mixer, -1, -1));
    mixer.SetInputWeight(0, 0.5f);

    mixer.SetInputWeight(0, -0.5f);
    mixer.SetInputWeight(1, 0.75f);
    mixer.SetInputWeight(-1, 0.75f);
    EXPECT_EQ(mixer.GetInputWeight(0), 0.5f);
    mixer.SetInputWeight(0, 0.0f);
    EXPECT_EQ(mixer.GetInputWeight(0), 0.0f);
    for (int port : {-1, 1, 7})
        EXPECT_EQ(mixer.GetInputWeight(port), -1.0f) << port;
    EXPECT_TRUE(Messages().empty()) << "weights never log";
}

TEST_F(PlayableConnectionTest, DisconnectingABadPortLogsItAndChangesNothing)
{
    Playable mixer, input;
    ASSERT_TRUE(Playable::Connect(&input, &mixer, -1, -1));
    for (int port : {-1, 1})
    {
        // Emptied before each port, so the comparison with a one-element list also proves that
        // exactly one message was logged.
        Messages().clear();
        mixer.DisconnectInput(port);
        EXPECT_EQ(Messages(), std::vector<std::string>{"Attempt to disconnect invalid input (" + std::to_string(port) + ")"});
    }
    EXPECT_EQ(mixer.GetInputPort(0).node, &input);
}

// The port and its weight outlive the link: whatever is connected to port 0 next finds the place
// still there, while the former input can feed another node.
TEST_F(PlayableConnectionTest, DisconnectingFreesBothSidesAndKeepsTheWeight)
{
    Playable mixer, input, other;
    ASSERT_TRUE(Playable::Connect(&input, &mixer, -1, -1));
    mixer.SetInputWeight(0, 0.3f);
    mixer.DisconnectInput(0);
    EXPECT_EQ(mixer.GetInputPort(0).node, nullptr);
    EXPECT_EQ(mixer.GetInputWeight(0), 0.3f);
    EXPECT_TRUE(Playable::Connect(&input, &other, -1, -1)) << "the input's output port is free again";
}

// Faults mended: each case would leave a port pointing at a node that no longer feeds it.
TEST_F(PlayableConnectionTest, ClearingInputsKeepsTheOutputPort)
{
    Playable input, node, consumer, other;
    ASSERT_TRUE(Playable::Connect(&input, &node, -1, -1));
    ASSERT_TRUE(Playable::Connect(&node, &consumer, -1, -1));

    node.ClearInputs();
    EXPECT_EQ(node.GetInputCount(), 0);
    ASSERT_EQ(node.GetOutputCount(), 1);
    EXPECT_EQ(node.GetOutputPort(0).node, &consumer);
    EXPECT_TRUE(Playable::Connect(&input, &other, -1, -1));
    // Refused because the output survived the clearing. Had it been dropped, the node could feed
    // two consumers while the first still listed it as an input.
    EXPECT_FALSE(Playable::Connect(&node, &other, -1, -1)) << "the node still feeds its consumer";
}

TEST_F(PlayableConnectionTest, AnOverwrittenInputFreesTheDisplacedSourcesOutput)
{
    Playable mixer, displaced, replacement, other;
    ASSERT_TRUE(Playable::Connect(&displaced, &mixer, -1, -1));
    // Names input port 0 explicitly, so the occupied port is replaced where -1 would have appended
    // a second one. Occupied inputs may be overwritten; occupied outputs may not.
    ASSERT_TRUE(Playable::Connect(&replacement, &mixer, -1, 0));
    EXPECT_EQ(mixer.GetInputPort(0).node, &replacement);
    EXPECT_EQ(displaced.GetOutputPort(0).node, nullptr);
    EXPECT_TRUE(Playable::Connect(&displaced, &other, -1, -1));
}

TEST_F(PlayableConnectionTest, ADestroyedNodeLeavesNoPortPointingAtIt)
{
    Playable input, consumer;
    {
        // Ends its life at the inner brace while both neighbours live on. Its destructor has to
        // reach both and empty their ports, which would otherwise hold a dangling pointer.
        Playable middle;
        ASSERT_TRUE(Playable::Connect(&input, &middle, -1, -1));
        ASSERT_TRUE(Playable::Connect(&middle, &consumer, -1, -1));
    }
    EXPECT_EQ(input.GetOutputPort(0).node, nullptr);
    EXPECT_EQ(consumer.GetInputPort(0).node, nullptr);
}

// A node's first inputs live in the node itself; more move to a pooled record, and clearing or
// destroying the node gives that record back. Per input count: the class reached, whether the
// ports still sit inside the node, and the pooled records in use meanwhile.
TEST_F(PlayableConnectionTest, PortsPlacedInTheNodeOrAPooledRecordSurviveConnectingClearingAndDestroying)
{
    struct Case
    {
        int inputs;
        int sizeClass;
        bool insideNode;
    };
    // The counts lie at the steps: 3 inputs still fit in the node, 4 need class 1, 7 stay there
    // and 8 need class 2. Beyond the last class the number stays 4 and only the array grows.
    const Case cases[] = {
        {0, 0, true}, {1, 0, true}, {3, 0, true}, {4, 1, false}, {7, 1, false}, {8, 2, false}, {16, 3, false},
        {40, 4, false}, {70, 4, false}, // past class 4's capacity: the array doubles
    };
    PlayableConnectionPool& pool = GetPlayableConnectionPool();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.inputs);
        std::vector<int> inUseBefore;
        for (int sizeClass = 0; sizeClass < PlayableConnectionPool::kSizeClassCount; ++sizeClass)
            inUseBefore.push_back(pool.GetInUseCount(sizeClass));
        // Sums over the classes, so a move from class 1 to class 2 still counts as one record. If
        // the smaller record were not returned on the way up, the sum would be 2.
        const auto inUseChange = [&]
        {
            int change = 0;
            for (int sizeClass = 0; sizeClass < PlayableConnectionPool::kSizeClassCount; ++sizeClass)
                change += pool.GetInUseCount(sizeClass) - inUseBefore[size_t(sizeClass)];
            return change;
        };
        // Sized once and never grown, because ports hold the addresses of these nodes. They and
        // the consumer are declared outside the inner block so that they outlive the node and can
        // be inspected after it is gone.
        std::vector<Playable> inputs(size_t(c.inputs));
        Playable consumer;
        {
            Playable node;
            ASSERT_TRUE(Playable::Connect(&node, &consumer, -1, -1));
            for (int i = 0; i < c.inputs; ++i)
            {
                ASSERT_TRUE(Playable::Connect(&inputs[size_t(i)], &node, -1, -1));
                // Gives each port its own weight, 1, 0.5, 0.333 and so on, so that ports swapped
                // or lost in a move between records are noticed. The exact comparison holds
                // because both sides compute the same expression.
                node.SetInputWeight(i, 1.0f / float(i + 1));
            }
            ASSERT_EQ(node.GetInputCount(), c.inputs);
            for (int i = 0; i < c.inputs; ++i)
            {
                EXPECT_EQ(node.GetInputPort(i).node, &inputs[size_t(i)]) << i;
                EXPECT_EQ(node.GetInputWeight(i), 1.0f / float(i + 1)) << i;
            }
            EXPECT_EQ(node.GetConnections().sizeClass, c.sizeClass);
            const auto* begin = reinterpret_cast<const char*>(&node);
            const auto* ports = reinterpret_cast<const char*>(node.GetConnections().inputs.data());
            // Compares addresses: the port array lies inside the node's own bytes or it does not.
            // This holds for no inputs as well, where the array is empty but its storage is still
            // the node's.
            EXPECT_EQ(ports >= begin && ports < begin + sizeof(Playable), c.insideNode);
            EXPECT_EQ(inUseChange(), c.sizeClass > 0 ? 1 : 0)
                << "one pooled record at most, none while the node holds its ports";

            // Leaves an empty port in the middle, port 2 of 4 for example, so that clearing also
            // has to cope with a port that has no node.
            if (c.inputs > 0)
                node.DisconnectInput(c.inputs / 2);
            node.ClearInputs();
            EXPECT_EQ(node.GetInputCount(), 0);
            EXPECT_EQ(node.GetConnections().sizeClass, 0);
            EXPECT_EQ(inUseChange(), 0) << "clearing gives the pooled record back";
            EXPECT_EQ(node.GetOutputPort(0).node, &consumer) << "clearing keeps the output port";
            for (int i = 0; i < c.inputs; ++i)
                EXPECT_EQ(inputs[size_t(i)].GetOutputPort(0).node, nullptr) << i;

            // Connected again, then destroyed with its inputs held.
            for (int i = 0; i < c.inputs; ++i)
                ASSERT_TRUE(Playable::Connect(&inputs[size_t(i)], &node, -1, -1));
            // The same class is reached a second time, so the node went back to its inner storage
            // properly and can grow from there again.
            EXPECT_EQ(node.GetConnections().sizeClass, c.sizeClass);
        }
        EXPECT_EQ(inUseChange(), 0) << "a destroyed node gives its pooled record back";
        EXPECT_EQ(consumer.GetInputPort(0).node, nullptr);
        for (int i = 0; i < c.inputs; ++i)
        {
            EXPECT_EQ(inputs[size_t(i)].GetOutputPort(0).node, nullptr) << i;
            EXPECT_TRUE(Playable::Connect(&inputs[size_t(i)], &consumer, -1, -1)) << i;
        }
    }
}

TEST_F(PlayableConnectionTest, ThePoolRefillsAnExhaustedClassByWhatItMade)
{
    PlayableConnectionPool& pool = GetPlayableConnectionPool();
    // Serves any demand left by earlier users, so that the refill flag is down and the loop below
    // ends only when this test has run class 3 dry.
    pool.Refill();
    const int classThree = 3;
    const int madeBefore = pool.GetCreatedCount(classThree);
    const int inUseBefore = pool.GetInUseCount(classThree);
    std::vector<PlayableConnections*> taken;
    // Take every spare record, then one more, which has to be made.
    while (taken.empty() || !pool.IsRefillNeeded())
        taken.push_back(pool.Acquire(classThree));
    // Read before Refill, since the refill adds as many records as the class has made so far: from
    // 9 made it would go to 18.
    const int made = pool.GetCreatedCount(classThree);
    EXPECT_GT(made, madeBefore);
    EXPECT_EQ(pool.GetInUseCount(classThree), inUseBefore + int(taken.size()));
    EXPECT_EQ(taken.back()->inputs.capacity(), 32u);
    EXPECT_EQ(taken.back()->inputs.size(), 0u);

    pool.Refill();
    EXPECT_FALSE(pool.IsRefillNeeded());
    EXPECT_EQ(pool.GetCreatedCount(classThree), 2 * made) << "the class doubles";
    // The records stay checked out over the refill and go back afterwards; without this loop later
    // tests would find them still in use.
    for (PlayableConnections* record : taken)
        pool.ReleaseRecord(record);
    EXPECT_EQ(pool.GetInUseCount(classThree), inUseBefore);
}

// Four threads take two records each per round, so at most 8 are out at once while 16000 are asked
// for in total. The counts are read only after the joins, when no thread can still change them.
TEST_F(PlayableConnectionTest, RecordsCirculateBetweenThreadsWithoutLoss)
{
    PlayableConnectionPool& pool = GetPlayableConnectionPool();
    const int inUseBefore = pool.GetInUseCount(2);
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
    {
        threads.emplace_back([&pool] {
            for (int i = 0; i < 2000; ++i)
            {
                PlayableConnections* a = pool.Acquire(2);
                PlayableConnections* b = pool.Acquire(2);
                // Puts a port in one record before returning it, so records with contents
                // circulate among the threads as well as empty ones.
                a->inputs.push_back(PlayablePort {1.0f, nullptr});
                pool.ReleaseRecord(a);
                pool.ReleaseRecord(b);
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(pool.GetInUseCount(2), inUseBefore);
    // With none in use at the start the limit is 72 records, far below the 16000 requests, with
    // room for spares made ahead of need.
    EXPECT_LE(pool.GetCreatedCount(2), 8 + 2 * inUseBefore + 64) << "records are reused, not made per use";
}
} // namespace
