#pragma once

#include "platform/kit/ViewController.h"

// The base of every screen: hides the dock when pushed, reports its page to the analytics
// client under its own class name and sets the stack's swipe-back gesture. Subclasses call these
// overrides first.
class QuenvarBaseViewController : public ViewController
{
    Q_OBJECT
public:
    explicit QuenvarBaseViewController(QWidget* parent = nullptr);

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    // The runtime class name, without namespaces: subclasses need no code of their own.
    QString pageName() const;
};
