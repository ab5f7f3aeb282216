#include "platform/foundation/PreferencesLossNote.h"

PreferencesLossNote::PreferencesLossNote(const QString& preferencesPath)
    : m_owed(preferencesPath + QStringLiteral(".lines-lost"))
{
}

int PreferencesLossNote::lines() const
{
    bool number = false;
    const int owed = m_owed.owed().value_or(QString()).toInt(&number);
    return number && owed > 0 ? owed : 0;
}

bool PreferencesLossNote::note(int lines) const
{
    return m_owed.note(QString::number(lines));
}

void PreferencesLossNote::told() const
{
    m_owed.told();
}
