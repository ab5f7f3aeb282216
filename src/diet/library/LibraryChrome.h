#pragma once

#include <QColor>
#include <QRect>
#include <QString>
#include <QVariantMap>

#include <functional>

class ImageView;
class QWidget;
class TextField;
class ViewController;

// What the library's screens share of their look: the back item, the 4-inch test, fonts, the
// item pictures and the search box.
namespace LibraryChrome {

// The "navigationBar_leftItem.png" item that pops the screen.
void addBackItem(ViewController* screen);
void setBackground(QWidget* view, const QColor& colour);
// 568 or 480.
int screenHeight();

// The picture of an item or category: "local_image", else "remote_image"; none shows the
// fallback picture at once, an address loads through the image downloader (percent-escaped,
// failed addresses retried, cached copies revalidated) over the downloading picture.
void showPicture(ImageView* view, const QVariantMap& record, const QString& fallback);

// The search field: "请输入名称", the theme's cursor, a clear button; `search` runs on the return key.
TextField* addSearchField(QWidget* parent, const QRect& frame, QObject* owner, std::function<void()> search);
// The search box of the hub and the item list: a grey rounded box with the icon, the field and
// the "搜索" button. Returns the field; `search` runs on the button and the return key.
TextField* addSearchBox(QWidget* parent, int y, QObject* owner, std::function<void()> search);

QColor grey();
QColor hairline();

} // namespace LibraryChrome
