// The measuring screen's shortcut logo, its fan of four shortcuts and their hand-offs.
#include "measure/DetectionViewController.h"

#include "api/QuenvarClient.h"
#include "api/QuenvarClientForDietAndSport.h"
#include "diet/rules/LibraryContext.h"
#include "measure/ShortcutRules.h"
#include "platform/foundation/NumberText.h"
#include "platform/kit/Button.h"
#include "platform/kit/ImageView.h"
#include "platform/kit/NavigationController.h"
#include "platform/kit/NavigationItem.h"
#include "platform/kit/ScreenProfile.h"
#include "platform/kit/Transition.h"
#include "platform/kit/Window.h"
#include "store/QuenvarUserDefault.h"
#include "ui/AppFont.h"
#include "ui/CommonHelp.h"
#include "ui/Destinations.h"
#include "ui/DietDiaryOpener.h"
#include "ui/ImageHelpers.h"
#include "ui/ImageLibrary.h"
#include "ui/LoadAnimationView.h"
#include "ui/ShareTool.h"
#include "ui/ShareView.h"
#include "ui/ServerErrorText.h"
#include "ui/ThemeColor.h"

#include <QGraphicsOpacityEffect>
#include <QPainter>
#include <QPropertyAnimation>
#include <QTimer>

namespace {
const QStringList kLogoFrames = {QStringLiteral("detection_shortCut_logo.png"), QStringLiteral("detection_shortCut_logo01.png"),
                                 QStringLiteral("detection_shortCut_logo02.png"), QStringLiteral("detection_shortCut_logo03.png"),
                                 QStringLiteral("detection_shortCut_logo04.png"), QStringLiteral("detection_shortCut_logo2.png")};

struct Shortcut
{
    const char* image;
    const char* glyph;  // drawn when the package has no picture
    QPointF target;
    const char* name;
};
const Shortcut kShortcuts[4] = {{"detection_shortCut_share.png", "享", {65, 20}, "shareButton"},
                                {"detection_shortCut_fitnessMethod.png", "21", {70, 50}, "fitnessMethodButton"},
                                {"detection_shortCut_dietAndSport.png", "食", {50, 75}, "dietAndSportButton"},
                                {"detection_shortCut_manualEntry.png", "录", {20, 85}, "manualEntryButton"}};

QColor shortcutTheme()
{
    return ThemeColor::gloablTextColor();
}

// A round theme-coloured badge with a short text, for pictures the package does not hold.
QImage picture(const QString& name, const QString& glyph, const QSize& size, qreal alpha = 1)
{
    // The bundled pictures are grey: they take the theme's colour.
    if (ImageLibrary::contains(name))
        return ImageHelpers::imageWithLuminosityColor(ImageLibrary::imageNamed(name), shortcutTheme());
    QImage image(size * 2, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(2);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor fill = shortcutTheme();
    fill.setAlphaF(alpha);
    painter.setBrush(fill);
    painter.setPen(Qt::NoPen);
    const qreal side = qMin(size.width(), size.height()) - 2;
    const QRectF circle((size.width() - side) / 2, (size.height() - side) / 2, side, side);
    painter.drawEllipse(circle);
    painter.setPen(Qt::white);
    painter.setFont(AppFont::font(int(side * 0.45)));
    painter.drawText(circle, Qt::AlignCenter, glyph);
    return image;
}

QString usertype()
{
    return NumberText::integer(NumberText::intValue(QuenvarUserDefault::GetCurrentUserInfo().value(QStringLiteral("usertype"))));
}

QString currentServerId()
{
    return NumberText::integer(NumberText::intValue(QuenvarUserDefault::GetCurrentUserInfo().value(QStringLiteral("serverID"))));
}
} // namespace

void DetectionViewController::addShortCutLogoButton()
{
    const double y = 0.04 * ScreenProfile::height();
    _shortCutLogoButton = CommonHelp::createButtonWithFrameAndImageName(
        QRectF(0, y, 39, 36), kLogoFrames.first(), [this] { shortCutLogoClick(); }, this, this);
    _shortCutLogoButton->setObjectName(QStringLiteral("shortCutLogoButton"));
    _shortCutLogoButton->setImage(picture(kLogoFrames.first(), QStringLiteral("快"), QSize(39, 36)));
    m_logoFrames = new QTimer(this);
    // The six frames take 0.7 s together.
    m_logoFrames->setInterval(700 / int(kLogoFrames.size()));
    connect(m_logoFrames, &QTimer::timeout, this, [this] {
        m_logoFrame = (m_logoFrame + 1) % int(kLogoFrames.size());
        // Without the frames in the package the logo fades in and out.
        const qreal alpha = m_logoFrame % 2 ? 0.45 : 1.0;
        _shortCutLogoButton->setImage(picture(kLogoFrames.at(m_logoFrame), QStringLiteral("快"), QSize(39, 36), alpha));
    });
}

bool DetectionViewController::logoFlashing() const
{
    return m_logoFrames && m_logoFrames->isActive();
}

void DetectionViewController::FlashAnimation()
{
    if (m_logoFrames && !m_logoFrames->isActive())
        m_logoFrames->start();
}

void DetectionViewController::stopLogoFlashing()
{
    if (!m_logoFrames)
        return;
    m_logoFrames->stop();
    m_logoFrame = 0;
    _shortCutLogoButton->setImage(picture(kLogoFrames.first(), QStringLiteral("快"), QSize(39, 36)));
}

QList<Button*> DetectionViewController::shortcutButtons() const
{
    QList<Button*> buttons;
    for (Button* b : {_shareButton.data(), _fitnessMethodButton.data(), _dietAndSportButton.data(), _manualEntryButton.data()})
        if (b)
            buttons << b;
    return buttons;
}

bool DetectionViewController::planShortcutBlinking() const
{
    return _fitnessMethodButton && _fitnessMethodButton->findChild<QPropertyAnimation*>(QStringLiteral("blink"));
}

void DetectionViewController::shortCutLogoClick()
{
    stopLogoFlashing();
    const ShortcutRules::Decision gate = ShortcutRules::logo(QuenvarUserDefault::IsVistorInfo());
    if (gate.gate == ShortcutRules::Gate::Alert) {
        CommonHelp::alertWithMessage(gate.alert);
        return;
    }
    const QPointF logo = QRectF(_shortCutLogoButton->geometry()).center();
    auto rectAt = [](const QPointF& centre, qreal side) {
        return QRectF(centre.x() - side / 2, centre.y() - side / 2, side, side).toRect();
    };
    if (!_hasClickCutLogoButton) {
        _hasClickCutLogoButton = true;
        QPointer<Button>* fields[4] = {&_shareButton, &_fitnessMethodButton, &_dietAndSportButton, &_manualEntryButton};
        const std::function<void()> actions[4] = {[this] { share(); }, [this] { pushToFitnessMethod(); },
                                                  [this] { pushToDietAndSport(); }, [this] { pushToManualEntry(); }};
        for (int i = 0; i < 4; ++i) {
            QPointer<Button>& field = *fields[i];
            if (!field) {
                field = CommonHelp::createButtonWithFrameAndImageName(QRectF(rectAt(logo, 0)), QString::fromLatin1(kShortcuts[i].image),
                                                                      actions[i], this, this);
                field->setObjectName(QString::fromLatin1(kShortcuts[i].name));
                field->setImage(picture(QString::fromLatin1(kShortcuts[i].image), QString::fromUtf8(kShortcuts[i].glyph), QSize(30, 30)));
            }
            field->setGeometry(rectAt(logo, 0));
            field->raise();
            Transition::animate(field, "geometry", rectAt(kShortcuts[i].target, 30), Transition::shortDuration);
        }
        if (isFlashing) {
            auto* effect = new QGraphicsOpacityEffect(_fitnessMethodButton);
            _fitnessMethodButton->setGraphicsEffect(effect);
            auto* blink = new QPropertyAnimation(effect, "opacity", _fitnessMethodButton);
            blink->setObjectName(QStringLiteral("blink"));
            blink->setDuration(1000);  // 0.5 s out and 0.5 s back
            blink->setKeyValueAt(0, 1.0);
            blink->setKeyValueAt(0.5, 0.0);
            blink->setKeyValueAt(1, 1.0);
            blink->setEasingCurve(QEasingCurve::InQuad);
            blink->setLoopCount(-1);
            blink->start();
        }
        return;
    }
    _hasClickCutLogoButton = false;
    const QList<Button*> buttons = shortcutButtons();
    for (Button* button : buttons)
        Transition::animate(button, "geometry", rectAt(logo, 0), Transition::shortDuration);
    // The buttons go when the fan has closed, unless it opened again meanwhile.
    QPointer<DetectionViewController> self(this);
    QTimer::singleShot(Transition::duration(Transition::shortDuration), this, [self] {
        if (!self || self->_hasClickCutLogoButton)
            return;
        self->closeFanAtOnce();
        if (self->isFlashing)
            self->FlashAnimation();
    });
}

void DetectionViewController::closeFanAtOnce()
{
    _hasClickCutLogoButton = false;
    for (Button* button : shortcutButtons())
        button->deleteLater();
    _shareButton = _fitnessMethodButton = _dietAndSportButton = _manualEntryButton = nullptr;
}

void DetectionViewController::share()
{
    ShareView::showInWindow(Window::windowOf(this), 5, this);
}

void DetectionViewController::shareTo(int target)
{
    if (target < 0 || target > 4)
        return;
    ShareTool::shareToTarget(target, QVariant::fromValue(cutScreenView()), 1, this);
}

QImage DetectionViewController::cutScreenView()
{
    QWidget* stack = navigationController() ? static_cast<QWidget*>(navigationController()) : this;
    auto* logo = new ImageView(ImageLibrary::imageNamed(QStringLiteral("common_shareLog_white.png")), stack);
    logo->setContentMode(ImageView::ContentMode::AspectFit);
    logo->setGeometry(QRectF(235, 10, 75.6, 14.7).toRect());
    logo->show();
    logo->raise();
    QWidget* right = navigationItem()->rightBarButtonItem() ? navigationItem()->rightBarButtonItem()->customView() : nullptr;
    const bool rightShown = right && right->isVisible();
    if (right)
        right->hide();
    const QSize size(320, ScreenProfile::height() - 44);
    const qreal scale = devicePixelRatioF();
    QImage shot(size * scale, QImage::Format_RGB32);
    shot.setDevicePixelRatio(scale);
    shot.fill(Qt::white);
    QPainter painter(&shot);
    stack->render(&painter, QPoint(), QRegion(0, 0, size.width(), size.height()));
    painter.end();
    delete logo;
    if (rightShown)
        right->show();
    return shot;
}

void DetectionViewController::showShortcutIndicator(const QPointF& centre)
{
    m_shortcutIndicator =
        LoadAnimationView::startOnPage(this, nullptr, QRectF(centre.x() - 15, centre.y() - 15, 30, 30));
    m_shortcutIndicator->setObjectName(QStringLiteral("shortcutIndicator"));
    // It only shows the wait: a second tap still reaches the shortcut, which ignores it.
    m_shortcutIndicator->setAttribute(Qt::WA_TransparentForMouseEvents);
    for (QWidget* piece : m_shortcutIndicator->findChildren<QWidget*>())
        piece->setAttribute(Qt::WA_TransparentForMouseEvents);
}

void DetectionViewController::endShortcutRequest()
{
    _hasClickOneShortCutButton = false;
    if (m_shortcutIndicator) {
        m_shortcutIndicator->stopAnimating();
        m_shortcutIndicator->deleteLater();
    }
}

bool DetectionViewController::beginShortcut(const ShortcutRules::Decision& gate, const QPointF& centre)
{
    if (gate.gate == ShortcutRules::Gate::Alert)
        CommonHelp::alertWithMessage(gate.alert);
    if (gate.gate != ShortcutRules::Gate::Go)
        return false;
    _hasClickOneShortCutButton = true;
    showShortcutIndicator(centre);
    return true;
}

bool DetectionViewController::shortcutReplyUsable(const std::optional<ClientError>& error)
{
    if (error && ServerErrorText::isSessionKicked(error)) {
        sessionKicked();
        return false;
    }
    endShortcutRequest();
    if (error) {
        CommonHelp::alertWithMessage(ServerErrorText::shownText(error));
        return false;
    }
    return true;
}

void DetectionViewController::pushToFitnessMethod()
{
    if (!beginShortcut(ShortcutRules::plan(QuenvarUserDefault::IsVistorInfo(), usertype(), _hasClickOneShortCutButton,
                                           QuenvarClient::isReachable()),
                       QPointF(70, 50)))
        return;
    QVariantMap params{{QStringLiteral("created_date"), CommonHelp::getTodayDateStr()},
                       {QStringLiteral("user_id"), currentServerId()}};
    QPointer<DetectionViewController> self(this);
    QuenvarClient::sharedClient()->twentyonePlans_shortCutInto(
        params, [self](const QVariant& result, const std::optional<ClientError>& error) {
            if (!self || !self->shortcutReplyUsable(error))
                return;
            const QVariantMap reply = result.toMap();
            const ShortcutRules::PlanPage page = ShortcutRules::planPage(reply);
            if (page == ShortcutRules::PlanPage::NoMeasurements) {
                CommonHelp::alertWithMessage(QStringLiteral("该账户没有已上传云端的数据，请先测量！"));
                return;
            }
            const QString name = ShortcutRules::planPageName(page);
            if (name.isEmpty() || !self->navigationController())
                return;
            if (page == ShortcutRules::PlanPage::Edit)
                LibraryContext::keepCurrentDayWeight(NumberText::doubleValue(reply.value(QStringLiteral("current_weight"))));
            self->navigationController()->pushViewController(
                Destinations::planPage.make(name, ShortcutRules::planPageProperties(page, reply, QDate::fromString(
                                                                                              CommonHelp::getTodayDateStr(),
                                                                                              QStringLiteral("yyyy-MM-dd")))),
                true);
        });
}

void DetectionViewController::pushToDietAndSport()
{
    QPointer<DetectionViewController> self(this);
    DietDiaryOpener::open(this, {QuenvarUserDefault::IsVistorInfo(), usertype(), _hasClickOneShortCutButton,
                                 [self] {
                                     if (self) {
                                         self->_hasClickOneShortCutButton = true;
                                         self->showShortcutIndicator(QPointF(50, 75));
                                     }
                                 },
                                 [self] {
                                     if (self)
                                         self->endShortcutRequest();
                                 }});
}

void DetectionViewController::IsNeedFlash()
{
    if (!ShortcutRules::asksForFlashing(QuenvarUserDefault::IsVistorInfo(), usertype()))
        return;
    QVariantMap params{{QStringLiteral("user_id"), currentServerId()}};
    QPointer<DetectionViewController> self(this);
    QuenvarClient::sharedClient()->twentyonePlans_flashing(
        params, [self](const QVariant& result, const std::optional<ClientError>& error) {
            if (!self)
                return;
            if (error) {
                if (ServerErrorText::isSessionKicked(error))
                    self->sessionKicked();
                return;
            }
            if (ShortcutRules::flashes(result.toMap())) {
                self->FlashAnimation();
                self->isFlashing = true;
            }
        });
}
