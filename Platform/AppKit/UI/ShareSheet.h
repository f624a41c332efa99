#pragma once

#include "Platform/AppKit/UI/ViewController.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// A picture handed to the share sheet: RGBA32 rows, top row first, at the screen's scale.
struct ShareImage
{
    int width = 0;
    int height = 0;
    double scale = 1.0;
    std::vector<uint8_t> rgba;
};

// One thing offered for sharing: a link, a picture or a text.
struct ShareItem
{
    enum class Kind
    {
        kURL,
        kImage,
        kText,
    };
    Kind kind = Kind::kText;
    std::string text; // the URL's or the message's text
    ShareImage image;
};

// The platform's share sheet as this machine has it: nothing is shared; the sheet records what it
// was given and where it was shown, and waits for Finish, which stands for the user's choice.
// One sheet is up at a time (a second presentation replaces the first, which never completes).
// Main thread only.
class ShareSheet : public ViewController
{
public:
    explicit ShareSheet(std::vector<ShareItem> items);

    const std::vector<ShareItem>& Items() const { return m_Items; }
    // The subject mail uses.
    const std::string& Subject() const { return m_Subject; }
    void SetSubject(std::string subject) { m_Subject = std::move(subject); }
    // Runs once the sheet is gone: true when shared, false when cancelled.
    void SetCompletion(std::function<void(bool completed)> completion) { m_Completion = std::move(completion); }

    // Shows the sheet over the controller (null: over nothing) and keeps it until it finishes.
    static void Present(std::unique_ptr<ShareSheet> sheet, ViewController* over, bool animated);
    // The sheet on screen, null when none is; whether it came animated, and over what.
    static ShareSheet* Presented();
    static bool PresentedAnimated();
    static ViewController* PresentedOver();
    // The user shares or cancels: the sheet is dismissed, then its completion runs. Nothing
    // without a sheet.
    static void Finish(bool completed);

private:
    std::vector<ShareItem> m_Items;
    std::string m_Subject;
    std::function<void(bool)> m_Completion;
};
