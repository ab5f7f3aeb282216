#pragma once

#include <QObject>
#include <QString>

class QLineEdit;

// The length rule of the scale-name field: an edit is taken while the text before it is at most
// ten UTF-16 units long; once it is longer, the edit is refused and the text cut to ten units.
// So the eleventh character typed stays until the next edit, and a pasted text may go beyond.
class DeviceNameLengthRule : public QObject
{
    Q_OBJECT
public:
    explicit DeviceNameLengthRule(QLineEdit* field);

    static constexpr int maximumLength = 10;

    // What the field holds after a user's edit turned `before` into `after`.
    static QString afterEdit(const QString& before, const QString& after);
    // The first ten units; one fewer when the tenth begins a surrogate pair, so no character is
    // split.
    static QString cut(const QString& text);

private:
    QString m_before;
};
