#pragma once

#include "ui/QuenvarBaseViewController.h"

// Stands where a screen of a part of the app that is not there yet belongs: its title in the
// navigation bar and a plain page.
class PlaceholderViewController : public QuenvarBaseViewController
{
    Q_OBJECT
public:
    explicit PlaceholderViewController(const QString& title, QWidget* parent = nullptr);

    void viewDidLoad() override;
};
