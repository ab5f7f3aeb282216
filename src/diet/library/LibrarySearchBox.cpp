#include "diet/library/LibrarySearchBox.h"

#include "platform/kit/Button.h"
#include "platform/kit/ImageView.h"
#include "platform/kit/TextField.h"
#include "ui/AppFont.h"
#include "ui/CommonHelp.h"
#include "ui/ThemeColor.h"

namespace LibrarySearchBox {

TextField* addField(QWidget* parent, const QRect& frame, QObject* owner, std::function<void()> search)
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

TextField* add(QWidget* parent, int y, QObject* owner, std::function<void()> search)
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
    TextField* field = addField(box, QRect(30, 0, 210, 30), owner, search);
    CommonHelp::createViewWithFrame(QRectF(240, 0, 1, 30), QColor(200, 200, 200), box);
    Button* button = CommonHelp::createButtonWithFrameAndTitle(QRectF(242, 0, 58, 30), QStringLiteral("搜索"), QString(),
                                                               search, owner, box);
    button->setObjectName(QStringLiteral("searchButton"));
    button->setTitleColor(Qt::black);
    button->setTitleFont(AppFont::font(13));
    return field;
}

} // namespace LibrarySearchBox
