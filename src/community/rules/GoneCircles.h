#pragma once

#include <QObject>
#include <QString>

#include <functional>

// A circle the server refused to show in its own words: deleted by its maker, or closed to this
// account. Whichever screen learnt it tells here, and every list that shows circles (my circles,
// the rankings) drops it. A circle the user left is told apart: it goes from the lists of his own
// circles only, as the rankings still show it. Heard on the main thread after the teller's call.
//
// The tellers are pages deep in a circle's navigation and the listeners are tab roots of other
// features, so they meet at the one the app owns and installs at its start; until then nothing
// is told and nobody hears.
class GoneCircles : public QObject
{
    Q_OBJECT
public:
    explicit GoneCircles(QObject* parent = nullptr);
    ~GoneCircles() override;

    // Not owned; uninstalled as it goes.
    static void install(GoneCircles* circles);
    static GoneCircles* installed();

    static void tell(const QString& clubId);
    static void tellLeft(const QString& clubId);
    // `heard` runs with each circle told gone, or left, while `receiver` lives.
    static void listenGone(QObject* receiver, std::function<void(const QString&)> heard);
    static void listenLeft(QObject* receiver, std::function<void(const QString&)> heard);

signals:
    void gone(const QString& clubId);
    void left(const QString& clubId);
};
