#include "ui/Localizable.h"

#include <QDir>
#include <QFile>

namespace {

QHash<QString, QString> readTable(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return Localizable::parse(QString::fromUtf8(file.readAll()));
}

// Localizable.strings first; the other tables of the folder add the keys it lacks.
const QHash<QString, QString>& table()
{
    static const QHash<QString, QString> texts = [] {
        const QDir folder(QStringLiteral(":/strings"));
        QHash<QString, QString> all = readTable(folder.filePath(QStringLiteral("Localizable.strings")));
        // Filtered here: a name filter would load the regular-expression library before the
        // first window only to match one suffix.
        for (const QString& name : folder.entryList(QDir::Files, QDir::Name)) {
            if (name == QLatin1String("Localizable.strings") || !name.endsWith(QLatin1String(".strings"), Qt::CaseInsensitive))
                continue;
            const QHash<QString, QString> more = readTable(folder.filePath(name));
            for (auto it = more.constBegin(); it != more.constEnd(); ++it)
                if (!all.contains(it.key()))
                    all.insert(it.key(), it.value());
        }
        return all;
    }();
    return texts;
}

class Reader
{
public:
    explicit Reader(const QString& source) : m_s(source) {}

    bool atEnd() { skipBlanksAndComments(); return m_i >= m_s.size(); }

    // A quoted text with \" \\ \n \t escapes; false when there is none here.
    bool quoted(QString* out)
    {
        skipBlanksAndComments();
        if (m_i >= m_s.size() || m_s[m_i] != u'"')
            return false;
        ++m_i;
        out->clear();
        // A text ends on its line: an unclosed quote spoils only its own entry. Runs without
        // escapes are appended whole, not a character at a time.
        qsizetype runStart = m_i;
        while (m_i < m_s.size() && m_s[m_i] != u'\n') {
            const QChar c = m_s[m_i];
            if (c != u'"' && c != u'\\') {
                ++m_i;
                continue;
            }
            out->append(QStringView(m_s).mid(runStart, m_i - runStart));
            ++m_i;
            if (c == u'"')
                return true;
            if (m_i < m_s.size()) {
                const QChar e = m_s[m_i++];
                out->append(e == u'n' ? QChar(u'\n') : e == u't' ? QChar(u'\t') : e);
            }
            runStart = m_i;
        }
        return false;
    }

    bool symbol(QChar c)
    {
        skipBlanksAndComments();
        if (m_i < m_s.size() && m_s[m_i] == c) {
            ++m_i;
            return true;
        }
        return false;
    }

    void skipLine()
    {
        while (m_i < m_s.size() && m_s[m_i] != u'\n')
            ++m_i;
    }

private:
    void skipBlanksAndComments()
    {
        for (;;) {
            while (m_i < m_s.size() && m_s[m_i].isSpace())
                ++m_i;
            const QStringView rest = QStringView(m_s).mid(m_i);
            if (rest.startsWith(QLatin1String("//"))) {
                skipLine();
            } else if (rest.startsWith(QLatin1String("/*"))) {
                const int end = m_s.indexOf(QLatin1String("*/"), m_i + 2);
                m_i = end < 0 ? int(m_s.size()) : end + 2;
            } else {
                return;
            }
        }
    }

    const QString& m_s;
    qsizetype m_i = 0;
};

} // namespace

QString Localizable::text(const QString& key)
{
    return table().value(key, key);
}

QString Localizable::text(const QString& key, const QString& missing)
{
    return table().value(key, missing);
}

QHash<QString, QString> Localizable::parse(const QString& source)
{
    QHash<QString, QString> result;
    Reader reader(source);
    while (!reader.atEnd()) {
        QString key;
        QString value;
        if (reader.quoted(&key) && reader.symbol(u'=') && reader.quoted(&value) && reader.symbol(u';'))
            result.insert(key, value);
        else
            reader.skipLine();
    }
    return result;
}
