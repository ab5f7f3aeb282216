#include "community/rules/CircleRankingList.h"

#include "community/rules/ServerValueReader.h"
#include "platform/foundation/NumberText.h"

QVariantMap CircleRankingList::firstPageParameters(const QString& userId) const
{
    return {{QStringLiteral("request_flag"), m_requestFlag},
            {QStringLiteral("user_id"), userId},
            {QStringLiteral("page"), QStringLiteral("1")}};
}

QVariantMap CircleRankingList::nextPageParameters(const QString& userId) const
{
    return {{QStringLiteral("request_flag"), m_requestFlag},
            {QStringLiteral("user_id"), userId},
            {QStringLiteral("page"), NumberText::integer(m_currentPage + 1)}};
}

void CircleRankingList::appendPage(const QVariantMap& data)
{
    m_currentPage = ServerValueReader::intFrom(data, "page");
    for (const QVariant& club : ServerValueReader::listFrom(data, "club_list"))
        if (club.typeId() == QMetaType::QVariantMap)
            m_rows << Circle(club.toMap());
}

void CircleRankingList::replaceWithFirstPage(const QVariantMap& data)
{
    m_rows.clear();
    m_selectedRow = -1;
    m_selectedCircle.reset();
    appendPage(data);
}

bool CircleRankingList::dropCircle(const QString& clubId)
{
    bool dropped = false;
    for (int row = int(m_rows.size()) - 1; row >= 0; --row) {
        if (clubId.isEmpty() || m_rows.at(row).clubId() != clubId)
            continue;
        m_rows.removeAt(row);
        dropped = true;
        if (m_selectedRow == row) {
            m_selectedRow = -1;
            m_selectedCircle.reset();
        } else if (m_selectedRow > row) {
            --m_selectedRow;
        }
    }
    return dropped;
}

CircleStanding::NextPage CircleRankingList::applyAccepted(int row, CircleStanding::Flag flag)
{
    if (row < 0 || row >= m_rows.size())
        return CircleStanding::NextPage::None;
    return CircleStanding::applyAccepted(m_rows[row], flag);
}

void CircleRankingList::selectForJoining(int row, const QString& premiseContent, const QVariantMap& premisePurview)
{
    if (row < 0 || row >= m_rows.size())
        return;
    m_rows[row].setPremiseContent(premiseContent);
    m_rows[row].setPremisePurview(premisePurview);
    m_selectedRow = row;
    m_selectedCircle = m_rows.at(row);
}

void CircleRankingList::selectForDetails(int row, const Circle& detailsCircle)
{
    m_selectedRow = row;
    m_selectedCircle = detailsCircle;
}

void CircleRankingList::clearSelection()
{
    m_selectedRow = -1;
}

bool CircleRankingList::hasSelection() const
{
    return m_selectedCircle && m_selectedRow >= 0 && m_selectedRow < m_rows.size();
}

void CircleRankingList::putSelectionBack()
{
    m_rows[m_selectedRow] = *m_selectedCircle;
}

bool CircleRankingList::reportJoinRequested()
{
    if (!hasSelection())
        return false;
    CircleStanding::applyJoinRequested(*m_selectedCircle);
    putSelectionBack();
    return true;
}

bool CircleRankingList::reportExit()
{
    if (!hasSelection())
        return false;
    CircleStanding::applyExitReported(*m_selectedCircle);
    putSelectionBack();
    return true;
}
