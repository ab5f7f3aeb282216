#include "diary/DiaryTextStyle.h"

#include "platform/kit/TextView.h"
#include "ui/ThemeColor.h"

void DiaryTextStyle::apply(TextView* textView)
{
    QFont font = textView->font();
    font.setPixelSize(20);
    textView->setFont(font);
    textView->setStyleSheet(QStringLiteral("TextView { background: transparent; border: none; color: black; }"));
    QPalette palette = textView->palette();
    palette.setColor(QPalette::Highlight, ThemeColor::gloablTextColor());
    textView->setPalette(palette);
    textView->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    textView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}
