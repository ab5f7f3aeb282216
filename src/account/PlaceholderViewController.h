#pragma once

#include "app/QuenvarBaseViewController.h"

// Stands where a screen of another part of the app belongs until that screen exists: it shows
// the screen's name and carries it as its objectName.
class PlaceholderViewController : public QuenvarBaseViewController
{
    Q_OBJECT
public:
    explicit PlaceholderViewController(const QString& screenName, QWidget* parent = nullptr);

    QString screenName() const { return objectName(); }
    void viewDidLoad() override;
};
