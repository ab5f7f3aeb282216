#pragma once

#include "community/rules/Circle.h"
#include "community/rules/HealthExpert.h"
#include "ui/QuenvarBaseViewController.h"
#include "ui/RequestGuard.h"

#include <QPointer>
#include <QVariantMap>


// "关注的圈子和健康专家": another user's circles and followed health experts, read-only, from
// the same home data as the community home, asked for that user.
class FocusOnCircleAndHealthExpertsViewController : public QuenvarBaseViewController
{
    Q_OBJECT
    Q_PROPERTY(QString userId READ userId CONSTANT)
public:
    explicit FocusOnCircleAndHealthExpertsViewController(const QString& userId, QWidget* parent = nullptr);

    const QString& userId() const { return m_userId; }
    void viewDidLoad() override;

private:
    void back();
    void addTheRequestData();
    void addMyCirclesView();
    void addMyHealthExpertsView();

    QString m_userId;
    RequestGuard m_request{this};
    QVariantMap m_allValueDic;
    QPointer<QWidget> m_myCircleBackView;
    QPointer<QWidget> m_myHealthExpertsBackView;
    QList<Circle> m_myCircles;
};
