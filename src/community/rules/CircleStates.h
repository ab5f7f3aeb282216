#pragma once

#include <QHash>
#include <QObject>
#include <QString>

#include <functional>

class Circle;

// One circle's standing for the signed-in user, as the server last showed it: a member (or its
// maker) may publish in it, invite to it and change what he opens to it; anyone else, and
// everyone once the server no longer has it, may not. Every page of a circle takes what it
// offers from here and changes with it, so a page kept open shows what the latest answer about
// the circle said, whichever page heard it.
struct CircleState {
    enum class Standing { Member, Outsider, Gone };
    Standing standing = Standing::Member;
    // Why nothing is offered: the server's words when it refused the circle (Gone), the
    // outsider's text otherwise; empty for a member.
    QString words;

    static QString outsiderText();

    bool offersActions() const { return standing == Standing::Member; }
    bool operator==(const CircleState& other) const { return standing == other.standing && words == other.words; }
};

// The states of the circles the phone heard of, kept while the app runs. Heard on the main
// thread after the teller's call. A circle nothing was heard of counts as one the user is in:
// its pages are opened from his own lists.
class CircleStates : public QObject
{
    Q_OBJECT
public:
    static CircleStates& shared();

    static CircleState of(const QString& clubId);
    // The server showed the circle: the user is in it when he joined or made it. A kept copy of
    // an earlier answer (`kept`) only stands in until the server has answered.
    static void shown(const Circle& circle, bool kept = false);
    // The server refused the circle in its own words: it is gone, or closed to this account.
    static void refused(const QString& clubId, const QString& words);
    // `heard` runs with the circle's new state whenever it changes, while `receiver` lives.
    static void listen(QObject* receiver, const QString& clubId, std::function<void(const CircleState&)> heard);
    // The account whose pages ask: a page of another account than the last forgets what was
    // heard before, as a circle's standing is one account's.
    static void forAccount(const QString& accountId);
    // Forgets every state (a test).
    static void forget();

signals:
    void changed(const QString& clubId);

private:
    void set(const QString& clubId, const CircleState& state, bool kept);

    struct Entry {
        CircleState state;
        bool fromServer = false;
    };
    QHash<QString, Entry> m_states;
    QString m_account;
};
