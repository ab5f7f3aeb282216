// The measuring screen's navigation bar, signs and what each appearance refreshes.
#include "measure/DetectionViewController.h"

#include "account/rules/ThirdPartyLogin.h"
#include "measure/BoundScaleStripView.h"
#include "measure/CurrentUser.h"
#include "measure/MoodDiaryDownload.h"
#include "measure/ReportHandOff.h"
#include "measure/ResultCircleView.h"
#include "people/rules/CommonHelpProfile.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/NumberText.h"
#include "platform/foundation/Reachability.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/kit/BarButtonItem.h"
#include "platform/kit/Button.h"
#include "platform/kit/ImageView.h"
#include "platform/kit/NavigationBar.h"
#include "platform/kit/NavigationController.h"
#include "platform/kit/NavigationItem.h"
#include "platform/kit/ScreenProfile.h"
#include "platform/kit/TopLayer.h"
#include "platform/sdk/PushClient.h"
#include "store/DBUser.h"
#include "store/QuenvarUserDefault.h"
#include "ui/AppFont.h"
#include "ui/CommonHelp.h"
#include "ui/Destinations.h"
#include "ui/HeadPortraitImageView.h"
#include "ui/ImageHelpers.h"
#include "ui/ImageLibrary.h"
#include "ui/ReachableExplainView.h"
#include "ui/ThemeColor.h"

#include <QLabel>
#include <QPointer>
#include <QTimer>

namespace {
QColor theme()
{
    return ThemeColor::gloablTextColor();
}

bool isBaby(const QVariantMap& user)
{
    return !QuenvarUserDefault::IsVistorInfo() && NumberText::intValue(user.value(QStringLiteral("usertype"))) == 3;
}

// Tinted when first shown: the network's sign mostly never is.
void tintSign(ImageView* sign, const QString& picture)
{
    if (sign)
        sign->setDeferredImage([picture, tint = theme()] {
            return ImageHelpers::imageWithLuminosityColor(ImageLibrary::imageNamed(picture), tint);
        });
}

struct TappableSign {
    ImageView* view;
    Button* tap;
};

// The cross hangs over its sign's edge, which would clip it as the sign's child: it is the sign's
// sibling instead, shown, hidden and placed with it.
class CrossOverSign : public QObject
{
public:
    CrossOverSign(QWidget* sign, QWidget* cross, const QPoint& offset)
        : QObject(sign), m_cross(cross), m_offset(offset)
    {
        sign->installEventFilter(this);
        follow(sign);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // ShowToParent and HideToParent come with every show and hide, also while the screen
        // itself is not shown (Show and Hide do not).
        switch (event->type()) {
        case QEvent::Show:
        case QEvent::Hide:
        case QEvent::ShowToParent:
        case QEvent::HideToParent:
        case QEvent::Move:
            follow(static_cast<QWidget*>(watched));
            break;
        default:
            break;
        }
        return false;
    }

private:
    void follow(QWidget* sign)
    {
        if (!m_cross)
            return;
        m_cross->move(sign->pos() + m_offset);
        m_cross->setVisible(sign->isVisibleTo(sign->parentWidget()));
    }

    QPointer<QWidget> m_cross;
    QPoint m_offset;
};

// A sign with its uncoloured cross in the corner, tappable all over.
TappableSign signWithCross(const QRectF& frame, const QString& picture, const QRectF& cross, const QString& name,
                           QWidget* parent)
{
    ImageView* sign = CommonHelp::createImageViewWithFrame(frame, picture, parent);
    sign->setObjectName(name);
    tintSign(sign, picture);
    ImageView* crossView = CommonHelp::createImageViewWithFrame(cross, QStringLiteral("detection_cross.png"), parent);
    crossView->setObjectName(name + QStringLiteral("Cross"));
    crossView->setAttribute(Qt::WA_TransparentForMouseEvents);
    new CrossOverSign(sign, crossView, cross.topLeft().toPoint());
    sign->setUserInteractionEnabled(true);
    auto* tap = new Button(sign);
    tap->setGeometry(sign->rect());
    tap->show();
    return {sign, tap};
}
} // namespace

void DetectionViewController::addisReachableView()
{
    const double h = ScreenProfile::height();
    const TappableSign sign = signWithCross(QRectF(285, 0.025 * h, 24, 17), QStringLiteral("detection_noWIFI.png"),
                                            QRectF(12, 10, 10, 9), QStringLiteral("isReachableImageView"), this);
    _isReachableImageView = sign.view;
    m_signsTint = theme();
    connect(sign.tap, &Button::clicked, this, &DetectionViewController::showReachableExplainView);
    _isReachableImageView->hide();
    connect(Reachability::shared(), &Reachability::reachabilityChanged, this,
            &DetectionViewController::updateInterfaceWithReachability);
}

void DetectionViewController::addisBLEView()
{
    const double h = ScreenProfile::height();
    const TappableSign sign = signWithCross(QRectF(260, 0.023 * h, 15, 22), QStringLiteral("detection_noBLE.png"),
                                            QRectF(7, 14, 10, 9), QStringLiteral("isBLEOnImageView"), this);
    _isBLEOnImageView = sign.view;
    m_signsTint = theme();
    connect(sign.tap, &Button::clicked, this, &DetectionViewController::showBLEExplainView);
    _isBLEOnImageView->setVisible(!m_state._isBLEOn);
}

void DetectionViewController::updateInterfaceWithReachability(bool reachable)
{
    if (!_isReachableImageView)
        return;
    _isReachableImageView->setVisible(!reachable);
    if (!reachable) {
        showReachableExplainView();
        return;
    }
    // The intake resends on the same signal; one resend per return of the network.
    dismissReachableView();
}

void DetectionViewController::showReachableExplainView()
{
    // Out of the window (another tab shown) nothing can be seen.
    if (!isVisible())
        return;
    auto* explanation = new ReachableExplainView(window());
    explanation->setObjectName(QStringLiteral("networkExplanation"));
    QPointer<ReachableExplainView> shown(explanation);
    connect(explanation, &ReachableExplainView::tapped, explanation, [shown] {
        if (shown)
            shown->slideOut([shown] { if (shown) shown->deleteLater(); });
    });
    explanation->show();
    explanation->raise();
    explanation->slideIn();
    m_lastNetworkExplanation = explanation;
}

void DetectionViewController::dismissReachableView()
{
    if (QPointer<ReachableExplainView> last = m_lastNetworkExplanation)
        last->slideOut([last] { if (last) last->deleteLater(); });
    m_lastNetworkExplanation = nullptr;
}

void DetectionViewController::showBLEExplainView()
{
    if (!isVisible())
        return;
    auto* explanation = new ReachableExplainView(window());
    explanation->setObjectName(QStringLiteral("bluetoothExplanation"));
    tintSign(explanation->picture(), QStringLiteral("detection_ble_unlinked_explain.png"));
    QPointer<ReachableExplainView> shown(explanation);
    connect(explanation, &ReachableExplainView::tapped, explanation, [shown] {
        if (shown)
            shown->slideOut([shown] { if (shown) shown->deleteLater(); });
    });
    explanation->show();
    explanation->raise();
    explanation->slideIn();
}

void DetectionViewController::setNavigationbarItem()
{
    Button* add = CommonHelp::createButtonWithFrameAndImageName(QRectF(0, 0, 20, 20), QStringLiteral("detection_addDevice.png"),
                                                    [this] { setDevicesView(); }, this, nullptr);
    add->setObjectName(QStringLiteral("addDeviceButton"));
    if (!ImageLibrary::contains(QStringLiteral("detection_addDevice.png"))) {
        add->setImage(QImage());
        add->setTitle(QStringLiteral("+"));
        add->setTitleColor(Qt::white);
        add->setTitleFont(AppFont::font(20));
    }
    navigationItem()->setRightBarButtonItem(new BarButtonItem(add, this));
}

void DetectionViewController::refreshTheme()
{
    const QColor colour = theme();
    // Tinting is slow; the signs are tinted again only when the theme has changed.
    if (colour != m_signsTint) {
        tintSign(_isReachableImageView, QStringLiteral("detection_noWIFI.png"));
        tintSign(_isBLEOnImageView, QStringLiteral("detection_noBLE.png"));
        m_signsTint = colour;
    }
    QList<QLabel*> themed{_rankingLabelUp, _rankingLabelDown, _rankingLabelDown2};
    if (m_resultCircle)
        themed << m_resultCircle->leftScoreLabel() << m_resultCircle->rightScoreLabel();
    for (QLabel* label : themed) {
        if (!label)
            continue;
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, colour);
        label->setPalette(palette);
        label->setStyleSheet(QString());
    }
    if (_rankingLabel) {
        const QString name = UserDefaults::standard().stringForKey(QStringLiteral("globalThemeColor"));
        const bool blue = name == QLatin1String("charmingRed.png") || name == QLatin1String("energeticOrange.png");
        QPalette palette = _rankingLabel->palette();
        palette.setColor(QPalette::WindowText, blue ? QColor(8, 152, 255) : QColor(Qt::red));
        _rankingLabel->setPalette(palette);
    }
    if (m_promptBar)
        tintPromptBar(colour);
}

void DetectionViewController::showNameLabel()
{
    if (!_name_lable) {
        _name_lable = CommonHelp::createLabelWithFrame(QRectF(0, 0, 200, 35), QString(), Qt::white, AppFont::font(18), nullptr);
        _name_lable->setObjectName(QStringLiteral("nameLabel"));
        _name_lable->setAlignment(Qt::AlignCenter);
        navigationItem()->setTitleView(_name_lable);
    }
    const QString name = CommonHelp::getNickName(QuenvarUserDefault::GetCurrentUserInfo());
    // One line that shrinks to the width.
    QFont font = AppFont::font(18);
    while (font.pixelSize() > 8 && QFontMetrics(font).horizontalAdvance(name) > _name_lable->width())
        font.setPixelSize(font.pixelSize() - 1);
    _name_lable->setFont(font);
    _name_lable->setText(name);
    _name_lable->show();
}

void DetectionViewController::setheadPortraitImageView()
{
    if (_headPortraitImageView)
        _headPortraitImageView->deleteLater();
    _headPortraitImageView = nullptr;
    NavigationController* navigation = navigationController();
    if (!navigation || !navigation->navigationBar())
        return;
    const QVariantMap shown = getCurrentUserInfo();
    const bool male = NumberText::intValue(shown.value(QStringLiteral("gender"))) == 1;
    const QString defaultPicture =
        male ? QStringLiteral("common_headPortrait_male.png") : QStringLiteral("common_headPortrait_female.png");
    ImageView* head = HeadPortraitImageView::headPortraitImageViewWithImage(
        QImage(), QRectF(10, ScreenProfile::statusBarHeight + 4.5, 35, 35), navigation->navigationBar());
    head->setObjectName(QStringLiteral("headPortraitImageView"));
    head->setUserInteractionEnabled(true);
    auto* tap = new Button(head);
    tap->setObjectName(QStringLiteral("headPortraitButton"));
    tap->setGeometry(head->rect());
    tap->show();
    connect(tap, &Button::clicked, this, &DetectionViewController::headProtraitClick);
    if (QuenvarUserDefault::IsVistorInfo()) {
        head->setImage(ImageLibrary::imageNamed(defaultPicture));
    } else {
        const QVariantMap current = QuenvarUserDefault::GetCurrentUser();
        const QString avatar = current.value(QStringLiteral("avatar")).toString();
        if (avatar.endsWith(QLatin1String("png")) || avatar.endsWith(QLatin1String("jpg")))
            head->setImageWithURL(QUrl(avatar), ImageLibrary::imageNamed(QStringLiteral("common_load_Default.png")),
                                  ImageDownloader::RetryFailed | ImageDownloader::RefreshCached);
        else if (NumberText::intValue(current.value(QStringLiteral("usertype"))) == 3)
            head->setImage(ImageLibrary::imageNamed(QStringLiteral("common_headPortrait_baby.png")));
        else
            head->setImage(ImageLibrary::imageNamed(defaultPicture));
    }
    head->show();
    _headPortraitImageView = head;
}

void DetectionViewController::hideNavigationBarPieces()
{
    if (_headPortraitImageView)
        _headPortraitImageView->hide();
    if (_name_lable)
        _name_lable->hide();
}

void DetectionViewController::headProtraitClick()
{
    if (!QuenvarUserDefault::GetVistorUser().isEmpty() || !navigationController())
        return;
    navigationController()->pushViewController(Destinations::ownProfilePage.make(), true);
}

void DetectionViewController::tapScore()
{
    const bool visitor = QuenvarUserDefault::IsVistorInfo();
    const QVariantMap user = visitor ? QuenvarUserDefault::GetVistorUser() : QuenvarUserDefault::GetCurrentUserInfo();
    const QVariantMap record =
        visitor ? QuenvarUserDefault::GetVistorData()
                : m_state._dbData.findTheLastData(user.value(QStringLiteral("id")).toString(), 1);
    const ReportHandOff::Check check =
        ReportHandOff::check(_hasClickOneShortCutButton, isBaby(user), record,
                             CommonHelp::getUserAgeWithBirthday(user.value(QStringLiteral("birthday"))));
    if (check.refusal != ReportHandOff::Refusal::None) {
        if (!check.alert.isNull())
            CommonHelp::alertWithMessage(check.alert);
        return;
    }
    if (!navigationController())
        return;
    hideNavigationBarPieces();
    const bool asStored = visitor || QuenvarUserDefault::IsExperienceInfo();
    const ReportInputs inputs = ReportHandOff::inputs(asStored ? QuenvarUserDefault::GetVistorUser() : user,
                                                      asStored ? QuenvarUserDefault::GetVistorData() : record, asStored);
    navigationController()->pushViewController(
        Destinations::measurementReport.make(inputs.measuredData, inputs.userInfo, inputs.score), true);
}

void DetectionViewController::checkQQLoginExpiration()
{
    const QVariantMap qq = ThirdPartyLogin::getQQLoginInformation();
    if (qq.isEmpty())
        return;
    if (!ThirdPartyLogin::isQQLoginExpired(qq, Clock::now()))
        return;
    if (_expirationLabel)
        _expirationLabel->deleteLater();
    QLabel* banner = CommonHelp::createLabelWithFrame(QRectF(75, height() - 50, 170, 20),
                                                      QStringLiteral("QQ登录已失效，请重新登录"), Qt::white,
                                                      AppFont::font(12), this);
    banner->setObjectName(QStringLiteral("expirationLabel"));
    banner->setAlignment(Qt::AlignCenter);
    banner->setStyleSheet(QStringLiteral("background: rgba(0, 0, 0, 128); color: rgba(255, 255, 255, 128); border-radius: 3px;"));
    banner->show();
    banner->raise();
    _expirationLabel = banner;
    QPointer<QLabel> shown(banner);
    QTimer::singleShot(3000, this, [shown] {
        if (shown)
            shown->deleteLater();
    });
}

void DetectionViewController::downloadCurrentAllMoodDiaries()
{
    const QString uid =
        NumberText::integer(NumberText::intValue(QuenvarUserDefault::GetCurrentUser().value(QStringLiteral("serverID"))));
    if (!MoodDiaryDownload::needed(uid))
        return;
    QPointer<DetectionViewController> self(this);
    MoodDiaryDownload::start(uid, [self] {
        if (self)
            self->sessionKicked();
    });
}

void DetectionViewController::presentBabyExplanationOnce(bool baby)
{
    const QString key = QStringLiteral("isNotFirstIntoBabyModel");
    if (!baby || QuenvarUserDefault::IsVistorInfo() || UserDefaults::standard().boolForKey(key))
        return;
    UserDefaults::standard().setBool(true, key);
    UserDefaults::standard().synchronize();
    if (!navigationController())
        return;
    auto* stack = new NavigationController(Destinations::babyModeExplanation.make());
    navigationController()->presentViewController(stack, true);
}

void DetectionViewController::setDevicesView()
{
    if (m_devicesView)
        return;
    auto* strip = new BoundScaleStripView(QuenvarUserDefault::GetMACAdress(),
                                          UserDefaults::standard().stringForKey(QStringLiteral("allowedDevice")), window());
    TopLayer::place(strip);
    m_devicesView = strip;
    QPointer<DetectionViewController> self(this);
    QPointer<BoundScaleStripView> shown(strip);
    strip->onCancel = [self, shown] {
        if (!self || !shown)
            return;
        shown->close(nullptr, nullptr);
        self->showCurrentDevices();
    };
    strip->onAddScale = [self, shown] {
        if (!self || !shown)
            return;
        shown->close(nullptr, nullptr);
        self->m_ble->disconnectBLE();
        if (self->navigationController()) {
            self->navigationController()->pushViewController(Destinations::bindDevicePage.make(2), true);
        }
    };
    strip->onHelp = [self, shown] {
        if (!self || !shown)
            return;
        shown->closeNow();
        if (self->navigationController())
            self->navigationController()->pushViewController(Destinations::bindDeviceExplanation.make(), true);
    };
    strip->onChooseScale = [self, shown](int index) {
        if (!self || !shown)
            return;
        UserDefaults& defaults = UserDefaults::standard();
        defaults.setBool(false, QStringLiteral("DoShowCurrentDevice"));
        const QVariantMap entry = QuenvarUserDefault::GetMACAdress().value(index).toMap();
        defaults.setObject(entry.value(QStringLiteral("mac")).toString(), QStringLiteral("allowedDevice"));
        defaults.synchronize();
        self->m_ble->disconnectBLE();
        shown->close([self] { if (self) self->m_ble->connectBLE(); },
                     [self] {
                         if (!self)
                             return;
                         self->m_ble->connectBLE();
                         self->showCurrentDevices();
                     });
    };
    strip->slideUp();
}
