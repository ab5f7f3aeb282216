#pragma once

#include <QString>
#include <QVariantMap>

#include <optional>

class RecordPickerState;
struct RecordSaveDecision;

// What "保存" on the record page sends: add_food or add_sport for a library item, update_food or
// update_sport for a day's entry, with every value written as a text; or why nothing is sent.
class RecordSaveRequest
{
public:
    enum class Kind { AddFood, AddSport, UpdateFood, UpdateSport };

    using Decision = RecordSaveDecision;

    // The checks in the order the user meets them: a panel still open, a request already out,
    // no amount chosen yet, an item without a reference amount, then the request itself.
    // Once past the checks the state keeps the chosen amount row as its current row.
    static Decision decide(RecordPickerState& state, const QVariantMap& record, int fromType,
                           int selectedType, float weight, int recordId, bool busy);

    static QString noEnergyText(bool sport);

    Kind kind() const { return m_kind; }
    bool isAdd() const { return m_kind == Kind::AddFood || m_kind == Kind::AddSport; }
    bool isSport() const { return m_kind == Kind::AddSport || m_kind == Kind::UpdateSport; }
    const QVariantMap& parameters() const { return m_parameters; }
    // The meal (0 to 5) or kind (0, 1) the entry goes to.
    int chosenList() const { return m_chosenList; }

    // Writes what was saved into the page's copy of the record: the new "data_id" after an add
    // ("%d" of the reply's, "0" when it has none), then the sent energy and amount.
    void applyTo(QVariantMap& record, const QVariant& replyData) const;

    // delete_food / delete_sport's parameters.
    static QVariantMap deleteParameters(const QVariantMap& record);
    // collect_food / collect_sport's parameters.
    static QVariantMap collectParameters(const QVariantMap& record, bool sport);

private:
    Kind m_kind = Kind::AddFood;
    QVariantMap m_parameters;
    int m_chosenList = 0;
};

struct RecordSaveDecision {
    std::optional<RecordSaveRequest> request;
    // The alert to show when nothing is sent; empty: stop without a word.
    QString refusal;
};
