#include "Runtime/CoreServices/Messaging/SendMessageQueue.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace
{
struct Delivery
{
    std::thread::id thread;
    std::string method;
    std::string argument;
};

// A scene of two named objects; "Silent" has no script with any method.
struct FakeScripts
{
    static FakeScripts* current;
    std::vector<Delivery> deliveries;
    // Called inside a delivery, as a script would run code.
    void (*onDelivery)(FakeScripts& scripts) = nullptr;

    static void* FindObject(const char* name)
    {
        const std::string text(name);
        if (text == "Player" || text == "/World/Player" || text == "Silent")
            return current;
        return nullptr;
    }
    static bool SendMessage(void* object, const char* method, const ScriptMessageValue& argument)
    {
        FakeScripts& scripts = *static_cast<FakeScripts*>(object);
        if (argument.type == ScriptMessageValue::kString && std::string(argument.stringValue.c_str()) == "mute")
            return false;
        scripts.deliveries.push_back({std::this_thread::get_id(), method,
            argument.type == ScriptMessageValue::kString ? argument.stringValue.c_str() : "?"});
        if (scripts.onDelivery != nullptr)
            scripts.onDelivery(scripts);
        return true;
    }
};
FakeScripts* FakeScripts::current = nullptr;

const ScriptMessageReceiver kReceiver {&FakeScripts::FindObject, &FakeScripts::SendMessage};

class SendMessageQueueTest : public testing::Test
{
protected:
    void SetUp() override
    {
        FakeScripts::current = &m_Scripts;
        SetScriptMessageReceiver(&kReceiver);
        dynamic_array<QueuedMessage> stale;
        GetSendMessageQueue().TakeAll(stale);
    }
    void TearDown() override
    {
        SetScriptMessageReceiver(nullptr);
        FakeScripts::current = nullptr;
    }
    std::string Deliver()
    {
        testing::internal::CaptureStdout();
        DeliverQueuedSendMessages(GetSendMessageQueue());
        return testing::internal::GetCapturedStdout();
    }

    FakeScripts m_Scripts;
};
} // namespace

TEST_F(SendMessageQueueTest, MessagesFromAnotherThreadAreDeliveredInOrderOnTheFrameStep)
{
    std::thread plugin(
        []
        {
            EnqueueSendMessage("Player", "OnScore", "10");
            EnqueueSendMessage("/World/Player", "OnScore", "20");
        });
    plugin.join();
    EXPECT_TRUE(m_Scripts.deliveries.empty());

    EXPECT_EQ(Deliver(), "");
    ASSERT_EQ(m_Scripts.deliveries.size(), 2u);
    EXPECT_EQ(m_Scripts.deliveries[0].argument, "10");
    EXPECT_EQ(m_Scripts.deliveries[1].argument, "20");
    for (const Delivery& delivery : m_Scripts.deliveries)
    {
        EXPECT_EQ(delivery.thread, std::this_thread::get_id());
        EXPECT_EQ(delivery.method, "OnScore");
    }
    EXPECT_EQ(GetSendMessageQueue().GetCount(), 0u);
}

TEST_F(SendMessageQueueTest, UnknownObjectsAndMissingReceiversPrintAndAreDropped)
{
    EnqueueSendMessage("Ghost", "OnScore", "1");
    EnqueueSendMessage("Silent", "OnScore", "mute");
    EnqueueSendMessage(nullptr, nullptr, nullptr);
    EXPECT_EQ(Deliver(),
        "SendMessage: object Ghost not found!\n"
        "SendMessage: object Silent does not have receiver for function OnScore!\n"
        "SendMessage: object  not found!\n");
    EXPECT_TRUE(m_Scripts.deliveries.empty());
    EXPECT_EQ(Deliver(), "");
}

TEST_F(SendMessageQueueTest, WithoutAReceiverNoObjectIsFound)
{
    SetScriptMessageReceiver(nullptr);
    EnqueueSendMessage("Player", "OnScore", "1");
    EXPECT_EQ(Deliver(), "SendMessage: object Player not found!\n");
}

// A script that answers every message with another one must not keep one pass going forever.
TEST_F(SendMessageQueueTest, AMessageEnqueuedDuringDeliveryWaitsForTheNextFrame)
{
    m_Scripts.onDelivery = [](FakeScripts&) { EnqueueSendMessage("Player", "OnEcho", "again"); };
    EnqueueSendMessage("Player", "OnScore", "first");
    Deliver();
    ASSERT_EQ(m_Scripts.deliveries.size(), 1u);
    EXPECT_EQ(GetSendMessageQueue().GetCount(), 1u);
    Deliver();
    ASSERT_EQ(m_Scripts.deliveries.size(), 2u);
    EXPECT_EQ(m_Scripts.deliveries[1].method, "OnEcho");
}

// The queue's lock is not held while scripts run: a plug-in thread that the script waits for
// can still enqueue.
TEST_F(SendMessageQueueTest, APluginThreadEnqueuesWhileScriptsRun)
{
    m_Scripts.onDelivery = [](FakeScripts& scripts)
    {
        scripts.onDelivery = nullptr;
        std::thread plugin([] { EnqueueSendMessage("Player", "OnReply", "late"); });
        plugin.join();
    };
    EnqueueSendMessage("Player", "OnScore", "first");
    Deliver();
    EXPECT_EQ(GetSendMessageQueue().GetCount(), 1u);
}

TEST(ScriptMessageValueTests, EnqueuedTextIsAStringArgumentWithMinusOneInTheOtherFields)
{
    const ScriptMessageValue value = ScriptMessageValue::MakeString("hello");
    EXPECT_EQ(value.type, ScriptMessageValue::kString);
    EXPECT_EQ(value.integerValue, -1);
    EXPECT_EQ(value.floatValue, -1.0f);
    EXPECT_EQ(value.stringValue.length, 5);
    EXPECT_STREQ(value.stringValue.text, "hello");

    const ScriptMessageValue missing = ScriptMessageValue::MakeString(nullptr);
    EXPECT_EQ(missing.stringValue.text, nullptr);
    EXPECT_STREQ(missing.stringValue.c_str(), "");
}

TEST(ScriptMessageValueTests, ArraysCopyDeeply)
{
    ScriptMessageValue source = ScriptMessageValue::MakeArray(2);
    source.arrayValues[0] = ScriptMessageValue::MakeString("inner");
    source.arrayValues[1] = ScriptMessageValue::MakeArray(1);
    source.arrayValues[1].arrayValues[0].type = ScriptMessageValue::kInteger;
    source.arrayValues[1].arrayValues[0].integerValue = 7;

    ScriptMessageValue copy = source;
    source = ScriptMessageValue();
    ASSERT_EQ(copy.arrayCount, 2);
    EXPECT_STREQ(copy.arrayValues[0].stringValue.c_str(), "inner");
    ASSERT_EQ(copy.arrayValues[1].arrayCount, 1);
    EXPECT_EQ(copy.arrayValues[1].arrayValues[0].integerValue, 7);
}

namespace
{
// Builds a readable text of the converted value: i7, f0.5, s"x", [a,b], null.
struct TextBuilder
{
    using Value = std::string;
    Value Null() { return "null"; }
    Value Integer(int32_t value) { return "i" + std::to_string(value); }
    Value Float(float value) { return "f" + std::to_string(value).substr(0, 3); }
    Value String(const char* text, int32_t length) { return "s\"" + std::string(text, size_t(length)) + "\""; }
    Value Array(int32_t count) { return "[" + std::string(size_t(count > 0 ? count - 1 : 0), ',') + "]"; }
    void SetElement(Value& array, int32_t index, Value element)
    {
        // Element i goes after the i-th separator.
        size_t at = 1;
        for (int32_t i = 0; i < index; ++i)
            at = array.find(',', at) + 1;
        array.insert(at, element);
    }
};

ScriptMessageValue Nested(int arrays, ScriptMessageValue leaf)
{
    for (int i = 0; i < arrays; ++i)
    {
        ScriptMessageValue outer = ScriptMessageValue::MakeArray(1);
        outer.arrayValues[0] = std::move(leaf);
        leaf = std::move(outer);
    }
    return leaf;
}
} // namespace

TEST(ScriptMessageValueTests, ConversionCoversEveryTypeAndUnknownTypesBecomeNull)
{
    TextBuilder builder;
    ScriptMessageValue array = ScriptMessageValue::MakeArray(4);
    array.arrayValues[0].type = ScriptMessageValue::kInteger;
    array.arrayValues[0].integerValue = 7;
    array.arrayValues[1].type = ScriptMessageValue::kFloat;
    array.arrayValues[1].floatValue = 0.5f;
    array.arrayValues[2] = ScriptMessageValue::MakeString("x");
    array.arrayValues[3].type = 9;
    EXPECT_EQ(ConvertScriptMessageValue(array, builder), "[i7,f0.5,s\"x\",null]");
    EXPECT_EQ(ConvertScriptMessageValue(ScriptMessageValue(), builder), "null");
}

TEST(ScriptMessageValueTests, NestingStopsAtTenLevels)
{
    TextBuilder builder;
    ScriptMessageValue leaf;
    leaf.type = ScriptMessageValue::kInteger;
    leaf.integerValue = 1;
    EXPECT_EQ(ConvertScriptMessageValue(Nested(10, leaf), builder), std::string(10, '[') + "i1" + std::string(10, ']'));
    EXPECT_EQ(
        ConvertScriptMessageValue(Nested(11, leaf), builder), std::string(11, '[') + "null" + std::string(11, ']'));
}
