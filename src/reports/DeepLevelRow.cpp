#include "reports/DeepLevelRow.h"

#include "platform/kit/Button.h"
#include "platform/kit/ImageView.h"
#include "ui/AppFont.h"
#include "ui/CommonHelp.h"
#include "ui/ImageHelpers.h"
#include "ui/ImageLibrary.h"

#include <QLabel>

DeepLevelRow::DeepLevelRow(const QString& title, const QStringList& levels, const QRect& frame, QWidget* parent)
    : QWidget(parent)
{
    setGeometry(frame.x(), frame.y(), frame.width(), 40 + 2 + 13);
    const QImage disc = ImageLibrary::imageNamed(QStringLiteral("deepinReport_nutrition_level.png"));
    const QImage selected[] = {disc, ImageHelpers::imageWithTintColor(disc, QColor(99, 201, 23)),
                               ImageHelpers::imageWithTintColor(disc, QColor(212, 41, 51))};
    for (int i = 0; i < levels.size(); ++i) {
        auto* button = new Button(this);
        button->setObjectName(QStringLiteral("levelButton%1").arg(i));
        button->setGeometry(80 + 50 * i, 0, 40, 40);
        button->setBackgroundImage(ImageLibrary::imageNamed(QStringLiteral("deepinReport_nutrition_level_normal.png")));
        if (i < 3)
            button->setBackgroundImage(selected[i], Button::State::Selected);
        button->setAttribute(Qt::WA_TransparentForMouseEvents);
        m_buttons.append(button);
    }
    for (int i = 0; i < levels.size(); ++i) {
        const QRect at = m_buttons.at(i)->geometry();
        ImageView* shape = CommonHelp::createImageViewWithFrame(QRectF(at.adjusted(5, 5, -5, -5)),
                                                               QStringLiteral("deepinReport_fat_hip_level_%1").arg(i), this);
        shape->setObjectName(QStringLiteral("levelShape%1").arg(i));
        shape->setContentMode(ImageView::ContentMode::AspectFit);
        QLabel* caption = CommonHelp::createLabelWithFrame(QRectF(at.x(), at.bottom() + 1 + 2, at.width(), 13),
                                                           levels.at(i), Qt::black, AppFont::font(11), this);
        caption->setObjectName(QStringLiteral("levelCaption"));
        caption->setAlignment(Qt::AlignCenter);
    }
    const int titleWidth = m_buttons.isEmpty() ? 80 : m_buttons.last()->x();
    QLabel* titleLabel = CommonHelp::createLabelWithFrame(QRectF(0, 0, titleWidth, 40), title, Qt::black,
                                                          AppFont::font(13), this);
    titleLabel->setObjectName(QStringLiteral("levelTitle"));
}

void DeepLevelRow::setLevel(int level)
{
    if (level >= 0 && level < m_buttons.size())
        m_buttons.at(level)->setSelectedState(true);
}
