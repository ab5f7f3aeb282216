#include "diary/DiaryChoiceBar.h"

#include "platform/kit/Button.h"
#include "ui/CommonHelp.h"

DiaryChoiceBar::DiaryChoiceBar(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("choiceBar"));
    setGeometry(0, 10, 320, height);
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Qt::white);
    setPalette(palette);
    CommonHelp::createViewWithFrame(QRectF(0, 58, 320, 1), QColor(179, 179, 179), this);
    static const char* const names[] = {"moodCell", "weatherCell", "thirdCell", "fourthCell"};
    for (int i = 0; i < 4; ++i) {
        m_cells[i] = new Button(this);
        m_cells[i]->setObjectName(QString::fromLatin1(names[i]));
        m_cells[i]->setGeometry(80 * i, 0, 80, 58);
        m_cells[i]->setImageContentMode(ImageView::ContentMode::Center);
        if (i > 0)
            CommonHelp::createViewWithFrame(QRectF(80 * i - 1, 3, 2, 53), QColor(223, 223, 223), this);
    }
}
