#include "platform/foundation/PropertyList.h"

#include "platform/foundation/NullMarker.h"

#include <QDateTime>
#include <QFile>
#include <QSaveFile>
#include <QTimeZone>

#include <plist/plist.h>

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <memory>

namespace PropertyList {

namespace {

// Plist dates count seconds from 2001-01-01 00:00:00 UTC.
const qint64 kReferenceEpoch = 978307200;

struct PlistDeleter {
    void operator()(void* p) const { if (p) plist_free(static_cast<plist_t>(p)); }
};
using PlistPtr = std::unique_ptr<void, PlistDeleter>;

plist_t toNode(const QVariant& v, QString* error)
{
    auto fail = [error](const QString& why) -> plist_t {
        if (error)
            *error = why;
        return nullptr;
    };
    if (!v.isValid())
        return fail(QStringLiteral("a property list cannot hold nothing"));
    if (NullMarker::is(v))
        return fail(QStringLiteral("a property list cannot hold the null marker"));
    switch (v.typeId()) {
    case QMetaType::QVariantMap: {
        PlistPtr dict(plist_new_dict());
        const QVariantMap map = v.toMap();
        for (auto it = map.constBegin(); it != map.constEnd(); ++it) {
            if (it.key().contains(QChar(0)))
                return fail(QStringLiteral("a property list key cannot hold U+0000"));
            plist_t child = toNode(it.value(), error);
            if (!child)
                return nullptr;
            plist_dict_set_item(dict.get(), it.key().toUtf8().constData(), child);
        }
        return dict.release();
    }
    case QMetaType::QVariantHash: {
        QVariantMap map;
        const QVariantHash hash = v.toHash();
        for (auto it = hash.constBegin(); it != hash.constEnd(); ++it)
            map.insert(it.key(), it.value());
        return toNode(map, error);
    }
    case QMetaType::QVariantList:
    case QMetaType::QStringList: {
        PlistPtr array(plist_new_array());
        for (const QVariant& item : v.toList()) {
            plist_t child = toNode(item, error);
            if (!child)
                return nullptr;
            plist_array_append_item(array.get(), child);
        }
        return array.release();
    }
    case QMetaType::QString:
        // libplist takes C strings: a U+0000 would silently end the text there.
        if (v.toString().contains(QChar(0)))
            return fail(QStringLiteral("a property list text cannot hold U+0000"));
        return plist_new_string(v.toString().toUtf8().constData());
    case QMetaType::Bool:
        return plist_new_bool(v.toBool() ? 1 : 0);
    case QMetaType::Int: case QMetaType::LongLong: case QMetaType::Long: case QMetaType::Short:
    case QMetaType::UInt: case QMetaType::ULongLong: case QMetaType::ULong: case QMetaType::UShort:
        return plist_new_uint(static_cast<uint64_t>(v.toLongLong()));
    case QMetaType::Double:
    case QMetaType::Float:
        return plist_new_real(v.toDouble());
    case QMetaType::QByteArray: {
        const QByteArray bytes = v.toByteArray();
        return plist_new_data(bytes.constData(), uint64_t(bytes.size()));
    }
    case QMetaType::QDateTime:
    case QMetaType::QDate: {
        const QDateTime dt = v.typeId() == QMetaType::QDate ? v.toDate().startOfDay() : v.toDateTime();
        const qint64 ms = dt.toMSecsSinceEpoch() - kReferenceEpoch * 1000;
        const qint64 sec = ms >= 0 ? ms / 1000 : -((-ms + 999) / 1000);
        return plist_new_date(int32_t(sec), int32_t((ms - sec * 1000) * 1000));
    }
    default:
        return fail(QStringLiteral("a property list cannot hold a value of type %1")
                        .arg(QString::fromLatin1(v.typeName())));
    }
}

QVariant fromNode(plist_t node)
{
    switch (plist_get_node_type(node)) {
    case PLIST_DICT: {
        QVariantMap map;
        plist_dict_iter it = nullptr;
        plist_dict_new_iter(node, &it);
        for (;;) {
            char* key = nullptr;
            plist_t value = nullptr;
            plist_dict_next_item(node, it, &key, &value);
            if (!key)
                break;
            map.insert(QString::fromUtf8(key), fromNode(value));
            std::free(key);
        }
        std::free(it);
        return map;
    }
    case PLIST_ARRAY: {
        QVariantList list;
        const uint32_t n = plist_array_get_size(node);
        for (uint32_t i = 0; i < n; ++i)
            list.append(fromNode(plist_array_get_item(node, i)));
        return list;
    }
    case PLIST_STRING: {
        uint64_t length = 0;
        const char* s = plist_get_string_ptr(node, &length);
        return QString::fromUtf8(s, qsizetype(length));
    }
    case PLIST_BOOLEAN: {
        uint8_t b = 0;
        plist_get_bool_val(node, &b);
        return bool(b);
    }
    case PLIST_UINT: {
        uint64_t u = 0;
        plist_get_uint_val(node, &u);
        return qint64(u);
    }
    case PLIST_REAL: {
        double d = 0;
        plist_get_real_val(node, &d);
        return d;
    }
    case PLIST_DATA: {
        uint64_t length = 0;
        const char* p = plist_get_data_ptr(node, &length);
        return QByteArray(p, qsizetype(length));
    }
    case PLIST_DATE: {
        int32_t sec = 0, usec = 0;
        plist_get_date_val(node, &sec, &usec);
        return QDateTime::fromMSecsSinceEpoch((kReferenceEpoch + sec) * 1000 + usec / 1000);
    }
    case PLIST_UID: {
        uint64_t u = 0;
        plist_get_uid_val(node, &u);
        return qint64(u);
    }
    default:
        return QVariant();
    }
}

// The value's own container or text, read in place: the checks and the writer run over every
// value of the files written on each weighing.
template <typename T>
const T& held(const QVariant& v)
{
    return *static_cast<const T*>(v.constData());
}

// Texts XML carries as they are: no control characters (U+0000 above all) to escape or lose.
// `exactly`: also none that reading changes (a lone surrogate, U+FFFE, U+FFFF).
bool isPlainText(const QString& text, bool exactly)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c.unicode() < 0x20)
            return false;
        if (!exactly)
            continue;
        if (c.unicode() >= 0xFFFE)
            return false;
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
            ++i;
        else if (c.isSurrogate())
            return false;
    }
    return true;
}

// Containers of texts and flags, with lists of texts too unless they must read back as the
// same types (a QStringList comes back as a list of texts).
bool isTextTree(const QVariant& v, bool exactly)
{
    switch (v.typeId()) {
    case QMetaType::QString:
        return isPlainText(held<QString>(v), exactly);
    case QMetaType::Bool:
        return true;
    case QMetaType::QStringList: {
        const QStringList& texts = held<QStringList>(v);
        return !exactly && std::all_of(texts.begin(), texts.end(), [](const QString& t) { return isPlainText(t, false); });
    }
    case QMetaType::QVariantList: {
        const QVariantList& list = held<QVariantList>(v);
        return std::all_of(list.begin(), list.end(), [exactly](const QVariant& item) { return isTextTree(item, exactly); });
    }
    case QMetaType::QVariantMap: {
        const QVariantMap& map = held<QVariantMap>(v);
        for (auto it = map.constBegin(); it != map.constEnd(); ++it) {
            if (!isPlainText(it.key(), exactly) || !isTextTree(it.value(), exactly))
                return false;
        }
        return true;
    }
    default:
        return false;
    }
}

void appendEscaped(QByteArray& out, const QString& text)
{
    const QByteArray utf8 = text.toUtf8();
    const char* from = utf8.constData();
    const char* const end = from + utf8.size();
    // Runs without a character to escape go in whole.
    for (const char* c = from; c != end; ++c) {
        const char* escaped = *c == '&' ? "&amp;" : *c == '<' ? "&lt;" : *c == '>' ? "&gt;" : nullptr;
        if (!escaped)
            continue;
        out.append(from, c - from);
        out.append(escaped);
        from = c + 1;
    }
    out.append(from, end - from);
}

void appendText(QByteArray& out, const QString& text)
{
    out += "<string>";
    appendEscaped(out, text);
    out += "</string>\n";
}

template <typename List, typename AppendItem>
void appendArray(QByteArray& out, const List& items, AppendItem appendItem)
{
    if (items.isEmpty()) {
        out += "<array/>\n";
        return;
    }
    out += "<array>\n";
    for (const auto& item : items)
        appendItem(out, item);
    out += "</array>\n";
}

void appendTree(QByteArray& out, const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::QString:
        appendText(out, held<QString>(v));
        return;
    case QMetaType::Bool:
        out += v.toBool() ? "<true/>\n" : "<false/>\n";
        return;
    case QMetaType::QStringList:
        appendArray(out, held<QStringList>(v), appendText);
        return;
    case QMetaType::QVariantList:
        appendArray(out, held<QVariantList>(v), appendTree);
        return;
    default: {
        const QVariantMap& map = held<QVariantMap>(v);
        if (map.isEmpty()) {
            out += "<dict/>\n";
            return;
        }
        out += "<dict>\n";
        for (auto it = map.constBegin(); it != map.constEnd(); ++it) {
            out += "<key>";
            appendEscaped(out, it.key());
            out += "</key>\n";
            appendTree(out, it.value());
        }
        out += "</dict>\n";
        return;
    }
    }
}

} // namespace

bool readsBackUnchanged(const QVariant& value)
{
    return isTextTree(value, true);
}

QByteArray toXml(const QVariant& value, QString* error)
{
    // The files the app writes on every weighing (histories, chart series, identifiers) are
    // texts: written straight as XML, they skip building a libplist tree.
    if (isTextTree(value, false)) {
        QByteArray out("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                       "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
                       "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
                       "<plist version=\"1.0\">\n");
        appendTree(out, value);
        out += "</plist>\n";
        return out;
    }
    PlistPtr root(toNode(value, error));
    if (!root)
        return QByteArray();
    char* xml = nullptr;
    uint32_t length = 0;
    plist_to_xml(root.get(), &xml, &length);
    QByteArray out(xml, qsizetype(length));
    plist_to_xml_free(xml);
    return out;
}

QVariant fromData(const QByteArray& data, QString* error)
{
    // The app writes XML only. libplist's binary reader aborts the process on some corrupt
    // files (a dictionary key holding U+0000), so binary input is refused unread.
    if (data.startsWith("bplist")) {
        if (error)
            *error = QStringLiteral("a binary property list is not read");
        return QVariant();
    }
    plist_t root = nullptr;
    if (!data.isEmpty() && data.size() <= std::numeric_limits<uint32_t>::max())
        plist_from_xml(data.constData(), uint32_t(data.size()), &root);
    if (!root) {
        if (error)
            *error = QStringLiteral("not a property list");
        return QVariant();
    }
    PlistPtr owner(root);
    return fromNode(root);
}

bool write(const QString& path, const QVariant& value, QString* error)
{
    const QByteArray xml = toXml(value, error);
    if (xml.isEmpty())
        return false;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(xml) != xml.size() || !file.commit()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}

QVariant read(const QString& path, QString* error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = file.errorString();
        return QVariant();
    }
    return fromData(file.readAll(), error);
}

} // namespace PropertyList
