#pragma once

#include <string>

struct ShareImage;

// Offers a picture of the game, a message and a link in the platform's share sheet, with the
// player paused while the sheet is up. Main thread.
class QVSimpleSharing
{
public:
    static QVSimpleSharing& sharedInstance();

    // A URL text that is no URL leaves the link out; the picture and message are still offered.
    void shareScreenshotWithMessage(const std::string& message, const std::string& sharedURL);

    // The engine view's picture at the screen's scale; empty without a view.
    static ShareImage CaptureEngineView();
    // Whether the text parses as a URL (absolute or relative): no spaces, controls or characters
    // a URL must escape, and every '%' starting an escape.
    static bool IsURLText(const std::string& text);
};
