#include "diet/diary/DiaryKindList.h"

#include "ui/CalorieValueTableViewCell.h"
#include "diet/rules/DiaryDay.h"
#include "diet/rules/DiaryKinds.h"
#include "platform/foundation/NumberText.h"
#include "platform/kit/Button.h"
#include "platform/kit/ImageView.h"
#include "platform/kit/PanGestureRecognizer.h"
#include "platform/kit/ScrollView.h"
#include "platform/kit/Transition.h"
#include "plans/rules/EnergyText.h"
#include "ui/AppFont.h"
#include "ui/CommonHelp.h"
#include "ui/ImageHelpers.h"
#include "ui/ImageLibrary.h"
#include "ui/ThemeColor.h"

#include <QLabel>

namespace {

const QColor kRuleGrey(223, 223, 223);
const QColor kTextGrey(128, 128, 128);

QImage tinted(const char* name)
{
    return ImageHelpers::imageWithTintColor(ImageLibrary::imageNamed(QLatin1String(name)), ThemeColor::gloablTextColor());
}

int kindRowY(int kind)
{
    return (kind < DiaryKinds::firstSport ? 30 : 60) + 39 * kind;
}

} // namespace

DiaryKindList::DiaryKindList(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("diaryKindList"));
    resize(320, height);
    listenForSwipes(this);
}

void DiaryKindList::listenForSwipes(QWidget* view)
{
    // The rows take the presses, so each listens for the rightward swipe that closes the panel.
    auto* swipe = new PanGestureRecognizer(view);
    connect(swipe, &PanGestureRecognizer::swiped, this, [this](PanGestureRecognizer::Direction direction) {
        if (direction == PanGestureRecognizer::Direction::Right && m_panel)
            closePanel();
    });
}

void DiaryKindList::showDay(const QVariantMap& day)
{
    m_day = day;
    delete m_panel;
    delete m_rows;
    auto* rows = CommonHelp::createViewWithFrame(QRectF(0, 0, 320, height), QColor(230, 230, 230), this);
    m_rows = rows;
    rows->setAutoFillBackground(true);
    const EnergyUnit unit = EnergyText::preferredUnit();
    const QColor tint = ThemeColor::gloablTextColor();
    for (int kind = 0; kind < DiaryKinds::count; ++kind) {
        if (kind == 0 || kind == DiaryKinds::firstSport) {
            QWidget* heading = CommonHelp::createViewWithFrame(QRectF(0, kind == 0 ? 0 : 263, 320, kind == 0 ? 30 : 31),
                                                               QColor(220, 220, 220), rows);
            heading->setAutoFillBackground(true);
            CommonHelp::createLabelWithFrame(QRectF(20, 0, 300, 30),
                                             kind == 0 ? QStringLiteral("饮食摄入热量") : QStringLiteral("运动消耗热量"),
                                             Qt::black, AppFont::font(14), heading);
        }
        QWidget* row = CommonHelp::createViewWithFrame(QRectF(0, kindRowY(kind), 320, 39), Qt::white, rows);
        row->setObjectName(QStringLiteral("kindRow_%1").arg(kind));
        ImageView* icon = CommonHelp::createImageViewWithFrame(QRectF(20, 5, 29, 29), QString(), row);
        icon->setImage(ImageHelpers::imageWithTintColor(ImageLibrary::imageNamed(DiaryKinds::iconName(kind) + ".png"), tint));
        CommonHelp::createLabelWithFrame(QRectF(60, 0, 70, 39), DiaryKinds::title(kind), tint, AppFont::font(15), row);
        // Converted once from the kcal sum, not summed from converted rows.
        QLabel* total = CommonHelp::createLabelWithFrame(
            QRectF(140, 0, 130, 39),
            EnergyText::value(DiaryDay::kindTotal(day, kind), unit) + QLatin1Char(' ') + EnergyText::unitName(unit), tint,
            AppFont::font(15), row);
        total->setObjectName(QStringLiteral("kindTotal_%1").arg(kind));
        CommonHelp::createImageViewWithFrame(QRectF(280, 9.5, 11, 20), QString(), row)
            ->setImage(tinted("dietAndSports_main_arrow.png"));
        CommonHelp::createViewWithFrame(QRectF(10, 38, 300, 1), kRuleGrey, row);
        // A clear button over the row: a tap opens the kind's records, a swipe that starts on it
        // swipes and taps nothing.
        auto* tap = new Button(row);
        tap->setObjectName(QStringLiteral("kindButton_%1").arg(kind));
        tap->setGeometry(row->rect());
        connect(tap, &Button::clicked, this, [this, kind] { tapRow(kind); });
        listenForSwipes(tap);
    }
    rows->show();
}

int DiaryKindList::backButtonY(int kind)
{
    return kindRowY(kind);
}

void DiaryKindList::tapRow(int kind)
{
    if (m_panel && kind == m_currentKind) {
        closePanel();
        return;
    }
    m_currentKind = kind;
    DiaryKinds::setSelectedKind(kind);
    if (m_panel) {
        QPointer<DiaryKindList> self(this);
        Transition::animate(m_backButton, "pos", QPoint(0, backButtonY(kind)), 100, [self] {
            if (self && self->m_table)
                self->m_table->reloadData();
        });
        return;
    }
    openPanel(kind, true);
}

void DiaryKindList::openPanel(int kind, bool animated)
{
    m_currentKind = kind;
    delete m_panel;
    ImageView* panel = CommonHelp::createImageViewWithFrame(QRectF(320, 0, 190, height),
                                                            QStringLiteral("dietAndSports_main_tableViewBackView.png"), this);
    panel->setObjectName(QStringLiteral("recordPanel"));
    panel->setUserInteractionEnabled(true);
    m_panel = panel;
    m_backButton = CommonHelp::createButtonWithFrameAndImageName(QRectF(0, backButtonY(kind), 24, 39),
                                                                 QStringLiteral("dietAndSports_main_back.png"),
                                                                 [this] { closePanel(); }, this, panel);
    m_backButton->setObjectName(QStringLiteral("dismissTableViewButton"));
    m_table = new TableView(TableView::Style::Plain, panel);
    m_table->setObjectName(QStringLiteral("recordTable"));
    m_table->setGeometry(10 + 24, 5, 190 - 10 - 24, height - 10);
    m_table->setSeparatorsHidden(true);
    m_table->setClearsSelectionAfterTap(true);
    m_table->setDataSource(this);
    m_table->setDelegate(this);
    m_table->show();
    m_table->reloadData();
    panel->show();
    panel->raise();
    showPanelTop(animated);
    if (animated)
        Transition::animate(panel, "pos", QPoint(130, 0), Transition::shortDuration);
    else
        panel->move(130, 0);
}

void DiaryKindList::showPanelTop(bool animated)
{
    // Opened from a row low in a scrolled diary, the panel would start above view and look empty:
    // the diary scrolls so the panel's top, and so its first records, show.
    for (QWidget* ancestor = parentWidget(); ancestor; ancestor = ancestor->parentWidget()) {
        auto* scroll = qobject_cast<ScrollView*>(ancestor);
        if (!scroll)
            continue;
        scroll->scrollRectToVisible(QRect(mapTo(scroll->contentView(), QPoint(0, 0)), QSize(width(), 1)), animated);
        return;
    }
}

void DiaryKindList::closePanel()
{
    QPointer<QWidget> panel = m_panel;
    if (!panel)
        return;
    Transition::animate(panel, "pos", QPoint(320, 0), Transition::shortDuration, [panel] {
        if (panel)
            panel->deleteLater();
    });
    m_panel = nullptr;
}

int DiaryKindList::numberOfRows(TableView*, int)
{
    return int(DiaryDay::records(m_day, m_currentKind).size()) + 2;
}

TableViewCell* DiaryKindList::cellForRow(TableView* table, const IndexPath& indexPath)
{
    const QVariantList records = DiaryDay::records(m_day, m_currentKind);
    const int n = int(records.size());
    if (indexPath.row == 0 || indexPath.row == n + 1) {
        auto* cell = new TableViewCell(TableViewCell::Style::Default, indexPath.row == 0 ? "AddCell" : "QuickAddCell");
        cell->setSelectable(false);
        QWidget* content = cell->contentView();
        if (indexPath.row == 0) {
            Button* add = CommonHelp::createButtonWithFrameAndImageName(
                QRectF(0, 0, 25, 35), QStringLiteral("dietAndSports_main_add.png"),
                [this] {
                    if (onFindInLibrary)
                        onFindInLibrary();
                },
                cell, content);
            add->setObjectName(QStringLiteral("addButton"));
            Button* find = CommonHelp::createButtonWithFrameAndTitle(
                QRectF(25, 0, 80, 35),
                DiaryKinds::isSport(m_currentKind) ? QStringLiteral("查找运动库") : QStringLiteral("查找食物库"), QString(),
                [this] {
                    if (onFindInLibrary)
                        onFindInLibrary();
                },
                cell, content);
            find->setObjectName(DiaryKinds::isSport(m_currentKind) ? QStringLiteral("findInSportsButton")
                                                                   : QStringLiteral("findInFoodsButton"));
            find->setTitleColor(kTextGrey);
            find->setTitleFont(AppFont::font(14));
        } else {
            Button* manual = CommonHelp::createButtonWithFrameAndTitle(QRectF(5, 0, 120, 35), QStringLiteral("手动添加"),
                                                                       QString(),
                                                                       [this] {
                                                                           if (onManualAdd)
                                                                               onManualAdd();
                                                                       },
                                                                       cell, content);
            manual->setObjectName(QStringLiteral("quickAddButton"));
            manual->setTitleColor(kTextGrey);
            manual->setTitleFont(AppFont::font(12));
            manual->setTitleAlignment(Qt::AlignLeft | Qt::AlignVCenter);
            CommonHelp::createImageViewWithFrame(QRectF(135, 12, 7, 11), QStringLiteral("dietAndSports_main_tableView_arrow.png"),
                                                 content);
        }
        CommonHelp::createViewWithFrame(QRectF(0, 34, 150, 1), kRuleGrey, content);
        return cell;
    }
    auto* cell = qobject_cast<CalorieValueTableViewCell*>(table->dequeueReusableCell("CalorieValueTableViewCell"));
    if (!cell) {
        cell = new CalorieValueTableViewCell(QStringLiteral("CalorieValueTableViewCell"));
        CommonHelp::createImageViewWithFrame(QRectF(140, 12, 7, 11), QStringLiteral("dietAndSports_main_tableView_arrow.png"),
                                             cell->contentView());
    }
    const QVariantMap record = records.at(indexPath.row - 1).toMap();
    const QString suffix = DiaryDay::amountSuffix(record, m_currentKind);
    cell->dietOrSportNameLabel()->setGeometry(5, 0, 95, 35);
    cell->dietOrSportNameLabel()->setText(record.value(QStringLiteral("name")).toString() + QLatin1Char(' ') + suffix);
    cell->calorieValueLabel()->setGeometry(100, 0, 35, 35);
    cell->calorieValueLabel()->setText(EnergyText::value(DiaryDay::calorie(record), EnergyText::preferredUnit()));
    return cell;
}

void DiaryKindList::didSelectRow(TableView*, const IndexPath& indexPath)
{
    const int n = int(DiaryDay::records(m_day, m_currentKind).size());
    if (indexPath.row == 0 || indexPath.row == n + 1)
        return;
    if (onRecordTapped)
        onRecordTapped(m_currentKind, indexPath.row - 1);
}
