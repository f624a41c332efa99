/*
 * Runs text input through the system keyboard, using either a single-line field inside a toolbar
 * or a multi-line text view. SetKeyboardParams chooses between them and has to come first, because
 * ShowUI does nothing until an input is chosen. ShowUI only attaches the edit view, still hidden,
 * and asks for focus; the keyboard notifications then bring the frame from which PositionInput
 * places and reveals it. Done, Cancel, Return and the end of field editing all lead to Hide, and
 * callers learn the outcome from the done and canceled flags. One global delegate holds this
 * state, beside a hide-input request that outlasts a single input.
 */
#include "Classes/UI/Keyboard.h"

#include "Classes/HostState.h"
#include "Classes/RadirAppController.h"
#include "Classes/UI/RadirView.h"
#include "Platform/AppKit/UI/ApplicationInterface.h"
#include "Platform/AppKit/UI/SystemKeyboard.h"
#include "Runtime/Platform/iOS/DeviceInfo.h"
#include "Runtime/Platform/iOS/HostApi.h"
#include "Runtime/Platform/iOS/HostKeyboard.h"
#include "Runtime/Platform/iOS/HostStringConversions.h"

#include <cmath>

namespace
{
// Lives until the process ends: never destroyed at exit, after the touch table it registered with.
KeyboardDelegate* gKeyboardDelegate = nullptr;
// The scripts' hide-input request and whether it still waits to be applied.
bool gKeyboardHideInputRequest = false;
bool gKeyboardHideInputPending = false;

constexpr double kKeyboardToolbarHeight = 64.0;

// Null while there is no app controller, so callers check the result before using it.
View* KeyboardHostView()
{
    const RadirAppController* controller = GetAppController();
    return controller != nullptr ? controller->GetRadirView() : nullptr;
}
} // namespace

KeyboardDelegate::KeyboardDelegate()
{
    if (gKeyboardDelegate != nullptr)
        HostAssertionFailure("You can have only one instance of KeyboardDelegate");
    m_TextView = std::make_unique<TextView>(Rect {0.0, 480.0, 480.0, 30.0});
    m_TextView->SetDelegate(this);
    m_TextView->SetFontSize(18.0);
    m_TextView->SetHidden(true);

    // The field has to exist before the toolbars are built, because m_FieldToolbar takes it in as
    // a subview. The text view stands alone and gets m_ViewToolbar as its accessory when editing
    // begins.
    m_TextField = std::make_unique<TextField>(Rect {0.0, 0.0, 120.0, 30.0});
    m_TextField->SetDelegate(this);
    m_TextField->SetBorderStyle(3);
    m_TextField->SetFontSize(20.0);
    m_TextField->SetClearButtonMode(1);

    m_ViewToolbar = CreateToolbarWithView(nullptr);
    m_FieldToolbar = CreateToolbarWithView(m_TextField.get());

    // The handlers capture this, so the tokens are kept for the destructor to unregister them.
    m_ObserverTokens.push_back(AddNotificationObserver(
        kKeyboardDidShowNotification, [this](const Notification& notification) { KeyboardDidShow(notification); }));
    m_ObserverTokens.push_back(AddNotificationObserver(
        kKeyboardWillHideNotification, [this](const Notification& notification) { KeyboardWillHide(notification); }));
    m_ObserverTokens.push_back(AddNotificationObserver(kKeyboardDidChangeFrameNotification,
        [this](const Notification& notification) { KeyboardDidChangeFrame(notification); }));
    // A field that loses focus counts as done, just as if Done had been pressed.
    m_ObserverTokens.push_back(
        AddNotificationObserver(kTextFieldTextDidEndEditingNotification, [this](const Notification&) { TextInputDone(); }));
}

KeyboardDelegate::~KeyboardDelegate()
{
    for (int token : m_ObserverTokens)
        RemoveNotificationObserver(token);
    // Undoes the registration made in CreateToolbarWithView. The toolbars are members, so they are
    // still alive while this body runs.
    HostApiDropViewTouchProcessing(m_ViewToolbar->TouchSurface());
    HostApiDropViewTouchProcessing(m_FieldToolbar->TouchSurface());
}

// A null view gives a bar with Done and Cancel alone; otherwise the view comes first, to the left
// of them. The button handlers capture this, so the toolbar must not outlive the delegate.
std::unique_ptr<Toolbar> KeyboardDelegate::CreateToolbarWithView(View* view)
{
    auto toolbar = std::make_unique<Toolbar>(Rect {0.0, 160.0, 320.0, kKeyboardToolbarHeight});
    // Touches on the toolbar are the keyboard's, never the game's.
    HostApiSetViewTouchProcessing(toolbar->TouchSurface(), 0);
    toolbar->SetHidden(false);
    std::vector<BarButtonItem> items;
    if (view != nullptr)
    {
        items.push_back(BarButtonItem {view, -1, 0, nullptr});
        toolbar->AddSubview(view);
    }
    items.push_back(BarButtonItem {nullptr, kBarButtonSystemItemDone, 0, [this] { TextInputDone(); }});
    items.push_back(BarButtonItem {nullptr, kBarButtonSystemItemCancel, 1, [this] { TextInputCancel(); }});
    toolbar->SetItems(std::move(items));
    return toolbar;
}

// For creating the keyboard up front: it asserts when one exists, whereas Instance creates one on
// demand and can be called repeatedly.
void KeyboardDelegate::Initialize()
{
    if (gKeyboardDelegate != nullptr)
        HostAssertionFailure("[KeyboardDelegate Initialize] called after creating keyboard");
    gKeyboardDelegate = new KeyboardDelegate();
}

KeyboardDelegate* KeyboardDelegate::Instance()
{
    if (gKeyboardDelegate == nullptr)
        gKeyboardDelegate = new KeyboardDelegate();
    return gKeyboardDelegate;
}

// Lets show, hide and the state queries run without creating a keyboard as a side effect; callers
// must handle null.
KeyboardDelegate* KeyboardDelegate::ExistingInstance()
{
    return gKeyboardDelegate;
}

void KeyboardDelegate::Destroy()
{
    // The hide-input request lives outside the delegate, so it is cleared here too; otherwise the
    // next keyboard would inherit it.
    delete gKeyboardDelegate;
    gKeyboardDelegate = nullptr;
    gKeyboardHideInputRequest = false;
    gKeyboardHideInputPending = false;
}

// Takes an active keyboard down for the turn. HideUI is used because Hide would also mark the
// input as done. m_Rotating records that there is something to bring back, so FinishReorientation
// does nothing when no keyboard was up.
void KeyboardDelegate::StartReorientation()
{
    KeyboardDelegate* keyboard = gKeyboardDelegate;
    if (keyboard == nullptr || !keyboard->m_Active)
        return;
    BeginAnimationTransaction();
    keyboard->HideUI();
    CommitAnimationTransaction();
    keyboard->m_Rotating = true;
}

void KeyboardDelegate::FinishReorientation()
{
    KeyboardDelegate* keyboard = gKeyboardDelegate;
    if (keyboard == nullptr || !keyboard->m_Rotating)
        return;
    BeginAnimationTransaction();
    keyboard->ShowUI();
    CommitAnimationTransaction();
    keyboard->m_Rotating = false;
}

void KeyboardDelegate::SetTextInputTraits(TextInputView& input, const KeyboardParams& params)
{
    TextInputTraits& traits = input.Traits();
    traits.keyboardType = int(params.keyboardType);
    traits.autocorrectionType = params.autocorrectionType;
    traits.secureTextEntry = params.secure;
    traits.keyboardAppearance = params.keyboardAppearance;
    // Addresses are typed as they are; everything else starts sentences with a capital.
    traits.autocapitalizationType = params.keyboardType == 3 || params.keyboardType == 7 ? 0 : 2;
}

void KeyboardDelegate::SetKeyboardParams(const KeyboardParams& params)
{
    // Hide acts on the current input and edit views, so it must run before they are switched
    // below. It also sets m_Done, which is why the flags are reset at the end.
    if (m_Active)
        Hide();
    m_InitialText = params.text;
    m_KeyboardType = params.keyboardType;
    m_Multiline = params.multiline;
    if (m_Multiline)
    {
        m_TextView->SetText(m_InitialText);
        SetTextInputTraits(*m_TextView, params);
        // For multi-line text the input and the edit view are the same object. For a single line
        // they differ: the field takes the typing, while the toolbar around it is what gets placed
        // and hidden.
        m_InputView = m_TextView.get();
        m_EditView = m_TextView.get();
    }
    else
    {
        m_TextField->SetText(m_InitialText);
        SetTextInputTraits(*m_TextField, params);
        m_TextField->SetPlaceholder(params.placeholder);
        m_InputView = m_TextField.get();
        m_EditView = m_FieldToolbar.get();
    }
    // Depends on m_KeyboardType, so it has to follow the assignment above. With a hide request
    // standing, type 0 hides the input and type 4 keeps it visible.
    ShouldHideInput(gKeyboardHideInputRequest);
    m_Done = false;
    m_Canceled = false;
    m_Active = true;
}

void KeyboardDelegate::ShouldHideInput(bool hide)
{
    // The pads show what is typed whatever the script asks.
    const int64_t type = m_KeyboardType;
    m_InputHidden = hide && (type == 0 || type == 1 || type == 2 || type == 3 || type == 7);
}

void KeyboardDelegate::UpdateInputHidden()
{
    // A request made while the keyboard was inactive waits here until PositionInput next calls
    // this.
    if (gKeyboardHideInputPending)
    {
        ShouldHideInput(gKeyboardHideInputRequest);
        gKeyboardHideInputPending = false;
    }
    m_TextField->Traits().returnKeyType = m_InputHidden ? 9 : 0;
    if (m_EditView != nullptr)
        m_EditView->SetHidden(m_InputHidden);
    if (m_InputView != nullptr)
        m_InputView->SetHidden(m_InputHidden);
}

void KeyboardDelegate::ShowUI()
{
    if (m_EditView == nullptr || m_InputView == nullptr)
        return;
    // Stays hidden until the keyboard's frame is known; otherwise it would appear at its old
    // position first. PositionInput reveals it through UpdateInputHidden.
    m_EditView->SetHidden(true);
    if (View* host = KeyboardHostView())
        host->AddSubview(m_EditView);
    m_InputView->BecomeFirstResponder();
}

void KeyboardDelegate::HideUI()
{
    if (m_InputView != nullptr)
        m_InputView->ResignFirstResponder();
    if (m_EditView != nullptr)
    {
        m_EditView->RemoveFromSuperview();
        m_EditView->SetHidden(true);
    }
}

void KeyboardDelegate::Hide()
{
    HideUI();
    m_Done = true;
}

void KeyboardDelegate::SystemHideKeyboard()
{
    // The multi-line text view is its own edit view, so that input remains active if it still has
    // focus when the keyboard goes away.
    m_Active = m_EditView != nullptr && m_EditView->IsFirstResponder();
    if (m_EditView != nullptr)
        m_EditView->SetHidden(true);
    m_Area = Rect {};
}

// Returns false when the notification has no end frame or it cannot be parsed. The frame is
// converted from window to host view coordinates because the edit view is placed inside the host
// view; without a host it stays in window coordinates.
bool KeyboardDelegate::KeyboardEndFrame(const Notification& notification, Rect& frame) const
{
    const auto found = notification.userInfo.find(kKeyboardFrameEndUserInfoKey);
    if (found == notification.userInfo.end() || !ParseKeyboardFrame(found->second, frame))
        return false;
    if (const View* host = KeyboardHostView())
        frame = host->ConvertRectFromWindow(frame);
    return true;
}

void KeyboardDelegate::KeyboardDidShow(const Notification& notification)
{
    Rect frame;
    // A keyboard can appear before SetKeyboardParams has chosen an input; there is nothing to
    // place then.
    if (notification.userInfo.empty() || m_InputView == nullptr || !KeyboardEndFrame(notification, frame))
        return;
    PositionInput(frame, float(frame.x), float(frame.y));
    m_Active = true;
}

void KeyboardDelegate::KeyboardDidChangeFrame(const Notification& notification)
{
    m_Active = true;
    Rect frame;
    if (!KeyboardEndFrame(notification, frame))
        return;
    const View* host = KeyboardHostView();
    const double bottom = host != nullptr ? host->Bounds().y + host->Bounds().height : 0.0;
    // A keyboard whose top is at or below the host's bottom edge is off screen. In a host 568 high
    // starting at 0, a frame at y 568 counts as hidden and one at y 352 is positioned.
    if (frame.y >= bottom)
        SystemHideKeyboard();
    else
        PositionInput(frame, float(frame.x), float(frame.y));
}

void KeyboardDelegate::KeyboardWillHide(const Notification& /*notification*/)
{
    SystemHideKeyboard();
}

// Places the edit view above the keyboard, then records the area and applies the hidden state. For
// a single line with y 500, a status bar of 20 and a width of 320, the toolbar's top is 500 - 64 -
// 20 = 416 and the field is 320 - 154 = 166 wide. Multi-line text starts at 500 - 64 = 436.
void KeyboardDelegate::PositionInput(const Rect& keyboard, float x, float y)
{
    const double width = keyboard.width;
    if (m_EditView != nullptr)
    {
        if (m_Multiline)
        {
            const double height = GetScreenDPI() > 300.0f ? 75.0 : 100.0;
            m_EditView->SetFrame(Rect {0.0, y - kKeyboardToolbarHeight, width, height});
        }
        else
        {
            // Truncated to whole points, so a height of 20.5 moves the toolbar up by 20.
            const double statusBar = std::trunc(GetStatusBarHeight());
            m_EditView->SetFrame(Rect {0.0, y - kKeyboardToolbarHeight - statusBar, width, kKeyboardToolbarHeight});
            // Room for Done and Cancel beside the field.
            Rect field = m_TextField->Frame();
            field.width = width - 154.0;
            m_TextField->SetFrame(field);
        }
    }
    m_Area = Rect {x, y, width, keyboard.height};
    UpdateInputHidden();
}

// The area covered on screen, including the edit view while it is visible. A keyboard at y 500,
// 216 high, with a toolbar at y 436, 64 high, gives y 436 and height 280. After the system hides
// the keyboard, this is an empty rectangle.
Rect KeyboardDelegate::QueryArea() const
{
    if (m_EditView == nullptr || m_EditView->IsHidden())
        return m_Area;
    return RectUnion(m_Area, m_EditView->Frame());
}

PlatformString KeyboardDelegate::GetText() const
{
    // Cancel discards the edits: callers get back the text the input was opened with.
    if (m_Canceled)
        return m_InitialText;
    return m_Multiline ? m_TextView->Text() : m_TextField->Text();
}

void KeyboardDelegate::SetText(const PlatformString& text)
{
    TextInputView& input = m_Multiline ? static_cast<TextInputView&>(*m_TextView) : *m_TextField;
    const HostState& state = GetHostState();
    // True for iOS 7 alone, where the text is first inserted over a full selection. The plain
    // SetText below runs on every version.
    if (state.iOS7OrNewer && !state.iOS8OrNewer)
    {
        input.SelectAll();
        input.InsertText(text);
    }
    input.SetText(text);
}

bool KeyboardDelegate::TextFieldShouldChangeCharacters(
    TextField& /*field*/, size_t /*location*/, size_t /*length*/, const PlatformString& replacement)
{
    // Refusing drops the whole replacement, so pasted text with one emoji among its letters is not
    // inserted at all.
    return !StringContainsEmoji(replacement);
}

bool KeyboardDelegate::TextFieldShouldReturn(TextField& /*field*/)
{
    Hide();
    return true;
}

bool KeyboardDelegate::TextViewShouldBeginEditing(TextView& view)
{
    // Supplies Done and Cancel for multi-line input, which has no toolbar of its own around it.
    view.SetInputAccessoryView(m_ViewToolbar.get());
    return true;
}

void KeyboardDelegate::TextInputDone()
{
    Hide();
}

void KeyboardDelegate::TextInputCancel()
{
    // A canceled input also ends up done, because Hide sets m_Done. Callers must check the
    // canceled flag to tell the two endings apart.
    m_Canceled = true;
    Hide();
}

void KeyboardSetParams(int type, bool autocorrection, bool multiline, bool secure, bool alert, const PlatformString& text,
    const PlatformString& placeholder)
{
    KeyboardParams params;
    params.text = text;
    params.placeholder = placeholder;
    // The settings table has eight keyboard types; anything else would read past it.
    params.keyboardType = type < 0 || type > 7 ? 0 : type;
    // The trait runs opposite to the flag: 0 when autocorrection is wanted, 1 when it is not.
    params.autocorrectionType = autocorrection ? 0 : 1;
    params.keyboardAppearance = alert ? 1 : 0;
    params.multiline = multiline;
    params.secure = secure;
    KeyboardDelegate::Instance()->SetKeyboardParams(params);
}

void KeyboardShow()
{
    // Showing before any parameters were set finds no keyboard and does nothing.
    if (KeyboardDelegate* keyboard = KeyboardDelegate::ExistingInstance())
        keyboard->Show();
}

void KeyboardHide()
{
    if (KeyboardDelegate* keyboard = KeyboardDelegate::ExistingInstance())
        keyboard->Hide();
}

void KeyboardSetText(const PlatformString& text)
{
    KeyboardDelegate::Instance()->SetText(text);
}

PlatformString KeyboardGetText()
{
    return KeyboardDelegate::Instance()->GetText();
}

bool KeyboardIsActive()
{
    const KeyboardDelegate* keyboard = KeyboardDelegate::ExistingInstance();
    return keyboard != nullptr && keyboard->Active();
}

bool KeyboardIsDone()
{
    const KeyboardDelegate* keyboard = KeyboardDelegate::ExistingInstance();
    return keyboard != nullptr && keyboard->Done();
}

bool KeyboardWasCanceled()
{
    const KeyboardDelegate* keyboard = KeyboardDelegate::ExistingInstance();
    return keyboard != nullptr && keyboard->Canceled();
}

void KeyboardSetInputHidden(bool hide)
{
    // Stored even when no keyboard exists, since SetKeyboardParams reads the request for each new
    // input. An active keyboard is updated at once.
    gKeyboardHideInputRequest = hide;
    gKeyboardHideInputPending = true;
    KeyboardDelegate* keyboard = KeyboardDelegate::ExistingInstance();
    if (keyboard != nullptr && keyboard->Active())
        keyboard->UpdateInputHidden();
}

// The hooks are plain functions that look the keyboard up on each call, so they remain usable
// after Destroy and with a keyboard created later.
void InstallKeyboardHostHooks()
{
    HostKeyboardHooks hooks;
    hooks.setParams = &KeyboardSetParams;
    hooks.show = &KeyboardShow;
    hooks.hide = &KeyboardHide;
    hooks.setText = &KeyboardSetText;
    hooks.getText = &KeyboardGetText;
    hooks.isActive = &KeyboardIsActive;
    hooks.isDone = &KeyboardIsDone;
    hooks.wasCanceled = &KeyboardWasCanceled;
    hooks.setInputHidden = &KeyboardSetInputHidden;
    SetHostKeyboardHooks(hooks);
}
