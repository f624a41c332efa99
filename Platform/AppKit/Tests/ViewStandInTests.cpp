#include "Platform/AppKit/PlatformDevice.h"
#include "Platform/AppKit/UI/BundleInfo.h"
#include "Platform/AppKit/UI/SystemKeyboard.h"
#include "Platform/AppKit/UI/TextField.h"
#include "Platform/AppKit/UI/ViewController.h"
#include "Platform/AppKit/UI/Window.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace
{
TEST(ViewStandIn, SubviewsMoveBetweenParentsAndLeaveWhenFreed)
{
    View first(Rect {0, 0, 100, 100});
    View second(Rect {10, 20, 50, 50});
    auto child = std::make_unique<View>(Rect {5, 5, 10, 10});
    first.AddSubview(child.get());
    second.AddSubview(child.get());
    EXPECT_TRUE(first.Subviews().empty());
    EXPECT_EQ(child->Superview(), &second);
    // Window coordinates into the child's: both origins subtracted.
    EXPECT_EQ(child->ConvertRectFromWindow(Rect {20, 30, 1, 1}), (Rect {5, 5, 1, 1}));
    child->BecomeFirstResponder();
    child.reset();
    EXPECT_TRUE(second.Subviews().empty());
    EXPECT_EQ(GetFirstResponder(), nullptr);

    {
        auto parent = std::make_unique<View>();
        parent->AddSubview(&first);
    }
    EXPECT_EQ(first.Superview(), nullptr);
}

class RecordingController : public ViewController
{
public:
    explicit RecordingController(std::vector<std::string>& log, const char* name) : m_Log(log), m_Name(name) {}
    void ViewWillAppear(bool) override { m_Log.push_back(m_Name + " will appear"); }
    void ViewDidAppear(bool) override { m_Log.push_back(m_Name + " did appear"); }
    void ViewWillDisappear(bool) override { m_Log.push_back(m_Name + " will disappear"); }
    void ViewDidDisappear(bool) override { m_Log.push_back(m_Name + " did disappear"); }
    void ViewDidLayoutSubviews() override { m_Log.push_back(m_Name + " laid out"); }

private:
    std::vector<std::string>& m_Log;
    std::string m_Name;
};

TEST(ViewStandIn, VisibleWindowTellsControllersTheirViewsComeAndGo)
{
    std::vector<std::string> log;
    Window window(Rect {0, 0, 375, 667});
    View firstView, secondView;
    RecordingController first(log, "first"), second(log, "second");
    first.SetView(&firstView);
    second.SetView(&secondView);
    second.SetInterfaceOrientation(4);

    window.SetRootViewController(&first);
    EXPECT_EQ(log, (std::vector<std::string> {"first laid out"}));
    window.MakeKeyAndVisible();
    log.clear();
    window.SetRootViewController(&second);
    EXPECT_EQ(log, (std::vector<std::string> {"first will disappear", "second will appear", "second laid out",
                       "first did disappear", "second did appear"}));
    // A landscape controller's view is sized wide.
    EXPECT_EQ(secondView.Bounds(), (Rect {0, 0, 667, 375}));
    EXPECT_EQ(secondView.Superview(), &window);
}

TEST(ViewStandIn, TextInsertionReplacesTheSelection)
{
    TextField field;
    field.SetText(u"hello");
    field.InsertText(u"!");
    EXPECT_EQ(field.Text(), u"hello!");
    field.SelectAll();
    field.InsertText(u"bye");
    EXPECT_EQ(field.Text(), u"bye");
    EXPECT_EQ(field.SelectionStart(), 3u);
    EXPECT_EQ(field.SelectionLength(), 0u);
}

TEST(ViewStandIn, KeyboardFramesTravelAsText)
{
    Rect frame {1.5, 451, 375, 216};
    Rect parsed;
    ASSERT_TRUE(ParseKeyboardFrame(FormatKeyboardFrame(frame), parsed));
    EXPECT_EQ(parsed, frame);
    for (const char* bad : {"", "1 2 3", "1 2 3 4 5", "a b c d"})
    {
        Rect untouched {9, 9, 9, 9};
        EXPECT_FALSE(ParseKeyboardFrame(bad, untouched)) << bad;
        EXPECT_EQ(untouched, (Rect {9, 9, 9, 9}));
    }
}

TEST(ViewStandIn, BundleResourcesStayInsideTheBundle)
{
    std::string pattern = (std::filesystem::temp_directory_path() / "radir-bundle-info-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    const std::string bundle = pattern;
    std::filesystem::create_directories(bundle + "/Assets");
    for (const char* file : {"/Launch.png", "/Assets/Catalog.png"})
        if (FILE* out = std::fopen((bundle + file).c_str(), "wb"))
            std::fclose(out);
    const std::string previous = GetMainBundlePath();
    SetMainBundlePath(bundle);

    EXPECT_EQ(BundlePathForResource("Launch", "png"), bundle + "/Launch.png");
    EXPECT_EQ(BundlePathForResource("Launch", "nib"), "");
    EXPECT_EQ(BundlePathForResource("Assets/Catalog", "png"), "");
    EXPECT_EQ(BundlePathForResource("..", "png"), "");
    EXPECT_TRUE(CatalogHasImage("Catalog"));
    EXPECT_FALSE(CatalogHasImage("../Launch"));
    EXPECT_FALSE(CatalogHasImage("Launch"));

    SetBundleInfoString("UIStatusBarHidden", "NO");
    SetBundleInfoArray("UISupportedInterfaceOrientations", {"UIInterfaceOrientationPortrait"});
    EXPECT_EQ(GetBundleInfoString("UIStatusBarHidden"), "NO");
    EXPECT_EQ(GetBundleInfoString("UISupportedInterfaceOrientations"), std::nullopt);
    EXPECT_EQ(GetBundleInfoArray("UISupportedInterfaceOrientations").size(), 1u);
    EXPECT_FALSE(BundleInfoTextAsBool("NO"));
    EXPECT_TRUE(BundleInfoTextAsBool("YES"));
    EXPECT_TRUE(BundleInfoTextAsBool("1"));
    EXPECT_EQ(BundleInfoTextAsInt("-1"), -1);
    ClearBundleInfo();
    EXPECT_FALSE(HasBundleInfoValue("UIStatusBarHidden"));

    SetMainBundlePath(previous);
    std::filesystem::remove_all(bundle);
}
} // namespace
