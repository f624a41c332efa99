#pragma once

#include "Platform/AppKit/UI/ViewController.h"

#include <functional>
#include <string>
#include <vector>

// An alert: a title, a message and its buttons, presented like any controller
// (ViewPresentation.h); older systems show the same alert as a system alert view.
struct AlertAction
{
    enum class Style
    {
        kDefault,
        kCancel,
        kDestructive,
    };
    std::string title;
    Style style = Style::kDefault;
    std::function<void()> handler; // may be empty
};

class AlertController : public ViewController
{
public:
    enum class Style
    {
        kActionSheet,
        kAlert,
    };

    AlertController(std::string title, std::string message, Style style)
        : m_Title(std::move(title))
        , m_Message(std::move(message))
        , m_Style(style)
    {
    }

    void AddAction(AlertAction action) { m_Actions.push_back(std::move(action)); }
    // The user tapped the button at the index: its handler runs; other indices do nothing.
    void Tap(size_t index) const;

    const std::string& Title() const { return m_Title; }
    const std::string& Message() const { return m_Message; }
    Style AlertStyle() const { return m_Style; }
    const std::vector<AlertAction>& Actions() const { return m_Actions; }
    // A system alert view (no presenter) rather than a presented controller.
    bool IsSystemAlertView() const { return m_SystemAlertView; }
    void SetSystemAlertView(bool on) { m_SystemAlertView = on; }

private:
    std::string m_Title;
    std::string m_Message;
    Style m_Style;
    std::vector<AlertAction> m_Actions;
    bool m_SystemAlertView = false;
};
