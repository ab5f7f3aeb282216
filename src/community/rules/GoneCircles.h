#pragma once

#include <QObject>
#include <QString>

// A circle the server refused to show in its own words: deleted by its maker, or closed to this
// account. Whichever screen learnt it tells here, and every list that shows circles (my circles,
// the rankings) drops it. A circle the user left is told apart: it goes from the lists of his own
// circles only, as the rankings still show it. Heard on the main thread after the teller's call.
class GoneCircles : public QObject
{
    Q_OBJECT
public:
    static GoneCircles& shared();
    static void tell(const QString& clubId);
    static void tellLeft(const QString& clubId);

signals:
    void gone(const QString& clubId);
    void left(const QString& clubId);

private:
    GoneCircles() = default;
};
