#pragma once

#include "platform/kit/TableView.h"
#include "ui/QuenvarBaseViewController.h"

class Button;
class ImageView;
class QLabel;

// "关于": the logo, the version and two rows: the app's store page and the second about page.
class AboutViewController : public QuenvarBaseViewController, public TableViewDataSource, public TableViewDelegate
{
    Q_OBJECT
public:
    explicit AboutViewController(QWidget* parent = nullptr);
    void viewDidLoad() override;

    ImageView* logo() const { return m_logo; }
    QLabel* versionLabel() const { return m_version; }
    TableView* tableView() const { return m_tableView; }
    // The store page and the maker's site: settings ("store-url", "website-url").
    static QUrl storeUrl();
    static QUrl websiteUrl();

    int numberOfRows(TableView*, int) override { return 2; }
    int heightForRow(TableView*, const IndexPath&) override { return 50; }
    TableViewCell* cellForRow(TableView* table, const IndexPath& indexPath) override;
    void didSelectRow(TableView*, const IndexPath& indexPath) override;

private:
    ImageView* m_logo = nullptr;
    QLabel* m_version = nullptr;
    TableView* m_tableView = nullptr;
};

// "关于Telvoria": the logo, the version, a picture about the product, the web-site button and
// the copyright.
class AboutTelvoriaViewController : public QuenvarBaseViewController
{
    Q_OBJECT
public:
    explicit AboutTelvoriaViewController(QWidget* parent = nullptr);
    void viewDidLoad() override;

    ImageView* logo() const { return m_logo; }
    ImageView* aboutImageView() const { return m_about; }
    Button* websiteButton() const { return m_website; }

private:
    ImageView* m_logo = nullptr;
    ImageView* m_about = nullptr;
    Button* m_website = nullptr;
};
