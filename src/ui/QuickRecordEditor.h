#pragma once

#include "api/ClientCompletionBlock.h"

#include <QPointer>
#include <QRectF>
#include <QVariantMap>

#include <functional>

class CalorieEntryPanel;
class QWidget;

// The card of a quick record of a day list (a name and an energy typed by hand, no library
// item): "确定" sends the new name and whole kilocalories, the delete button removes the record,
// "取消" closes the card. The page sends through its own one-request guard and says what each
// reply changes; an answered card closes unless a newer one has taken its place.
class QuickRecordEditor
{
public:
    using Call = std::function<void(ClientCompletionBlock block)>;
    using OnData = std::function<void(const QVariantMap& data)>;
    // Sends `call` under the page's guard, its overlay at `frame` on `host`; `onData` on success.
    using Send = std::function<void(QWidget* host, const QRectF& frame, const Call& call, OnData onData)>;

    explicit QuickRecordEditor(Send send);
    // An open card goes with its editor.
    ~QuickRecordEditor();
    QuickRecordEditor(const QuickRecordEditor&) = delete;
    QuickRecordEditor& operator=(const QuickRecordEditor&) = delete;

    // Opens the card on `record` of day list `kind` (0 to 7), closing one still open. `changed`
    // gets the record as the server now keeps it: the sent name and kilocalories, the item id
    // "0" and its "data_id"; `removed` follows a delete.
    void open(int kind, const QVariantMap& record, std::function<void(const QVariantMap& changed)> changed,
              std::function<void()> removed);
    CalorieEntryPanel* panel() const { return m_panel; }

    // The card went away: cancelled, or answered.
    std::function<void()> onClosed;
    // While it answers true (a request of the page is out), "确定" and delete do nothing.
    std::function<bool()> isBusy;

private:
    void confirm(const QPointer<CalorieEntryPanel>& card, int kind, const QString& dataId,
                 std::function<void(const QVariantMap&)> changed);
    void remove(const QPointer<CalorieEntryPanel>& card, int kind, const QString& dataId, std::function<void()> removed);
    void answered(const QPointer<CalorieEntryPanel>& card);
    bool busy() const { return isBusy && isBusy(); }

    Send m_send;
    QPointer<CalorieEntryPanel> m_panel;
};
