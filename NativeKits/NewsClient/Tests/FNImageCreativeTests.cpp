/*
 * Checks how an image creative puts its image into a view and tells its delegate. The image is
 * asked for twice, once ahead when the creative is made and once for the view, and each answer
 * arrives only when RunMainQueue runs.
 */
#include "NativeKits/NewsClient/FNImageCreative.h"
#include "NativeKits/NewsClient/Tests/NewsClientFixture.h"
#include "Platform/AppKit/UI/ImageView.h"

#include <vector>

namespace
{
class ImageSetRecorder : public FNImageCreativeImageSetDelegate
{
public:
    void imageIsSet(const std::string& imageUrl) override { images.push_back(imageUrl); }
    std::vector<std::string> images;
};

class FNImageCreativeTest : public NewsClientFixture
{
protected:
    // Lets the prefetch finish and then clears the downloader's record, so that a test sees only
    // the request made by placing the image.
    std::shared_ptr<FNImageCreative> Creative()
    {
        auto creative = FNImageCreative::creativeWithDictionary(
            {{"id", 2}, {"type", "image_creative"}, {"image_url", "https://cdn.example.com/i/2.png"}});
        creative->setImageSetDelegate(m_Recorder);
        RunMainQueue(); // the prefetch
        ImageDownloader::Shared().ResetForTesting();
        return creative;
    }

    std::shared_ptr<ImageSetRecorder> m_Recorder = std::make_shared<ImageSetRecorder>();
};

TEST_F(FNImageCreativeTest, TheImageIsPlacedThroughTheCacheAndReported)
{
    const auto creative = Creative();
    auto view = std::make_shared<ImageView>();
    creative->placeImageInView(view);
    ASSERT_EQ(ImageDownloader::Shared().Requests().size(), 1u);
    EXPECT_TRUE(ImageDownloader::Shared().Requests()[0].useURLCache);
    EXPECT_TRUE(m_Recorder->images.empty()) << "not before the image arrived";
    RunMainQueue();
    EXPECT_EQ(view->Image(), "https://cdn.example.com/i/2.png");
    EXPECT_EQ(m_Recorder->images, std::vector<std::string> {"https://cdn.example.com/i/2.png"});
}

TEST_F(FNImageCreativeTest, AFailedDownloadOrAGoneViewSetsNothing)
{
    const auto creative = Creative();
    auto view = std::make_shared<ImageView>();
    ImageDownloader::Shared().SetDownloadsFailForTesting(true);
    creative->placeImageInView(view);
    RunMainQueue();
    EXPECT_EQ(view->Image(), "");

    ImageDownloader::Shared().SetDownloadsFailForTesting(false);
    auto gone = std::make_shared<ImageView>();
    // The view is destroyed between request and answer. The request must not keep it alive, or the
    // image would be set and reported after all.
    creative->placeImageInView(gone);
    gone.reset();
    RunMainQueue();
    // The recorder was not cleared in between, so this covers the failed download as well.
    EXPECT_TRUE(m_Recorder->images.empty());
}
} // namespace
