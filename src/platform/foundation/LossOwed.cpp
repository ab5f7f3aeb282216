#include "platform/foundation/LossOwed.h"

LossOwed::LossOwed(const QString& filePath) : m_note(filePath + QStringLiteral(".unreadable-owed")) {}

bool LossOwed::note() const
{
    return m_note.note(QStringLiteral("owed"));
}

bool LossOwed::owed() const
{
    return m_note.owed().has_value();
}

void LossOwed::done() const
{
    m_note.told();
}
