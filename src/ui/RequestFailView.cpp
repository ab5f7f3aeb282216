#include "ui/RequestFailView.h"

#include "platform/kit/ScreenProfile.h"
#include "ui/AppFont.h"
#include "ui/ImageLibrary.h"

RequestFailView::RequestFailView(const QRectF&, QWidget* parent) : LoadFailureView(parent)
{
    setObjectName(QStringLiteral("requestFailView"));
    setGeometry(0, 0, 320, ScreenProfile::pageHeight());
    layoutContents();
    setPicture(ImageLibrary::imageNamed(QStringLiteral("zazAzozuv_common_requestFail.png")));
    setTextFont(AppFont::font(14), AppFont::font(15));
    connect(this, &LoadFailureView::reloadRequested, this, &RequestFailView::requestAgain);
}

void RequestFailView::requestAgain()
{
    if (m_delegate)
        m_delegate->requestAgain();
}
