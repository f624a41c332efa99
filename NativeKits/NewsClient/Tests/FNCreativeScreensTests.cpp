/*
 * Shows text, image and video creatives over a plain client view controller and looks at what
 * results: the presentation, its constraints, the recorded animations and the outcomes told to the
 * delegate. Buttons are tapped by hand. Animation completions wait for FinishViewAnimations and
 * queued work for RunMainQueue or WaitForBackgroundQueue, so the tests can look at the states in
 * between. The system version has to be set before show(), because it decides who dims the
 * background and which video player is used.
 */
#include "NativeKits/NewsClient/FNBrandedCustomTransitioner.h"
#include "NativeKits/NewsClient/FNBrandedPresentationController.h"
#include "NativeKits/NewsClient/FNBrandedTextAlertViewController.h"
#include "NativeKits/NewsClient/FNImageCreative.h"
#include "NativeKits/NewsClient/FNTextCreative.h"
#include "NativeKits/NewsClient/FNVideoCreative.h"
#include "NativeKits/NewsClient/FNVisualCreativeViewController.h"
#include "NativeKits/NewsClient/Tests/NewsClientFixture.h"
#include "Platform/AppKit/NotificationCenter.h"
#include "Platform/Http/Tests/LocalHttpServer.h"
#include "Platform/Media/FrameFile.h"
#include "Platform/Media/MediaAsset.h"
#include "Platform/Media/MoviePlayerController.h"
#include "Platform/Media/Player.h"
#include "Platform/Media/PlayerItem.h"
#include "Platform/Media/PlayerLayer.h"

#include <fstream>
#include <iterator>

#include <vector>

namespace
{
// Gives the news client a 375 x 667 view to present from and records the outcomes it reports. The
// widths expected further down follow from these 375 points.
class FNCreativeScreens : public NewsClientFixture
{
protected:
    void SetUp() override
    {
        NewsClientFixture::SetUp();
        FernNewsClient::Shared::setDelegate(m_Outcomes);
        m_ClientView.SetFrame({0, 0, 375, 667});
        m_Client.SetView(&m_ClientView);
        // Makes m_Client the controller that show() presents from.
        Client().changeViewControllerTo(&m_Client);
    }
    void TearDown() override
    {
        FernNewsClient::Shared::setDelegate(nullptr);
        NewsClientFixture::TearDown();
    }

    // Null when no screen or more than one is up, or when the one that is up is of another kind,
    // so a single null check in a test covers all of these.
    template<class Kind> static std::shared_ptr<Kind> Presented()
    {
        if (GetViewPresentations().size() != 1)
            return nullptr;
        return std::dynamic_pointer_cast<Kind>(GetViewPresentations()[0].presented);
    }
    // The pointer belongs to the presentation and must not be used once that has ended. at(0)
    // throws when nothing is presented.
    static View* Container() { return GetViewPresentations().at(0).containerView.get(); }

    std::shared_ptr<OutcomeRecorder> m_Outcomes = std::make_shared<OutcomeRecorder>();
    View m_ClientView;
    ViewController m_Client;
};

TEST_F(FNCreativeScreens, BrandedTextAlertReportsItsButtonOnceItIsGone)
{
    SetPlatformSystemVersion("9.3");
    // Both rounds go the same way: the tap starts the fade, and only its end removes the
    // presentation and reports the outcome.
    for (const bool positive : {true, false})
    {
        SCOPED_TRACE(positive);
        m_Outcomes->outcomes.clear();
        const auto creative = FNTextCreative::creativeWithDictionary(
            {{"id", 3}, {"type", "textalert_creative"}, {"branded", true}, {"title", "New world"},
                {"body", "Lanterns await"}, {"positive_text", "Play"}, {"negative_text", positive ? "" : "Later"}});
        creative->show();
        // Holding the screen here keeps it alive after its dismissal, so its views can still be
        // examined at the end of the round.
        const auto screen = Presented<FNBrandedTextAlertViewController>();
        ASSERT_NE(screen, nullptr);
        FNBrandedTextAlertView* view = screen->alertView();
        EXPECT_TRUE(screen->PrefersStatusBarHidden());
        EXPECT_EQ(GetViewPresentations()[0].presenter, &m_Client);
        EXPECT_EQ(view->title()->Text(), "New world");
        EXPECT_EQ(view->message()->Text(), "Lanterns await");
        EXPECT_EQ(view->positiveButton()->Title(), "Play");
        EXPECT_EQ(view->negativeButton()->IsHidden(), positive) << "an empty negative text hides its button";
        EXPECT_GT(view->headerBackground()->LayerCornerRadius(), 0.0);
        EXPECT_EQ(view->headerBackground()->LayerCornerRadius(), view->cornerRadius());
        EXPECT_EQ(view->Superview(), Container());
        FinishViewAnimations();

        (positive ? view->positiveButton() : view->negativeButton())->SendTouchUpInside();
        EXPECT_TRUE(m_Outcomes->outcomes.empty()) << "nothing is reported while the alert fades";
        EXPECT_EQ(GetViewPresentations().size(), 1u);
        FinishViewAnimations();
        EXPECT_EQ(m_Outcomes->outcomes, (std::vector<std::string> {positive ? "positive" : "negative"}));
        EXPECT_TRUE(GetViewPresentations().empty());
        EXPECT_EQ(m_Client.PresentedViewController(), nullptr);
        if (positive)
        {
            EXPECT_EQ(view->Superview(), nullptr) << "the positive button removes the alert's view";
        }
    }
}

TEST_F(FNCreativeScreens, TransitionsGrowInFadeOutAndReportHalfASecond)
{
    for (const char* version : {"9.3", "7.1"})
    {
        SCOPED_TRACE(version);
        SetPlatformSystemVersion(version);
        // Empties the record of animations, so that in each round entry 0 is the way in and entry
        // 1 the way out.
        ResetViewAnimationsForTesting();
        // Presentation controllers exist from system 8 on; for "7.1" the transitioner has to bring
        // its own dimming view.
        const bool ownDimming = version[0] == '7';
        auto creative = FNTextCreative::creativeWithDictionary(
            {{"id", 3}, {"type", "textalert_creative"}, {"branded", true}, {"positive_text", "Play"}});
        creative->show();
        const auto screen = Presented<FNBrandedTextAlertViewController>();
        ASSERT_NE(screen, nullptr);
        View* view = screen->GetView();
        View* container = Container();
        ASSERT_NE(screen->customTransitioner(), nullptr);
        EXPECT_TRUE(screen->customTransitioner()->isPresenting());
        EXPECT_EQ(screen->customTransitioner()->shouldPresentBackgroundView(), ownDimming);
        // The reported half second is the length of neither animation: growing in takes 0.3
        // seconds and fading out 0.2.
        EXPECT_EQ(screen->customTransitioner()->transitionDuration(nullptr), 0.5);
        ASSERT_EQ(GetViewAnimations().size(), 1u);
        EXPECT_EQ(GetViewAnimations()[0].duration, 0.3);
        EXPECT_EQ(GetViewAnimations()[0].options, kViewAnimationOptionCurveEaseOut);
        // Alpha and scale show their end values although the animation has not finished: the view
        // takes them at once and only the completion waits.
        EXPECT_EQ(view->Alpha(), 1.0);
        EXPECT_EQ(view->Transform().a, 1.0);
        // Constraints made from the autoresizing mask would conflict with the centring rules added
        // for the view.
        EXPECT_FALSE(view->TranslatesAutoresizingMaskIntoConstraints());
        EXPECT_EQ(container->Subviews().back(), view);
        // Every system dims: the presentation controller from 8, the transitioner's own view before.
        View* dimming = ownDimming ? container->ViewWithTag(FNBrandedCustomTransitioner::kDimmingViewTag)
                                   : container->Subviews().front();
        ASSERT_NE(dimming, nullptr);
        EXPECT_NE(dimming, view);
        EXPECT_EQ(dimming->Alpha(), 1.0);
        EXPECT_EQ(dimming->BackgroundColor(), (ViewColor {0.5, 0.5, 0.5, 0.5}));
        // Centred; the transitioner's dimming view also pinned to the four edges.
        const std::vector<LayoutConstraint>& rules = container->Constraints();
        // Four edges for the transitioner's dimming view plus two centring rules make 6; without
        // that view only the 2 remain. The centring rules are added last, so they are found from
        // the end in both cases.
        ASSERT_EQ(rules.size(), ownDimming ? 6u : 2u);
        EXPECT_EQ(rules[rules.size() - 2].firstAttribute, LayoutConstraint::kCenterX);
        EXPECT_EQ(rules.back().secondItem, view);
        FinishViewAnimations();

        screen->alertView()->positiveButton()->SendTouchUpInside();
        // The tap adds the second animation, which fades the alert and the dimming together.
        ASSERT_EQ(GetViewAnimations().size(), 2u);
        EXPECT_EQ(GetViewAnimations()[1].duration, 0.2);
        EXPECT_EQ(view->Alpha(), 0.0);
        EXPECT_EQ(dimming->Alpha(), 0.0);
        // One transitioner serves both directions, and this flag tells it which one it is
        // animating.
        EXPECT_FALSE(screen->customTransitioner()->isPresenting());
        FinishViewAnimations();
        EXPECT_TRUE(GetViewPresentations().empty());
    }
}

TEST_F(FNCreativeScreens, PresentationControllerDimsTheContainer)
{
    // The controller is driven by hand here, with no real presentation, so each step of its life
    // can be checked alone.
    ViewController presented;
    View content;
    presented.SetView(&content);
    FNBrandedPresentationController controller(&presented, &m_Client);
    View* dimming = controller.dimmingView();
    EXPECT_EQ(dimming, controller.dimmingView()) << "made once";
    EXPECT_EQ(dimming->Alpha(), 0.0);
    View container({0, 0, 320, 480});
    // The container has to be known before the transition begins, since the dimming view is added
    // to it and takes its size.
    controller.SetContainerView(&container);
    controller.presentationTransitionWillBegin();
    // The dimming view goes in below the content, or it would cover it.
    EXPECT_EQ(container.Subviews(), (std::vector<View*> {dimming, &content}));
    EXPECT_EQ(dimming->Frame(), (Rect {0, 0, 320, 480}));
    EXPECT_EQ(dimming->Alpha(), 1.0);
    controller.viewWillTransitionToSize(480, 320);
    EXPECT_EQ(dimming->Frame(), (Rect {0, 0, 480, 320}));
    // The start of the dismissal only fades the dimming view; taking it out is left to the end.
    controller.dismissalTransitionWillBegin();
    EXPECT_EQ(dimming->Alpha(), 0.0);
    // The argument tells whether the transition was completed. A dismissal removes the dimming
    // view on true, a presentation on false: in both cases the content is no longer shown.
    controller.dismissalTransitionDidEnd(false);
    EXPECT_EQ(dimming->Superview(), &container) << "a dismissal cut short keeps the dimming";
    controller.dismissalTransitionDidEnd(true);
    EXPECT_EQ(dimming->Superview(), nullptr);
    controller.presentationTransitionWillBegin();
    controller.presentationTransitionDidEnd(false);
    EXPECT_EQ(dimming->Superview(), nullptr) << "a presentation cut short removes it";
}

TEST_F(FNCreativeScreens, ImageScreenFitsTheImageOnceItIsSet)
{
    for (const bool branded : {false, true})
    {
        SCOPED_TRACE(branded);
        // The size has to be known before the creative is made, because making it already asks for
        // the image.
        ImageDownloader::Shared().SetPixelSizeForTesting("https://news.example/card.png", 1200, 800);
        const auto creative = FNImageCreative::creativeWithDictionary({{"id", 4}, {"type", "image_creative"},
            {"branded", branded}, {"image_url", "https://news.example/card.png"}, {"positive_text", "Play"}});
        // Lets the prefetch finish, so the later RunMainQueue is about placing the image in the
        // screen.
        RunMainQueue();
        creative->show();
        const auto screen = Presented<FNVisualCreativeViewController>();
        ASSERT_NE(screen, nullptr);
        EXPECT_EQ(screen->header()->IsHidden(), !branded);
        EXPECT_EQ(screen->footer()->IsHidden(), !branded);
        EXPECT_EQ(screen->closeButton()->IsHidden(), branded);
        // Hiding a view does not give back its room in the layout, so the unbranded screen also
        // brings both bars down to height 0.
        EXPECT_EQ(screen->_headerHeightConstraint.constant, branded ? 40.0 : 0.0);
        EXPECT_EQ(screen->_footerHeightConstraint.constant, branded ? 40.0 : 0.0);
        if (branded)
        {
            EXPECT_EQ(screen->positiveButton()->Title(), "Play");
            EXPECT_TRUE(screen->negativeButton()->IsHidden());
        }
        EXPECT_EQ(screen->videoView()->Superview(), nullptr);
        EXPECT_EQ(screen->imageView()->Superview(), screen->GetView());

        // Asked before the image is in place: it waits for it, then fits it.
        screen->updateViewConstraints();
        // The width stays 0 instead of being worked out from an image that has no size yet.
        EXPECT_EQ(screen->_visualWidthConstraint.constant, 0.0);
        RunMainQueue();
        EXPECT_EQ(screen->imageView()->Image(), "https://news.example/card.png");
        // The image is wider than the room, so the width is cut to 355, the view's 375 less 20.
        // The height keeps the proportion: 355 x 800 / 1200 = 236.67.
        EXPECT_FLOAT_EQ(float(screen->_visualWidthConstraint.constant), 355.0f);
        EXPECT_FLOAT_EQ(float(screen->_visualHeightConstraint.constant), 236.66667f);

        FinishViewAnimations();
        (branded ? screen->positiveButton() : screen->closeButton())->SendTouchUpInside();
        FinishViewAnimations();
        EXPECT_TRUE(GetViewPresentations().empty());
    }
    // The outcomes are not cleared between the rounds: the close button of the unbranded screen
    // counts as negative, then the branded screen's button as positive.
    EXPECT_EQ(m_Outcomes->outcomes, (std::vector<std::string> {"negative", "positive"}));
}

// Video creatives whose one-frame movie (640 x 360 pixels) comes from a server on 127.0.0.1.
class FNVideoScreen : public FNCreativeScreens
{
protected:
    // Writes the movie as a file, reads its bytes back and serves them for every request. The
    // cache is emptied first, so that the creative has to download the movie.
    void SetUp() override
    {
        FNCreativeScreens::SetUp();
        FNVideoCreative::ResetVideoCacheDirectoryForTesting();
        const std::string path = m_Root + "/clip.frames";
        // Four bytes for each of the 640 x 360 pixels.
        const std::vector<uint8_t> pixels(640 * 360 * 4, 0x80);
        ASSERT_TRUE(FrameFile::Write(path, FrameFileHeader {640, 360, 1, 600, 0, 20}, {0}, {pixels}));
        std::ifstream file(path, std::ios::binary);
        m_Movie.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
        // The handler reads m_Movie through this on each request, so the bytes have to be in place
        // before the first one and the server has to stop before the fixture goes.
        m_Server = std::make_unique<LocalHttpServer>(
            [this](const LocalHttpRequest&) { return LocalHttpReply::Make(200, "OK", m_Movie); });
    }
    void TearDown() override
    {
        // Background work is waited for first, so that no download is still under way when the
        // server stops.
        WaitForBackgroundQueue();
        m_Server.reset();
        FNVideoCreative::ResetVideoCacheDirectoryForTesting();
        FNCreativeScreens::TearDown();
    }

    // Making the creative starts the download, and it is ready only once the movie has been
    // fetched. The path's ending does not matter, as the server gives the same bytes for any path.
    std::shared_ptr<FNVideoCreative> ReadyVideo()
    {
        auto creative = FNVideoCreative::creativeWithDictionary({{"id", 5}, {"type", "video_creative"},
            {"video_url", "http://127.0.0.1:" + std::to_string(m_Server->Port()) + "/clip.mp4"}});
        WaitForBackgroundQueue();
        EXPECT_TRUE(creative->isReady());
        return creative;
    }

    std::string m_Movie;
    std::unique_ptr<LocalHttpServer> m_Server;
};

TEST_F(FNVideoScreen, PlayerLayerPlaysTheCachedFileSizedToItsTurnedTrack)
{
    SetPlatformSystemVersion("9.3");
    const auto creative = ReadyVideo();
    creative->show();
    const auto screen = Presented<FNVisualCreativeViewController>();
    ASSERT_NE(screen, nullptr);
    PlayerLayer* layer = creative->videoPlayerLayer();
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(creative->moviePlayer(), nullptr);
    EXPECT_EQ(layer->HostView(), screen->videoView());
    EXPECT_EQ(layer->VideoGravity(), kLayerVideoGravityResizeAspect);
    EXPECT_EQ(layer->GetPlayer()->Rate(), 1.0f);
    EXPECT_EQ(screen->imageView()->Superview(), nullptr);
    // Lets the work started by show() finish before the asset is changed by hand.
    WaitForBackgroundQueue();

    MediaAsset& asset = *layer->GetPlayer()->CurrentItem()->Asset();
    // The track is 640 x 360 pixels and the screen has two pixels to a point, so upright it takes
    // 320 x 180. The quarter turn gives x = -1 x 360 and y = 1 x 640; without their signs these
    // are 360 x 640 pixels, or 180 x 320 points.
    const struct
    {
        const char* what;
        AffineTransform turn;
        double width, height;
    } cases[] = {
        {"upright", {1, 0, 0, 1, 0, 0}, 320, 180},
        // Filmed upright: the turn maps the width to -x, which is still a width.
        {"turned a quarter", {0, 1, -1, 0, 0, 0}, 180, 320},
    };
    for (const auto& entry : cases)
    {
        SCOPED_TRACE(entry.what);
        asset.SetPreferredTransformForTesting(1, entry.turn);
        screen->updateViewConstraints();
        EXPECT_FLOAT_EQ(float(screen->_visualWidthConstraint.constant), float(entry.width));
        EXPECT_FLOAT_EQ(float(screen->_visualHeightConstraint.constant), float(entry.height));
        // Constraints do not reach a layer, so its frame has to be set along with them.
        EXPECT_EQ(layer->Frame(), (Rect {0, 0, entry.width, entry.height}));
    }
    screen->closeButton()->SendTouchUpInside();
    // The pause comes with the tap itself, before the fade has ended; the outcome still waits for
    // the end.
    EXPECT_EQ(layer->GetPlayer()->Rate(), 0.0f) << "closing pauses the video";
    FinishViewAnimations();
    EXPECT_EQ(m_Outcomes->outcomes, (std::vector<std::string> {"negative"}));
}

TEST_F(FNVideoScreen, MoviePlayerScreenSizesWhenItsPlayerKnowsTheSize)
{
    // Before system 8 the creative plays through a MoviePlayerController, and there is no player
    // layer.
    SetPlatformSystemVersion("7.1");
    SetPlatformMainScreen({375.0f, 667.0f, 1.0f});
    const auto creative = ReadyVideo();
    creative->show();
    const auto screen = Presented<FNVisualCreativeViewController>();
    ASSERT_NE(screen, nullptr);
    MoviePlayerController* movie = creative->moviePlayer();
    ASSERT_NE(movie, nullptr);
    EXPECT_EQ(creative->videoPlayerLayer(), nullptr);
    EXPECT_EQ(movie->ScalingMode(), kMovieScalingModeAspectFit);
    EXPECT_EQ(movie->MovieSourceType(), kMovieSourceTypeFile);
    EXPECT_TRUE(movie->IsPreparedToPlay());
    EXPECT_EQ(movie->PlaybackState(), kMoviePlaybackPlaying);
    EXPECT_EQ(movie->GetView()->Superview(), screen->videoView());

    // Its size is the same as the one used below, so only the sender of the notification tells the
    // two players apart.
    MoviePlayerController other("file:///other.mp4");
    other.SetNaturalSize(710, 400);
    PostNotification(kMoviePlayerNaturalSizeAvailableNotification, &other, {});
    EXPECT_EQ(screen->_visualWidthConstraint.constant, 0.0) << "another player's size is not this one's";
    movie->SetNaturalSize(710, 400);
    // Nothing asks for new constraints here: the notification alone makes the screen work out its
    // size. 710 points are cut to the 355 there is room for, and the height becomes 400 x 355 /
    // 710 = 200.
    movie->Post(kMoviePlayerNaturalSizeAvailableNotification);
    EXPECT_FLOAT_EQ(float(screen->_visualWidthConstraint.constant), 355.0f);
    EXPECT_FLOAT_EQ(float(screen->_visualHeightConstraint.constant), 200.0f);
    EXPECT_EQ(movie->GetView()->Frame().width, screen->_visualWidthConstraint.constant);
    screen->closeButton()->SendTouchUpInside();
    // The movie player is stopped at the tap, where the player layer's video is paused.
    EXPECT_EQ(movie->PlaybackState(), kMoviePlaybackStopped);
    FinishViewAnimations();
    // The screen's scale is shared by the whole process, and the sizes other tests expect rest on
    // two pixels to a point.
    SetPlatformMainScreen({375.0f, 667.0f, 2.0f});
}
} // namespace
