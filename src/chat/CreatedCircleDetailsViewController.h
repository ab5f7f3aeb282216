#pragma once

#include "ui/QuenvarBaseViewController.h"

#include <QVariantMap>

class QLabel;
class QPushButton;

// A circle's details as far as an invitation from the system messages needs them: the circle's
// name and introduction, and (opened from a message) "同意" and "拒绝", which answer the
// invitation, note the answered message for the list and go back to it.
class CreatedCircleDetailsViewController : public QuenvarBaseViewController
{
    Q_OBJECT
public:
    explicit CreatedCircleDetailsViewController(QWidget* parent = nullptr);

    void setCircle(const QVariantMap& circle) { m_circle = circle; }
    void setMsguuid(const QString& id) { m_msguuid = id; }
    void setCreatedCircleDetailsFrom(int from) { m_from = from; }
    QPushButton* agreeButton() const { return m_agree; }
    QPushButton* refuseButton() const { return m_refuse; }

    void viewDidLoad() override;
    void answer(bool agree);

private:
    void answered();

    QVariantMap m_circle;
    QString m_msguuid;
    int m_from = 0;
    bool m_sending = false;
    QPushButton* m_agree = nullptr;
    QPushButton* m_refuse = nullptr;
};
