#include "app/LockViewController.h"

#include "app/AppDelegate.h"
#include "ui/ImageHelpers.h"
#include "app/VermlockViewController.h"
#include "platform/kit/AlertView.h"
#include "platform/kit/ImageView.h"
#include "platform/kit/NavigationController.h"
#include "platform/kit/NavigationItem.h"
#include "platform/kit/Switch.h"
#include "platform/kit/ViewAnimation.h"
#include "store/QuenvarUserDefault.h"
#include "ui/AppFont.h"
#include "ui/BarButtonItemFactory.h"
#include "ui/CommonHelp.h"
#include "ui/Localizable.h"
#include "ui/PageBackground.h"

#include <QLabel>

LockViewController::LockViewController(QWidget* parent) : QuenvarBaseViewController(parent)
{
    setObjectName(QStringLiteral("lockViewController"));
}

void LockViewController::viewDidLoad()
{
    QuenvarBaseViewController::viewDidLoad();
    addView();
}

void LockViewController::viewWillAppear(bool animated)
{
    QuenvarBaseViewController::viewWillAppear(animated);
    passcodeExistsInKeychain();
}

void LockViewController::addView()
{
    if (NavigationController* navigation = navigationController())
        navigation->interactivePopGestureRecognizer()->setEnabled(false);
    setTitle(Localizable::text(QStringLiteral("LockViewController_title"), QString()));
    navigationItem()->setLeftBarButtonItem(BarButtonItemFactory::barButtonItemWithImageName(
        QStringLiteral("navigationBar_leftItem.png"), this, [this] { backToChoice(); }));
    PageBackground::fill(this);

    const QColor theme = AppDelegate::sharedAppDelegate()->gloablTextColor();
    ImageView* lock =
        CommonHelp::createImageViewWithFrame(QRectF(113, 50, 93, 124), QStringLiteral("passwordLock"), this);
    lock->setObjectName(QStringLiteral("passwordLock"));
    lock->setImage(ImageHelpers::imageWithLuminosityColor(lock->image(), theme));
    CommonHelp::createImageViewWithFrame(QRectF(21, 204, 277, 53), QStringLiteral("passwordLock_description"), this)
        ->setObjectName(QStringLiteral("passwordLockDescription"));

    m_passwordView = new QWidget(this);
    m_passwordView->setObjectName(QStringLiteral("passwordView"));
    m_passwordView->setAttribute(Qt::WA_StyledBackground);
    m_passwordView->setStyleSheet(
        QStringLiteral("#passwordView { background: white; border: 1px solid white; border-radius: 5px; }"));
    m_passwordView->setGeometry(5, 274, 320, 50);
    m_passwordView->show();

    QLabel* label = CommonHelp::createLabelWithFrame(QRectF(15, 0, 220, 50), QString(), Qt::black,
                                                     AppFont::font(17), m_passwordView);
    label->setText(Localizable::text(QStringLiteral("LockViewController_doOpen"), QString()));

    m_simpleSwitch = new Switch(m_passwordView);
    m_simpleSwitch->setObjectName(QStringLiteral("simpleSwitch"));
    m_simpleSwitch->move(240, 10);
    m_simpleSwitch->show();
    connect(m_simpleSwitch, &Switch::valueChanged, this, &LockViewController::passwordSwitchChanged);
}

bool LockViewController::passcodeExistsInKeychain()
{
    const bool exists = QuenvarUserDefault::passcodeExistsInKeychain();
    if (m_simpleSwitch)
        m_simpleSwitch->setOn(exists);
    return exists;
}

void LockViewController::passwordSwitchChanged(bool on)
{
    ViewAnimation::setAlpha(m_passwordView, on ? 1.0 : 0.7);
    if (on)
        setPasscode();
    else
        deletePasscode();
}

void LockViewController::setPasscode()
{
    auto* screen = new VermlockViewController(VermlockActionSet);
    screen->setDelegate(this);
    screen->setSimple(true);
    if (NavigationController* navigation = navigationController())
        navigation->pushViewController(screen, false);
    else
        screen->deleteLater();
}

void LockViewController::deletePasscode()
{
    QuenvarUserDefault::SaveServerInfo(std::nullopt);
}

void LockViewController::backToChoice()
{
    if (NavigationController* navigation = navigationController())
        navigation->popViewController(true);
}

int LockViewController::implementedCallbacks() const
{
    return DidSetPasscode | DidChangePasscode | DidCancel | DidEnterPasscode;
}

void LockViewController::popPasscodeScreen()
{
    if (NavigationController* navigation = navigationController())
        navigation->popToViewController(this, false);
}

void LockViewController::VermlockViewControllerDidSetPasscode(VermlockViewController*)
{
    popPasscodeScreen();
    m_simpleSwitch->setOn(true);
}

void LockViewController::VermlockViewControllerDidChangePasscode(VermlockViewController* screen)
{
    VermlockViewControllerDidSetPasscode(screen);
}

void LockViewController::VermlockViewControllerDidCancel(VermlockViewController*)
{
    popPasscodeScreen();
    m_simpleSwitch->setOn(false);
}

void LockViewController::VermlockViewControllerDidEnterPasscode(VermlockViewController*)
{
    popPasscodeScreen();
    (new AlertView(QString(), QStringLiteral("Passcode entered correctly"), QStringLiteral("OK"), {}))->show();
}
