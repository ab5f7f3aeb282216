#pragma once

#include "ui/QuenvarBaseViewController.h"

class QTextEdit;

// The user agreement, a privacy statement, as one read-only scrolling text. Forms present it in
// a navigation stack of its own; its back item dismisses that stack.
class TelvoriaProtocolViewController : public QuenvarBaseViewController
{
    Q_OBJECT
public:
    explicit TelvoriaProtocolViewController(QWidget* parent = nullptr);

    void viewDidLoad() override;
    void back();

    static QString protocolText();
    QTextEdit* textView() const { return m_textView; }

private:
    QTextEdit* m_textView = nullptr;
};
