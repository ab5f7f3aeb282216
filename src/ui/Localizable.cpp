#include "ui/Localizable.h"

#include <QDir>
#include <QFile>
#include <QList>

#include <mutex>
#include <optional>

namespace {

QHash<QString, QString> readTable(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return Localizable::parse(QString::fromUtf8(file.readAll()));
}

// Localizable.strings first, then the other tables of the folder by name; the first that holds a
// key gives its text. Each table is read when a lookup first reaches it: a first window's texts
// come from one or two of them, and reading all of them put a hundred kilobytes of texts on the
// heap at every launch.
class Tables
{
public:
    static Tables& shared()
    {
        static Tables tables;
        return tables;
    }

    std::optional<QString> find(const QString& key)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        list();
        for (Table& table : m_tables) {
            if (!table.read) {
                table.texts = readTable(m_folder.filePath(table.name));
                table.read = true;
            }
            const auto found = table.texts.constFind(key);
            if (found != table.texts.constEnd())
                return *found;
        }
        return std::nullopt;
    }

private:
    struct Table {
        QString name;
        bool read = false;
        QHash<QString, QString> texts;
    };

    void list()
    {
        if (m_listed)
            return;
        m_listed = true;
        m_tables.append({QStringLiteral("Localizable.strings"), false, {}});
        // Filtered here: a name filter would load the regular-expression library before the
        // first window only to match one suffix.
        for (const QString& name : m_folder.entryList(QDir::Files, QDir::Name)) {
            if (name != QLatin1String("Localizable.strings") && name.endsWith(QLatin1String(".strings"), Qt::CaseInsensitive))
                m_tables.append({name, false, {}});
        }
    }

    std::mutex m_mutex;
    const QDir m_folder{QStringLiteral(":/strings")};
    bool m_listed = false;
    QList<Table> m_tables;
};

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
    return Tables::shared().find(key).value_or(key);
}

QString Localizable::text(const QString& key, const QString& missing)
{
    return Tables::shared().find(key).value_or(missing);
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
