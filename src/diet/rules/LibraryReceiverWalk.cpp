#include "diet/rules/LibraryReceiverWalk.h"

#include <QMetaObject>
#include <QObject>

namespace LibraryReceiverWalk {

QStringList dayScreens()
{
    return {QStringLiteral("DietAndSportsMainViewController"), QStringLiteral("EditFitnessMethodViewController")};
}

QStringList collectReceivers()
{
    return {QStringLiteral("DietAndSportsMainViewController"), QStringLiteral("DietAndSportsListViewController"),
            QStringLiteral("DietAndSportsSearchViewController"), QStringLiteral("DietAndSportsCategoryViewController")};
}

QStringList addReturnTargets()
{
    return {QStringLiteral("DietAndSportsListViewController"), QStringLiteral("DietAndSportsSearchViewController"),
            QStringLiteral("DietAndSportsCategoryViewController")};
}

bool isExactly(const QObject* screen, const QString& className)
{
    if (!screen)
        return false;
    QString name = QString::fromLatin1(screen->metaObject()->className());
    const int colons = name.lastIndexOf(QLatin1String("::"));
    if (colons >= 0)
        name = name.mid(colons + 2);
    return name == className;
}

int firstFromBottom(const QList<QObject*>& stack, const QStringList& classNames)
{
    for (int position = 0; position < stack.size(); ++position)
        for (const QString& name : classNames)
            if (isExactly(stack.at(position), name))
                return position;
    return -1;
}

int firstFromTop(const QList<QObject*>& stack, const QStringList& classNames)
{
    for (int position = int(stack.size()) - 1; position >= 0; --position)
        for (const QString& name : classNames)
            if (isExactly(stack.at(position), name))
                return position;
    return -1;
}

} // namespace LibraryReceiverWalk
