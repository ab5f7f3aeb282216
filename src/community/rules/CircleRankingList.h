#pragma once

#include "community/rules/Circle.h"
#include "community/rules/CircleStanding.h"

#include <QList>
#include <QString>
#include <QVariantMap>

#include <optional>

// The rows of a circle ranking ("week", "top") or of the circle search, page after page, and the
// circle whose joining or details page the list opened last, so that the page's report lands on
// the right row. The list keeps nothing on disk.
class CircleRankingList
{
public:
    explicit CircleRankingList(QString requestFlag) : m_requestFlag(std::move(requestFlag)) {}

    const QString& requestFlag() const { return m_requestFlag; }
    const QList<Circle>& rows() const { return m_rows; }
    int currentPage() const { return m_currentPage; }

    // Page 1, then the page after the last one served (page 1 again after a failed first page).
    QVariantMap firstPageParameters(const QString& userId) const;
    QVariantMap nextPageParameters(const QString& userId) const;
    // A list reply: its "page" becomes the current page and its "club_list" is appended.
    void appendPage(const QVariantMap& data);
    // A first page read again: its rows replace all the list held, and no row stays selected.
    void replaceWithFirstPage(const QVariantMap& data);
    // The server no longer shows the circle: its rows go, and a selection follows its row (or
    // goes with it). False when no row showed it.
    bool dropCircle(const QString& clubId);

    // The server accepted a join or quit of the circle at `row`; the row shows the new standing.
    CircleStanding::NextPage applyAccepted(int row, CircleStanding::Flag flag);
    // The joining page is opened for the circle at `row`: its premise goes into the row.
    void selectForJoining(int row, const QString& premiseContent, const QVariantMap& premisePurview);
    // A details page is opened for `row` with the circle of the details reply.
    void selectForDetails(int row, const Circle& detailsCircle);
    // Another tab of the add-circle page is shown: no row is selected any more.
    void clearSelection();
    int selectedRow() const { return m_selectedRow; }
    const std::optional<Circle>& selectedCircle() const { return m_selectedCircle; }

    // Reports of the pages opened; each needs a selected circle and a row still in the list, and
    // otherwise changes nothing (false).
    bool reportJoinRequested();
    bool reportExit();

private:
    bool hasSelection() const;
    void putSelectionBack();

    QString m_requestFlag;
    QList<Circle> m_rows;
    int m_currentPage = 0;
    int m_selectedRow = -1;
    std::optional<Circle> m_selectedCircle;
};
