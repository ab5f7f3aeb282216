#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

class QWidget;

// Texts other people and servers write, as a hostile account writes them, and what a screen
// shows of them: the characters, never markup, and no file the text names read.
namespace ForeignText {

// A picture on the disk that no screen may read: the hostile texts name it. Any opening of it
// (Linux's inotify) is seen.
class WatchedPicture
{
public:
    WatchedPicture();
    ~WatchedPicture();
    QString path() const;
    // Whether anything opened or read the file since it was made.
    bool wasRead();

private:
    struct Watch;
    std::unique_ptr<Watch> m_watch;
};

struct Sample {
    const char* name;
    QString text;
};

// A name or text of each kind a hostile account writes, at most `limit` characters (a field's
// bound on the server): a picture tag naming `picture`, a link, an escaped entity, a long text
// that opens with a tag, and right-to-left words around a tag.
QList<Sample> samples(const QString& picture, int limit = 200);

// The characters the text widgets under `root` show: a label's text as it is drawn (markup of
// the app's own read as the document it makes, without loading anything it names), a link
// label's text, a button's title.
QStringList shownTexts(QWidget* root);
// Whether one of them shows `text` whole, or, cut short with "…", from its start; short texts
// must show whole.
bool showsText(QWidget* root, const QString& text);
bool showsText(const QStringList& shown, const QString& text);

} // namespace ForeignText
