/*
 * Checks how message ids are assigned, which handlers a class ends up with and which messages
 * reach them. Most tests register handlers, build the table and dispatch; the handlers append to
 * gCalls, whose exact text is then compared. CreateMessageDispatchTable assigns ids and compares
 * definitions, while BuildMessageDispatchTable resolves the registrations for each class. The
 * message records and their list are global, so a test that extends the list must shorten it
 * again.
 */
#include "Runtime/ObjectModel/MessageDispatchTable.h"
#include "Runtime/ObjectModel/NativeMessages.h"
#include "Runtime/ObjectModel/Tests/ObjectModelTestSupport.h"
#include "Runtime/ObjectModel/Tests/StandInClasses.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace
{
std::string gCalls;

// Appends text such as "all(114, OnTriggerEnter2D, 5) ", with a trailing space that expected
// strings must include. It reads intValue whatever the parameter type is, so the number means
// something only when the test passes an int.
void Note(const char* who, Object* receiver, int messageID, const MessageArgument& argument)
{
    gCalls += std::string(who) + "(" + std::to_string(receiver->GetClassID()) + ", "
        + GetMessageDispatchTable()->GetMessageName(messageID) + ", " + std::to_string(argument.value.intValue) + ") ";
}

void HandlerA(Object* receiver, int messageID, MessageArgument& argument)
{
    Note("A", receiver, messageID, argument);
}
void HandlerB(Object* receiver, int messageID, MessageArgument& argument)
{
    Note("B", receiver, messageID, argument);
}
void AllMessages(Object* receiver, int messageID, MessageArgument& argument)
{
    Note("all", receiver, messageID, argument);
}
bool WillHandleOnlyTriggers(Object*, int messageID, MessageArgument&)
{
    // Nine characters cover exactly the prefix "OnTrigger", so OnTriggerEnter2D is accepted and
    // OnCollisionEnter2D is refused.
    return strncmp(GetMessageDispatchTable()->GetMessageName(messageID), "OnTrigger", 9) == 0;
}

// Each test registers its handlers between creating and building the table, as class
// initializers do at start-up.
class MessageDispatch : public testing::Test
{
protected:
    void SetUp() override
    {
        gCalls.clear();
        CreateMessageDispatchTable();
    }
    void TearDown() override
    {
        // Objects are destroyed while the table still exists; cleaning it up first would leave any
        // message sent during destruction without a table.
        for (Object* object : objects)
            DestroyObjectNow(object);
        CleanupMessageDispatchTable();
    }

    template<class T> T* Make()
    {
        T* object = CreateTestObject<T>();
        objects.push_back(object);
        return object;
    }

    // Tells whether the built table has a handler for the class. A handler's own query function is
    // not asked here; WillHandleMessage does that.
    bool Handles(int classID, const NativeMessage& message) const
    {
        return GetMessageDispatchTable()->HasMessageBit(classID, message.messageID);
    }

    std::vector<Object*> objects;
};

TEST_F(MessageDispatch, IdsAreTheBytewiseSortedPositionsOfTheDispatchedNames)
{
    BuildMessageDispatchTable();
    const MessageDispatchTable& table = *GetMessageDispatchTable();
    // The list holds 71 records but only 70 get ids, 0 to 69. The one left over is
    // kDestroyedComponent, which is never dispatched and keeps -1.
    EXPECT_EQ(table.GetMessageCount(), 70);
    EXPECT_EQ(GetNativeMessageList().size(), 71u);
    EXPECT_EQ(kForceRecreateCollider.messageID, 0);
    EXPECT_EQ(kWillRenderObject.messageID, 69);
    EXPECT_EQ(kDestroyedComponent.messageID, -1);
    EXPECT_EQ(table.FindMessageID("OnDestroyedComponent"), -1);
    // A name that is a prefix of another sorts first, so OnCollisionEnter gets 17 and
    // OnCollisionEnter2D gets 18.
    EXPECT_EQ(kCollisionEnter.messageID, 17);
    EXPECT_EQ(kCollisionEnter2D.messageID, 18);
    EXPECT_EQ(kUpdateCollider2D.messageID, 68);

    // The expected order is worked out separately from the table: collect the dispatched names,
    // sort them, and use each message id as an index into the result.
    std::vector<std::string> names;
    for (const NativeMessage* message : GetNativeMessageList())
    {
        if ((message->options & kMessageNeverDispatched) == 0)
            names.push_back(message->name);
    }
    std::sort(names.begin(), names.end()); // std::string compares bytes
    for (const NativeMessage* message : GetNativeMessageList())
    {
        // An id of -1 would index before the start of names.
        if (message->messageID < 0)
            continue;
        EXPECT_EQ(names[message->messageID], message->name);
        EXPECT_STREQ(table.GetMessageName(message->messageID), message->name);
        EXPECT_EQ(table.GetMessageParameterType(message->messageID), message->parameterType);
        EXPECT_EQ(table.GetMessage(message->messageID).options, message->options);
    }
}

TEST_F(MessageDispatch, AllMessagesHandlerGetsOnlyScriptVisibleMessages)
{
    RegisterAllMessagesHandler(stand_in::MonoBehaviour::kClassID, &AllMessages, &WillHandleOnlyTriggers);
    BuildMessageDispatchTable();
    EXPECT_TRUE(Handles(114, kTriggerEnter2D));
    // The bit is set although WillHandleOnlyTriggers would refuse this message, because the query
    // plays no part in building the bits.
    EXPECT_TRUE(Handles(114, kWillRenderObject));
    EXPECT_FALSE(Handles(114, kTransformChanged));
    EXPECT_FALSE(Handles(8, kTriggerEnter2D));

    Object* script = Make<stand_in::MonoBehaviour>();
    const MessageDispatchTable& table = *GetMessageDispatchTable();
    EXPECT_TRUE(table.WillHandleMessage(script, 114, kTriggerEnter2D));
    EXPECT_FALSE(table.WillHandleMessage(script, 114, kCollisionEnter2D)) << "the query decides";
    EXPECT_FALSE(table.WillHandleMessage(script, 114, kTransformChanged));

    MessageArgument argument = MessageArgument::Int(5);
    DispatchMessageToComponent(script, kTriggerEnter2D, argument);
    // This message is not meant for scripts, so the dispatch leaves no trace and gCalls holds only
    // the trigger call.
    DispatchMessageToComponent(script, kTransformChanged, argument);
    EXPECT_EQ(gCalls, "all(114, OnTriggerEnter2D, 5) ");
}

TEST_F(MessageDispatch, ClassesInheritTheNearestBasesHandlers)
{
    RegisterMessageCallback(stand_in::Collider2D::kClassID, kLayersChanged, &HandlerA, 0);
    // Joint2D has a larger id than its descendant AnchoredJoint2D.
    RegisterMessageCallback(stand_in::Joint2D::kClassID, kJointBreak2D, &HandlerA, 230);
    RegisterMessageCallback(stand_in::Renderer::kClassID, kTransformChanged, &HandlerA, kMessageParameterInt);
    // A class's own handler replaces the inherited one and does not add to it: SpriteRenderer
    // (212) reports only B, while MeshRenderer (23) still gets A from Renderer.
    RegisterMessageCallback(stand_in::SpriteRenderer::kClassID, kTransformChanged, &HandlerB, kMessageParameterInt);
    BuildMessageDispatchTable();

    for (int classID : {53, 58, 61})
        EXPECT_TRUE(Handles(classID, kLayersChanged)) << classID;
    EXPECT_TRUE(Handles(233, kJointBreak2D));
    EXPECT_FALSE(Handles(2, kLayersChanged));

    MessageArgument argument = MessageArgument::Int(3);
    DispatchMessageToComponent(Make<stand_in::BoxCollider2D>(), kLayersChanged, argument);
    DispatchMessageToComponent(Make<stand_in::MeshRenderer>(), kTransformChanged, argument);
    DispatchMessageToComponent(Make<stand_in::SpriteRenderer>(), kTransformChanged, argument);
    // Neither Transform nor a base of it has a handler here, so this dispatch adds nothing to the
    // expected text.
    DispatchMessageToComponent(Make<stand_in::Transform>(), kTransformChanged, argument);
    EXPECT_EQ(gCalls, "A(61, OnLayersChanged, 3) A(23, OnTransformChanged, 3) B(212, OnTransformChanged, 3) ");
}

TEST_F(MessageDispatch, AMismatchedParameterTypeIsReportedAndNotDelivered)
{
    RegisterMessageCallback(stand_in::Transform::kClassID, kTransformChanged, &HandlerA, 2);
    // The same type value 2 is right for this message, so it shows that only the mismatched
    // registration is dropped and not everything the class registered.
    RegisterMessageCallback(stand_in::Transform::kClassID, kDidAddComponent, &HandlerA, 2);
    // Parameter types are compared during the build and not at registration, so the capture has to
    // start before the build.
    ConsoleCapture console;
    BuildMessageDispatchTable();
    const std::string& text = console.Finish();

    EXPECT_EQ(CountOccurrences(text,
                  "The message: OnTransformChanged in the class with classID: 4 uses a parameter "
                  "type that is different from the message's parameter type: 2 != 100000."),
        1);
    // RectTransform inherits the faulty registration and loses the message too.
    EXPECT_EQ(CountOccurrences(text, "The message: OnTransformChanged in the class with classID: 224 uses"), 1);
    EXPECT_FALSE(Handles(4, kTransformChanged));
    EXPECT_FALSE(Handles(224, kTransformChanged));
    EXPECT_TRUE(Handles(4, kDidAddComponent));
}

TEST_F(MessageDispatch, RegistrationsAfterTheBuildAreLost)
{
    BuildMessageDispatchTable();
    // Handlers are resolved while the table is built, so this registration changes neither the
    // message bits nor the delivery.
    RegisterMessageCallback(stand_in::Transform::kClassID, kLayersChanged, &HandlerA, 0);
    MessageArgument argument;
    DispatchMessageToComponent(Make<stand_in::Transform>(), kLayersChanged, argument);
    EXPECT_FALSE(Handles(4, kLayersChanged));
    EXPECT_EQ(gCalls, "");
}

TEST_F(MessageDispatch, MessagesWithoutAnIdAreNeverDelivered)
{
    RegisterMessageCallback(stand_in::Transform::kClassID, kDestroyedComponent, &HandlerA, 0);
    // The handler for all messages is added as well, to show that an id of -1 stops delivery on
    // that path too.
    RegisterAllMessagesHandler(stand_in::Transform::kClassID, &AllMessages, nullptr);
    BuildMessageDispatchTable();
    MessageArgument argument;
    DispatchMessageToComponent(Make<stand_in::Transform>(), kDestroyedComponent, argument);
    EXPECT_EQ(gCalls, "");
}

// A second definition of a name must agree with the first; the first one stays either way.
TEST_F(MessageDispatch, ConflictingDefinitionsAreReported)
{
    // Each record repeats an existing name with one kind of difference: parameter type, parameter
    // type name, or options. The last also differs in its parameter but is marked as never
    // dispatched, and it is not reported.
    NativeMessage otherParameter = {"OnLayersChanged", nullptr, -1, kMessageParameterInt, 0};
    NativeMessage otherTypeName = {"OnMovieEvent", "MovieEvent", -1, kMessageParameterInt, kMessageSendToScripts};
    NativeMessage otherOptions = {"OnPreCull", nullptr, -1, kMessageParameterNone, kMessageSendToScripts};
    NativeMessage neverDispatched = {"OnPreCull", nullptr, -1, kMessageParameterFloat, kMessageNeverDispatched};
    dynamic_array<NativeMessage*>& list = GetNativeMessageList();
    // The list now points at local variables, so these entries must be gone before the test
    // returns.
    for (NativeMessage* extra : {&otherParameter, &otherTypeName, &otherOptions, &neverDispatched})
        list.push_back(extra);

    ConsoleCapture console;
    // SetUp has already created a table; creating it again runs the comparison over the extended
    // list.
    CreateMessageDispatchTable();
    const std::string& text = console.Finish();
    // Removes exactly the four records added above, before the checks, so that a failing check
    // cannot leave them behind.
    list.resize_initialized(list.size() - 4);

    const char* kParameterText
        = ". The parameter of one message has to be the same across all definitions of that message.";
    EXPECT_EQ(CountOccurrences(text,
                  std::string("There are conflicting definitions of the message: OnLayersChanged") + kParameterText),
        1);
    EXPECT_EQ(CountOccurrences(
                  text, std::string("There are conflicting definitions of the message: OnMovieEvent") + kParameterText),
        1);
    EXPECT_EQ(CountOccurrences(text, "There are conflicting options of the message: OnPreCull"), 1);
    // Two parameter conflicts and one options conflict make three, which proves that the
    // never-dispatched record caused no report.
    EXPECT_EQ(CountOccurrences(text, "conflicting"), 3);
    // The extra records reuse known names, so no new ids appear and the count stays at 70.
    EXPECT_EQ(GetMessageDispatchTable()->GetMessageCount(), 70);
    EXPECT_EQ(GetMessageDispatchTable()->GetMessageParameterType(kLayersChanged.messageID), kMessageParameterNone);
    EXPECT_EQ(neverDispatched.messageID, kPreCull.messageID) << "records are matched by name";
}
} // namespace
