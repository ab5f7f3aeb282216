#include "measure/VisitorViewController.h"

#include "body/VisitorProfile.h"
#include "measure/ManualEntryViewController.h"
#include "ui/PageBackground.h"
#include "ui/ProfileValuePickers.h"
#include "platform/kit/Button.h"
#include "platform/kit/ImageView.h"
#include "platform/kit/NavigationController.h"
#include "platform/kit/NavigationItem.h"
#include "platform/kit/ScreenProfile.h"
#include "store/QuenvarUserDefault.h"
#include "ui/AppFont.h"
#include "ui/BarButtonItemFactory.h"
#include "ui/CommonHelp.h"
#include "ui/Destinations.h"
#include "ui/ImageHelpers.h"
#include "ui/ImageLibrary.h"

#include <QLabel>

VisitorViewController::VisitorViewController(QWidget* parent) : QuenvarBaseViewController(parent)
{
    setObjectName(QStringLiteral("VisitorViewController"));
    setTitle(QStringLiteral("访客"));
    PageBackground::fill(this);
}

void VisitorViewController::viewDidLoad()
{
    QuenvarBaseViewController::viewDidLoad();
    navigationItem()->setLeftBarButtonItem(BarButtonItemFactory::barButtonItemWithImageName(
        QStringLiteral("navigationBar_leftItem.png"), this, [this] { back(); }));

    ProfileValuePickers::Member member;
    member.heightMember = [] { return ProfilePickerRules::HeightMember::Visitor; };
    member.look = ProfileValuePickers::Look::Visitor;
    m_pickers = new ProfileValuePickers(this, member);

    const int H = ScreenProfile::height();
    CommonHelp::createImageViewWithFrame(QRectF((320 - 69) / 2.0, 0.03 * H, 69, 69), QStringLiteral("about_logo.png"),
                                         this);
    const struct
    {
        qreal y;
        const char* icon;
        const char* placeholder;
        const char* name;
        void (ProfileValuePickers::*tapped)();
    } rows[] = {
        {0.20, "register_birthday.png", "生日", "birthday", &ProfileValuePickers::tapBirthday},
        {0.30, "register_shengao.png", "身高", "height", &ProfileValuePickers::tapHeight},
        {0.40, "register_waistHipRatio.png", "腰臀比(可选)", "waistHip", &ProfileValuePickers::tapWaistHipRatio},
    };
    QLabel* labels[3] = {};
    for (int i = 0; i < 3; ++i) {
        const auto& row = rows[i];
        const int y = int(row.y * H);
        const QString name = QString::fromLatin1(row.name);
        ImageView* icon = CommonHelp::createImageViewWithFrame(QRectF(30, y + 8, 24, 24),
                                                               QString::fromLatin1(row.icon), this);
        if (i == 0)
            icon->setImage(ImageHelpers::imageWithTintColor(ImageLibrary::imageNamed(QString::fromLatin1(row.icon)),
                                                            ProfileValuePickers::themeColor()));
        labels[i] = CommonHelp::createLabelWithFrame(QRectF(70, y, 200, 40), QString::fromUtf8(row.placeholder),
                                                     QColor(170, 170, 170), AppFont::font(17), this);
        labels[i]->setObjectName(name + QStringLiteral("Label"));
        CommonHelp::createViewWithFrame(QRectF(30, y + 40, 260, 1), QColor(220, 220, 220), this);
        // Called on a captured pointer, not on the member: GCC 12's vptr sanitizer evaluates
        // `(m_pickers->*tapped)` wrongly for a non-virtual function and stops the sanitizer build.
        const auto tapped = row.tapped;
        ProfileValuePickers* pickers = m_pickers;
        Button* button = CommonHelp::createButtonWithFrameAndImageName(
            QRectF(20, y, 250, 40), QString(), [pickers, tapped] { (pickers->*tapped)(); }, this, this);
        button->setObjectName(name + QStringLiteral("Row"));
    }
    m_pickers->setValueLabels(labels[0], labels[1], labels[2]);
    Button* explainMark = CommonHelp::createButtonWithFrameAndImageName(
        QRectF(270, int(0.40 * H) + 10, 20, 20), QStringLiteral("common_explainSign.png"),
        [this] { waistHipRatioExplainButtonClick2(); }, this, this);
    explainMark->setObjectName(QStringLiteral("waistHipRatioExplainButton"));

    m_pickers->createSexSelector(this, QRect(40, int(0.52 * H), 240, 90));

    Button* sure = CommonHelp::createButtonWithFrameAndImageName(
        QRectF(40, int(0.74 * H), 240, 40), QString(), [this] { sureButtonClicked(); }, this, this);
    sure->setObjectName(QStringLiteral("sureButton"));
    sure->setTitle(QStringLiteral("确定"));
    sure->setTitleColor(Qt::white);
    sure->setTitleFont(AppFont::font(18));
    sure->setBackgroundImage(
        ImageHelpers::imageWithTintColor(ImageLibrary::imageNamed(QStringLiteral("register_conform.png")), ProfileValuePickers::themeColor()));
}

void VisitorViewController::back()
{
    if (NavigationController* navigation = navigationController())
        navigation->popViewController(true);
}

void VisitorViewController::waistHipRatioExplainButtonClick2()
{
    if (ViewController* page = Destinations::waistHipRatioExplanation.make())
        if (NavigationController* navigation = navigationController())
            navigation->pushViewController(page, true);
}

void VisitorViewController::sureButtonClicked()
{
    const ProfileValuePickers& chosen = *m_pickers;
    const QString refusal = VisitorProfile::refusal(chosen._birthday, chosen._height, chosen.sex);
    if (!refusal.isEmpty()) {
        CommonHelp::alertWithMessage(refusal);
        return;
    }
    QuenvarUserDefault::SaveVistorUser(
        VisitorProfile::make(chosen._birthday, chosen._height, chosen.sex, chosen._waist, chosen._hip));
    // The measuring screen must not show the previous guest's result.
    QuenvarUserDefault::SaveVistorData(std::nullopt);
    if (NavigationController* navigation = navigationController())
        navigation->popToRootViewController(true);
}
