#include "system/VoiceViewController.h"

#include "ui/PageChrome.h"
#include "system/SelectionMark.h"
#include "platform/kit/ImageView.h"
#include "platform/kit/NavigationController.h"
#include "platform/kit/NavigationItem.h"
#include "platform/kit/ScreenProfile.h"
#include "platform/kit/ScrollView.h"
#include "platform/kit/SoundPlayer.h"
#include "platform/kit/TableViewCell.h"
#include "ui/AppFont.h"
#include "ui/BarButtonItemFactory.h"
#include "ui/CommonHelp.h"
#include "ui/ImageLibrary.h"
#include "ui/Localizable.h"
#include "ui/PageBackground.h"

#include <QLabel>
#include <QMouseEvent>

namespace {

// A plain row that reports taps.
class TapRow : public QWidget
{
public:
    TapRow(std::function<void()> onTap, QWidget* parent) : QWidget(parent), m_onTap(std::move(onTap))
    {
        setAttribute(Qt::WA_StyledBackground);
    }

protected:
    void mousePressEvent(QMouseEvent* event) override { event->accept(); }
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        if (m_onTap && rect().contains(event->position().toPoint()))
            m_onTap();
    }

private:
    std::function<void()> m_onTap;
};

QWidget* tapRow(const QRectF& frame, const QString& background, std::function<void()> onTap, QWidget* parent)
{
    auto* row = new TapRow(std::move(onTap), parent);
    row->setStyleSheet(QStringLiteral("background: %1;").arg(background));
    row->setGeometry(frame.toRect());
    row->show();
    return row;
}

void preview(int row)
{
    const QString path = MeasuringVoice::soundPathForRow(row);
    if (!path.isEmpty())
        SoundPlayer::shared()->play(path);
}

TableViewCell* clipCell(TableView* table, int row, bool selected, int rowHeight, qreal points)
{
    TableViewCell* cell = table->dequeueReusableCell(QStringLiteral("Cell"));
    if (!cell)
        cell = new TableViewCell(TableViewCell::Style::Default, QStringLiteral("Cell"));
    cell->textLabel()->setText(MeasuringVoice::clips().at(row).name);
    cell->textLabel()->setFont(AppFont::font(points));
    SelectionMark::set(cell, selected, rowHeight, table->width());
    return cell;
}

} // namespace

// ---- 测量声音 ----

VoiceViewController::VoiceViewController(QWidget* parent) : QuenvarBaseViewController(parent)
{
    setObjectName(QStringLiteral("voiceViewController"));
    setTitle(QStringLiteral("测量声音"));
}

void VoiceViewController::viewDidLoad()
{
    QuenvarBaseViewController::viewDidLoad();
    PageChrome::apply(this);
    const char* const titles[] = {"正常模式", "宝宝模式"};
    for (int i = 0; i < 2; ++i) {
        QWidget* row = tapRow(QRectF(0, 20 + i * 59, 320, 44), QStringLiteral("white"), [this, i] {
            if (NavigationController* navigation = navigationController()) {
                if (i == 0)
                    navigation->pushViewController(new ChooseNormalVoiceViewController, true);
                else
                    navigation->pushViewController(new ChooseBabyVoiceViewController, true);
            }
        }, this);
        row->setObjectName(i == 0 ? QStringLiteral("normalRow") : QStringLiteral("babyRow"));
        CommonHelp::createLabelWithFrame(QRectF(10, 0, 100, 44), QString::fromUtf8(titles[i]), Qt::black, AppFont::font(17), row);
        CommonHelp::createImageViewWithFrame(QRectF(290, 11.5, 21, 21), QStringLiteral("common_gray_arrow_big.png"), row);
        (i == 0 ? m_normal : m_baby) = row;
    }
}

// ---- 正常模式 ----

ChooseNormalVoiceViewController::ChooseNormalVoiceViewController(QWidget* parent) : QuenvarBaseViewController(parent)
{
    setObjectName(QStringLiteral("chooseNormalVoiceViewController"));
    setTitle(QStringLiteral("正常模式"));
}

MeasuringVoice::Setting ChooseNormalVoiceViewController::settingOf(int index)
{
    static const MeasuringVoice::Setting settings[] = {MeasuringVoice::Setting::WeightIncrease,
                                                       MeasuringVoice::Setting::WeightDecrease,
                                                       MeasuringVoice::Setting::WeightUnchange};
    return settings[index];
}

int ChooseNormalVoiceViewController::listHeight(int row, bool fourInch)
{
    static const int fourInchHeights[] = {396, 386, 326};
    return fourInch ? fourInchHeights[row] : 480 - 64 - 60 * (row + 1);
}

void ChooseNormalVoiceViewController::viewDidLoad()
{
    QuenvarBaseViewController::viewDidLoad();
    PageChrome::apply(this);
    addThreeCellView();
}

void ChooseNormalVoiceViewController::addThreeCellView()
{
    const char* const titles[] = {"体重增加", "体重减少", "体重稳定"};
    for (int i = 0; i < 3; ++i) {
        QWidget* row = tapRow(QRectF(0, 60 * i, 320, 60), QStringLiteral("transparent"), [this, i] { tapCellView(i); }, this);
        row->setObjectName(QStringLiteral("settingRow%1").arg(i));
        m_rows[i] = row;
        CommonHelp::createLabelWithFrame(QRectF(20, 0, 70, 60), QString::fromUtf8(titles[i]), Qt::black, AppFont::font(17), row);
        m_selected[i] = MeasuringVoice::storedRow(settingOf(i));
        QLabel* name = CommonHelp::createLabelWithFrame(QRectF(90, 0, 180, 60), MeasuringVoice::clips().at(m_selected[i]).name,
                                                        QColor(100, 100, 100), AppFont::font(17), row);
        name->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        name->setObjectName(QStringLiteral("voiceNameLabel%1").arg(i));
        m_nameLabels[i] = name;
        m_arrows[i] = CommonHelp::createImageViewWithFrame(QRectF(280, 19.5, 21, 21), QStringLiteral("chooseNormalVoice_down.png"), row);
        m_arrows[i]->setObjectName(QStringLiteral("arrow%1").arg(i));
        CommonHelp::createViewWithFrame(QRectF(15, 59, 290, 1), QColor(223, 223, 223), row);
    }
}

void ChooseNormalVoiceViewController::closeList()
{
    for (ImageView* arrow : m_arrows)
        arrow->setImage(ImageLibrary::imageNamed(QStringLiteral("chooseNormalVoice_down.png")));
    if (m_tableView)
        m_tableView->deleteLater();
    m_tableView = nullptr;
    m_openRow = -1;
}

void ChooseNormalVoiceViewController::tapCellView(int index)
{
    const bool ownList = m_openRow == index;
    if (m_openRow >= 0)
        closeList();
    if (ownList)
        return;
    m_arrows[index]->setImage(ImageLibrary::imageNamed(QStringLiteral("chooseNormalVoice_up.png")));
    for (int i = 0; i < 3; ++i)
        m_selected[i] = MeasuringVoice::storedRow(settingOf(i));
    m_openRow = index;
    m_tableView = new TableView(TableView::Style::Plain, this);
    m_tableView->setObjectName(QStringLiteral("clipList"));
    m_tableView->setGeometry(10, 60 * index + 60 - 2, 300, listHeight(index, ScreenProfile::isFourInch()));
    m_tableView->setStyleSheet(QStringLiteral("TableView { background: white; border: 2px solid rgb(220, 220, 220); "
                                              "border-radius: 10px; }"));
    m_tableView->setDataSource(this);
    m_tableView->setDelegate(this);
    m_tableView->reloadData();
    m_tableView->show();
    m_tableView->raise();
}

TableViewCell* ChooseNormalVoiceViewController::cellForRow(TableView* table, const IndexPath& indexPath)
{
    return clipCell(table, indexPath.row, m_openRow >= 0 && indexPath.row == m_selected[m_openRow], 44, 15);
}

void ChooseNormalVoiceViewController::didSelectRow(TableView*, const IndexPath& indexPath)
{
    if (m_openRow < 0 || !m_tableView)
        return;
    m_tableView->deselectRow(indexPath);
    const int setting = m_openRow;
    SelectionMark::set(m_tableView->cellForRow({0, m_selected[setting]}), false, 44, 300);
    m_selected[setting] = indexPath.row;
    m_nameLabels[setting]->setText(MeasuringVoice::clips().at(indexPath.row).name);
    SelectionMark::set(m_tableView->cellForRow(indexPath), true, 44, 300);
    preview(indexPath.row);
    MeasuringVoice::store(settingOf(setting), indexPath.row);
}

// ---- 宝宝模式 ----

ChooseBabyVoiceViewController::ChooseBabyVoiceViewController(QWidget* parent) : QuenvarBaseViewController(parent)
{
    setObjectName(QStringLiteral("chooseBabyVoiceViewController"));
    setTitle(QStringLiteral("宝宝模式"));
}

void ChooseBabyVoiceViewController::viewDidLoad()
{
    QuenvarBaseViewController::viewDidLoad();
    PageChrome::apply(this);
    m_selectedRow = MeasuringVoice::storedRow(MeasuringVoice::Setting::Baby);
    m_tableView = new TableView(TableView::Style::Plain, this);
    m_tableView->setObjectName(QStringLiteral("tableView"));
    m_tableView->setGeometry(0, 0, 320, ScreenProfile::pageHeight());
    m_tableView->setStyleSheet(QStringLiteral("background: white;"));
    m_tableView->setDataSource(this);
    m_tableView->setDelegate(this);
    m_tableView->reloadData();
    m_tableView->show();
}

TableViewCell* ChooseBabyVoiceViewController::cellForRow(TableView* table, const IndexPath& indexPath)
{
    return clipCell(table, indexPath.row, indexPath.row == m_selectedRow, 56, 17);
}

void ChooseBabyVoiceViewController::didSelectRow(TableView*, const IndexPath& indexPath)
{
    m_tableView->deselectRow(indexPath);
    SelectionMark::set(m_tableView->cellForRow({0, m_selectedRow}), false, 56);
    m_selectedRow = indexPath.row;
    SelectionMark::set(m_tableView->cellForRow(indexPath), true, 56);
    preview(indexPath.row);
    MeasuringVoice::store(MeasuringVoice::Setting::Baby, indexPath.row);
}

// ---- the baby mode's explanation ----

BabyPatternExplainViewController::BabyPatternExplainViewController(QWidget* parent) : QuenvarBaseViewController(parent)
{
    setObjectName(QStringLiteral("babyPatternExplainViewController"));
    setTitle(Localizable::text(QStringLiteral("BabyPatternExplainViewController_babyDescription")));
}

void BabyPatternExplainViewController::viewDidLoad()
{
    QuenvarBaseViewController::viewDidLoad();
    PageBackground::fill(this);
    // Presented in a stack of its own: the back item dismisses that stack.
    navigationItem()->setLeftBarButtonItem(BarButtonItemFactory::barButtonItemWithImageName(
        QStringLiteral("navigationBar_leftItem.png"), this, [this] {
            ViewController* shown = navigationController();
            (shown ? shown : this)->dismissViewController(true);
        }));
    auto* scroll = new ScrollView(this);
    scroll->setObjectName(QStringLiteral("scrollView"));
    scroll->setGeometry(0, 0, 320, 1082);
    scroll->setContentSize(QSize(320, ScreenProfile::isFourInch() ? 1630 : 1720));
    auto* picture = new ImageView(scroll->contentView());
    picture->setGeometry(0, 0, 320, 1082);
    picture->setImage(ImageLibrary::imageNamed(QStringLiteral("userInfo_babyPattern_explain.png")));
}
