#include "ui/RequestFailView.h"

#include "platform/kit/Button.h"
#include "platform/kit/ImageView.h"
#include "platform/kit/ScreenProfile.h"
#include "ui/AppFont.h"
#include "ui/CommonHelp.h"

#include <QLabel>

RequestFailView::RequestFailView(const QRectF&, QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("requestFailView"));
    setGeometry(0, 0, 320, ScreenProfile::isFourInch() ? 504 : 416);
    addSubViews();
}

void RequestFailView::addSubViews()
{
    QLabel* message = CommonHelp::createLabelWithFrame(QRectF(0, 0, 320, 90),
                                                       QStringLiteral("咦？网络出错了，请检查网络连接"),
                                                       QColor(140, 140, 140), AppFont::font(14), this);
    message->setObjectName(QStringLiteral("requestFailMessage"));
    QRectF centred(0, 0, 320, 90);
    centred.moveCenter(QRectF(geometry()).center());
    const QRect frame = centred.toRect();
    message->setGeometry(frame);
    message->setAlignment(Qt::AlignCenter);

    ImageView* picture = CommonHelp::createImageViewWithFrame(QRectF((320 - 75) * 0.5, frame.top() - 76, 75, 76),
                                                              QStringLiteral("zazAzozuv_common_requestFail.png"), this);
    picture->setObjectName(QStringLiteral("requestFailImage"));

    Button* reload = CommonHelp::createButtonWithFrameAndTitle(
        QRectF((320 - 133) * 0.5, frame.top() + frame.height(), 133, 38), QStringLiteral("重新加载"), QString(),
        [this] { requestAgain(); }, this, this);
    reload->setObjectName(QStringLiteral("requestFailReload"));
    reload->setBackgroundColor(Qt::white);
    reload->setTitleFont(AppFont::font(15));
    reload->setTitleColor(QColor(77, 77, 77));
    reload->setBorderWidth(1.0);
    reload->setBorderColor(QColor(223, 223, 223));
    reload->setCornerRadius(5.0);
}

void RequestFailView::requestAgain()
{
    if (m_delegate)
        m_delegate->requestAgain();
}
