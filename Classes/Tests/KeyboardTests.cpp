/*
 * Drives the on-screen keyboard through its public functions and checks the delegate's fields,
 * toolbars and edit view. Tests set parameters and show the keyboard, or go through the HostApi
 * calls, then play the user by typing, tapping toolbar items and reporting keyboard frames by
 * hand. The single-line field and the multi-line text view are separate objects with toolbars of
 * their own, so a test has to look at the one its multiline flag chose. Both belong to one
 * delegate instance, which the base fixture destroys between tests.
 */
#include "Classes/Tests/HostViewFixture.h"
#include "Classes/UI/Keyboard.h"
#include "Classes/UI/RadirView.h"
#include "Platform/AppKit/UI/SystemKeyboard.h"
#include "Runtime/Platform/iOS/DeviceInfo.h"
#include "Runtime/Platform/iOS/HostApi.h"
#include "Runtime/Platform/iOS/HostKeyboard.h"

#include <gtest/gtest.h>

namespace
{
// The keyboard over the engine's 375 x 667 point view; the system keyboard rises to y 451.
class KeyboardTests : public HostViewFixture
{
protected:
    void SetUp() override
    {
        HostViewFixture::SetUp();
        CreateWindowAndUI();
        InstallKeyboardHostHooks();
    }
    void TearDown() override
    {
        // Empty hooks replace the installed ones before the base class destroys the delegate, so
        // the next test does not start with them.
        SetHostKeyboardHooks(HostKeyboardHooks {});
        HostViewFixture::TearDown();
    }
    // The parameters must be set before the keyboard is shown. The two flags left false here are
    // the ones OptionsBecomeTextInputSettings turns on.
    static void Open(int type, bool multiline, const char16_t* text)
    {
        KeyboardSetParams(type, true, multiline, false, false, text, u"name");
        KeyboardShow();
    }
    // Usable only once a test has opened a keyboard or set its parameters, because the instance
    // pointer is dereferenced directly.
    static KeyboardDelegate& Keyboard() { return *KeyboardDelegate::ExistingInstance(); }
    // 451 + 216 = 667, so this frame ends exactly at the view's bottom edge.
    static constexpr Rect kKeyboardFrame {0, 451, 375, 216};
};

TEST_F(KeyboardTests, CancelAnswersTheInitialTextWhateverWasTyped)
{
    Open(0, false, u"Player");
    EXPECT_TRUE(Keyboard().GetTextField().TypeText(u" One"));
    EXPECT_EQ(KeyboardGetText(), u"Player One");
    ASSERT_TRUE(Keyboard().GetFieldToolbar().TapSystemItem(kBarButtonSystemItemCancel));
    EXPECT_TRUE(KeyboardIsDone());
    EXPECT_TRUE(KeyboardWasCanceled());
    // The typed " One" is dropped: after a cancel the answer is the text given at opening.
    EXPECT_EQ(KeyboardGetText(), u"Player");
    EXPECT_FALSE(Keyboard().GetTextField().IsFirstResponder());

    // Done and the return key finish without cancelling.
    Open(0, false, u"Again");
    Keyboard().GetTextField().PressReturn();
    EXPECT_TRUE(KeyboardIsDone());
    EXPECT_FALSE(KeyboardWasCanceled());
    Open(0, true, u"Lines");
    Keyboard().GetTextView().TypeText(u"!");
    ASSERT_TRUE(Keyboard().GetViewToolbar().TapSystemItem(kBarButtonSystemItemDone));
    EXPECT_EQ(KeyboardGetText(), u"Lines!");
}

TEST_F(KeyboardTests, ScriptKeyboardOpensAtTheNextFrame)
{
    KeyboardOnScreen* record = HostApiCreateKeyboard(0, true, false, false, false, "Hello", "Your name");
    ASSERT_NE(record, nullptr);
    EXPECT_TRUE(HostApiKeyboardIsActive());
    // The keyboard already counts as active here, but the field takes the focus only with the
    // deferred delivery below.
    EXPECT_FALSE(Keyboard().GetTextField().IsFirstResponder());
    EXPECT_EQ(Keyboard().GetTextField().Placeholder(), u"Your name");

    HostApiDeliverDeferredKeyboard();
    EXPECT_TRUE(Keyboard().GetTextField().IsFirstResponder());
    EXPECT_EQ(Keyboard().EditView()->Superview(), m_Controller->GetRadirView());
    EXPECT_EQ(HostApiKeyboardGetText(), "Hello");
    HostApiKeyboardSetText("Bye");
    EXPECT_EQ(HostApiKeyboardGetText(), "Bye");

    // Freeing the script's record leaves the system keyboard up; closing it is asked for apart.
    HostApiDestroyKeyboard(record);
    EXPECT_TRUE(Keyboard().GetTextField().IsFirstResponder());
    HostApiKeyboardSetActive(false);
    EXPECT_TRUE(HostApiKeyboardIsDone());
    EXPECT_FALSE(Keyboard().GetTextField().IsFirstResponder());
    EXPECT_EQ(Keyboard().EditView()->Superview(), nullptr);
}

TEST_F(KeyboardTests, EmojiTypedIntoTheSingleLineFieldHasNoEffect)
{
    Open(0, false, u"ab");
    EXPECT_FALSE(Keyboard().GetTextField().TypeText(u"\U0001F600"));
    // Text holding an emoji is refused whole: the plain x in front of it does not arrive either,
    // as the final text shows.
    EXPECT_FALSE(Keyboard().GetTextField().TypeText(u"x\u270C\U0001F3FB"));
    EXPECT_TRUE(Keyboard().GetTextField().TypeText(u"c\u00E9"));
    EXPECT_EQ(KeyboardGetText(), u"ab" u"c\u00E9");
    Open(0, true, u"ab");
    // The refusal belongs to the single-line field; the text view takes the same emoji.
    Keyboard().GetTextView().TypeText(u"\U0001F600");
    EXPECT_EQ(KeyboardGetText(), u"ab\U0001F600");
}

TEST_F(KeyboardTests, OpeningASecondKeyboardClosesTheFirst)
{
    Open(0, true, u"first");
    EXPECT_TRUE(Keyboard().GetTextView().IsFirstResponder());
    EXPECT_EQ(Keyboard().GetTextView().InputAccessoryView(), &Keyboard().GetViewToolbar());
    Open(0, false, u"second");
    EXPECT_FALSE(Keyboard().GetTextView().IsFirstResponder());
    EXPECT_EQ(Keyboard().GetTextView().Superview(), nullptr);
    EXPECT_TRUE(Keyboard().GetTextField().IsFirstResponder());
    EXPECT_TRUE(KeyboardIsActive());
    // Closing the first keyboard must not leave its finished state behind for the second.
    EXPECT_FALSE(KeyboardIsDone());
    EXPECT_EQ(KeyboardGetText(), u"second");
}

TEST_F(KeyboardTests, InputIsPlacedAboveTheKeyboardAndTheAreaCoversBoth)
{
    Open(0, false, u"");
    SystemKeyboardDidShow(kKeyboardFrame);
    const Rect edit = Keyboard().EditView()->Frame();
    // The bar is 64 high and ends 20 above the keyboard, so its top is at 451 - 64 - 20 = 367.
    EXPECT_EQ(edit, (Rect {0, 451 - 64 - 20, 375, 64}));
    EXPECT_EQ(Keyboard().GetTextField().Frame().width, 375 - 154);
    EXPECT_FALSE(Keyboard().EditView()->IsHidden());
    // The area starts at the bar's top and runs to the view's bottom: 64 for the bar, 20 for the
    // gap and 216 for the keyboard make 300.
    EXPECT_EQ(Keyboard().QueryArea(), (Rect {0, 367, 375, 300}));

    // The keyboard leaving by the bottom edge counts as hidden; the field's toolbar never holds
    // the keyboard, so the keyboard is no longer active.
    SystemKeyboardDidChangeFrame(Rect {0, 667, 375, 216});
    EXPECT_EQ(Keyboard().QueryArea(), (Rect {}));
    EXPECT_FALSE(KeyboardIsActive());
    EXPECT_TRUE(Keyboard().EditView()->IsHidden());

    Open(0, true, u"");
    SystemKeyboardDidShow(kKeyboardFrame);
    // This machine's model has no known screen density: the taller text view.
    ASSERT_LE(GetScreenDPI(), 300.0f);
    // Only 64 points are kept above the keyboard although the view is 100 high: it runs from 387
    // to 487, 36 past the keyboard's top edge.
    EXPECT_EQ(Keyboard().EditView()->Frame(), (Rect {0, 451 - 64, 375, 100}));
    // The text view still holds the keyboard as it goes: still active.
    SystemKeyboardWillHide();
    EXPECT_EQ(Keyboard().QueryArea(), (Rect {}));
    EXPECT_TRUE(KeyboardIsActive());
}

TEST_F(KeyboardTests, HideInputOnlyForTheTypesThatShowTheirText)
{
    struct Case
    {
        int type;
        int64_t storedType;
        bool hidden;
    } cases[] = {
        {0, 0, true}, {1, 1, true}, {2, 2, true}, {3, 3, true}, {4, 4, false}, {5, 5, false}, {6, 6, false},
        {7, 7, true},
        // Outside the eight-entry table a type is the default one.
        {12, 0, true}, {-3, 0, true},
    };
    // Set once before the loop and kept across the openings, so only the type decides whether a
    // row's input is hidden.
    KeyboardSetInputHidden(true);
    for (const Case& entry : cases)
    {
        Open(entry.type, false, u"");
        SystemKeyboardDidShow(kKeyboardFrame);
        EXPECT_EQ(Keyboard().KeyboardType(), entry.storedType) << entry.type;
        EXPECT_EQ(Keyboard().GetTextField().Traits().keyboardType, entry.storedType) << entry.type;
        EXPECT_EQ(Keyboard().InputHidden(), entry.hidden) << entry.type;
        EXPECT_EQ(Keyboard().EditView()->IsHidden(), entry.hidden) << entry.type;
        EXPECT_EQ(Keyboard().GetTextField().Traits().returnKeyType, entry.hidden ? 9 : 0) << entry.type;
    }
    // Shown again at once while active.
    KeyboardSetInputHidden(false);
    // The last row opened type -3, stored as type 0, whose input was hidden until the call above.
    EXPECT_FALSE(Keyboard().EditView()->IsHidden());
}

TEST_F(KeyboardTests, OptionsBecomeTextInputSettings)
{
    // The traits are filled in by KeyboardSetParams alone; the keyboard is never shown in this
    // test.
    KeyboardSetParams(7, false, false, true, true, u"a@b", u"");
    const TextInputTraits& email = Keyboard().GetTextField().Traits();
    // The value runs opposite to the flag: autocorrection false gives 1 here, and true gives 0 for
    // the second set.
    EXPECT_EQ(email.autocorrectionType, 1);
    EXPECT_EQ(email.keyboardAppearance, 1);
    EXPECT_TRUE(email.secureTextEntry);
    EXPECT_EQ(email.autocapitalizationType, 0);
    KeyboardSetParams(5, true, true, false, false, u"", u"");
    // This set is multi-line, so its settings are read from the text view instead of the field.
    const TextInputTraits& phone = Keyboard().GetTextView().Traits();
    EXPECT_EQ(phone.autocorrectionType, 0);
    EXPECT_EQ(phone.keyboardAppearance, 0);
    EXPECT_FALSE(phone.secureTextEntry);
    EXPECT_EQ(phone.autocapitalizationType, 2);
}

TEST_F(KeyboardTests, RotationHidesAndReshowsTheInputKeepingItsState)
{
    Open(0, false, u"kept");
    KeyboardDelegate::StartReorientation();
    EXPECT_FALSE(Keyboard().GetTextField().IsFirstResponder());
    EXPECT_EQ(Keyboard().EditView()->Superview(), nullptr);
    KeyboardDelegate::FinishReorientation();
    EXPECT_TRUE(Keyboard().GetTextField().IsFirstResponder());
    // Hiding for the rotation takes the focus away just as finishing does, so these checks make
    // sure it was not recorded as done or cancelled.
    EXPECT_FALSE(KeyboardIsDone());
    EXPECT_FALSE(KeyboardWasCanceled());
    EXPECT_EQ(KeyboardGetText(), u"kept");
}
} // namespace
