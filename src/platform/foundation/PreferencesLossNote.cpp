#include "platform/foundation/PreferencesLossNote.h"

namespace {

// After the count, when the loss goes beyond it.
const QString kUncounted = QStringLiteral(" and more");

} // namespace

PreferencesLossNote::PreferencesLossNote(const QString& preferencesPath)
    : m_owed(preferencesPath + QStringLiteral(".lines-lost"))
{
}

int PreferencesLossNote::lines() const
{
    bool number = false;
    QString text = m_owed.owed().value_or(QString());
    if (text.endsWith(kUncounted))
        text.chop(kUncounted.size());
    const int owed = text.toInt(&number);
    return number && owed > 0 ? owed : 0;
}

bool PreferencesLossNote::uncounted() const
{
    return m_owed.owed().value_or(QString()).endsWith(kUncounted);
}

bool PreferencesLossNote::note(int lines, bool uncounted) const
{
    return m_owed.note(QString::number(lines) + (uncounted ? kUncounted : QString()));
}

void PreferencesLossNote::told() const
{
    m_owed.told();
}
