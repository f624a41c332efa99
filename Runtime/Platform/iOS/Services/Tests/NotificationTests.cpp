/*
 * Checks notification data as it crosses between scripts and the platform in both directions.
 * Payload dictionaries enter through the HostApi calls, or go straight into
 * ParseRemoteNotification, and come out as managed objects or plain records. LocalNotification
 * objects take the other way: a script-side setter converts the value, ScheduleLocalNotification
 * hands the notification over, and the test reads the platform's record of it. The received and
 * scheduled lists are shared by the process, so the fixture clears them around its tests. Script
 * errors are caught with CatchManaged and compared by message, in places by class name too.
 */
#include "Platform/AppKit/PlatformDevice.h"
#include "Platform/AppKit/PlatformLocalNotification.h"
#include "Platform/ScriptingRuntime/Boxing.h"
#include "Platform/ScriptingRuntime/ClassLibrary/Collections.h"
#include "Platform/ScriptingRuntime/Objects.h"
#include "Runtime/Platform/iOS/HostNotifications.h"
#include "ScriptApi/Tests/ScriptApiTestEnvironment.h"
#include "ScriptApi/iOS/NotificationServices.h"

#include <gtest/gtest.h>

// Named, so that its using-declarations stay out of the other sources of a unity batch.
namespace NotificationCases
{
using ScriptApiTests::CatchManaged;
using RadirEngine::iOS::CalendarIdentifier;
using RadirEngine::iOS::LocalNotification;
using RadirEngine::iOS::NotificationServices;
using RadirEngine::iOS::NotificationType;
using RadirEngine::iOS::RemoteNotification;
using Value = PlatformValue;

Value::Ref Key(const char* text)
{
    return Value::String(text);
}

// Turns null into a printable text, so a failed comparison shows what came back, and a null string
// stays distinct from an empty one.
std::string Text(managed::String* text)
{
    return text != nullptr ? text->ToUTF8() : std::string("(null)");
}

// The casts are unchecked: the dictionary must really be a Hashtable, as the ones get_userInfo
// returns here are taken to be. The key is a new managed string on each call, so the lookup goes
// by content and not by identity.
managed::Object* Entry(managed::IDictionary* dictionary, const char* key)
{
    return static_cast<managed::Hashtable*>(static_cast<managed::Object*>(dictionary))
        ->get_Item(managed::String::NewFromUTF8(key));
}

class Notifications : public testing::Test
{
protected:
    void SetUp() override
    {
        // Cleared before as well as after, so that a test does not depend on what ran earlier in
        // the process, including tests outside this fixture.
        ClearReceivedNotifications();
        ResetPlatformNotifications();
    }
    void TearDown() override
    {
        ClearReceivedNotifications();
        ResetPlatformNotifications();
        // The calendar test lowers the version to 3.2. SetUp does not set it, so without this line
        // the tests that follow would run under the lowered version.
        SetPlatformSystemVersion("9.1");
    }
    static LocalNotification* NewLocal() { return managed::New<LocalNotification>(); }
};

// Needs no fixture, because the parser returns its record by value and the test reads nothing
// else.
TEST(RemoteNotificationPayload, ApsFillsTheRecordAndTheRestIsUserInfo)
{
    struct Case
    {
        const char* name;
        Value::Ref aps;
        const char* body;
        bool hasAction;
    };
    // The alert may be a bare string or a dictionary with a body. The action is on unless
    // show-view turns it off, and an alert dictionary without a body gives an empty text.
    const Case cases[] = {
        {"plain alert", Value::Dictionary({{Key("alert"), Value::String("hi")}}), "hi", true},
        {"alert without show-view", Value::Dictionary({{Key("alert"), Value::Dictionary({{Key("body"), Value::String("b")}})}}),
            "b", true},
        {"show-view off",
            Value::Dictionary({{Key("alert"), Value::Dictionary({{Key("show-view"), Value::Bool(false)}})}}), "", false},
    };
    for (const Case& c : cases)
    {
        // Two keys go in, aps and level. Since aps is taken out, the user info checked below must
        // hold exactly one entry, level.
        const RemoteNotificationData record = ParseRemoteNotification(
            *Value::Dictionary({{Key("aps"), c.aps}, {Key("level"), Value::Int(3)}}));
        EXPECT_EQ(record.alertBody, c.body) << c.name;
        EXPECT_EQ(record.hasAction, c.hasAction) << c.name;
        ASSERT_NE(record.userInfo, nullptr) << c.name;
        EXPECT_EQ(record.userInfo->entries.size(), 1u) << c.name;
        EXPECT_EQ(record.userInfo->Find("aps"), nullptr) << c.name;
    }

    // Without an aps entry the record keeps its defaults: empty texts and a badge of 0.
    const RemoteNotificationData custom = ParseRemoteNotification(*Value::Dictionary({{Key("a"), Value::String("1")}}));
    EXPECT_EQ(custom.alertBody, "");
    EXPECT_EQ(custom.applicationIconBadgeNumber, 0);
    EXPECT_EQ(custom.soundName, "");
    const RemoteNotificationData badged = ParseRemoteNotification(*Value::Dictionary(
        {{Key("aps"), Value::Dictionary({{Key("badge"), Value::Int(7)}, {Key("sound"), Value::String("ding")}})}}));
    EXPECT_EQ(badged.applicationIconBadgeNumber, 7);
    EXPECT_EQ(badged.soundName, "ding");
    // With aps as the sole key nothing is left over, and the user info is then null, not an empty
    // dictionary. Code reading it has to check for that.
    EXPECT_EQ(badged.userInfo, nullptr);
}

TEST_F(Notifications, ScriptsReadIndependentCopiesOfReceivedNotifications)
{
    // Five entries go in and two reach the script: aps is taken out, the numbers with encodings
    // "Q" and "s" are dropped, and "when" and "bytes" remain.
    HostApiReceivedRemoteNotification(Value::Dictionary({{Key("aps"), Value::Dictionary({{Key("alert"), Value::String("hi")}})},
        {Key("when"), Value::Date(0.0)}, {Key("big"), Value::Number("Q", 5)}, {Key("small"), Value::Number("s", 2)},
        {Key("bytes"), Value::Data(std::string("\x01\xff", 2))}}));
    ASSERT_EQ(NotificationServices::get_remoteNotificationCount(), 1);
    RemoteNotification* first = NotificationServices::GetRemoteNotification(0);
    RemoteNotification* second = NotificationServices::GetRemoteNotification(0);
    // Clearing before the copies are read shows that they do not lean on the received list.
    NotificationServices::ClearRemoteNotifications();
    EXPECT_EQ(NotificationServices::get_remoteNotificationCount(), 0);

    for (RemoteNotification* copy : {first, second})
    {
        EXPECT_EQ(Text(copy->get_alertBody()), "hi");
        EXPECT_TRUE(copy->get_hasAction());
        managed::IDictionary* info = copy->get_userInfo();
        auto* table = reinterpret_cast<managed::Hashtable*>(info);
        EXPECT_EQ(table->get_Count(), 2) << "unsigned long long and short numbers are dropped, aps is not user info";
        auto* date = Entry(info, "when");
        ASSERT_NE(date, nullptr);
        // A date of 0.0 seconds is the platform's reference date, midnight UTC on 1 January 2001,
        // written here in 100-nanosecond ticks counted from year 1.
        EXPECT_EQ(managed::UnboxAs<managed::DateTime>(date).get_Ticks(), 631139040000000000ll);
        auto* bytes = static_cast<managed::ArrayList*>(Entry(info, "bytes"));
        ASSERT_EQ(bytes->get_Count(), 2);
        // Data arrives as a list of boxed unsigned bytes, so the second byte reads as 255 and not
        // as -1.
        EXPECT_EQ(managed::UnboxAs<uint8_t>(bytes->get_Item(1)), 0xff);
    }
    first->Destroy();
    EXPECT_EQ(Text(second->get_alertBody()), "hi") << "copies are independent";
    EXPECT_EQ(first->get_alertBody(), nullptr) << "a destroyed copy answers null";

    // The list was emptied above, so even index 0 is out of range and raises, while fetching the
    // whole list gives an empty array.
    const auto raised = CatchManaged([] { NotificationServices::GetRemoteNotification(0); });
    EXPECT_EQ(raised.className, "RadirEngine.RadirException");
    EXPECT_EQ(raised.message, "Index out of bounds.");
    EXPECT_EQ(NotificationServices::GetRemoteNotifications()->GetLength(), 0u);
}

TEST_F(Notifications, FireDatesCrossAsSecondsSinceTheReferenceDate)
{
    LocalNotification* notification = NewLocal();
    struct Case
    {
        int64_t ticks;
        managed::DateTimeKind kind;
        double seconds;
    };
    // One second is 10,000,000 ticks. The second case lies 15,000,000 ticks after the reference
    // date, which makes 1.5 seconds.
    const Case cases[] = {
        {631139040000000000ll, managed::DateTimeKind::Utc, 0.0},
        {631139040015000000ll, managed::DateTimeKind::Utc, 1.5},
    };
    for (const Case& c : cases)
    {
        managed::DateTime date {};
        date.ConstructWithKind(c.ticks, c.kind);
        notification->SetFireDateTime(date);
        EXPECT_DOUBLE_EQ(notification->GetFireDate(), c.seconds);
        EXPECT_EQ(notification->GetFireDateTime().get_Ticks(), c.ticks);
        // The kind does not survive the trip: a date set as Utc comes back Unspecified, with the
        // same ticks.
        EXPECT_EQ(notification->GetFireDateTime().get_Kind(), managed::DateTimeKind::Unspecified);
    }
    // This is half a tick before the reference date. Truncation gives 0 ticks of offset, where
    // rounding down would give a value one tick lower.
    notification->SetFireDate(-0.00000005);
    EXPECT_EQ(notification->GetFireDateTime().get_Ticks(), 631139040000000000ll) << "truncated toward zero";
}

TEST_F(Notifications, UserInfoRoundTripsAndBadValuesChangeNothing)
{
    LocalNotification* notification = NewLocal();
    EXPECT_EQ(reinterpret_cast<managed::Hashtable*>(notification->get_userInfo())->get_Count(), 0) << "empty, not null";

    managed::Hashtable* info = managed::Hashtable::New();
    managed::ArrayList* bytes = managed::ArrayList::New();
    // The element type matters: a list of boxed uint8_t is stored as data, not as an array.
    bytes->Add(managed::Box(uint8_t(7)));
    info->Add(managed::String::NewFromUTF8("bytes"), bytes);
    // With no element to show that it holds bytes, an empty list is stored as an array.
    info->Add(managed::String::NewFromUTF8("empty"), managed::ArrayList::New());
    managed::DateTime reference {};
    reference.ConstructWithKind(631139040000000000ll, managed::DateTimeKind::Utc);
    info->Add(managed::String::NewFromUTF8("date"), managed::Box(reference));
    info->Add(managed::String::NewFromUTF8("n"), managed::Box(int32_t(4)));
    notification->set_userInfo(reinterpret_cast<managed::IDictionary*>(info));
    NotificationServices::ScheduleLocalNotification(notification);
    ASSERT_EQ(GetScheduledLocalNotifications().size(), 1u);
    const Value::Ref stored = GetScheduledLocalNotifications()[0].userInfo;
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored->Find("bytes")->kind, Value::Kind::kData);
    EXPECT_EQ(stored->Find("bytes")->text, "\x07");
    EXPECT_EQ(stored->Find("empty")->kind, Value::Kind::kArray) << "an empty list is no data";
    EXPECT_DOUBLE_EQ(stored->Find("date")->seconds, 0.0);
    // "i" is the Objective-C type code for int, so the number keeps its width when stored.
    EXPECT_EQ(stored->Find("n")->encoding, "i");

    struct Case
    {
        const char* name;
        managed::Hashtable* table;
    };
    managed::Hashtable* numberKey = managed::Hashtable::New();
    numberKey->Add(managed::Box(int32_t(1)), managed::String::NewFromUTF8("x"));
    // The first element is a valid byte and the second is not, so looking at the first element
    // alone would not be enough to reject this list.
    managed::Hashtable* mixedBytes = managed::Hashtable::New();
    managed::ArrayList* mixed = managed::ArrayList::New();
    mixed->Add(managed::Box(uint8_t(1)));
    mixed->Add(managed::String::NewFromUTF8("not a byte"));
    mixedBytes->Add(managed::String::NewFromUTF8("list"), mixed);
    managed::Hashtable* unsupported = managed::Hashtable::New();
    unsupported->Add(managed::String::NewFromUTF8("u"), managed::Box(uint16_t(3)));
    for (const Case& c : {Case {"number key", numberKey}, Case {"byte list with a string", mixedBytes},
             Case {"unsigned short", unsupported}})
    {
        const auto raised
            = CatchManaged([&] { notification->set_userInfo(reinterpret_cast<managed::IDictionary*>(c.table)); });
        EXPECT_EQ(raised.message, "Invalid key/value type.") << c.name;
        // The four entries set earlier must still be there, so a table has to convert completely
        // before it replaces the stored one.
        EXPECT_EQ(reinterpret_cast<managed::Hashtable*>(notification->get_userInfo())->get_Count(), 4) << c.name;
    }
    notification->set_userInfo(nullptr);
    EXPECT_EQ(reinterpret_cast<managed::Hashtable*>(notification->get_userInfo())->get_Count(), 0) << "null clears";

    const auto raised = CatchManaged([] { NotificationServices::ScheduleLocalNotification(nullptr); });
    EXPECT_EQ(raised.className, "System.NullReferenceException");
    EXPECT_EQ(raised.message, "(null)");
}

TEST_F(Notifications, PropertiesCalendarsAndTimeZones)
{
    LocalNotification* notification = NewLocal();
    EXPECT_EQ(notification->get_alertBody(), nullptr);
    notification->set_alertBody(managed::String::NewFromUTF8("Wake up"));
    notification->set_soundName(managed::String::NewFromUTF8("bell"));
    // A negative badge number is kept as given, not clamped to 0.
    notification->set_applicationIconBadgeNumber(-2);
    notification->set_hasAction(false);
    EXPECT_EQ(Text(notification->get_alertBody()), "Wake up");
    EXPECT_EQ(notification->get_applicationIconBadgeNumber(), -2);
    EXPECT_FALSE(notification->get_hasAction());
    notification->set_alertBody(nullptr);
    EXPECT_EQ(notification->get_alertBody(), nullptr) << "null clears rather than empties";

    notification->set_timeZone(managed::String::NewFromUTF8("UTC"));
    EXPECT_EQ(Text(notification->get_timeZone()), "UTC");
    // The first name replaces a valid "UTC", which shows that an unknown zone clears the property
    // instead of leaving the old value. The second has the form of a relative path and must answer
    // null in the same way.
    for (const char* unknown : {"Nowhere/City", "../../etc/passwd"})
    {
        notification->set_timeZone(managed::String::NewFromUTF8(unknown));
        EXPECT_EQ(notification->get_timeZone(), nullptr) << unknown;
    }

    EXPECT_EQ(notification->get_repeatCalendar(), CalendarIdentifier::GregorianCalendar) << "the current calendar";
    notification->set_repeatCalendar(CalendarIdentifier::PersianCalendar);
    EXPECT_EQ(notification->get_repeatCalendar(), CalendarIdentifier::PersianCalendar);
    notification->set_repeatCalendar(CalendarIdentifier(11));
    EXPECT_EQ(notification->get_repeatCalendar(), CalendarIdentifier::PersianCalendar) << "11 and above change nothing";
    SetPlatformSystemVersion("3.2");
    // Japanese is set first to show that 3.2 still accepts some calendars. The Indian one is then
    // ignored, leaving Japanese and not the earlier Persian in place.
    notification->set_repeatCalendar(CalendarIdentifier::JapaneseCalendar);
    notification->set_repeatCalendar(CalendarIdentifier::IndianCalendar);
    EXPECT_EQ(notification->get_repeatCalendar(), CalendarIdentifier::JapaneseCalendar) << "no newer calendars below 4.0";
    EXPECT_EQ(Text(LocalNotification::get_defaultSoundName()), kPlatformDefaultSoundName);
}

// Starts from a stale token and a stale error, so that the null token and empty error after
// Register can only come from the reset.
TEST_F(Notifications, RegistrationDropsTheTokenUntilTheHostReportsOne)
{
    HostApiSetRemoteNotificationDeviceToken("old");
    // An empty error text is replaced by "unknown error", because an empty text is what the getter
    // answers when there is no error.
    HostApiSetRemoteNotificationError("");
    EXPECT_EQ(GetRemoteNotificationError(), "unknown error");
    // The flags are combined as int32_t and cast back. They arrive in the recorded settings as one
    // mask with the value 5.
    NotificationServices::Register(NotificationType(int32_t(NotificationType::Alert) | int32_t(NotificationType::Badge)));
    EXPECT_EQ(NotificationServices::get_deviceToken(), nullptr);
    EXPECT_EQ(GetRemoteNotificationError(), "");
    ASSERT_EQ(GetRegisteredNotificationSettings().size(), 1u);
    EXPECT_EQ(GetRegisteredNotificationSettings()[0], 5u);
    EXPECT_EQ(GetRemoteNotificationRegistrationCount(), 1);
    // The length is passed explicitly because the first byte is zero: read as a C string, the
    // token would be empty. Both bytes must reach the script.
    HostApiSetRemoteNotificationDeviceToken(std::string("\x00\xab", 2));
    managed::ArrayOf<uint8_t>* token = NotificationServices::get_deviceToken();
    ASSERT_NE(token, nullptr);
    ASSERT_EQ(token->GetLength(), 2u);
    EXPECT_EQ(token->Data()[1], 0xab);
}
} // namespace NotificationCases
