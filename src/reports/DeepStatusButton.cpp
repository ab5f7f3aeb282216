#include "reports/DeepStatusButton.h"

#include "platform/kit/ImageView.h"
#include "platform/kit/Label.h"
#include "ui/AppFont.h"
#include "ui/ImageHelpers.h"
#include "ui/ImageLibrary.h"

#include <QLabel>

DeepStatusButton::DeepStatusButton(const QString& lowWord, const QString& highWord, QWidget* parent)
    : QWidget(parent), m_lowWord(lowWord), m_highWord(highWord)
{
    m_disc = new ImageView(ImageLibrary::imageNamed(QStringLiteral("deepinReport_nutrition_level.png")), this);
    m_disc->setObjectName(QStringLiteral("statusDisc"));
    m_disc->setContentMode(ImageView::ContentMode::AspectFit);
    m_title = new Label(this);
    m_title->setObjectName(QStringLiteral("statusTitle"));
    m_title->setAlignment(Qt::AlignCenter);
    m_title->setFont(AppFont::font(13));
    QPalette colors = m_title->palette();
    colors.setColor(QPalette::WindowText, Qt::white);
    m_title->setPalette(colors);
}

void DeepStatusButton::resizeEvent(QResizeEvent*)
{
    // The disc keeps 3 points clear of either side; the word lies over it.
    m_disc->setGeometry(3, 0, qMax(0, width() - 6), height());
    m_title->setGeometry(rect());
}

QString DeepStatusButton::title() const
{
    return m_title->text();
}

void DeepStatusButton::setStatus(int type)
{
    m_title->setFont(AppFont::font(11));
    const QImage disc = ImageLibrary::imageNamed(QStringLiteral("deepinReport_nutrition_level.png"));
    if (type == 2) {
        m_title->setText(m_highWord);
        m_disc->setImage(ImageHelpers::imageWithTintColor(disc, QColor(212, 41, 51)));
    } else if (type == 1) {
        m_title->setText(QStringLiteral("正常"));
        m_disc->setImage(ImageHelpers::imageWithTintColor(disc, QColor(99, 201, 23)));
    } else if (type == 0) {
        m_title->setText(m_lowWord);
    }
}
