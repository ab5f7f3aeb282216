#include "diet/library/LibraryChrome.h"

#include "platform/kit/BarButtonItem.h"
#include "platform/kit/Button.h"
#include "platform/kit/ImageView.h"
#include "platform/kit/NavigationController.h"
#include "platform/kit/NavigationItem.h"
#include "platform/kit/ScreenProfile.h"
#include "platform/kit/TextField.h"
#include "ui/AppFont.h"
#include "ui/BarButtonItemFactory.h"
#include "ui/CommonHelp.h"
#include "ui/ImageLibrary.h"
#include "ui/ThemeColor.h"

#include <QPointer>
#include <QUrl>
#include <QVariantMap>

namespace LibraryChrome {

void addBackItem(ViewController* screen)
{
    QPointer<ViewController> page(screen);
    screen->navigationItem()->setLeftBarButtonItem(
        BarButtonItemFactory::barButtonItemWithImageName(QStringLiteral("navigationBar_leftItem.png"), screen, [page] {
            if (page && page->navigationController())
                page->navigationController()->popViewController(true);
        }));
}

void setBackground(QWidget* view, const QColor& colour)
{
    view->setAutoFillBackground(true);
    QPalette palette = view->palette();
    palette.setColor(QPalette::Window, colour);
    view->setPalette(palette);
}

int screenHeight()
{
    return ScreenProfile::isFourInch() ? 568 : 480;
}

void showPicture(ImageView* view, const QVariantMap& record, const QString& fallback)
{
    QString address = record.value(QStringLiteral("local_image")).toString();
    if (address.isEmpty())
        address = record.value(QStringLiteral("remote_image")).toString();
    if (address.isEmpty()) {
        view->setImageWithURL(QUrl(), ImageLibrary::imageNamed(fallback));
        return;
    }
    const QUrl url = QUrl::fromEncoded(QUrl::toPercentEncoding(address, "!#$&'()*+,/:;=?@[]~%"));
    view->setImageWithURL(url, ImageLibrary::imageNamed(QStringLiteral("dietAndSport_common_download_default.png")),
                          ImageDownloader::RetryFailed | ImageDownloader::RefreshCached);
}

TextField* addSearchField(QWidget* parent, const QRect& frame, QObject* owner, std::function<void()> search)
{
    auto* field = new TextField(parent);
    field->setObjectName(QStringLiteral("searchTextField"));
    field->setGeometry(frame);
    field->setFont(AppFont::font(15));
    field->setPlaceholder(QStringLiteral("请输入名称"));
    field->setCursorColor(ThemeColor::gloablTextColor());
    field->setClearButtonEnabled(true);
    QObject::connect(field, &QLineEdit::returnPressed, owner, search);
    return field;
}

TextField* addSearchBox(QWidget* parent, int y, QObject* owner, std::function<void()> search)
{
    auto* box = new QWidget(parent);
    box->setObjectName(QStringLiteral("searchBox"));
    box->setGeometry(10, y, 300, 30);
    box->show();
    // A picture view draws the rounded grey ground; a style sheet would restyle the field too.
    auto* ground = new ImageView(box);
    ground->setGeometry(0, 0, 300, 30);
    ground->setBackgroundColor(QColor(230, 230, 230));
    ground->setCornerRadius(5);
    ground->setAttribute(Qt::WA_TransparentForMouseEvents);
    ground->show();
    CommonHelp::createImageViewWithFrame(QRectF(10, 7.5, 15, 15), QStringLiteral("common_searchIcon.png"), box);
    TextField* field = addSearchField(box, QRect(30, 0, 210, 30), owner, search);
    CommonHelp::createViewWithFrame(QRectF(240, 0, 1, 30), QColor(200, 200, 200), box);
    Button* button = CommonHelp::createButtonWithFrameAndTitle(QRectF(242, 0, 58, 30), QStringLiteral("搜索"), QString(),
                                                               search, owner, box);
    button->setObjectName(QStringLiteral("searchButton"));
    button->setTitleColor(Qt::black);
    button->setTitleFont(AppFont::font(13));
    return field;
}

QColor grey()
{
    return QColor(128, 128, 128);
}

QColor hairline()
{
    return QColor(223, 223, 223);
}

} // namespace LibraryChrome
