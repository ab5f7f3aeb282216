#include "app/VermlockViewController.h"

#include "app/AppDelegate.h"
#include "app/PasscodeThrottle.h"
#include "app/VermlockViewControllerDelegate.h"
#include "platform/foundation/MainQueue.h"
#include "platform/foundation/NumberText.h"
#include "platform/kit/AlertView.h"
#include "platform/kit/BarButtonItem.h"
#include "platform/kit/Button.h"
#include "platform/kit/ImageView.h"
#include "platform/kit/Label.h"
#include "platform/kit/LayerShadow.h"
#include "platform/kit/NavigationController.h"
#include "platform/kit/NavigationItem.h"
#include "platform/kit/ScreenProfile.h"
#include "store/PasscodeRecord.h"
#include "store/QuenvarUserDefault.h"
#include "ui/AppFont.h"
#include "ui/BarButtonItemFactory.h"
#include "ui/CommonHelp.h"
#include "ui/ImageLibrary.h"
#include "ui/Localizable.h"
#include "ui/SignOutHooks.h"

#include <QApplication>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPropertyAnimation>
#include <QRegularExpressionValidator>
#include <QTimer>

namespace {

const int kDigits = 4;
const QSize kRowSize(274, 53);
const int kRowTop = 74;
const int kSlideMilliseconds = 300;
const int kBannerCap = 19;

QSize rootSize()
{
    return QSize(ScreenProfile::width, ScreenProfile::isFourInch() ? 568 : 480);
}

void setColors(QWidget* widget, const QColor& background, const QColor& text)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, background);
    palette.setColor(QPalette::WindowText, text);
    palette.setColor(QPalette::Text, text);
    widget->setPalette(palette);
}

// The banner picture stretched to `size` between its fixed left and right caps.
QImage stretchedBanner(const QImage& source, const QSize& size)
{
    const qreal ratio = source.devicePixelRatio();
    QImage banner(size * ratio, QImage::Format_ARGB32_Premultiplied);
    banner.setDevicePixelRatio(ratio);
    banner.fill(Qt::transparent);
    if (source.isNull() || size.isEmpty())
        return banner;
    const QSizeF sourceSize = ImageLibrary::pointSize(source);
    const qreal cap = qMin<qreal>(kBannerCap, qMin(sourceSize.width(), qreal(size.width())) / 2);
    QPainter painter(&banner);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    auto pixels = [ratio](const QRectF& r) {
        return QRectF(r.x() * ratio, r.y() * ratio, r.width() * ratio, r.height() * ratio);
    };
    const qreal h = size.height();
    painter.drawImage(QRectF(0, 0, cap, h), source, pixels(QRectF(0, 0, cap, sourceSize.height())));
    painter.drawImage(QRectF(cap, 0, size.width() - 2 * cap, h), source,
                      pixels(QRectF(cap, 0, sourceSize.width() - 2 * cap, sourceSize.height())));
    painter.drawImage(QRectF(size.width() - cap, 0, cap, h), source,
                      pixels(QRectF(sourceSize.width() - cap, 0, cap, sourceSize.height())));
    return banner;
}

} // namespace

QString VermlockViewController::textFor(const char* key)
{
    return Localizable::text(QString::fromLatin1(key), QString());
}

VermlockViewController::VermlockViewController(int action, QWidget* parent)
    : QuenvarBaseViewController(parent), m_action(action)
{
    setObjectName(QStringLiteral("vermlockViewController"));
    switch (action) {
    case VermlockActionSet:
        setTitle(textFor("VermlockViewController_setPasscode"));
        m_enterPrompt = textFor("VermlockViewController_inputPasscode");
        m_confirmPrompt = textFor("VermlockViewController_inputPasscodeAgain");
        break;
    case VermlockActionEnter:
        setTitle(textFor("VermlockViewController_locked"));
        m_enterPrompt = textFor("VermlockViewController_inputPasscode");
        break;
    case VermlockActionChange:
        setTitle(textFor("VermlockViewController_modifyPasscode"));
        m_changePrompt = textFor("VermlockViewController_inoutOldPasscode");
        m_enterPrompt = textFor("VermlockViewController_inoutNewPasscode");
        m_confirmPrompt = textFor("VermlockViewController_inoutNewPasscodeAgain");
        break;
    default:
        break;
    }
    // Changing checks the current passcode first, so it needs the stored one as much as entering.
    if (action == VermlockActionEnter || action == VermlockActionChange)
        m_passcode = QuenvarUserDefault::GetServerInfo().value(QStringLiteral("password")).toString();
    m_simple = true;
}

VermlockViewController::~VermlockViewController()
{
    m_keepsKeyboard = false;
}

bool VermlockViewController::isSetMode() const
{
    return title() == textFor("VermlockViewController_setPasscode");
}

void VermlockViewController::viewDidLoad()
{
    buildView();
    QuenvarBaseViewController::viewDidLoad();
    if (m_delegate && m_delegate->implements(VermlockViewControllerDelegate::DidCancel)) {
        if (isSetMode()) {
            navigationItem()->setLeftBarButtonItem(BarButtonItemFactory::barButtonItemWithImageName(
                QStringLiteral("navigationBar_leftItem.png"), this, [this] { cancel(); }));
        } else {
            navigationItem()->setLeftBarButtonItem(nullptr);
            navigationItem()->setHidesBackButton(true);
        }
    }
    if (m_failedAttempts > 0)
        showFailedAttempts();
}

void VermlockViewController::buildView()
{
    SignOutHooks::releaseScaleLink();
    if (NavigationController* navigation = navigationController())
        navigation->interactivePopGestureRecognizer()->setEnabled(false);
    navigationItem()->setLeftBarButtonItem(BarButtonItemFactory::barButtonItemWithImageName(
        QStringLiteral("navigationBar_leftItem.png"), this, [this] { backToChoice(); }));

    const QSize size = rootSize();
    setColors(this, QColor(250, 250, 250), Qt::black);

    m_contentView = new QWidget(this);
    m_contentView->setObjectName(QStringLiteral("contentView"));
    m_contentView->setGeometry(QRect(QPoint(0, 20), size));
    if (m_backgroundView) {
        m_backgroundView->setParent(m_contentView);
        m_backgroundView->lower();
        m_backgroundView->show();
    }

    buildPasscodeRow();

    m_promptLabel = new Label(m_contentView);
    m_promptLabel->setObjectName(QStringLiteral("promptLabel"));
    m_promptLabel->setGeometry(0, 0, size.width(), kRowTop);
    m_promptLabel->setAlignment(Qt::AlignCenter);
    m_promptLabel->setWordWrap(true);
    m_promptLabel->setFont(AppFont::font(17));
    m_promptLabel->setStyleSheet(QStringLiteral("color: black; background: transparent;"));

    m_messageLabel = new Label(m_contentView);
    m_messageLabel->setObjectName(QStringLiteral("messageLabel"));
    m_messageLabel->setGeometry(0, 127, size.width(), 74);
    m_messageLabel->setAlignment(Qt::AlignCenter);
    m_messageLabel->setWordWrap(true);
    QFont messageFont = QApplication::font();
    messageFont.setPixelSize(14);
    m_messageLabel->setFont(messageFont);
    m_messageLabel->setStyleSheet(QStringLiteral("color: rgb(77, 87, 107); background: transparent;"));
    LayerShadow::apply(m_messageLabel, Qt::white, QPointF(0, 1), 1.0, 0);
    m_messageLabel->setText(m_message);

    m_failedImageView = new ImageView(m_contentView);
    m_failedImageView->setObjectName(QStringLiteral("failedImageView"));
    m_failedImageView->setContentMode(ImageView::ContentMode::ScaleToFill);
    m_failedImageView->hide();
    m_failedAttemptsLabel = new Label(m_contentView);
    m_failedAttemptsLabel->setObjectName(QStringLiteral("failedAttemptsLabel"));
    m_failedAttemptsLabel->setAlignment(Qt::AlignCenter);
    QFont bold = QApplication::font();
    bold.setPixelSize(15);
    bold.setBold(true);
    m_failedAttemptsLabel->setFont(bold);
    m_failedAttemptsLabel->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
    LayerShadow::apply(m_failedAttemptsLabel, Qt::black, QPointF(0, -1), 1.0, 0);
    m_failedAttemptsLabel->hide();

    // Under the failure banner (151 to 177), not beside it: at y 167 the banner's right end lay
    // on the button, and a tap there started forgetting.
    m_forgetBtn = CommonHelp::createButtonWithFrameAndTitle(QRectF(200, 181, 120, 30),
                                                            textFor("VermlockViewController_missPasscode"),
                                                            QString(), [this] { passwordForget(); }, this,
                                                            m_contentView);
    m_forgetBtn->setObjectName(QStringLiteral("forgetBtn"));
    m_forgetBtn->setTitleFont(AppFont::font(15));
    m_forgetBtn->setTitleColor(QColor(128, 128, 128), Button::State::Normal);
    m_forgetBtn->setTitleColor(Qt::black, Button::State::Highlighted);

    m_throttleTimer = new QTimer(this);
    m_throttleTimer->setSingleShot(true);
    connect(m_throttleTimer, &QTimer::timeout, this, [this] {
        if (m_failedAttempts > 0)
            showFailedAttempts();
    });

    // Built while the screen may already be on show: its parts appear with the content view.
    m_contentView->show();

    if (isSetMode()) {
        m_forgetBtn->hide();
    } else {
        m_forgetBtn->show();
        setColors(this, AppDelegate::sharedAppDelegate()->gloablTextColor(), Qt::black);
        m_promptLabel->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
        m_forgetBtn->setTitleColor(Qt::white, Button::State::Normal);
    }
}

void VermlockViewController::buildPasscodeRow()
{
    const QSize size = rootSize();
    m_passcodeRow = new QWidget(m_contentView);
    m_passcodeRow->setObjectName(QStringLiteral("passcodeRow"));
    m_passcodeRow->setGeometry(QRect(QPoint((size.width() - kRowSize.width()) / 2, kRowTop), kRowSize));

    m_passcodeTextField = new QLineEdit(m_contentView);
    m_passcodeTextField->setObjectName(QStringLiteral("passcodeTextField"));
    m_passcodeTextField->setFrame(false);
    m_passcodeTextField->setEchoMode(QLineEdit::Password);
    // The number pad: digits only.
    m_passcodeTextField->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), m_passcodeTextField));
    m_passcodeTextField->setInputMethodHints(Qt::ImhDigitsOnly);
    m_passcodeTextField->setStyleSheet(QStringLiteral("color: rgb(59, 84, 133); background: white;"));
    m_passcodeTextField->installEventFilter(this);
    connect(m_passcodeTextField, &QLineEdit::textChanged, this, [this] { passcodeChanged(); });

    if (m_simple) {
        const QSizeF boxSize = ImageLibrary::pointSize(ImageLibrary::imageNamed(QStringLiteral("vermlock_background")));
        const QImage marker = ImageLibrary::imageNamed(QStringLiteral("vermlock_marker"));
        const QSizeF markerSize = ImageLibrary::pointSize(marker);
        qreal x = 0;
        for (int i = 0; i < kDigits; ++i) {
            auto* box = new ImageView(m_passcodeRow);
            box->setObjectName(QStringLiteral("digitBox%1").arg(i));
            box->setBackgroundColor(Qt::white);
            box->setBorderWidth(1);
            box->setBorderColor(Qt::black);
            box->setGeometry(QRectF(QPointF(x, 0), boxSize).toRect());
            box->setAttribute(Qt::WA_TransparentForMouseEvents);
            auto* digit = new ImageView(marker, m_passcodeRow);
            digit->setObjectName(QStringLiteral("digitImageView%1").arg(i));
            digit->setGeometry(QRectF(QPointF(x + 22, 18), markerSize).toRect());
            digit->setAttribute(Qt::WA_TransparentForMouseEvents);
            digit->hide();
            m_digitImageViews.append(digit);
            x += boxSize.width() + 10;
        }
        // Out of sight under the boxes, yet the one that takes the keys (and a tap on the boxes).
        m_passcodeTextField->setGeometry(m_passcodeRow->geometry());
        m_passcodeTextField->setStyleSheet(QStringLiteral(
            "color: transparent; background: transparent; selection-background-color: transparent;"));
        m_passcodeTextField->stackUnder(m_passcodeRow);
        m_passcodeRow->setAttribute(Qt::WA_TransparentForMouseEvents);
    } else {
        m_passcodeRow->setGeometry(m_passcodeRow->geometry().adjusted(8, 8, -8, -8));
        m_passcodeRow->setAttribute(Qt::WA_StyledBackground);
        m_passcodeRow->setStyleSheet(QStringLiteral(
            "#passcodeRow { background: white; border: 1px solid rgb(166, 171, 179); border-radius: 5px; }"));
        m_passcodeTextField->setGeometry(m_passcodeRow->geometry().adjusted(6, 6, -6, -6));
        m_passcodeTextField->raise();
    }
}

void VermlockViewController::viewWillAppear(bool animated)
{
    QuenvarBaseViewController::viewWillAppear(animated);
    showScreenForPhase(0, false);
    m_passcodeTextField->setFocus();
}

namespace {
// The alert on screen that holds the widget, if any.
AlertView* alertHolding(QWidget* widget)
{
    for (QWidget* w = widget; w; w = w->parentWidget()) {
        if (auto* alert = qobject_cast<AlertView*>(w))
            return alert;
    }
    return nullptr;
}
} // namespace

bool VermlockViewController::eventFilter(QObject* watched, QEvent* event)
{
    // The keyboard stays up while the screen is shown: focus lost is focus taken back, and focus
    // an alert over the screen took (its field, a button tapped) comes back once the alert goes.
    if (watched == m_passcodeTextField && event->type() == QEvent::FocusOut && m_keepsKeyboard) {
        QPointer<VermlockViewController> self(this);
        if (AlertView* alert = alertHolding(QApplication::focusWidget()))
            watchAlert(alert);
        MainQueue::post([self] {
            if (!self || !self->m_keepsKeyboard || !self->isVisible())
                return;
            QWidget* focused = QApplication::focusWidget();
            if (AlertView* alert = alertHolding(focused))
                self->watchAlert(alert);
            else if (!focused || self->isAncestorOf(focused))
                self->m_passcodeTextField->setFocus();
        });
    }
    return QuenvarBaseViewController::eventFilter(watched, event);
}

void VermlockViewController::watchAlert(AlertView* alert)
{
    // Deleted once answered or dismissed.
    QPointer<VermlockViewController> self(this);
    const auto gone = [self] {
        MainQueue::post([self] {
            if (!self || !self->m_keepsKeyboard || !self->isVisible() || !AlertView::shownAlerts().isEmpty())
                return;
            QWidget* focused = QApplication::focusWidget();
            // A field elsewhere the user chose keeps the keys; what the alert's going left focused
            // does not.
            if (focused && focused != self->m_passcodeTextField && !self->isAncestorOf(focused)
                && focused->window() != self->window())
                return;
            self->m_passcodeTextField->setFocus();
        });
    };
    connect(alert, &QObject::destroyed, this, gone);
}

void VermlockViewController::cancel()
{
    backToChoice();
}

void VermlockViewController::backToChoice()
{
    if (NavigationController* navigation = navigationController())
        if (navigation->topViewController() == this)
            navigation->popViewController(true);
}

QString VermlockViewController::promptForPhase(int phase) const
{
    switch (m_action) {
    case VermlockActionSet:
        return phase == 0 ? m_enterPrompt : phase == 1 ? m_confirmPrompt : QString();
    case VermlockActionEnter:
        return phase == 0 ? m_enterPrompt : QString();
    case VermlockActionChange:
        return phase == 0 ? m_changePrompt : phase == 1 ? m_enterPrompt : m_confirmPrompt;
    default:
        return QString();
    }
}

void VermlockViewController::showScreenForPhase(int phase, bool animated)
{
    const int direction = phase > m_phase ? 1 : -1;
    if (animated)
        slideToPhase(direction);
    m_phase = phase;
    m_passcodeTextField->setText(QString());
    if (!m_simple) {
        const bool last = (m_action == VermlockActionSet && phase == 1) ||
                          (m_action == VermlockActionEnter && phase == 0) ||
                          (m_action == VermlockActionChange && phase == 2);
        auto* item = new BarButtonItem(last ? QStringLiteral("完成") : textFor("Next"),
                                       [this] { handleCompleteField(); }, this);
        item->setEnabled(false);
        navigationItem()->setRightBarButtonItem(item);
    }
    m_promptLabel->setText(promptForPhase(phase));
    for (ImageView* digit : m_digitImageViews)
        digit->hide();
}

void VermlockViewController::slideToPhase(int direction)
{
    const int width = m_contentView->width();
    delete m_snapshotImageView;
    auto* snapshot = new Label(m_contentView);
    snapshot->setObjectName(QStringLiteral("snapshotImageView"));
    snapshot->setPixmap(m_contentView->grab(QRect(QPoint(0, 0), rootSize())));
    snapshot->setGeometry(QRect(QPoint(-width * direction, 0), rootSize()));
    snapshot->show();
    snapshot->raise();
    m_snapshotImageView = snapshot;

    const QPoint home(0, 20);
    m_contentView->move(home + QPoint(width * direction, 0));
    auto* animation = new QPropertyAnimation(m_contentView, "pos", this);
    animation->setDuration(kSlideMilliseconds);
    animation->setEndValue(home);
    QPointer<QLabel> slid(snapshot);
    connect(animation, &QPropertyAnimation::finished, this, [slid] {
        if (slid)
            slid->deleteLater();
    });
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

void VermlockViewController::passcodeChanged()
{
    const QString text = m_passcodeTextField->text();
    if (!m_simple) {
        if (BarButtonItem* item = navigationItem()->rightBarButtonItem())
            item->setEnabled(!text.isEmpty());
        return;
    }
    const QString entered = text.left(kDigits);
    for (int i = 0; i < m_digitImageViews.size(); ++i)
        m_digitImageViews.at(i)->setVisible(i < entered.size());
    if (entered.size() == kDigits)
        handleCompleteField();
}

bool VermlockViewController::entryMatches(const QString& entry, const QString& reference)
{
    if (entry.isEmpty() || reference.isEmpty())
        return false;
    if (PasscodeRecord::isHash(reference))
        return PasscodeRecord::matches(reference, entry);
    return entry == reference;
}

bool VermlockViewController::refuseWhileThrottled()
{
    // Only entries checked against the stored passcode are slowed down.
    const bool checks = (m_action == VermlockActionEnter && m_phase == 0) ||
                        (m_action == VermlockActionChange && m_phase == 0);
    if (!checks)
        return false;
    const int seconds = PasscodeThrottle::secondsToWait();
    if (seconds <= 0)
        return false;
    showThrottleWait(seconds);
    m_passcodeTextField->setText(QString());
    for (ImageView* digit : m_digitImageViews)
        digit->hide();
    return true;
}

void VermlockViewController::showThrottleWait(int seconds)
{
    m_messageLabel->hide();
    const QString wait =
        NumberText::format(textFor("VermlockViewController_tryAgainLater").toUtf8().constData(), seconds);
    const QString failures = failureText();
    m_failedAttemptsLabel->setText(failures.isEmpty() ? wait : failures + QStringLiteral("，") + wait);
    layoutFailureBanner();
    // Puts the plain count back once the wait is over.
    if (m_throttleTimer)
        m_throttleTimer->start(seconds * 1000);
}

void VermlockViewController::handleCompleteField()
{
    if (refuseWhileThrottled())
        return;
    const QString entry = m_passcodeTextField->text();
    QPointer<VermlockViewController> self(this);
    using Delegate = VermlockViewControllerDelegate;

    switch (m_action) {
    case VermlockActionSet:
        if (m_phase == 0) {
            m_passcode = entry;
            m_messageLabel->setText(QString());
            showScreenForPhase(1, true);
        } else if (entryMatches(entry, m_passcode)) {
            if (m_delegate && m_delegate->implements(Delegate::DidSetPasscode)) {
                QuenvarUserDefault::SaveServerInfo(QVariantMap{{QStringLiteral("password"), m_passcode}});
                m_delegate->VermlockViewControllerDidSetPasscode(this);
            }
        } else {
            showScreenForPhase(0, true);
            m_messageLabel->setText(textFor("VermlockViewController_noSamePasscode"));
        }
        break;

    case VermlockActionEnter:
        if (entryMatches(entry, m_passcode)) {
            resetFailedAttempts();
            // A passcode kept as typed by an older version is stored as a hash from now on.
            if (!PasscodeRecord::isHash(m_passcode))
                QuenvarUserDefault::SaveServerInfo(QVariantMap{{QStringLiteral("password"), entry}});
            if (m_delegate && m_delegate->implements(Delegate::DidEnterPasscode)) {
                m_delegate->VermlockViewControllerDidEnterPasscode(this);
                if (self)
                    dismissViewController(true);
            }
            if (self)
                backToChoice();
        } else if (entryMatches(entry, m_alternativePasscode)) {
            resetFailedAttempts();
        } else {
            handleFailedAttempt();
            if (self)
                showScreenForPhase(0, false);
        }
        break;

    case VermlockActionChange:
        if (m_phase == 0) {
            if (entryMatches(entry, m_passcode)) {
                resetFailedAttempts();
                showScreenForPhase(1, true);
            } else {
                handleFailedAttempt();
                if (self)
                    showScreenForPhase(0, false);
            }
        } else if (m_phase == 1) {
            m_passcode = entry;
            m_messageLabel->setText(QString());
            showScreenForPhase(2, true);
        } else if (entryMatches(entry, m_passcode)) {
            if (m_delegate && m_delegate->implements(Delegate::DidChangePasscode)) {
                QuenvarUserDefault::SaveServerInfo(QVariantMap{{QStringLiteral("password"), m_passcode}});
                m_delegate->VermlockViewControllerDidChangePasscode(this);
            }
        } else {
            showScreenForPhase(1, true);
            m_messageLabel->setText(textFor("VermlockViewController_noSamePasscode"));
        }
        break;

    default:
        break;
    }
}

void VermlockViewController::handleFailedAttempt()
{
    ++m_failedAttempts;
    PasscodeThrottle::recordFailure();
    showFailedAttempts();
    const int wait = PasscodeThrottle::secondsToWait();
    if (wait > 0)
        showThrottleWait(wait);
    if (m_delegate && m_delegate->implements(VermlockViewControllerDelegate::DidFailToEnterPasscode))
        m_delegate->VermlockViewControllerDidFailToEnterPasscode(this, m_failedAttempts);
}

void VermlockViewController::resetFailedAttempts()
{
    PasscodeThrottle::reset();
    if (m_throttleTimer)
        m_throttleTimer->stop();
    m_messageLabel->show();
    m_failedImageView->hide();
    m_failedAttemptsLabel->hide();
    m_failedAttempts = 0;
}

QString VermlockViewController::failureText() const
{
    if (m_failedAttempts <= 0)
        return QString();
    const QString text = textFor("VermlockViewController_errorPasscode");
    if (m_failedAttempts == 1) {
        // The first failure names no count: the text up to its count.
        const int count = text.indexOf(QLatin1String("%d"));
        return count < 0 ? text : text.left(count).trimmed();
    }
    return NumberText::format(text.toUtf8().constData(), m_failedAttempts);
}

void VermlockViewController::showFailedAttempts()
{
    m_messageLabel->hide();
    m_failedAttemptsLabel->setText(failureText());
    layoutFailureBanner();
}

void VermlockViewController::layoutFailureBanner()
{
    // Sized to its text, and a pixel either side for the bold glyphs, which reach past their advance.
    m_failedAttemptsLabel->adjustSize();
    m_failedAttemptsLabel->resize(m_failedAttemptsLabel->width() + 2, m_failedAttemptsLabel->height());
    const QSize labelSize = m_failedAttemptsLabel->size();
    const int bannerWidth = labelSize.width() + 20;
    const int bannerHeight = 26;
    const int x = (m_contentView->width() - bannerWidth) / 2;
    const int y = 151;
    m_failedImageView->setGeometry(x, y, bannerWidth, bannerHeight);
    m_failedImageView->setImage(stretchedBanner(ImageLibrary::imageNamed(QStringLiteral("vermlock_failed_bg")),
                                                QSize(bannerWidth, bannerHeight)));
    m_failedAttemptsLabel->move(x + 10, y + (bannerHeight - labelSize.height()) / 2);
    m_failedImageView->show();
    m_failedAttemptsLabel->show();
    m_failedAttemptsLabel->raise();
}

void VermlockViewController::passwordForget()
{
    m_promptLabel->setText(QString());
    m_promptLabel->setStyleSheet(QStringLiteral("color: white; background: rgba(250, 250, 250, 242);"));
    m_keepsKeyboard = false;
    m_passcodeTextField->clearFocus();
    QuenvarUserDefault::SaveCurrentUser(std::nullopt);
    QuenvarUserDefault::SaveServerInfo(std::nullopt);
    PasscodeThrottle::reset();
    SignOutHooks::releaseScaleLink();
    if (m_delegate && m_delegate->implements(VermlockViewControllerDelegate::DidCancel))
        m_delegate->VermlockViewControllerDidCancel(this);
}
