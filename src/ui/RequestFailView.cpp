#include "ui/RequestFailView.h"

#include "platform/kit/ScreenProfile.h"
#include "ui/AppFont.h"
#include "ui/CommonHelp.h"
#include "ui/ImageLibrary.h"
#include "ui/PageBackground.h"

#include <QLabel>

RequestFailView::RequestFailView(const QRectF&, QWidget* parent) : LoadFailureView(parent)
{
    setObjectName(QStringLiteral("requestFailView"));
    setGeometry(0, 0, 320, ScreenProfile::pageHeight());
    layoutContents();
    // Every list carries this view hidden; its picture is decoded when a failure first shows it.
    pictureView()->setDeferredImage([] { return ImageLibrary::imageNamed(QStringLiteral("zazAzozuv_common_requestFail.png")); });
    setTextFont(AppFont::font(14), AppFont::font(15));
    PageBackground::fill(this);
    // A server's words may take more than a line.
    messageLabel()->setTextFormat(Qt::PlainText);
    messageLabel()->setWordWrap(true);
    messageLabel()->setContentsMargins(20, 0, 20, 0);
    m_networkText = messageLabel()->text();
    connect(this, &LoadFailureView::reloadRequested, this, &RequestFailView::requestAgain);
}

void RequestFailView::showFailure(const QString& serverMessage)
{
    messageLabel()->setText(CommonHelp::isMessageWithoutLatinLetters(serverMessage) ? serverMessage : m_networkText);
}

void RequestFailView::requestAgain()
{
    if (m_delegate)
        m_delegate->requestAgain();
}
