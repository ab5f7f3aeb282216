#include "scale/DeviceNameLengthRule.h"

#include <QLineEdit>

DeviceNameLengthRule::DeviceNameLengthRule(QLineEdit* field) : QObject(field), m_before(field->text())
{
    // A user's edit is announced before the change itself, so m_before still holds the text the
    // edit started from; every change, the program's included, then updates it.
    connect(field, &QLineEdit::textEdited, this, [this, field](const QString& edited) {
        const QString kept = afterEdit(m_before, edited);
        if (kept != edited)
            field->setText(kept);
    });
    connect(field, &QLineEdit::textChanged, this, [this, field] { m_before = field->text(); });
}

QString DeviceNameLengthRule::afterEdit(const QString& before, const QString& after)
{
    return before.size() <= maximumLength ? after : cut(before);
}

QString DeviceNameLengthRule::cut(const QString& text)
{
    if (text.size() <= maximumLength)
        return text;
    const int length = text.at(maximumLength - 1).isHighSurrogate() ? maximumLength - 1 : maximumLength;
    return text.left(length);
}
