#pragma once

#include "api/ClientError.h"
#include "history/HistoryDays.h"
#include "history/HistoryIndicatorValues.h"
#include "history/HistoryRowLayout.h"
#include "history/HistoryTimelineLayout.h"
#include "platform/kit/ScrollView.h"
#include "ui/QuenvarBaseViewController.h"

#include <QColor>
#include <QImage>
#include <QList>
#include <QVector>
#include <QPointer>
#include <QStringList>
#include <QVariantMap>

#include <map>
#include <memory>
#include <optional>

class Button;
class HistoryDeletion;
struct HistoryDeletePlan;
class ImageView;
class LoadAnimationView;
class QLabel;
class RequestTask;

// The measurement history of one person: a timeline of the days that have measurements (ten at
// first, ten more at each drag to its end), the opened day's measurements as points, and for the
// selected one a panel of indicator rows with the analysis report and delete. Days come from the
// server page by page and are kept in the person's history cache.
class HistoryViewController : public QuenvarBaseViewController, public ScrollViewDelegate
{
    Q_OBJECT
    // What the analysis tab hands over as properties: the days it has already asked for
    // (invalid when it could not), and whose history this is.
    Q_PROPERTY(QVariant totalArrayDayss READ openerDays WRITE setOpenerDays)
    Q_PROPERTY(QString userId READ userId WRITE setUserId)
public:
    explicit HistoryViewController(QWidget* parent = nullptr);
    ~HistoryViewController() override;

    // Set by the opener before the push. The days may be missing (offline opener).
    void setTotalArrayDayss(const std::optional<QStringList>& days) { m_totalArrayDayss = days; }
    void setUserId(const QString& userId) { m_userId = userId; }
    QString userId() const { return m_userId; }
    // The opener has asked for the days already: the screen never asks again.
    void setOpenerDays(const QVariant& days);
    QVariant openerDays() const;
    void setUserInfo(const QVariantMap& info) { m_userInfo = info; }
    // Any value makes the screen ignore the history cache.
    void setType(const std::optional<QString>& type) { m_type = type; }
    // For an opener that cannot wait for the dates (the analysis tab's screen factory): the
    // screen asks for them itself before it first lists days, and goes on without them when
    // offline or refused.
    void setAsksForDates(bool asks) { m_asksForDates = asks; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    void back();
    // A listed day tapped; a measurement point of the opened day tapped.
    void selectDay(int row);
    void selectEntry(int index);
    void checkAnalysisReport();

    void scrollViewDidScroll(ScrollView* scrollView) override;
    void scrollViewWillEndDragging(ScrollView* scrollView, const QPointF& velocity, QPointF* targetContentOffset) override;
    void scrollViewDidEndDragging(ScrollView* scrollView, bool willDecelerate) override;

    // The page of further days `appended` (those a drag to the end of the timeline listed) came
    // with the server's `reply`: the days join the timeline below the others, which stay where they
    // are, as does the opened day. What the drag's request leads to; public so that a benchmark
    // can time the page's own work apart from the network.
    void furtherDaysArrived(const QStringList& appended, const QVariant& reply);

    // For tests and pictures.
    QStringList listedDays() const { return m_listed; }
    int openedDay() const { return m_layout.opened; }
    int selectedEntry() const { return m_layout.selected; }
    const HistoryDays& days() const { return m_days; }
    // Made on demand when it has not come near the view yet.
    Button* dayButton(int row);
    // How many day rows stand made, in view or near it (the rest are made as they come near).
    int madeDayRows() const { return int(m_dayRows.size()); }
    Button* entryButton(int index) const { return m_entryButtons.value(index); }
    ScrollView* timeline() const { return m_leftScrollView; }
    bool isOwnHistory() const;
    // A deletion's timeline and panel update is still to come.
    bool isUpdatingAfterDeletion() const { return m_listUpdatesDue > 0; }

private:
    struct Row {
        ImageView* icon = nullptr;
        QLabel* name = nullptr;
        QLabel* value = nullptr;
        QString iconName;
        // The colour the icon was last shaded in: shading again in the same one is skipped.
        QColor iconColour;
    };

    void setNavigationItem();
    void appear();
    void addHistoryBackView();
    void leftScrollView();
    void addTheHistoricalUI();
    void clickTheRefresh();
    void confirmDelete();

    // The person and the session every request carries.
    QVariantMap personParams() const;
    // Those with one more parameter, the overlay up; none, after the offline alert, when the
    // network is unreachable.
    std::optional<QVariantMap> beginRequest(const QString& key, const QString& value);
    // Downloads the page of days around `day` and merges it; `appended`: the further days a drag
    // to the end asked for, listed once their page is in.
    void ReData(const QString& day, bool refresh, const QStringList& appended = {});
    void pageArrived(const QVariant& data, bool refresh);
    // Opens the day's row: its measurements as points, the first one in the panel. `scroll`
    // brings the row to the top of the timeline.
    void openDay(int row, bool scroll);
    void failed(const std::optional<ClientError>& error);
    void getValidData(int selectRow);
    void showNoData();
    void addHistoryData(int selectRow);
    void relayTimeline();
    // The year of the day at the top of the timeline in view.
    void showYearInView();
    void makeRowsNearView();
    void showEntry(int index);
    void shadeForAge(Row& row, HistoryRowLayout::AgeAction action);
    void theDeleteData(const HistoryDeletion& deletion);
    void deleteLocally(const HistoryDeletion& deletion);
    void showDeletion(const HistoryDeletion& deletion, const HistoryDeletePlan& plan, int index);
    void deleteTheDelay(const HistoryDeletion& deletion, const HistoryDeletePlan& plan, int deleted);
    // The days the page brought, or all of them after a refresh, into the person's cache; the
    // flush thread keeps them, the screen waits for no disk.
    void writeCache(const QStringList& pageDays, bool refresh);
    struct DayRow {
        Button* point = nullptr;
        QLabel* date = nullptr;
    };
    // Shows the row's day on a row out of the spare ones, or on a new one.
    DayRow& makeDayRow(int row);
    // Rows far out of view go back to the spare ones.
    void releaseRowsFarFrom(double top, double bottom);
    void releaseAllRows();
    void showOverlay();
    void removeOverlay();
    QString today() const;

    std::optional<QStringList> m_totalArrayDayss;
    QString m_userId;
    QVariantMap m_userInfo;
    std::optional<QString> m_type;
    bool m_asksForDates = false;
    bool m_datesAsked = false;

    HistoryDays m_days;
    QStringList m_totalDays;
    QStringList m_listed;
    HistoryDays::Entries m_entries;
    HistoryTimelineLayout m_layout;
    bool m_cacheListed = false;
    bool m_listFilled = false;
    int m_meet = 0;

    ScrollView* m_leftScrollView = nullptr;
    ScrollView* m_rightScrollView = nullptr;
    QLabel* m_yearLabel = nullptr;
    QLabel* m_temporarilyNoDataLabel = nullptr;
    QLabel* m_timeLabel = nullptr;
    QLabel* m_testTimeLabel = nullptr;
    Button* m_analysisReportButton = nullptr;
    Button* m_deleteButton = nullptr;
    // Rows in view or near it, by row index; rows that went far out of view wait in the spare
    // ones for the next row to come near. Children of the timeline's content.
    std::map<int, DayRow> m_dayRows;
    QList<DayRow> m_spareDayRows;
    QImage m_dayPointImage;
    QList<Button*> m_entryButtons;
    Row m_rows[HistoryIndicatorValues::RowCount];
    bool m_panelBuilt = false;
    QPointer<QWidget> m_overlay;
    std::shared_ptr<RequestTask> m_task;
    QString m_deleteID;
    QString m_deleteTime;
    int m_listUpdatesDue = 0;
};
