#pragma once

#include <QString>
#include <QStringList>

class HttpConnectionsMaker;

// The network module (Qt Network and what it brings), loaded from the first of `folders` that
// holds it; the reason in `error()` when none does or it cannot be loaded.
class NetworkModule
{
public:
    explicit NetworkModule(const QStringList& folders);

    // The module beside the program, loaded at the first call; a missing one is said once on
    // stderr.
    static const NetworkModule& installed();
    static QString fileName();

    HttpConnectionsMaker* maker() const { return m_maker; }
    const QString& error() const { return m_error; }

private:
    HttpConnectionsMaker* m_maker = nullptr;
    QString m_error;
};
