#pragma once

#include <QString>
#include <QStringList>

// The alerts that stand in for notifications the app shows itself (no desktop notification
// service, or it refused): one on screen at a time, the others waiting their turn in arrival
// order, so a burst of arriving messages never stacks alerts and their dims over the window.
class NotificationAlertQueue
{
public:
    static void show(const QString& message);
    // A notice of a kind where only the newest matters (a chat message's): it takes the place of
    // the one of its kind on screen or waiting, so a burst of them asks for one answer.
    static void showInPlaceOfItsKind(const QString& message, const QString& kind);
    // The texts waiting behind the one shown.
    static QStringList waiting();

private:
    static void showNext();
};
