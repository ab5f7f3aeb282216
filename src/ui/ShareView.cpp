#include "ui/ShareView.h"

#include "platform/kit/Button.h"
#include "platform/kit/ScreenProfile.h"
#include "platform/kit/Transition.h"
#include "platform/kit/Window.h"
#include "platform/sdk/ShareClient.h"
#include "ui/AppFont.h"
#include "ui/CommonHelp.h"
#include "ui/ImageLibrary.h"
#include "ui/ShareButton.h"
#include "ui/ShareViewDelegate.h"

#include <QLabel>
#include <QMouseEvent>

namespace {

constexpr int kFirstTag = 30;

} // namespace

const QList<ShareView::Target>& ShareView::targets()
{
    static const QList<Target> table = {
        {QStringLiteral("圈子"), QStringLiteral("shareToCircle")},
        {QStringLiteral("新浪微博"), QStringLiteral("shareToSinaWeiBo")},
        {QStringLiteral("朋友圈"), QStringLiteral("shareToWeiXinFriends")},
        {QStringLiteral("微信好友"), QStringLiteral("shareToWeiXin")},
        {QStringLiteral("QQ好友"), QStringLiteral("shareToQQFriends")},
    };
    return table;
}

int ShareView::targetIndexForTag(int tag, int buttonCount)
{
    if (buttonCount != 4 && buttonCount != 5)
        return -1;
    const int position = tag - kFirstTag;
    if (position < 0 || position >= buttonCount)
        return -1;
    // Without the circle the row starts at Weibo.
    return buttonCount == 5 ? position : position + 1;
}

ShareView::ShareView(const QRect& frame, QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("shareView"));
    setGeometry(frame);
}

ShareView* ShareView::showInWindow(Window* window, int count, ShareViewDelegate* delegate)
{
    if (!window)
        return nullptr;
    auto* panel = new ShareView(window->rect());
    panel->setAttribute(Qt::WA_StyledBackground);
    panel->setStyleSheet(QStringLiteral("ShareView { background: rgba(50, 50, 50, 178); }"));
    window->addOverlay(panel);
    panel->setGeometry(window->rect());
    panel->show();
    panel->setShareButtonCount(count);
    panel->setShareViewDelegate(delegate);
    return panel;
}

void ShareView::setShareButtonCount(int count)
{
    m_count = count;
    if (count != 4 && count != 5)
        return;
    delete m_shareView;
    m_buttons.clear();

    const int bottom = ScreenProfile::isFourInch() ? 568 : 480;
    m_shareView = CommonHelp::createViewWithFrame(QRectF(0, bottom, 320, sheetHeight), Qt::white, this);
    m_shareView->setObjectName(QStringLiteral("sheet"));
    CommonHelp::createLabelWithFrame(QRectF(15, 0, 100, 35), QStringLiteral("分享到"), Qt::black, AppFont::font(13),
                                     m_shareView);

    const int first = count == 5 ? 0 : 1;
    const qreal width = 320.0 / count;
    for (int i = 0; i < count; ++i) {
        const Target& target = targets().at(first + i);
        auto* button = new ShareButton(m_shareView);
        button->setGeometry(QRectF(i * width, 35, width, 43).toRect());
        button->setTag(kFirstTag + i);
        button->setObjectName(QStringLiteral("shareButton%1").arg(kFirstTag + i));
        button->setTitle(target.title);
        button->setImage(ImageLibrary::imageNamed(QStringLiteral("common_") + target.imageName));
        connect(button, &QAbstractButton::clicked, this, [this, button] { clickOneShareButton(button); });
        button->show();
        m_buttons.append(button);
    }

    CommonHelp::createViewWithFrame(QRectF(0, sheetHeight - 50, 320, 4), QColor(223, 223, 223), m_shareView);
    Button* cancel = CommonHelp::createButtonWithFrameAndTitle(QRectF(0, sheetHeight - 45, 320, 45),
                                                                QStringLiteral("取消"), QString(),
                                                                [this] { cancelShare(); }, this, m_shareView);
    cancel->setObjectName(QStringLiteral("cancelShareButton"));
    {
        cancel->setTitleColor(Qt::black);
        cancel->setTitleFont(AppFont::font(17));
    }
    m_shareView->show();
    Transition::animate(m_shareView, "pos", QPoint(0, bottom - sheetHeight), 300);
}

void ShareView::clickOneShareButton(ShareButton* button)
{
    if (m_closing)
        return;
    const int index = targetIndexForTag(button->tag(), m_count);
    close();
    if (index < 0)
        return;
    if ((index == 2 || index == 3) && !ShareClient::isWeChatInstalled()) {
        CommonHelp::alertWithMessage(QStringLiteral("本机还未安装微信,无法分享!"));
        return;
    }
    if (index == 4 && !ShareClient::isQQInstalled()) {
        CommonHelp::alertWithMessage(QStringLiteral("本机还未安装QQ,无法分享!"));
        return;
    }
    if (m_delegate)
        m_delegate->shareTo(index);
}

void ShareView::cancelShare()
{
    if (!m_closing)
        close();
}

void ShareView::close()
{
    m_closing = true;
    if (!m_shareView) {
        deleteLater();
        return;
    }
    const int bottom = ScreenProfile::isFourInch() ? 568 : 480;
    Transition::animate(m_shareView, "pos", QPoint(0, bottom), 250, [this] { deleteLater(); });
}

// The dim layer swallows every touch that misses the sheet.
void ShareView::mousePressEvent(QMouseEvent* event)
{
    event->accept();
}

void ShareView::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
}
