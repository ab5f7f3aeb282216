#pragma once

#include "ui/QuenvarBaseViewController.h"

#include "api/ClientCompletionBlock.h"
#include "ui/CalorieEntryPanel.h"
#include "ui/QuickRecordEditor.h"
#include "ui/RequestGuard.h"
#include "diet/diary/DiaryCalendarView.h"
#include "diet/rules/DietAndSportsAddOrDeleteViewControllerDelegate.h"

#include <QPointer>
#include <QVariantList>

#include <memory>

class Button;
class DiaryKindList;
class DiarySummaryView;
class LoadedDiaryDays;
class LoadedDiaryMonths;
class QLabel;
class ScrollView;

// The account owner's diet and sports diary, one day at a time: the day bar, the calorie
// summary, the eight record lists and "鼓励一下", or the month calendar. The opener hands it
// the day it fetched; the days paged to stay in memory while the page lives. The library's
// record page and the manual-record list report their changes through the operations below,
// found by this exact class on the navigation stack.
class DietAndSportsMainViewController : public QuenvarBaseViewController,
                                        public DietAndSportsAddOrDeleteViewControllerDelegate
{
    Q_OBJECT
    Q_PROPERTY(QVariantList daysValueArray READ daysValueArray WRITE setDaysValueArray)
    Q_PROPERTY(QString currentDateStr READ currentDateStr WRITE setCurrentDateStr)
    Q_PROPERTY(QString firstRecordDateStr READ firstRecordDateStr WRITE setFirstRecordDateStr)
public:
    explicit DietAndSportsMainViewController(QWidget* parent = nullptr);
    ~DietAndSportsMainViewController() override;

    QVariantList daysValueArray() const;
    void setDaysValueArray(const QVariantList& days);
    QString currentDateStr() const { return m_currentDateStr; }
    void setCurrentDateStr(const QString& date) { m_currentDateStr = date; }
    QString firstRecordDateStr() const { return m_firstRecordDateStr; }
    void setFirstRecordDateStr(const QString& date) { m_firstRecordDateStr = date; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    // What the screen shows, for its tests.
    const LoadedDiaryDays& loadedDays() const { return *m_days; }
    bool isBusy() const { return m_request.isBusy(); }
    bool isCalendarShown() const { return m_calendar; }
    DiaryKindList* kindList() const { return m_list; }
    CalorieEntryPanel* quickAddPanel() const { return m_quickRecords.panel(); }

public slots:
    // The library's record page.
    void addDiet(const QVariantMap& record, int meal) override;
    void addSport(const QVariantMap& record, int sport) override;
    void updateDietOrSport(const QVariantMap& record) override;
    void deleteDietOrSport() override;
    void collectionFoodWithFoodId(int foodId, int index) override;
    void cancleCollectionFoodWithFoodId(int foodId, int index) override;
    void collectionSportWithSportId(int sportId, int index) override;
    void cancleCollectionSportWithSportId(int sportId, int index) override;
    // The manual-record list.
    void addMutipleManuallyAddData(const QVariantList& entries);

private:
    void setNavigationbarItem();
    void addChooseDayView();
    void addScrollView();
    void refreshTheTotalView();
    void refreshArrows();
    void lastDay();
    void nextDay();
    void fetchNeighbour(const QString& date, const QString& direction);
    void showDayAfterChange(int kind);

    void addDietOrSport();
    void recordTapped(int kind, int row);
    void quickAdd();
    void openQuickAddPanel(int row);
    void encourage();

    void listAndCalendarExchange();
    void showCalendarMonth();
    void lastMonth();
    void nextMonth();
    void checkRecord(const QVariantMap& day);

    // One request of the screen at a time; false when it was not sent (busy or offline). A reply
    // that is not a map is a failure.
    bool request(QWidget* host, const QRectF& loadingFrame, const std::function<void(ClientCompletionBlock)>& send,
                 std::function<void(const QVariantMap&)> onData, std::function<void()> onFailure = nullptr);

    std::unique_ptr<LoadedDiaryDays> m_days;
    std::unique_ptr<LoadedDiaryMonths> m_months;
    QString m_currentDateStr;
    QString m_firstRecordDateStr;
    RequestGuard m_request{this};
    int m_clickTableViewRow = 0;
    bool m_clickOneRowToQuickAdd = false;
    QuickRecordEditor m_quickRecords;

    Button* m_lastDayButton = nullptr;
    Button* m_nextDayButton = nullptr;
    QLabel* m_dayLabel = nullptr;
    ScrollView* m_backScrollView = nullptr;
    DiarySummaryView* m_summary = nullptr;
    DiaryKindList* m_list = nullptr;
    Button* m_encourageButton = nullptr;
    QPointer<DiaryCalendarView> m_calendar;
};
