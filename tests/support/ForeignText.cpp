#include "support/ForeignText.h"

#include "platform/kit/Button.h"
#include "platform/kit/Label.h"
#include "platform/kit/LinkLabel.h"

#include <QAbstractButton>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QWidget>

#include <sys/inotify.h>
#include <unistd.h>

#include <cerrno>

namespace ForeignText {

struct WatchedPicture::Watch {
    QTemporaryDir folder;
    QString path;
    int descriptor = -1;
};

WatchedPicture::WatchedPicture() : m_watch(std::make_unique<Watch>())
{
    m_watch->path = m_watch->folder.filePath(QStringLiteral("watched.png"));
    QImage picture(8, 8, QImage::Format_RGB32);
    picture.fill(Qt::red);
    picture.save(m_watch->path, "PNG");
    m_watch->descriptor = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (m_watch->descriptor >= 0)
        inotify_add_watch(m_watch->descriptor, QFile::encodeName(m_watch->path).constData(), IN_OPEN | IN_ACCESS);
}

WatchedPicture::~WatchedPicture()
{
    if (m_watch->descriptor >= 0)
        close(m_watch->descriptor);
}

QString WatchedPicture::path() const
{
    return m_watch->path;
}

bool WatchedPicture::wasRead()
{
    if (m_watch->descriptor < 0)
        return true;  // unwatched: say so rather than pass
    char events[4096];
    const ssize_t got = read(m_watch->descriptor, events, sizeof events);
    return got > 0;
}

QList<Sample> samples(const QString& picture, int limit)
{
    QString longText = QStringLiteral("<b>");
    while (longText.size() < limit)
        longText += QStringLiteral("长名字");
    return {
        {"PictureTag", QStringLiteral("<img src=\"%1\">小明").arg(picture).left(limit)},
        {"Link", QStringLiteral("<a href=\"http://example.invalid/\">点我</a>小红").left(limit)},
        {"Entity", QStringLiteral("&lt;b&gt;小刚&amp;").left(limit)},
        {"Long", longText.left(limit)},
        {"RightToLeft", QStringLiteral("שלום <b>עולם</b> مرحبا").left(limit)},
    };
}

namespace {

// The document a label makes of markup, reading no resource: what a user sees of it.
class InertDocument : public QTextDocument
{
protected:
    QVariant loadResource(int, const QUrl&) override { return QVariant(); }
};

QString shownBy(const QLabel* label)
{
    const bool rich = label->textFormat() == Qt::RichText
                      || (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(label->text()));
    if (!rich) {
        const auto* kit = qobject_cast<const Label*>(label);
        return kit ? kit->shownText() : label->text();
    }
    InertDocument document;
    document.setHtml(label->text());
    return document.toPlainText();
}

} // namespace

QStringList shownTexts(QWidget* root)
{
    QStringList shown;
    if (!root)
        return shown;
    for (const QLabel* label : root->findChildren<QLabel*>())
        if (label->isVisibleTo(root))
            shown.append(shownBy(label));
    for (const LinkLabel* label : root->findChildren<LinkLabel*>())
        if (label->isVisibleTo(root))
            shown.append(label->displayedText());
    for (const QAbstractButton* button : root->findChildren<QAbstractButton*>()) {
        if (!button->isVisibleTo(root))
            continue;
        const auto* kit = qobject_cast<const Button*>(button);
        shown.append(kit ? kit->shownTitle() : button->text());
    }
    return shown;
}

bool showsText(QWidget* root, const QString& text)
{
    return showsText(shownTexts(root), text);
}

bool showsText(const QStringList& texts, const QString& text)
{
    for (const QString& shown : texts) {
        if (shown.contains(text))
            return true;
        // Cut short: the part before "…" opens the text (at least a tag's worth of it).
        const qsizetype cut = shown.indexOf(QChar(0x2026));
        for (qsizetype from = 0; cut >= 8 && from < cut; ++from) {
            const QString start = shown.mid(from, cut - from);
            if (start.size() >= 8 && text.startsWith(start))
                return true;
        }
    }
    return false;
}

} // namespace ForeignText
