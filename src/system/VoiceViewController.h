#pragma once

#include "platform/kit/TableView.h"
#include "system/MeasuringVoice.h"
#include "ui/QuenvarBaseViewController.h"

#include <QPointer>

class ImageView;
class QLabel;

// "测量声音": two rows leading to the adult and the baby choice pages.
class VoiceViewController : public QuenvarBaseViewController
{
    Q_OBJECT
public:
    explicit VoiceViewController(QWidget* parent = nullptr);
    void viewDidLoad() override;

    QWidget* normalRow() const { return m_normal; }
    QWidget* babyRow() const { return m_baby; }

private:
    QWidget* m_normal = nullptr;
    QWidget* m_baby = nullptr;
};

// "正常模式": one row per adult outcome; a tap opens the clip list under the row (and closes it
// when it is that row's); a choice previews the clip and stores it at once.
class ChooseNormalVoiceViewController : public QuenvarBaseViewController, public TableViewDataSource, public TableViewDelegate
{
    Q_OBJECT
public:
    explicit ChooseNormalVoiceViewController(QWidget* parent = nullptr);
    void viewDidLoad() override;

    QWidget* settingRow(int index) const { return m_rows[index]; }
    QLabel* voiceNameLabel(int index) const { return m_nameLabels[index]; }
    ImageView* arrow(int index) const { return m_arrows[index]; }
    TableView* tableView() const { return m_tableView; }
    // The setting the open list serves, or -1.
    int openRow() const { return m_openRow; }
    static int listHeight(int row, bool fourInch);

    void tapCellView(int index);
    int numberOfRows(TableView*, int) override { return int(MeasuringVoice::clips().size()); }
    TableViewCell* cellForRow(TableView* table, const IndexPath& indexPath) override;
    void didSelectRow(TableView*, const IndexPath& indexPath) override;

private:
    void addThreeCellView();
    void closeList();
    static MeasuringVoice::Setting settingOf(int index);

    QWidget* m_rows[3] = {};
    QLabel* m_nameLabels[3] = {};
    ImageView* m_arrows[3] = {};
    int m_selected[3] = {};
    QPointer<TableView> m_tableView;
    int m_openRow = -1;
};

// "宝宝模式": the nine rows for the baby setting.
class ChooseBabyVoiceViewController : public QuenvarBaseViewController, public TableViewDataSource, public TableViewDelegate
{
    Q_OBJECT
public:
    explicit ChooseBabyVoiceViewController(QWidget* parent = nullptr);
    void viewDidLoad() override;

    TableView* tableView() const { return m_tableView; }
    int selectedRow() const { return m_selectedRow; }

    int numberOfRows(TableView*, int) override { return int(MeasuringVoice::clips().size()); }
    int heightForRow(TableView*, const IndexPath&) override { return 56; }
    TableViewCell* cellForRow(TableView* table, const IndexPath& indexPath) override;
    void didSelectRow(TableView*, const IndexPath& indexPath) override;

private:
    TableView* m_tableView = nullptr;
    int m_selectedRow = 4;
};

// A static picture about weighing a baby, presented in a navigation stack of its own.
class BabyPatternExplainViewController : public QuenvarBaseViewController
{
    Q_OBJECT
public:
    explicit BabyPatternExplainViewController(QWidget* parent = nullptr);
    void viewDidLoad() override;
};
