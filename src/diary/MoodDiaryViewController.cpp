#include "diary/MoodDiaryViewController.h"

#include "diary/DiaryImages.h"
#include "diary/EditDiaryViewController.h"
#include "diary/MoodDiaryCalendarPage.h"
#include "diary/MoodDiaryTableViewCell.h"
#include "diary/WriteDiaryViewController.h"
#include "diary/rules/DiaryOpening.h"
#include "diary/rules/MoodDiaryEntry.h"
#include "diary/rules/MoodDiaryManager.h"
#include "platform/foundation/ChangeNotice.h"
#include "platform/kit/BarButtonItem.h"
#include "platform/kit/Button.h"
#include "platform/kit/ImageView.h"
#include "platform/kit/NavigationController.h"
#include "platform/kit/NavigationItem.h"
#include "platform/kit/ScreenProfile.h"
#include "platform/kit/Transition.h"
#include "ui/AppFont.h"
#include "ui/BarButtonItemFactory.h"
#include "ui/CommonHelp.h"
#include "ui/Localizable.h"
#include "ui/PageBackground.h"
#include "ui/ThemeColor.h"

#include <QLabel>
#include <QMouseEvent>
#include <QTimer>

#include <algorithm>

namespace {

// Swallows taps while the not-uploaded note shows.
class TapSink : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    void mousePressEvent(QMouseEvent* event) override { event->accept(); }
    void mouseReleaseEvent(QMouseEvent* event) override { event->accept(); }
};
} // namespace

MoodDiaryViewController::MoodDiaryViewController(QWidget* parent) : QuenvarBaseViewController(parent)
{
    setObjectName(QStringLiteral("MoodDiaryViewController"));
    setTitle(Localizable::text(QStringLiteral("MoodDiaryViewController_title")));
    PageBackground::fill(this);
}

void MoodDiaryViewController::viewDidLoad()
{
    QuenvarBaseViewController::viewDidLoad();
    setNavigationbarItem();
    addMoodDiaryUI();
    MoodDiaryManager::changes().listen(this, [this] { showWhatTheFilesHold(); });
}

void MoodDiaryViewController::viewWillAppear(bool animated)
{
    QuenvarBaseViewController::viewWillAppear(animated);
    if (m_isList)
        showWhatTheFilesHold();
    else if (m_calendarPage)
        m_calendarPage->reload();
}

void MoodDiaryViewController::showWhatTheFilesHold()
{
    if (m_isList) {
        getAllTheDiary();
        m_tableView->reloadData();
        showYearOfTopRow();
    } else if (m_calendarPage) {
        m_calendarPage->refresh();
    }
}

void MoodDiaryViewController::setNavigationbarItem()
{
    BarButtonItemFactory::setBackItem(this, [this] {
        if (navigationController())
            navigationController()->popViewController(true);
    });
    // Two picture buttons on the right: the mode toggle, then the write button at the edge.
    auto* items = new QWidget;
    items->resize(88, 44);
    m_modeButton = CommonHelp::createButtonWithFrameAndImageName(QRectF(0, 0, 44, 44), QStringLiteral("moodDiary_calendar.png"),
                                                                 [this] { listAndCalendarExchange(); }, this, items);
    m_modeButton->setObjectName(QStringLiteral("modeButton"));
    m_writeButton = CommonHelp::createButtonWithFrameAndImageName(
        QRectF(44, 0, 44, 44), QStringLiteral("moodDiary_smallWriteDiary.png"), [this] { writeDiary(); }, this, items);
    m_writeButton->setObjectName(QStringLiteral("writeButton"));
    navigationItem()->setRightBarButtonItem(new BarButtonItem(items, this));
    m_isList = true;
}

void MoodDiaryViewController::addMoodDiaryUI()
{
    const QColor theme = ThemeColor::gloablTextColor();
    CommonHelp::createViewWithFrame(QRectF(119.5, 40, 1.5, 600), theme, this)->setObjectName(QStringLiteral("timeLine"));
    m_yearLabel = CommonHelp::createLabelWithFrame(QRectF(80, 10, 100, 20), QString(), theme, AppFont::font(20), this);
    m_yearLabel->setObjectName(QStringLiteral("yearLabel"));
    m_yearLabel->setAlignment(Qt::AlignCenter);
    m_noDiaryLabel = CommonHelp::createLabelWithFrame(QRectF(140, 160, 150, 60), Localizable::text(QStringLiteral("MoodDiaryViewController_noDiary")),
                                                      theme, AppFont::font(30), this);
    m_noDiaryLabel->setObjectName(QStringLiteral("noDiaryLabel"));
    m_tableView = new TableView(TableView::Style::Grouped, this);
    m_tableView->setObjectName(QStringLiteral("moodDiaryTableView"));
    m_tableView->setGeometry(0, 40, 320, ScreenProfile::height() - 104);
    m_tableView->setClearsSelectionAfterTap(true);
    m_tableView->setBackgroundColor(Qt::transparent);
    m_tableView->setDataSource(this);
    m_tableView->setDelegate(this);
    m_notClickView = new TapSink(this);
    m_notClickView->setObjectName(QStringLiteral("notClickView"));
    m_notClickView->setGeometry(0, ScreenProfile::height(), 320, 520);
    m_notUploadedNote = new ImageView(DiaryImages::plain(QStringLiteral("moodDiary_DataNotUpload.png")));
    m_notUploadedNote->setObjectName(QStringLiteral("dataNotUploadImageView"));
    m_notUploadedNote->setParent(this);
    m_notUploadedNote->hide();
}

void MoodDiaryViewController::getAllTheDiary()
{
    m_moodDiaryArray = MoodDiaryManager::forCurrentUser().currentList();
    m_noDiaryLabel->setVisible(m_moodDiaryArray.isEmpty());
    if (m_moodDiaryArray.isEmpty())
        m_yearLabel->clear();
}

void MoodDiaryViewController::writeDiary()
{
    if (navigationController())
        navigationController()->pushViewController(new WriteDiaryViewController, true);
}

void MoodDiaryViewController::listAndCalendarExchange()
{
    m_isList = !m_isList;
    m_modeButton->setImage(DiaryImages::plain(m_isList ? QStringLiteral("moodDiary_calendar.png") : QStringLiteral("moodDiary_list.png")));
    QWidget* picture = Transition::pictureOf(this);
    if (m_calendarPage) {
        delete m_calendarPage;
        getAllTheDiary();
        m_tableView->reloadData();
        showYearOfTopRow();
    } else {
        m_calendarPage = new MoodDiaryCalendarPage(this, [this](const QString& createdAt) { openEntryCreatedAt(createdAt); });
        m_calendarPage->show();
        m_calendarPage->raise();
        m_notClickView->raise();
    }
    if (picture)
        Transition::runWithPicture(Transition::Kind::Pop, m_isList ? static_cast<QWidget*>(m_tableView) : m_calendarPage.data(),
                                   picture, 500);
}

void MoodDiaryViewController::showNotUploadedNote(Button* mark)
{
    QWidget* parent = mark->parentWidget();
    m_notUploadedNote->setParent(parent);
    m_notUploadedNote->setGeometry(mark->x() - 68, mark->geometry().bottom() - 11, 78, 33);
    m_notUploadedNote->show();
    m_notUploadedNote->raise();
    m_notClickView->setGeometry(0, 0, 320, 500);
    m_notClickView->raise();
    QPointer<MoodDiaryViewController> self(this);
    QTimer::singleShot(1200, this, [self] {
        if (!self)
            return;
        self->m_notUploadedNote->hide();
        self->m_notClickView->move(0, ScreenProfile::height());
    });
}

int MoodDiaryViewController::numberOfSections(TableView*)
{
    return m_moodDiaryArray.sectionCount();
}

int MoodDiaryViewController::numberOfRows(TableView*, int section)
{
    return m_moodDiaryArray.rowCount(section);
}

TableViewCell* MoodDiaryViewController::cellForRow(TableView* tableView, const IndexPath& indexPath)
{
    auto* cell = static_cast<MoodDiaryTableViewCell*>(tableView->dequeueReusableCell(MoodDiaryTableViewCell::reuseIdentifier));
    if (!cell) {
        cell = new MoodDiaryTableViewCell;
        connect(cell, &MoodDiaryTableViewCell::notUploadedMarkTapped, this, [this](Button* mark) { showNotUploadedNote(mark); });
    }
    const QVariantMap entry = m_moodDiaryArray.entry(indexPath.section, indexPath.row);
    cell->showEntry(entry);
    return cell;
}

void MoodDiaryViewController::showYearOfTopRow()
{
    if (m_moodDiaryArray.isEmpty()) {
        m_yearLabel->clear();
        return;
    }
    const QList<IndexPath> shown = m_tableView->indexPathsForVisibleRows();
    const IndexPath top = shown.isEmpty() ? IndexPath{0, 0} : *std::min_element(shown.cbegin(), shown.cend());
    const QString createdAt = MoodDiaryEntry::createdAt(m_moodDiaryArray.entry(top.section, top.row));
    m_yearLabel->setText(Localizable::text(QStringLiteral("MoodDiaryViewController_howManyyear"))
                             .replace(QStringLiteral("%@"), createdAt.left(4)));
}

QWidget* MoodDiaryViewController::viewForHeader(TableView*, int section)
{
    const int rows = m_moodDiaryArray.rowCount(section);
    const QString createdAt = m_moodDiaryArray.text(section, 0, MoodDiaryEntry::createdAtKey);
    const QColor theme = ThemeColor::gloablTextColor();
    auto* header = new QWidget;
    header->setObjectName(QStringLiteral("dayHeader"));
    header->resize(320, 60);
    PageBackground::fill(header);
    CommonHelp::createViewWithFrame(QRectF(119.5, 0, 1.5, 60), theme, header);
    ImageView* icon = CommonHelp::createImageViewWithFrame(QRectF(97.5, 7.5, 45, 45), QString(), header);
    icon->setImage(DiaryImages::luminosity(QStringLiteral("moodDiary_dateIcon.png")));
    QLabel* month = CommonHelp::createLabelWithFrame(
        QRectF(100, 10, 40, 15), Localizable::text(QStringLiteral("MoodDiaryViewController_howManyMonth")).replace(QStringLiteral("%@"), createdAt.mid(5, 2)),
        theme, AppFont::font(13), header);
    month->setAlignment(Qt::AlignCenter);
    QFont dayFont;
    dayFont.setPixelSize(20);
    dayFont.setBold(true);
    QLabel* day = CommonHelp::createLabelWithFrame(QRectF(100, 28, 40, 20), createdAt.mid(8, 2), Qt::white, dayFont, header);
    day->setAlignment(Qt::AlignCenter);
    QLabel* count = CommonHelp::createLabelWithFrame(
        QRectF(150, 15, 120, 30),
        Localizable::text(QStringLiteral("MoodDiaryViewController_haveHowDiarys")).replace(QStringLiteral("%d"), QString::number(rows)), theme,
        AppFont::font(17), header);
    count->setObjectName(QStringLiteral("dayCountLabel"));
    count->setAlignment(Qt::AlignCenter);
    return header;
}

void MoodDiaryViewController::didSelectRow(TableView*, const IndexPath& indexPath)
{
    openEntry(indexPath.section, indexPath.row);
}

void MoodDiaryViewController::openEntry(int section, int row)
{
    openEntryCreatedAt(m_moodDiaryArray.text(section, row, MoodDiaryEntry::createdAtKey), DiaryPosition{section, row});
}

void MoodDiaryViewController::openEntryCreatedAt(const QString& createdAt, std::optional<DiaryPosition> shownAt)
{
    const std::optional<DiaryOpening> opening = DiaryOpening::of(MoodDiaryManager::forCurrentUser(), createdAt, shownAt);
    if (!opening) {
        showWhatTheFilesHold();
        return;
    }
    if (!navigationController())
        return;
    auto* page = new EditDiaryViewController;
    page->setOneMoodDiary(opening->entry);
    page->setPositionInAllDiaries(opening->inMerged);
    page->setPositionInUploaded(opening->inUploaded);
    page->setPositionInUnUpload(opening->inUnUpload);
    navigationController()->pushViewController(page, true);
}
