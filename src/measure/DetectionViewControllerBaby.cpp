// The measuring screen's baby clothes-weight buttons and their editor.
#include "measure/DetectionViewController.h"

#include "measure/BabyClothesEditorView.h"
#include "measure/BabyClothesRules.h"
#include "measure/BabyModelManager.h"
#include "platform/kit/Button.h"
#include "platform/kit/ImageView.h"
#include "platform/kit/ScreenProfile.h"
#include "platform/kit/TopLayer.h"
#include "store/QuenvarUserDefault.h"
#include "ui/AppFont.h"
#include "ui/ImageLibrary.h"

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
            auto* title = new QLabel(button);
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
    auto* editor = new BabyClothesEditorView(storedWeights(), ScreenProfile::isFourInch(), window());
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
