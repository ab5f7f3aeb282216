#include "diary/BabyMeasurementCard.h"

#include "body/CommonHelpBaby.h"
#include "platform/foundation/AppHome.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/NumberText.h"
#include "platform/kit/ImageView.h"
#include "platform/kit/ScreenProfile.h"
#include "platform/kit/Transition.h"
#include "platform/kit/ViewAnimation.h"
#include "ui/AppFont.h"
#include "ui/CommonHelp.h"
#include "ui/ImageLibrary.h"
#include "ui/Localizable.h"
#include "ui/ThemeColor.h"

#include <QLabel>
#include <QMouseEvent>

namespace {

QImage avatarOf(const QVariantMap& user)
{
    const QString avatar = user.value(QStringLiteral("avatar")).toString();
    if (!avatar.isEmpty() && !avatar.startsWith(QLatin1String("http"))) {
        const QImage picture(AppHome::documentFilePath(avatar));
        if (!picture.isNull())
            return picture;
    }
    return ImageLibrary::imageNamed(user.value(QStringLiteral("gender")).toString() == QLatin1String("1")
                                        ? QStringLiteral("common_headPortrait_male.png")
                                        : QStringLiteral("common_headPortrait_female.png"));
}
} // namespace

QString BabyMeasurementCard::ageText(const QString& birthday, const QString& today)
{
    const QString text = Localizable::text(QStringLiteral("EditDiaryViewController_age"))
                         + QString::number(CommonHelp::getBabyMonthAgeWithBirthday(birthday, today))
                         + Localizable::text(QStringLiteral("EditDiaryViewController_month"));
    return text == Localizable::text(QStringLiteral("EditDiaryViewController_ageis0")) ? Localizable::text(QStringLiteral("EditDiaryViewController_ageis1")) : text;
}

BabyMeasurementCard::BabyMeasurementCard(const QVariantMap& measurement, const QVariantMap& currentUser, QWidget* cover)
    : QWidget(cover)
{
    setObjectName(QStringLiteral("babyCardBackdrop"));
    setGeometry(0, 0, 320, ScreenProfile::height());
    const QColor theme = ThemeColor::gloablTextColor();

    auto* card = new ImageView(this);
    card->setObjectName(QStringLiteral("babyCard"));
    card->setGeometry(QRectF(47.5, ScreenProfile::height() / 2.0, 225, 102).toRect());
    card->setBackgroundColor(Qt::white);
    card->setCornerRadius(5);
    card->setBorderWidth(1);
    card->setBorderColor(theme);

    QWidget* panel = CommonHelp::createViewWithFrame(QRectF(1, 1, 85, 100), theme, card);
    ImageView* avatar = CommonHelp::createImageViewWithFrame(QRectF(17.5, 10, 50, 50), QString(), panel);
    avatar->setImage(avatarOf(currentUser));
    avatar->setContentMode(ImageView::ContentMode::AspectFill);
    QLabel* name = CommonHelp::createLabelWithFrame(QRectF(0, 70, 85, 20), currentUser.value(QStringLiteral("nick_name")).toString(),
                                                    Qt::white, AppFont::font(15), panel);
    name->setAlignment(Qt::AlignCenter);

    QWidget* values = CommonHelp::createViewWithFrame(QRectF(86, 0, 138, 102), Qt::transparent, card);
    const QString today = Clock::today().toString(QStringLiteral("yyyy-MM-dd"));
    const QStringList lines{
        ageText(measurement.value(QStringLiteral("birthday")).toString(), today),
        Localizable::text(QStringLiteral("EditDiaryViewController_height"))
            + NumberText::integer(NumberText::integerValue(measurement.value(QStringLiteral("height")).toString())) + QStringLiteral("cm"),
        Localizable::text(QStringLiteral("EditDiaryViewController_weight"))
            + NumberText::oneDecimal(NumberText::doubleValue(measurement.value(QStringLiteral("weight")).toString()))
            + QStringLiteral("kg"),
    };
    static const char* const names[] = {"babyAgeLabel", "babyHeightLabel", "babyWeightLabel"};
    for (int i = 0; i < 3; ++i) {
        QLabel* label = CommonHelp::createLabelWithFrame(QRectF(12, 15 + 25 * i, 122, 20), lines.at(i), theme, AppFont::font(15), values);
        label->setObjectName(QString::fromLatin1(names[i]));
    }
    show();
    raise();
    if (Transition::animationsEnabled()) {
        ViewAnimation::setAlpha(card, 0);
        ViewAnimation::animateAlpha(card, 1, 500);
    }
}

void BabyMeasurementCard::mousePressEvent(QMouseEvent* event)
{
    event->accept();
}

void BabyMeasurementCard::mouseReleaseEvent(QMouseEvent* event)
{
    if (rect().contains(event->position().toPoint()))
        deleteLater();
}
