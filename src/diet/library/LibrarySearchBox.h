#pragma once

#include <QRect>

#include <functional>

class QObject;
class QWidget;
class TextField;

namespace LibrarySearchBox {

// The search field: "请输入名称", the theme's cursor, a clear button; `search` runs on the return key.
TextField* addField(QWidget* parent, const QRect& frame, QObject* owner, std::function<void()> search);
// The search box of the hub and the item list: a grey rounded box with the icon, the field and
// the "搜索" button. Returns the field; `search` runs on the button and the return key.
TextField* add(QWidget* parent, int y, QObject* owner, std::function<void()> search);

} // namespace LibrarySearchBox
