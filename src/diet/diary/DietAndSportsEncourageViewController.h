#pragma once

#include "ui/QuenvarBaseViewController.h"

#include <QVariantMap>

// "完成记录": what a day like today does to body fat when kept up, and the weight after ten
// weeks of such days. Built once from the day it is given.
class DietAndSportsEncourageViewController : public QuenvarBaseViewController
{
    Q_OBJECT
public:
    explicit DietAndSportsEncourageViewController(QWidget* parent = nullptr);

    QVariantMap todayValueDic() const { return m_today; }
    void setTodayValueDic(const QVariantMap& day) { m_today = day; }

    void viewDidLoad() override;

private:
    void addLabels();

    QVariantMap m_today;
};
