#include "ui/QuickRecordEditor.h"

#include "api/QuenvarClientForDietAndSport.h"
#include "diet/rules/DiaryDay.h"
#include "diet/rules/DiaryKinds.h"
#include "platform/foundation/NumberText.h"
#include "ui/CalorieEntryPanel.h"
#include "ui/CommonHelp.h"

namespace {

const QRectF kOverlayFrame(110, 75, 60, 60);

} // namespace

QuickRecordEditor::QuickRecordEditor(Send send) : m_send(std::move(send)) {}

QuickRecordEditor::~QuickRecordEditor()
{
    if (m_panel)
        m_panel->close();
}

void QuickRecordEditor::open(int kind, const QVariantMap& record,
                             std::function<void(const QVariantMap& changed)> changed, std::function<void()> removed)
{
    // Replies act on this record, wherever the page has moved by then.
    const QString dataId = NumberText::integer(NumberText::intValue(record.value(QStringLiteral("data_id"))));
    if (m_panel)
        m_panel->close();
    auto* panel = new CalorieEntryPanel(QStringLiteral("手动添加"), true);
    m_panel = panel;
    panel->fill(record.value(QStringLiteral("name")).toString(), DiaryDay::calorie(record));
    QPointer<CalorieEntryPanel> card(panel);
    panel->onCancel = [this, card] {
        if (!card)
            return;
        card->close();
        if (onClosed)
            onClosed();
    };
    panel->onConfirm = [this, card, kind, dataId, changed = std::move(changed)] { confirm(card, kind, dataId, changed); };
    panel->onDelete = [this, card, kind, dataId, removed = std::move(removed)] { remove(card, kind, dataId, removed); };
    panel->show();
}

void QuickRecordEditor::confirm(const QPointer<CalorieEntryPanel>& card, int kind, const QString& dataId,
                                std::function<void(const QVariantMap&)> changed)
{
    if (!card || busy())
        return;
    const QString refusal = card->inputRefusal();
    if (!refusal.isEmpty()) {
        CommonHelp::alertWithMessage(refusal);
        return;
    }
    const QVariantMap record{{QStringLiteral("name"), card->name()},
                             {QStringLiteral("calorie"), NumberText::integer(card->typedKcal())},
                             {DiaryKinds::itemIdKey(kind), QStringLiteral("0")},
                             {QStringLiteral("data_id"), dataId}};
    QVariantMap params{{QStringLiteral("data_id"), dataId},
                       {QStringLiteral("name"), record.value(QStringLiteral("name"))},
                       {QStringLiteral("calorie"), record.value(QStringLiteral("calorie"))}};
    m_send(
        card, kOverlayFrame,
        [params, kind](ClientCompletionBlock block) mutable {
            QuenvarClientForDietAndSport* client = QuenvarClientForDietAndSport::sharedClient();
            DiaryKinds::isSport(kind) ? client->dietAndSports_updateSportAmount(params, std::move(block))
                                      : client->dietAndSports_updateDietIntakeValue(params, std::move(block));
        },
        [this, card, record, changed](const QVariantMap&) {
            changed(record);
            answered(card);
        });
}

void QuickRecordEditor::remove(const QPointer<CalorieEntryPanel>& card, int kind, const QString& dataId,
                               std::function<void()> removed)
{
    if (!card || busy())
        return;
    QVariantMap params{{QStringLiteral("data_id"), dataId}};
    m_send(
        card, kOverlayFrame,
        [params, kind](ClientCompletionBlock block) mutable {
            QuenvarClientForDietAndSport* client = QuenvarClientForDietAndSport::sharedClient();
            DiaryKinds::isSport(kind) ? client->dietAndSports_deleteSport(params, std::move(block))
                                      : client->dietAndSports_deleteDiet(params, std::move(block));
        },
        [this, card, removed](const QVariantMap&) {
            removed();
            answered(card);
        });
}

void QuickRecordEditor::answered(const QPointer<CalorieEntryPanel>& card)
{
    if (!card || card != m_panel)
        return;
    card->close();
    if (onClosed)
        onClosed();
}
