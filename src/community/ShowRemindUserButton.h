#pragma once

#include "platform/kit/Button.h"

// One person to be reminded on the publish screen: his round head picture over his name, laid
// out for a button 55 points wide. It has no pressed look and no action of its own.
class ShowRemindUserButton : public Button
{
    Q_OBJECT
public:
    explicit ShowRemindUserButton(QWidget* parent = nullptr);

    // Loads the head picture from the address; the placeholder stays when it cannot be loaded.
    void setImageWithUrl(const QString& address);

    void setHighlighted(bool highlighted) override;
    QRectF titleRectForContentRect(const QRectF& contentRect) const override;
    QRectF imageRectForContentRect(const QRectF& contentRect) const override;

private:
    void showHead(const QImage& picture);

    QString m_address;
};
