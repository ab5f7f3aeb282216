#include "system/AboutViewController.h"

#include "ui/PageChrome.h"
#include "platform/foundation/AppSettings.h"
#include "platform/kit/Button.h"
#include "platform/kit/ImageView.h"
#include "platform/kit/NavigationController.h"
#include "platform/kit/ScreenProfile.h"
#include "platform/kit/TableViewCell.h"
#include "ui/AppFont.h"
#include "ui/CommonHelp.h"
#include "ui/LinkOpening.h"
#include "ui/Localizable.h"

#include <QLabel>
#include <QUrl>

namespace {

qreal H()
{
    return ScreenProfile::isFourInch() ? 568 : 480;
}

// Logo and version at the page's own heights (fractions of H).
ImageView* addLogoAndVersion(QWidget* page, qreal logoTop, qreal versionTop, QLabel** version)
{
    ImageView* logo = CommonHelp::createImageViewWithFrame(QRectF(125.5, logoTop * H(), 69, 69), QStringLiteral("about_logo.png"), page);
    logo->setObjectName(QStringLiteral("logo"));
    CommonHelp::createLabelWithFrame(QRectF(130, versionTop * H(), 50, 30), Localizable::text(QStringLiteral("AboutViewController_version")),
                                     Qt::black, AppFont::font(16), page);
    // The version the pages show, whatever the bundle declares.
    QLabel* number = CommonHelp::createLabelWithFrame(QRectF(180, (versionTop + 0.005) * H(), 50, 30), QStringLiteral("V3.1.1"),
                                                      Qt::black, AppFont::font(13), page);
    number->setObjectName(QStringLiteral("versionLabel"));
    if (version)
        *version = number;
    return logo;
}

} // namespace

QUrl AboutViewController::storeUrl()
{
    return QUrl(AppSettings::value(QStringLiteral("store-url"), QStringLiteral("QUENVAR_STORE_URL"),
                                   QStringLiteral("https://apps.apple.com/cn/app/id0000000000")));
}

QUrl AboutViewController::websiteUrl()
{
    return QUrl(AppSettings::value(QStringLiteral("website-url"), QStringLiteral("QUENVAR_WEBSITE_URL"),
                                   QStringLiteral("http://www.telvoria.com")));
}

AboutViewController::AboutViewController(QWidget* parent) : QuenvarBaseViewController(parent)
{
    setObjectName(QStringLiteral("aboutViewController"));
    setTitle(Localizable::text(QStringLiteral("AboutViewController_title")));
}

void AboutViewController::viewDidLoad()
{
    QuenvarBaseViewController::viewDidLoad();
    PageChrome::apply(this);
    m_logo = addLogoAndVersion(this, 0.1, 0.25, &m_version);
    m_tableView = new TableView(TableView::Style::Plain, this);
    m_tableView->setObjectName(QStringLiteral("tableView"));
    // Centred on the page below the bar.
    m_tableView->setGeometry(20, (ScreenProfile::pageHeight() - 100) / 2, 280, 100);
    m_tableView->setStyleSheet(QStringLiteral("TableView { background: white; border-radius: 3px; }"));
    m_tableView->setSeparatorsHidden(true);
    m_tableView->setScrollEnabled(false);
    m_tableView->setDataSource(this);
    m_tableView->setDelegate(this);
    m_tableView->reloadData();
    m_tableView->show();
}

TableViewCell* AboutViewController::cellForRow(TableView* table, const IndexPath& indexPath)
{
    TableViewCell* cell = table->dequeueReusableCell(QStringLiteral("Cell"));
    if (!cell)
        cell = new TableViewCell(TableViewCell::Style::Default, QStringLiteral("Cell"));
    cell->textLabel()->setText(indexPath.row == 0 ? QStringLiteral("去评分") : QStringLiteral("关于Telvoria"));
    cell->textLabel()->setFont(AppFont::font(14));
    cell->setAccessoryType(TableViewCell::Accessory::DisclosureIndicator);
    if (!cell->findChild<QWidget*>(QStringLiteral("line")))
        CommonHelp::createViewWithFrame(QRectF(0, 49, 280, 0.5), QColor(223, 223, 223), cell)->setObjectName(QStringLiteral("line"));
    return cell;
}

void AboutViewController::didSelectRow(TableView*, const IndexPath& indexPath)
{
    m_tableView->deselectRow(indexPath);
    if (indexPath.row == 0) {
        LinkOpening::open(storeUrl());
        return;
    }
    if (NavigationController* navigation = navigationController())
        navigation->pushViewController(new AboutTelvoriaViewController, true);
}

AboutTelvoriaViewController::AboutTelvoriaViewController(QWidget* parent) : QuenvarBaseViewController(parent)
{
    setObjectName(QStringLiteral("aboutTelvoriaViewController"));
    setTitle(Localizable::text(QStringLiteral("AboutViewController_title")));
}

void AboutTelvoriaViewController::viewDidLoad()
{
    QuenvarBaseViewController::viewDidLoad();
    PageChrome::apply(this);
    m_logo = addLogoAndVersion(this, 0.05, 0.2, nullptr);
    const bool fourInch = ScreenProfile::isFourInch();
    m_about = fourInch ? CommonHelp::createImageViewWithFrame(QRectF(25, 0.3 * H(), 270, 205), QStringLiteral("about_about-568h.png"), this)
                       : CommonHelp::createImageViewWithFrame(QRectF(21.25, 0.3 * H(), 277.5, 157.5), QStringLiteral("about_about.png"), this);
    m_about->setObjectName(QStringLiteral("aboutImageView"));
    m_website = CommonHelp::createButtonWithFrameAndTitle(QRectF(110, (fourInch ? 0.7 : 0.66) * H(), 100, 30),
                                                          Localizable::text(QStringLiteral("AboutViewController_websit")), QString(),
                                                          [] { LinkOpening::open(AboutViewController::websiteUrl()); }, this, this);
    m_website->setObjectName(QStringLiteral("websiteButton"));
    m_website->setTitleColor(Qt::black);
    m_website->setTitleFont(AppFont::font(20));
    CommonHelp::createImageViewWithFrame(QRectF(47, (fourInch ? 0.78 : 0.75) * H(), 226, 33), QStringLiteral("about_copyright.png"), this);
}
