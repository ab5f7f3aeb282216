// The my page's add panel: a remote family member or a friend asked for by account.
#include "people/MyViewController.h"

#include "api/QuenvarClientForZazAzozuv.h"
#include "people/AddGoodFriendViewController.h"
#include "people/RelationRequests.h"
#include "platform/kit/BackdropView.h"
#include "platform/kit/Button.h"
#include "platform/kit/ImageView.h"
#include "platform/kit/NavigationController.h"
#include "platform/kit/TextField.h"
#include "store/DBUser.h"
#include "ui/AppFont.h"
#include "ui/CommonHelp.h"
#include "ui/ImageHelpers.h"
#include "ui/ImageLibrary.h"
#include "ui/ThemeColor.h"

#include <QLabel>

namespace {

QColor addingTheme()
{
    return ThemeColor::gloablTextColor();
}

} // namespace

void MyViewController::quickAddFriendAndRemoteFamilyWithIndex(int kind)
{
    if (m_addBackdrop)
        return;
    const bool family = kind == 1;
    auto* card = new QWidget;
    card->setObjectName(QStringLiteral("addView"));
    card->resize(280, 210);
    card->setAttribute(Qt::WA_StyledBackground);
    card->setStyleSheet(QStringLiteral("QWidget#addView { background: white; border-radius: 10px; }"));

    ImageView* titleBar = CommonHelp::createImageViewWithFrame(QRectF(-1, 0, 281, 44), QString(), card);
    titleBar->setImage(ImageHelpers::imageWithTintColor(ImageLibrary::imageNamed(QStringLiteral("common_showView_title.png")), addingTheme()));
    QLabel* title = CommonHelp::createLabelWithFrame(QRectF(0, 0, 281, 44),
                                                     family ? QStringLiteral("添加远程家人") : QStringLiteral("添加好友"),
                                                     Qt::white, AppFont::font(20), card);
    title->setObjectName(QStringLiteral("addTitleLabel"));
    title->setAlignment(Qt::AlignCenter);
    CommonHelp::createLabelWithFrame(QRectF(20, 64, 200, 20),
                                     family ? QStringLiteral("家人账号或用户名") : QStringLiteral("好友账号或用户名"),
                                     Qt::black, AppFont::font(14), card);
    m_addTextField = new TextField(card);
    m_addTextField->setObjectName(QStringLiteral("addTextField"));
    m_addTextField->setGeometry(20, 89, 240, 30);
    m_addTextField->setFont(AppFont::font(15));
    m_addTextField->setCursorColor(addingTheme());
    m_addTextField->setClearButtonEnabled(true);
    m_addTextField->setStyleSheet(QStringLiteral("QLineEdit { background: transparent; border: 1px solid %1; border-radius: 5px; }")
                                      .arg(addingTheme().name()));
    m_addTextField->show();

    Button* permissions = CommonHelp::createButtonWithFrameAndTitle(QRectF(185, 124, 75, 20), QStringLiteral("设置权限"),
                                                                   QString(), [this] { setPurview(); }, this, card);
    permissions->setObjectName(QStringLiteral("setPurviewButton"));
    permissions->setTitleColor(addingTheme());
    permissions->setTitleFont(AppFont::font(13));
    permissions->setTitleAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    ImageView* arrow = CommonHelp::createImageViewWithFrame(QRectF(65, 3.5, 8, 13), QString(), permissions);
    arrow->setImage(ImageHelpers::imageWithTintColor(ImageLibrary::imageNamed(QStringLiteral("common_gray_arrow.png")), addingTheme()));
    arrow->setAttribute(Qt::WA_TransparentForMouseEvents);

    CommonHelp::createViewWithFrame(QRectF(0, 170, 280, 1), QColor(223, 223, 223), card);
    CommonHelp::createViewWithFrame(QRectF(139.5, 171, 1, 39), QColor(223, 223, 223), card);
    Button* cancel = CommonHelp::createButtonWithFrameAndTitle(QRectF(0, 171, 139.5, 39), QStringLiteral("取消"), QString(),
                                                              [this] { cancleAdd(); }, this, card);
    cancel->setObjectName(QStringLiteral("cancelAddButton"));
    cancel->setTitleColor(Qt::black);
    cancel->setTitleFont(AppFont::font(15));
    Button* confirm = CommonHelp::createButtonWithFrameAndTitle(QRectF(140.5, 171, 139.5, 39), QStringLiteral("添加"),
                                                               QString(), [this] { confirmAdd(); }, this, card);
    confirm->setObjectName(QStringLiteral("confirmAddButton"));
    confirm->setTitleColor(Qt::black);
    confirm->setTitleFont(AppFont::font(15));

    m_addBackdrop = new BackdropView(card, BackdropView::CardPosition::Centre);
    m_addBackdrop->setObjectName(QStringLiteral("addBackView"));
    m_addBackdrop->setDimColor(QColor(50, 50, 50, 179));
    connect(m_addBackdrop, &BackdropView::tappedOutside, this, [this] {
        if (m_addTextField)
            m_addTextField->clearFocus();
    });
    m_addBackdrop->show();
}

void MyViewController::cancleAdd()
{
    if (m_addBackdrop)
        m_addBackdrop->dismiss(false);
}

bool MyViewController::sendFromPanel(void (QuenvarClientForZazAzozuv::*endpoint)(QVariantMap&, ClientCompletionBlock),
                                     const QVariantMap& parameters, std::function<void(const QVariant& data)> onSuccess)
{
    if (m_deleteRequest.isBusy() || !m_addBackdrop)
        return false;
    m_panelRequest.setPage(m_addBackdrop->card());
    return m_panelRequest.send(endpoint, parameters, std::move(onSuccess));
}

void MyViewController::confirmAdd()
{
    if (!m_addTextField)
        return;
    const QString account = m_addTextField->text();
    if (account.isEmpty()) {
        CommonHelp::alertWithMessage(QStringLiteral("请输入账号或用户名！"));
        return;
    }
    if (m_deleteRequest.isBusy() || m_panelRequest.isBusy())
        return;
    m_addTextField->clearFocus();
    const QVariantMap owner = DBUser().findWithUid(QStringLiteral("1"));
    if (RelationRequests::isOwnAccount(account, owner)) {
        CommonHelp::alertWithMessage(QStringLiteral("不能添加本人！"));
        return;
    }
    const QVariantMap parameters = RelationRequests::panelRequest(account, owner, m_addType);
    QPointer<MyViewController> self(this);
    sendFromPanel(&QuenvarClientForZazAzozuv::zazAzozuv_familyAndFriend_send_request, parameters, [self](const QVariant&) {
        if (self)
            self->cancleAdd();
        CommonHelp::alertWithMessage(QStringLiteral("您的申请已提交，请耐心等待！"));
    });
}

void MyViewController::setPurview()
{
    if (m_deleteRequest.isBusy() || m_panelRequest.isBusy())
        return;
    const int kind = m_addType;
    const QVariantMap parameters{{"request_flag", QString::number(kind - 1)}};
    QPointer<MyViewController> self(this);
    sendFromPanel(&QuenvarClientForZazAzozuv::zazAzozuv_purview_list, parameters, [self, kind](const QVariant& data) {
        if (!self)
            return;
        self->cancleAdd();
        auto* page = new AddGoodFriendViewController;
        page->setAddType(kind);
        page->setPurview(data.toMap().value(QStringLiteral("purview_list")).toList());
        if (NavigationController* navigation = self->navigationController())
            navigation->pushViewController(page, true);
        else
            page->deleteLater();
    });
}
