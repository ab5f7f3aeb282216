#include "diary/DiaryKeyboardRoom.h"

#include "diary/DiaryChoiceBar.h"
#include "platform/kit/Button.h"
#include "platform/kit/Transition.h"
#include "ui/CommonHelp.h"

namespace {
const int kRaise = 85;
const int kChoiceBarTop = 10;
const int kTextBlockTop = 85;
const int kBarHeight = 30;
} // namespace

QWidget* DiaryKeyboardRoom::addBar(QWidget* page, std::function<void()> dismiss)
{
    QWidget* bar = CommonHelp::createViewWithFrame(QRectF(0, 0, 320, kBarHeight), Qt::white, page);
    bar->setObjectName(QStringLiteral("keyboardBar"));
    Button* button = CommonHelp::createButtonWithFrameAndImageName(
        QRectF(276, 0, 44, kBarHeight), QStringLiteral("moodDiary_dismissKeyBoard.png"), std::move(dismiss), page, bar);
    button->setObjectName(QStringLiteral("dismissKeyboardButton"));
    bar->hide();
    return bar;
}

void DiaryKeyboardRoom::arrange(bool raised, QWidget* choiceBar, QWidget* textBlock, int blockHeight, QWidget* textView,
                                int textHeight, QWidget* keyboardBar)
{
    const int shift = raised ? -kRaise : 0;
    const int duration = Transition::duration(250);
    Transition::animate(choiceBar, "geometry", QRect(0, kChoiceBarTop + shift, 320, DiaryChoiceBar::height), duration);
    Transition::animate(textBlock, "geometry", QRect(0, kTextBlockTop + shift, 320, blockHeight), duration);
    Transition::animate(textView, "geometry", QRect(0, 0, 320, textHeight), duration);
    keyboardBar->setGeometry(0, kTextBlockTop + shift + textHeight, 320, kBarHeight);
    keyboardBar->setVisible(raised);
    if (raised)
        keyboardBar->raise();
}
