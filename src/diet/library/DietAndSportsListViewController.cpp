#include "diet/library/DietAndSportsListViewController.h"

#include "api/QuenvarClientForDietAndSport.h"
#include "diet/library/LibraryItemSearch.h"
#include "diet/library/LibrarySearchBox.h"
#include "diet/rules/LibraryContext.h"
#include "platform/foundation/NumberText.h"
#include "ui/PageChrome.h"

namespace {
const QColor kListBackground(250, 250, 250);
} // namespace

DietAndSportsListViewController::DietAndSportsListViewController(QWidget* parent) : LibraryItemListScreen(parent)
{
    setObjectName(QStringLiteral("dietAndSportsListViewController"));
}

void DietAndSportsListViewController::viewDidLoad()
{
    LibraryItemListScreen::viewDidLoad();
    PageChrome::apply(this, kListBackground);
    setSearchTextField(LibrarySearchBox::add(this, 20, this, [this] { search(); }));
    buildList(60, true, kListBackground);
    showState(false);
}

void DietAndSportsListViewController::sendPage(const LibraryPagedList::PageRequest& request, QVariantMap& parameters,
                                               ClientCompletionBlock reply)
{
    if (request.search) {
        parameters.insert(QStringLiteral("content"), request.content);
        LibraryItemSearch::send(parameters, std::move(reply));
        return;
    }
    parameters.insert(QStringLiteral("category_id"), NumberText::integer(m_categoryId));
    auto* client = QuenvarClientForDietAndSport::sharedClient();
    if (LibraryContext::isSport())
        client->dietAndSports_getPageSport(parameters, std::move(reply));
    else if (m_fromType == 2)
        client->dietAndSports_getPageDish(parameters, std::move(reply));
    else
        client->dietAndSports_getPageFoods(parameters, std::move(reply));
}
