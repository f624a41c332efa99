/*
 * Checks the player settings object through its streamed bytes, its type tree and its runtime
 * getters. The fixture swaps the graphics queries for hooks that read one shared global, so a test
 * can change the reported device state midway by setting a flag. The stream tests pin exact
 * offsets and then read the same bytes back, while the type tree tests match stored fields by
 * name. The remaining tests cover resetting, clamping, orientation lookup, applying the cursor and
 * visiting object references. The cursor state and the hooks outlive a single test, so both are
 * cleared before and after each one.
 */
#include "Runtime/ObjectModel/GameManagerTable.h"
#include "Runtime/Player/CursorState.h"
#include "Runtime/Player/PlayerSettings.h"
#include "Runtime/Player/Tests/SettingsTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{
// A file from before five fields were renamed; it also lacks most others.
struct RenamedFieldsLayout
{
    bool enableHWStatistics = false;
    int32_t defaultWebScreenWidth = 800;
    int32_t defaultWebScreenHeight = 480;
    CoreString iPhoneBundleIdentifier {"com.radir.old"};
    CoreString iPhoneBundleVersion {"0.9"};
    int32_t renderingPath = 2;
    // Gives the stored layout the same type name as the real settings class, so it stands in for
    // an older file of that class.
    static const char* GetTypeString() { return "PlayerSettings"; }
    template<class T> void Transfer(T& transfer)
    {
        transfer.Transfer(enableHWStatistics, "enableHWStatistics");
        // The flag takes one byte, so the stream is padded here to start the following integer on
        // a four-byte boundary.
        transfer.Align();
        transfer.Transfer(defaultWebScreenWidth, "defaultWebScreenWidth");
        transfer.Transfer(defaultWebScreenHeight, "defaultWebScreenHeight");
        transfer.Transfer(iPhoneBundleIdentifier, "iPhoneBundleIdentifier");
        transfer.Transfer(iPhoneBundleVersion, "iPhoneBundleVersion");
        // Already stored under the current name, so it shows that ordinary name matching works
        // beside the five renamed fields.
        transfer.Transfer(renderingPath, "m_RenderingPath");
    }
};

struct GraphicsState
{
    bool deviceCreated = false;
    bool sRGB = false;
};
// Kept at namespace scope because the hook lambdas capture nothing and must find the state by
// themselves.
GraphicsState gGraphics;

// Gives each test the same start: no graphics device, no sRGB support and no cursor state. Tests
// that need more set the flags in the global after SetUp has run.
class PlayerSettingsTests : public testing::Test
{
protected:
    void SetUp() override
    {
        gGraphics = GraphicsState {};
        PlayerSettingsGraphicsHooks hooks;
        // The lambda reads the flag when it is called, not when it is installed, so later changes
        // to the global take effect without setting the hooks again.
        hooks.isDeviceCreated = [] { return gGraphics.deviceCreated; };
        hooks.supportsSRGB = [] { return gGraphics.sRGB; };
        SetPlayerSettingsGraphicsHooks(hooks);
        DestroyCursorState();
    }
    void TearDown() override
    {
        // Puts back empty hooks, so code run after this test no longer consults the fixture's
        // global.
        SetPlayerSettingsGraphicsHooks(PlayerSettingsGraphicsHooks {});
        DestroyCursorState();
    }
};

// Notes each instance ID handed to it, in call order, so a test can compare which references a
// transfer visits.
class RecordingFunctor : public GenerateIDFunctor
{
public:
    InstanceID GenerateInstanceID(InstanceID oldInstanceID, TransferMetaFlags) override
    {
        seen.push_back(oldInstanceID);
        // Returning the ID unchanged makes the remap an identity, so the visit records references
        // without redirecting them.
        return oldInstanceID;
    }
    std::vector<InstanceID> seen;
};
} // namespace

TEST_F(PlayerSettingsTests, StreamsEveryFieldInStoredOrderWithItsAlignment)
{
    ScopedManager<PlayerSettings> settings;
    settings->Reset();
    settings->m_SupportedAspectRatios.others = false;
    settings->submitAnalytics = false;
    // Set to true so that the final byte of the stream is a 1 that can be told from padding.
    settings->cloudEnabled = true;
    const std::vector<uint8_t> bytes = StreamBytesOf(*settings);

    // 91 fields with their alignments; nothing aligns after the last one.
    ASSERT_EQ(bytes.size(), 293u);
    EXPECT_EQ(Int32At(bytes, 4), 4); // defaultScreenOrientation after the padded first flag
    EXPECT_EQ(Int32At(bytes, 16), 60); // accelerometerFrequency after the padded second flag
    EXPECT_EQ(Int32At(bytes, 64), 1024); // defaultScreenWidth after the reserved padded byte
    // Flags within the run take one byte each with no padding between them: 120 + 6 = 126 for the
    // seventh and 120 + 19 = 139 for the twentieth.
    EXPECT_EQ(bytes[126], 0); // submitAnalytics, seventh of twenty flags at 120
    EXPECT_EQ(bytes[139], 1); // allowFullscreenSwitch closes the run
    // The ratios as stored: "4:3", "5:4", "16:10", "16:9", then "Others".
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + 224, bytes.begin() + 232),
        (std::vector<uint8_t> {1, 1, 1, 1, 0, 0, 0, 0}));
    // A string is stored as a four-byte length followed by its characters, so the 23 characters
    // start at 232 + 4 = 236 and no terminator is counted.
    EXPECT_EQ(Int32At(bytes, 232), 23); // bundleIdentifier
    EXPECT_EQ(std::memcmp(bytes.data() + 236, "com.Company.ProductName", 23), 0);
    EXPECT_EQ(bytes[292], 1); // cloudEnabled
}

TEST_F(PlayerSettingsTests, RoundTripsThroughTheStreamedReader)
{
    ScopedManager<PlayerSettings> settings;
    settings->Reset();
    settings->companyName = "Radir Games";
    settings->productName = "Hop";
    settings->defaultCursor.SetInstanceID(7);
    settings->cursorHotspot = Vector2f(1.5f, 2.5f);
    // 3 is the highest path that the consistency check leaves alone, so a clamp during loading
    // would not alter it.
    settings->m_RenderingPath = 3;
    // Has the top bit set, so a reader that lost the upper bits would show up here.
    settings->xboxSpeechDB = 0xDEADBEEF;
    // Only the middle ratio is cleared, so a shift by one among the five neighbouring flags would
    // be noticed.
    settings->m_SupportedAspectRatios.ratio16x10 = false;
    settings->preloadedAssets.push_back(PPtr<Object>(11));
    settings->preloadedAssets.push_back(PPtr<Object>(12));
    settings->cloudProjectId = "project-id";
    settings->cloudEnabled = true;
    const std::vector<uint8_t> bytes = StreamBytesOf(*settings);

    ScopedManager<PlayerSettings> read;
    // The reader has to consume exactly what the writer produced; a missed field or alignment
    // would make the two counts differ.
    EXPECT_EQ(StreamIntoObject<StreamReadTransfer>(*read, bytes), bytes.size());
    // Writing the loaded object again compares every streamed field at once, including those not
    // checked by name below.
    EXPECT_EQ(StreamBytesOf(*read), bytes);
    EXPECT_STREQ(read->companyName.c_str(), "Radir Games");
    EXPECT_EQ(read->defaultCursor.GetInstanceID(), 7);
    EXPECT_EQ(read->cursorHotspot, Vector2f(1.5f, 2.5f));
    EXPECT_EQ(read->xboxSpeechDB, 0xDEADBEEFu);
    EXPECT_FALSE(read->m_SupportedAspectRatios.ratio16x10);
    EXPECT_TRUE(read->m_SupportedAspectRatios.others);
    ASSERT_EQ(read->preloadedAssets.size(), 2u);
    EXPECT_EQ(read->preloadedAssets[1].GetInstanceID(), 12);
    EXPECT_STREQ(read->cloudProjectId.c_str(), "project-id");
    EXPECT_TRUE(read->cloudEnabled);
}

TEST_F(PlayerSettingsTests, TypeTreeCarriesNamesTypesAndFlags)
{
    ScopedManager<PlayerSettings> settings;
    const TypeTree tree = TypeTreeOf(*settings);
    const TypeTreeIterator root = tree.Root();
    EXPECT_STREQ(root.Name(), "Base");
    EXPECT_STREQ(root.Type(), "PlayerSettings");

    int fields = 0;
    TypeTreeIterator last;
    // Walks only the direct children of the root, so the five ratio flags nested in their own node
    // do not add to the count.
    for (TypeTreeIterator field = root.FirstChild(); !field.IsNull(); field = field.NextSibling(), ++fields)
    {
        last = field;
        if (std::strcmp(field.Name(), "cursorHotspot") == 0)
        {
            EXPECT_STREQ(field.Type(), "Vector2f");
            // Masking first tests this one bit and ignores whatever other flags the node carries.
            EXPECT_EQ(field.Node().m_MetaFlag & 0x200000u, 0x200000u);
        }
        if (std::strcmp(field.Name(), "defaultCursor") == 0)
        {
            EXPECT_STREQ(field.Type(), "PPtr<Texture2D>");
        }
        if (std::strcmp(field.Name(), "m_SupportedAspectRatios") == 0)
        {
            const TypeTreeIterator first = field.FirstChild();
            EXPECT_STREQ(first.Name(), "4:3");
            // Four steps from the first child reach the fifth, matching the stored order of the
            // ratios.
            EXPECT_STREQ(first.NextSibling().NextSibling().NextSibling().NextSibling().Name(), "Others");
        }
        if (std::strcmp(field.Name(), "AndroidProfiler") == 0)
        {
            EXPECT_TRUE(field.Node().m_MetaFlag & kMetaAlignBytes);
        }
    }
    EXPECT_EQ(fields, 91);
    EXPECT_STREQ(last.Name(), "cloudEnabled");
    // Agrees with the stream size: 293 is 4 * 73 + 1, and an aligned last field would have padded
    // it to 296.
    EXPECT_FALSE(last.Node().m_MetaFlag & kMetaAlignBytes);
}

TEST_F(PlayerSettingsTests, FormerFieldNamesAreReadThroughTheTypeTree)
{
    ScopedManager<PlayerSettings> settings;
    settings->Reset();
    // Set before the read to a value that a reset would not supply, so its survival shows the
    // absent field was left untouched.
    settings->companyName = "Kept";
    RenamedFieldsLayout stored;
    ReadThroughTypeTree(*settings, stored);
    EXPECT_FALSE(settings->submitAnalytics);
    EXPECT_FALSE(settings->GetSubmitAnalytics());
    EXPECT_EQ(settings->defaultScreenWidthWeb, 800);
    EXPECT_EQ(settings->defaultScreenHeightWeb, 480);
    EXPECT_STREQ(settings->bundleIdentifier.c_str(), "com.radir.old");
    EXPECT_STREQ(settings->bundleVersion.c_str(), "0.9");
    EXPECT_EQ(settings->m_RenderingPath, 2);
    // Fields the file lacks keep their values.
    EXPECT_STREQ(settings->companyName.c_str(), "Kept");
    EXPECT_FALSE(settings->cloudEnabled);
    // The stored web width of 800 must reach only the web field; the similarly named desktop width
    // stays at its reset value.
    EXPECT_EQ(settings->defaultScreenWidth, 1024);
}

TEST_F(PlayerSettingsTests, ResetRestoresOptionsButNotTheConstructedFields)
{
    ScopedManager<PlayerSettings> settings;
    settings->Reset();
    settings->companyName = "Studio";
    settings->m_SupportedAspectRatios.ratio4x3 = false;
    settings->accelerometerFrequency = 30;
    settings->bundleVersion = "2.0";
    // The second call is the one under test: it runs on changed values, so restored fields can be
    // told from those it leaves alone.
    settings->Reset();
    EXPECT_EQ(settings->accelerometerFrequency, 60);
    EXPECT_STREQ(settings->bundleVersion.c_str(), "1.0");
    EXPECT_EQ(settings->iosShowActivityIndicatorOnLoading, -1);
    // The name and the ratio flags keep their edits, so code wanting fresh values for them cannot
    // rely on Reset.
    EXPECT_STREQ(settings->companyName.c_str(), "Studio");
    EXPECT_FALSE(settings->m_SupportedAspectRatios.ratio4x3);
}

TEST_F(PlayerSettingsTests, ConsistencyCheckClampsPathAndColorSpace)
{
    struct Case
    {
        int renderingPath, colorSpace, clampedPath, clampedColorSpace;
    };
    // Paths are held to 0..3 and colour spaces to 0..1. The first case takes 7 down to 3 and -2 up
    // to 0, the second crosses the opposite limits, and the third is in range and must pass
    // unchanged.
    const Case cases[] = {{7, -2, 3, 0}, {-1, 5, 0, 1}, {2, 1, 2, 1}};
    for (const Case& c : cases)
    {
        ScopedManager<PlayerSettings> settings;
        settings->m_RenderingPath = c.renderingPath;
        settings->m_ActiveColorSpace = c.colorSpace;
        settings->CheckConsistency();
        EXPECT_EQ(settings->m_RenderingPath, c.clampedPath);
        EXPECT_EQ(settings->m_ActiveColorSpace, c.clampedColorSpace);
    }
}

TEST_F(PlayerSettingsTests, LinearColorNeedsSRGBSupport)
{
    ScopedManager<PlayerSettings> settings;
    settings->m_ActiveColorSpace = 1;
    // The stored request is 1, but the getter falls back to 0 while the hook reports no sRGB
    // support.
    EXPECT_EQ(settings->GetDesiredColorSpace(), 0);
    gGraphics.sRGB = true;
    EXPECT_EQ(settings->GetDesiredColorSpace(), 1);
    // The global still says sRGB is supported, so the 0 that follows comes from the absent hook,
    // which counts as no support.
    SetPlayerSettingsGraphicsHooks(PlayerSettingsGraphicsHooks {});
    EXPECT_EQ(settings->GetDesiredColorSpace(), 0);
}

TEST_F(PlayerSettingsTests, AutorotationFlagsByOrientation)
{
    ScopedManager<PlayerSettings> settings;
    // With these two switched off, indices 1 and 3 must answer false while 0 and 2 still answer
    // true.
    settings->allowedAutorotateToPortraitUpsideDown = false;
    settings->allowedAutorotateToLandscapeLeft = false;
    SettingsLogCapture log;
    EXPECT_TRUE(settings->GetAutorotationAllowed(0));
    EXPECT_FALSE(settings->GetAutorotationAllowed(1));
    EXPECT_TRUE(settings->GetAutorotationAllowed(2));
    EXPECT_FALSE(settings->GetAutorotationAllowed(3));
    EXPECT_TRUE(SettingsLogCapture::Messages().empty());

    EXPECT_FALSE(settings->GetAutorotationAllowed(4));
    EXPECT_EQ(SettingsLogCapture::Messages(), std::vector<std::string> {"orientation out of range"});
    // A negative index is refused like one past the end, and each refusal logs its own message,
    // which brings the total to two.
    EXPECT_FALSE(settings->GetAutorotationAllowed(-1));
    EXPECT_EQ(SettingsLogCapture::Messages().size(), 2u);
}

TEST_F(PlayerSettingsTests, DefaultCursorIsAppliedOnceGraphicsExist)
{
    ScopedManager<PlayerSettings> settings;
    settings->cursorHotspot = Vector2f(3.0f, 4.0f);
    settings->OnAfterLoad(AwakeFromLoadMode(1));
    EXPECT_EQ(GetCursorStatePtr(), nullptr); // no device yet

    gGraphics.deviceCreated = true;
    settings->OnAfterLoad(kAwakeFromFileLoad);
    EXPECT_EQ(GetCursorStatePtr(), nullptr); // only load modes 1 and 2 apply it
    settings->OnAfterLoad(AwakeFromLoadMode(2));
    ASSERT_NE(GetCursorStatePtr(), nullptr);
    // No cursor texture was assigned, so the ID is 0; the state is still created and carries the
    // hotspot.
    EXPECT_EQ(GetCursorStatePtr()->GetDefaultCursorTexture(), 0);
    EXPECT_EQ(GetCursorStatePtr()->GetDefaultCursorHotspot(), Vector2f(3.0f, 4.0f));
    // Cleared so that any state found later must come from the post-initialise callback and not
    // from the load above.
    DestroyCursorState();
    EXPECT_EQ(GetCursorStatePtr(), nullptr);

    // The post-initialise callback applies it for the manager in its slot, when there is one.
    PlayerSettings::PostInitializeClass();
    // The device is still reported as created, so nothing is applied here purely because the
    // manager slot is empty.
    EXPECT_EQ(GetCursorStatePtr(), nullptr);
    SetGameManager(kPlayerSettingsSlot, settings.object);
    // Differs from the hotspot used earlier, which proves the callback reads the current settings.
    settings->cursorHotspot = Vector2f(5.0f, 6.0f);
    PlayerSettings::PostInitializeClass();
    ASSERT_NE(GetCursorStatePtr(), nullptr);
    EXPECT_EQ(GetCursorStatePtr()->GetDefaultCursorHotspot(), Vector2f(5.0f, 6.0f));
    EXPECT_EQ(&GetPlayerSettings(), settings.object);
}

TEST_F(PlayerSettingsTests, ReferenceVisitSeesTheTexturesAndPreloadedAssets)
{
    ScopedManager<PlayerSettings> settings;
    settings->defaultCursor.SetInstanceID(3);
    settings->m_VirtualRealitySplashScreen.SetInstanceID(4);
    settings->ps3SplashScreen.SetInstanceID(5);
    settings->preloadedAssets.push_back(PPtr<Object>(6));
    RecordingFunctor functor;
    PPtrRemapTransfer transfer(functor, false);
    settings->RunTransfer(transfer);
    // The distinct IDs fix the order as well as the set: the three textures come first, then the
    // preloaded asset.
    EXPECT_EQ(functor.seen, (std::vector<InstanceID> {3, 4, 5, 6}));
}

TEST_F(PlayerSettingsTests, DamagedStreamsAreReadWithoutHarm)
{
    ScopedManager<PlayerSettings> settings;
    settings->Reset();
    settings->companyName = "Radir";
    settings->preloadedAssets.push_back(PPtr<Object>(5));
    // Without a device the cursor step does nothing, so one is reported here to leave that step
    // open during loading.
    gGraphics.deviceCreated = true;
    ReadDamagedStreams<PlayerSettings>(StreamBytesOf(*settings),
        [](const PlayerSettings& read)
        {
            // These are the limits the consistency check enforces, so values from damaged bytes
            // must end up within them too.
            EXPECT_GE(read.m_RenderingPath, 0);
            EXPECT_LE(read.m_RenderingPath, 3);
            EXPECT_GE(read.m_ActiveColorSpace, 0);
            EXPECT_LE(read.m_ActiveColorSpace, 1);
        });
}
