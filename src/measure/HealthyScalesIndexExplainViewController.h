#pragma once

#include "ui/QuenvarBaseViewController.h"

#include <QUrl>

// Says why the marked values of a weight-only or typed measurement are estimates, and offers the
// impedance scale in three online shops. The shop addresses are settings ("shop-jd",
// "shop-yhd", "shop-taobao").
class HealthyScalesIndexExplainViewController : public QuenvarBaseViewController
{
    Q_OBJECT
public:
    explicit HealthyScalesIndexExplainViewController(QWidget* parent = nullptr);

    void viewDidLoad() override;

    void setNavigationbarItem();
    void addLabelAndImageView();
    void back();

    void clickToBuyJingDong();
    void clickToBuy1HaoDian();
    void clickToBuyTaoBao();

    static QUrl jingDongAddress();
    static QUrl yiHaoDianAddress();
    static QUrl taoBaoAddress();
    // The shop row drops on 4-inch screens: 40 points there, else 0.
    static int shopRowOffset();
};
