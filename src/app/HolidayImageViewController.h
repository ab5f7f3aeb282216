#pragma once

#include "ui/QuenvarBaseViewController.h"

#include <QString>

class ImageView;

// The dated start picture: the cached holiday picture full screen for one second, then the rest
// of the start's root choice (welcome pages, sign-in screen or the account's home).
class HolidayImageViewController : public QuenvarBaseViewController
{
    Q_OBJECT
public:
    explicit HolidayImageViewController(QWidget* parent = nullptr);

    // The picture's address; the screen shows the cached file, not this.
    QString urlStr() const { return m_urlStr; }
    void setUrlStr(const QString& url) { m_urlStr = url; }

    void viewDidLoad() override;
    // Replaces the window's root with the next screen.
    void theTimer();

    ImageView* imageView() const { return m_imageView; }
    QString lastVersionCode() const { return m_lastVersionCode; }
    QString currentVersionCode() const { return m_currentVersionCode; }

    static constexpr int showMilliseconds = 1000;

private:
    QString m_urlStr;
    QString m_lastVersionCode;
    QString m_currentVersionCode;
    ImageView* m_imageView = nullptr;
};
