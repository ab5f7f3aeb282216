#include "diet/library/DietAndSportsSearchViewController.h"

#include "diet/library/LibrarySearchBox.h"
#include "platform/kit/Button.h"
#include "platform/kit/TextField.h"
#include "ui/AppFont.h"
#include "ui/CommonHelp.h"
#include "ui/PageChrome.h"
#include "ui/ThemeColor.h"

DietAndSportsSearchViewController::DietAndSportsSearchViewController(QWidget* parent) : LibraryItemListScreen(parent)
{
    setObjectName(QStringLiteral("dietAndSportsSearchViewController"));
}

void DietAndSportsSearchViewController::viewDidLoad()
{
    LibraryItemListScreen::viewDidLoad();
    PageChrome::apply(this, Qt::white);
    setTitle(QStringLiteral("查询"));

    CommonHelp::createImageViewWithFrame(QRectF(15, 20, 15, 15), QStringLiteral("common_searchIcon.png"), this);
    TextField* field = LibrarySearchBox::addField(this, QRect(35, 12, 200, 30), this, [this] { search(); });
    CommonHelp::createImageViewWithFrame(QRectF(25, 40, 210, 8), QStringLiteral("common_longSearchBox.png"), this);
    Button* button = CommonHelp::createButtonWithFrameAndTitle(QRectF(245, 17, 60, 25), QStringLiteral("搜 索"),
                                                               QString(), [this] { search(); }, this, this);
    button->setObjectName(QStringLiteral("searchButton"));
    button->setBackgroundColor(ThemeColor::gloablTextColor());
    button->setCornerRadius(5);
    button->setTitleColor(Qt::white);
    button->setTitleFont(AppFont::font(15));
    setSearchTextField(field);

    buildList(60, false, Qt::white);
    showState(true);
}

void DietAndSportsSearchViewController::viewWillDisappear(bool animated)
{
    LibraryItemListScreen::viewWillDisappear(animated);
    if (searchTextField())
        searchTextField()->clearFocus();
}
