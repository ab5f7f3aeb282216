// The measuring screen's baby clothes-weight buttons and their editor.
#include "measure/DetectionViewController.h"

#include "body/BabyGrowthStandard.h"
#include "body/CommonHelpBaby.h"
#include "measure/BabyClothesEditorView.h"
#include "measure/BabyClothesRules.h"
#include "measure/BabyModelManager.h"
#include "platform/foundation/NumberText.h"
#include "platform/kit/Button.h"
#include "platform/kit/ImageView.h"
#include "platform/kit/Label.h"
#include "platform/kit/ScreenProfile.h"
#include "platform/kit/TopLayer.h"
#include "store/QuenvarUserDefault.h"
#include "ui/AppFont.h"
#include "ui/CommonHelp.h"
#include "ui/ImageLibrary.h"
#include "ui/Localizable.h"
#include "ui/ThemeColor.h"

#include <QLabel>

namespace {
struct Piece
{
    const char* key;
    const char* image;
    QColor colour;
    double centreX;
};
const Piece kPieces[3] = {{"babyClothesWeight", "detection_baby_clothes.png", QColor(104, 196, 240), 50},
                          {"babyTrousersWeight", "detection_baby_trousers.png", QColor(237, 200, 85), 160},
                          {"babyShoesWeight", "detection_baby_shoes.png", QColor(212, 103, 149), 270}};

QVariantMap storedWeights()
{
    const QString key = BabyModelManager::fileKeyForBaby(QuenvarUserDefault::GetCurrentUserInfo());
    return BabyModelManager().getBabyClothesAndShoesWeightWithCurrentBabyServerID(key).value_or(QVariantMap());
}
} // namespace

QList<Button*> DetectionViewController::babyClothesButtons() const
{
    QList<Button*> buttons;
    for (Button* b : m_babyClothesButtons)
        if (b)
            buttons << b;
    return buttons;
}

void DetectionViewController::addBabyPatternThreeImageView()
{
    const bool tall = ScreenProfile::isFourInch();
    const double centreY = (tall ? 0.44 * 568 : 0.4 * 480) + 59 / 2.0;
    for (int i = 0; i < 3; ++i) {
        if (!m_babyClothesButtons[i]) {
            // Picture above the weight; never dimmed when pressed.
            auto* button = new Button(this);
            button->setObjectName(QStringLiteral("babyClothesButton%1").arg(i));
            button->setGeometry(QRectF(kPieces[i].centreX - 30, centreY - 30, 60, 60).toRect());
            button->setAdjustsImageWhenHighlighted(false);
            auto* picture = new ImageView(ImageLibrary::imageNamed(QString::fromLatin1(kPieces[i].image)), button);
            picture->setContentMode(ImageView::ContentMode::AspectFit);
            picture->setGeometry(0, 5, 60, 36);
            picture->setAttribute(Qt::WA_TransparentForMouseEvents);
            auto* title = new Label(button);
            title->setObjectName(QStringLiteral("title"));
            title->setGeometry(0, 38, 60, 24);
            title->setAlignment(Qt::AlignCenter);
            title->setFont(AppFont::font(15));
            title->setStyleSheet(QStringLiteral("color: %1;").arg(kPieces[i].colour.name()));
            title->setAttribute(Qt::WA_TransparentForMouseEvents);
            connect(button, &Button::clicked, this, &DetectionViewController::changeBabyClothesAndShoesWeight);
            m_babyClothesButtons[i] = button;
        }
        m_babyClothesButtons[i]->show();
        m_babyClothesButtons[i]->raise();
    }
    refreshBabyClothesTitles();
}

void DetectionViewController::refreshBabyClothesTitles()
{
    const QVariantMap stored = storedWeights();
    for (int i = 0; i < 3; ++i)
        if (m_babyClothesButtons[i])
            m_babyClothesButtons[i]->findChild<QLabel*>(QStringLiteral("title"))
                ->setText(BabyClothesRules::buttonTitle(stored.value(QString::fromLatin1(kPieces[i].key))));
}

void DetectionViewController::changeBabyClothesAndShoesWeight()
{
    auto* editor = new BabyClothesEditorView(storedWeights(), window());
    TopLayer::place(editor);
    QPointer<DetectionViewController> self(this);
    editor->onConfirm = [self](const QVariantMap& weights) {
        BabyModelManager().savedBabyClothesAndShoesWeightWithWeightDictionary(
            weights, BabyModelManager::fileKeyForBaby(QuenvarUserDefault::GetCurrentUserInfo()));
        if (self)
            self->refreshBabyClothesTitles();
    };
    editor->show();
    editor->raise();
}

void DetectionViewController::addBabyStandardLabelsOnBabyStandardBackView()
{
    const bool tall = ScreenProfile::isFourInch();
    const double row = tall ? 568 * 0.65 : 480 * 0.62;
    QWidget* back = _babyStandardBackImageView;
    back->setGeometry(QRectF(12.5, row, 295, 63).toRect());
    const QColor theme = ThemeColor::gloablTextColor();
    back->setAttribute(Qt::WA_StyledBackground);
    back->setStyleSheet(QStringLiteral("#babyStandardBackImageView { background: %1; border-radius: 8px; }").arg(theme.name()));
    const char* headerKeys[3] = {"DetectionViewController_standandWeight", "DetectionViewController_standandHeight",
                                 "DetectionViewController_standandHead"};
    for (int i = 0; i < 3; ++i) {
        if (!m_babyStandardHeaders[i]) {
            QLabel* header = CommonHelp::createLabelWithFrame(QRectF(50 + 90 * i, row - 40, 65, 40),
                                                              Localizable::text(QString::fromLatin1(headerKeys[i])),
                                                              kPieces[i].colour, AppFont::font(16), this);
            header->setAlignment(Qt::AlignCenter);
            header->setWordWrap(true);
            header->setObjectName(QStringLiteral("babyStandardHeader%1").arg(i));
            m_babyStandardHeaders[i] = header;
        }
        m_babyStandardHeaders[i]->show();
    }
    // The eight labels are made anew for the user measured now.
    for (QLabel* old : back->findChildren<QLabel*>())
        delete old;
    const QVariantMap user = QuenvarUserDefault::GetCurrentUserInfo();
    const int m = CommonHelp::getBabyMonthAgeWithBirthday(user.value(QStringLiteral("birthday")).toString(),
                                                          CommonHelp::getTodayDateStr());
    const int sex = NumberText::intValue(user.value(QStringLiteral("gender")));
    const int n = m < 12 ? m + 1 : m + 3;
    const QString month = Localizable::text(QStringLiteral("ChartViewController_month"));
    QLabel* upper = CommonHelp::createLabelWithFrame(m < 10 ? QRectF(8, 0, 10, 30) : QRectF(5, 0, 15, 30),
                                                     m == 0 ? Localizable::text(QStringLiteral("DetectionViewController_born"))
                                                            : QString::number(m) + month,
                                                     Qt::white, AppFont::font(11), back);
    QLabel* lower = CommonHelp::createLabelWithFrame(n < 10 ? QRectF(8, 25, 10, 40) : QRectF(5, 25, 15, 40),
                                                     QString::number(n) + month, Qt::white, AppFont::font(11), back);
    for (QLabel* mark : {upper, lower}) {
        mark->setAlignment(Qt::AlignCenter);
        mark->setWordWrap(true);
    }
    upper->setObjectName(QStringLiteral("babyMonthUpper"));
    lower->setObjectName(QStringLiteral("babyMonthLower"));
    const int ages[2] = {m, n};
    for (int r = 0; r < 2; ++r) {
        const QString ranges[3] = {BabyGrowthStandard::getBabyWeightStandardWithMonthAge(ages[r], sex),
                                   BabyGrowthStandard::getBabyHeightStandardWithMonthAge(ages[r], sex),
                                   BabyGrowthStandard::getBabyHeadCircumferenceStandardWithMonthAge(ages[r], sex)};
        for (int c = 0; c < 3; ++c) {
            QLabel* range = CommonHelp::createLabelWithFrame(QRectF(23 + 90 * c, 30 * r, 90, 30), ranges[c],
                                                             kPieces[c].colour, AppFont::font(15), back);
            range->setAlignment(Qt::AlignCenter);
            range->setStyleSheet(QStringLiteral("color: white;"));
            range->setObjectName(QStringLiteral("babyRange%1%2").arg(r).arg(c));
        }
    }
}
