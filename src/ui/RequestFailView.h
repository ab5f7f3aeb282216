#pragma once

#include "platform/kit/LoadFailureView.h"

#include <QRectF>

class RequestFailViewDelegate
{
public:
    virtual ~RequestFailViewDelegate() = default;
    // Send the page's first request again.
    virtual void requestAgain() {}
};

// The full-page "request failed" panel of the community lists, with a reload button: the kit's
// failure panel in the app's font and picture, on the page's ground, so nothing of what it
// covers shows through.
class RequestFailView : public LoadFailureView
{
    Q_OBJECT
public:
    // The frame is not used: the panel always covers the page below the navigation bar.
    explicit RequestFailView(const QRectF& frame = QRectF(), QWidget* parent = nullptr);

    // Says why the request failed: the server's own words when it refused in words fit to show
    // (no Latin letter), else the panel's network text.
    void showFailure(const QString& serverMessage);

    RequestFailViewDelegate* requestFailViewDelegate() const { return m_delegate; }
    void setRequestFailViewDelegate(RequestFailViewDelegate* delegate) { m_delegate = delegate; }

    void requestAgain();

private:
    RequestFailViewDelegate* m_delegate = nullptr;
    QString m_networkText;
};
