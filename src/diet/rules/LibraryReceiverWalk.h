#pragma once

#include <QList>
#include <QStringList>

class QObject;

// The record page's walks over its navigation stack (bottom first). A screen matches a class
// name only when it is exactly of that class: a subclass does not count.
namespace LibraryReceiverWalk {

// The diary and the plan-day editor: told of adds, changes and deletes.
QStringList dayScreens();
// The screens told of a collect change, in the order they are told: the diary, the item list,
// the search list and the hub (whose collection tab is told).
QStringList collectReceivers();
// Where the page returns after an add: the nearest item list, search list or hub.
QStringList addReturnTargets();

bool isExactly(const QObject* screen, const QString& className);
// From the bottom: at each position every name in turn; -1 when none matches.
int firstFromBottom(const QList<QObject*>& stack, const QStringList& classNames);
// From the top down.
int firstFromTop(const QList<QObject*>& stack, const QStringList& classNames);

// The same over a navigation stack of screens.
template <class Screen>
int firstFromBottom(const QList<Screen*>& stack, const QStringList& classNames)
{
    return firstFromBottom(QList<QObject*>(stack.cbegin(), stack.cend()), classNames);
}
template <class Screen>
int firstFromTop(const QList<Screen*>& stack, const QStringList& classNames)
{
    return firstFromTop(QList<QObject*>(stack.cbegin(), stack.cend()), classNames);
}

} // namespace LibraryReceiverWalk
