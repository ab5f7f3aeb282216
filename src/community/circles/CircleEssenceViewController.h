#pragma once

#include "community/rules/Circle.h"
#include "ui/QuenvarBaseViewController.h"

// "精华" of an institution circle's home: the circle's essence posts.
class CircleEssenceViewController : public QuenvarBaseViewController
{
    Q_OBJECT
public:
    explicit CircleEssenceViewController(QWidget* parent = nullptr);

    const Circle& circle() const { return m_circle; }
    void setCircle(const Circle& circle) { m_circle = circle; }
    const QString& listCategory() const { return m_listCategory; }
    void setListCategory(const QString& category) { m_listCategory = category; }

    void viewDidLoad() override;

private:
    Circle m_circle;
    QString m_listCategory;
};
