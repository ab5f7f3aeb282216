#pragma once

#include <QString>

#include <optional>

// What the user must still be told, kept in a small file until the alert is up: written before
// the step whose outcome it tells, removed once told, so that a kill or a power cut between them
// leaves it for the next start to tell.
class AlertOwed
{
public:
    explicit AlertOwed(const QString& path);

    // Notes the text owed, on the disk before it returns. False when it could not be written.
    bool note(const QString& text) const;
    // The text owed; nothing when none is, or when the note could not be read now (it stays).
    std::optional<QString> owed() const;
    // Told: nothing is owed any more.
    void told() const;

private:
    QString m_path;
};
