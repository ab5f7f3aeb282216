#pragma once

#include "diary/rules/DiaryPosition.h"
#include "diary/rules/MoodDiaryList.h"
#include "platform/kit/TableView.h"
#include "ui/QuenvarBaseViewController.h"

#include <QPointer>

class Button;
class ImageView;
#include "diary/MoodDiaryCalendarPage.h"
class QLabel;

// The mood diary: the user's entries as a list of days on a time line, or as a month calendar.
// It only reads the diary files, afresh each time it comes on screen and whenever they change
// (a change answered after its screen was left included); its bar opens the write screen, and a
// tapped entry opens the entry page of the entry the row shows.
class MoodDiaryViewController : public QuenvarBaseViewController, private TableViewDataSource, private TableViewDelegate
{
    Q_OBJECT
public:
    explicit MoodDiaryViewController(QWidget* parent = nullptr);

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    bool isList() const { return m_isList; }
    TableView* listTable() const { return m_tableView; }
    QLabel* yearLabel() const { return m_yearLabel; }
    QLabel* noDiaryLabel() const { return m_noDiaryLabel; }
    MoodDiaryCalendarPage* calendarPage() const { return m_calendarPage; }
    ImageView* notUploadedNote() const { return m_notUploadedNote; }
    QWidget* notClickView() const { return m_notClickView; }
    Button* modeButton() const { return m_modeButton; }
    Button* writeButton() const { return m_writeButton; }

    void listAndCalendarExchange();
    void writeDiary();
    // Opens the entry page for the entry a row shows; nothing when the entry is gone meanwhile.
    void openEntry(int section, int row);
    void openEntryCreatedAt(const QString& createdAt, std::optional<DiaryPosition> shownAt = std::nullopt);

private:
    void setNavigationbarItem();
    void addMoodDiaryUI();
    void getAllTheDiary();
    void showWhatTheFilesHold();
    void showNotUploadedNote(Button* mark);
    // The year of the entry at the top of the list in view.
    void showYearOfTopRow();

    int numberOfSections(TableView*) override;
    int numberOfRows(TableView*, int section) override;
    TableViewCell* cellForRow(TableView* tableView, const IndexPath& indexPath) override;
    int heightForRow(TableView*, const IndexPath&) override { return 68; }
    int heightForHeader(TableView*, int) override { return 60; }
    QWidget* viewForHeader(TableView*, int section) override;
    void didSelectRow(TableView*, const IndexPath& indexPath) override;
    void scrollViewDidScroll(ScrollView*) override { showYearOfTopRow(); }

    bool m_isList = true;
    MoodDiaryList m_moodDiaryArray;
    TableView* m_tableView = nullptr;
    QLabel* m_yearLabel = nullptr;
    QLabel* m_noDiaryLabel = nullptr;
    ImageView* m_notUploadedNote = nullptr;
    QWidget* m_notClickView = nullptr;
    Button* m_modeButton = nullptr;
    Button* m_writeButton = nullptr;
    QPointer<MoodDiaryCalendarPage> m_calendarPage;
};
