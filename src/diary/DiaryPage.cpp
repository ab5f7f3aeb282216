#include "diary/DiaryPage.h"

#include "platform/foundation/UserDefaults.h"
#include "platform/kit/BarButtonItem.h"
#include "platform/kit/Button.h"
#include "platform/kit/NavigationItem.h"
#include "platform/kit/ScreenProfile.h"
#include "platform/kit/TextView.h"
#include "platform/kit/Transition.h"
#include "platform/kit/ViewController.h"
#include "store/QuenvarUserDefault.h"
#include "ui/AppFont.h"
#include "ui/BarButtonItemFactory.h"
#include "ui/CommonHelp.h"
#include "ui/Localizable.h"
#include "ui/ThemeColor.h"

#include <QPointer>

namespace DiaryPage {

void setBackground(ViewController* page)
{
    QPalette palette = page->palette();
    palette.setColor(QPalette::Window, QColor(250, 250, 250));
    page->setPalette(palette);
    page->setAutoFillBackground(true);
}

void setBackItem(ViewController* page, std::function<void()> action)
{
    page->navigationItem()->setLeftBarButtonItem(
        BarButtonItemFactory::barButtonItemWithImageName(QStringLiteral("navigationBar_leftItem.png"), page, std::move(action)));
}

Button* setTextItem(ViewController* page, const QString& text, std::function<void()> action)
{
    auto* button = new Button;
    button->resize(40, 40);
    button->setTitle(text);
    button->setTitleColor(Qt::white);
    button->setTitleFont(AppFont::font(16));
    QPointer<ViewController> guarded(page);
    QObject::connect(button, &Button::clicked, page, [guarded, action] {
        if (guarded)
            action();
    });
    page->navigationItem()->setRightBarButtonItem(new BarButtonItem(button, page));
    return button;
}

void styleTextView(TextView* textView)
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

QWidget* addKeyboardBar(QWidget* page, std::function<void()> dismiss)
{
    QWidget* bar = CommonHelp::createViewWithFrame(QRectF(0, 0, 320, 30), Qt::white, page);
    bar->setObjectName(QStringLiteral("keyboardBar"));
    Button* button = CommonHelp::createButtonWithFrameAndImageName(
        QRectF(276, 0, 44, 30), QStringLiteral("moodDiary_dismissKeyBoard.png"), std::move(dismiss), page, bar);
    button->setObjectName(QStringLiteral("dismissKeyboardButton"));
    bar->hide();
    return bar;
}

void animateFrame(QWidget* widget, const QRect& frame)
{
    Transition::animate(widget, "geometry", frame, Transition::duration(250));
}

bool isDiaryDownloadBusy()
{
    const QString uid = QuenvarUserDefault::GetCurrentUserInfo().value(QStringLiteral("serverID")).toString();
    const UserDefaults& defaults = UserDefaults::standard();
    return defaults.boolForKey(QStringLiteral("isDownloadingMoodDiary") + uid)
           || defaults.boolForKey(QStringLiteral("isSavingMoodDiary") + uid);
}

int screenHeight()
{
    return ScreenProfile::height();
}

QString text(const QString& key)
{
    return Localizable::text(key);
}

} // namespace DiaryPage
