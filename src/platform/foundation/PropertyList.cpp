#include "platform/foundation/PropertyList.h"

#include "platform/foundation/AtomicFile.h"
#include "platform/foundation/FileReading.h"
#include "platform/foundation/IndentedPropertyListText.h"
#include "platform/foundation/NullMarker.h"
#include "platform/foundation/SplicedText.h"
#include "platform/foundation/UnreadableFile.h"

#include <QDateTime>
#include <QFile>
#include <QHash>
#include <QTimeZone>

#include <plist/plist.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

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

QVariant fromNode(plist_t node, int depth = 0)
{
    // Checked before parsing; a tree that still goes deeper reads as nothing there.
    if (depth > kMaxDepth)
        return QVariant();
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
            map.insert(QString::fromUtf8(key), fromNode(value, depth + 1));
            std::free(key);
        }
        std::free(it);
        return map;
    }
    case PLIST_ARRAY: {
        QVariantList list;
        const uint32_t n = plist_array_get_size(node);
        for (uint32_t i = 0; i < n; ++i)
            list.append(fromNode(plist_array_get_item(node, i), depth + 1));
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

// How a value is written and read back: not a text tree (libplist writes it), a text tree
// written directly that reads back as other types or texts, or one that reads back equal.
// Ordered so that a container is the least of its items.
enum class TextTree { No, Lossy, Exact };

// Texts XML carries as they are: no control characters (U+0000 above all) to escape or lose.
// Exact: also none that reading changes (a lone surrogate, U+FFFE, U+FFFF).
TextTree textKind(const QString& text)
{
    const char16_t* const units = reinterpret_cast<const char16_t*>(text.constData());
    TextTree kind = TextTree::Exact;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = units[i];
        if (c >= 0x20 && c < 0xD800)
            continue;
        if (c < 0x20)
            return TextTree::No;
        if (c >= 0xFFFE)
            kind = TextTree::Lossy;
        else if (QChar::isHighSurrogate(c) && i + 1 < text.size() && QChar::isLowSurrogate(units[i + 1]))
            ++i;
        else if (QChar::isSurrogate(c))
            kind = TextTree::Lossy;
    }
    return kind;
}

// Containers of texts and flags, with lists of texts too (they read back as lists of texts),
// walked once for both questions: each weighing writes files of thousands of texts.
TextTree treeKind(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::QString:
        return textKind(held<QString>(v));
    case QMetaType::Bool:
        return TextTree::Exact;
    case QMetaType::QStringList: {
        for (const QString& text : held<QStringList>(v)) {
            if (textKind(text) == TextTree::No)
                return TextTree::No;
        }
        return TextTree::Lossy;
    }
    case QMetaType::QVariantList: {
        TextTree kind = TextTree::Exact;
        for (const QVariant& item : held<QVariantList>(v)) {
            kind = std::min(kind, treeKind(item));
            if (kind == TextTree::No)
                return kind;
        }
        return kind;
    }
    case QMetaType::QVariantMap: {
        const QVariantMap& map = held<QVariantMap>(v);
        TextTree kind = TextTree::Exact;
        for (auto it = map.constBegin(); it != map.constEnd(); ++it) {
            kind = std::min({kind, textKind(it.key()), treeKind(it.value())});
            if (kind == TextTree::No)
                return kind;
        }
        return kind;
    }
    default:
        return TextTree::No;
    }
}

// The writer appends to a std::string: the files written on each weighing hold thousands of
// short texts, and QByteArray's append checks more per call than the text costs.
void appendEscapedSlowly(std::string& out, const QString& text)
{
    const QByteArray utf8 = text.toUtf8();
    const char* from = utf8.constData();
    const char* const end = from + utf8.size();
    // Runs without a character to escape go in whole.
    for (const char* c = from; c != end; ++c) {
        const char* escaped = *c == '&' ? "&amp;" : *c == '<' ? "&lt;" : *c == '>' ? "&gt;" : nullptr;
        if (!escaped)
            continue;
        out.append(from, size_t(c - from));
        out.append(escaped);
        from = c + 1;
    }
    out.append(from, size_t(end - from));
}

void appendEscaped(std::string& out, const QString& text)
{
    // Most texts are plain ASCII (dates, numbers, keys): copied as they are.
    const size_t start = out.size();
    out.resize(start + size_t(text.size()));
    char* to = out.data() + start;
    const char16_t* from = reinterpret_cast<const char16_t*>(text.constData());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = from[i];
        if (c >= 0x80 || c == u'&' || c == u'<' || c == u'>') {
            out.resize(start);
            appendEscapedSlowly(out, text);
            return;
        }
        to[i] = char(c);
    }
}

void appendText(std::string& out, const QString& text)
{
    out += "<string>";
    appendEscaped(out, text);
    out += "</string>\n";
}

template <typename List, typename AppendItem>
void appendArray(std::string& out, const List& items, AppendItem appendItem)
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

void appendTree(std::string& out, const QVariant& v)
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

const char kXmlHead[] = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                       "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
                       "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
                       "<plist version=\"1.0\">\n";
const char kXmlTail[] = "</plist>\n";

// An item of a top list or dictionary, known by what it holds rather than by its value: a value
// that shares its text or container with an item the last write held has the same bytes.
struct ItemIdentity {
    const void* key = nullptr;  // the dictionary key's characters; none in a list
    qsizetype keySize = 0;
    int type = 0;
    const void* payload = nullptr;  // none for an item known by nothing
    qsizetype size = 0;

    bool isKnown() const { return payload != nullptr; }
    bool operator==(const ItemIdentity& o) const
    {
        return key == o.key && keySize == o.keySize && type == o.type && payload == o.payload && size == o.size;
    }
};

size_t qHash(const ItemIdentity& i, size_t seed = 0)
{
    return qHashMulti(seed, i.key, i.keySize, i.type, i.payload, i.size);
}

// Empty containers and flags have nothing shared to be known by; they are cheap to write.
ItemIdentity identityOf(const QString* key, const QVariant& value)
{
    ItemIdentity identity;
    if (key) {
        identity.key = key->constData();
        identity.keySize = key->size();
    }
    identity.type = value.typeId();
    switch (identity.type) {
    case QMetaType::QString:
        identity.payload = held<QString>(value).constData();
        identity.size = held<QString>(value).size();
        break;
    case QMetaType::QVariantList:
        identity.payload = held<QVariantList>(value).constData();
        identity.size = held<QVariantList>(value).size();
        break;
    case QMetaType::QStringList:
        identity.payload = held<QStringList>(value).constData();
        identity.size = held<QStringList>(value).size();
        break;
    case QMetaType::QVariantMap: {
        const QVariantMap& map = held<QVariantMap>(value);
        if (map.isEmpty())
            return ItemIdentity();
        // Maps that share their nodes are one map.
        identity.payload = &map.constBegin().value();
        identity.size = map.size();
        break;
    }
    default:
        return ItemIdentity();
    }
    if (identity.size == 0 || !identity.payload)
        return ItemIdentity();
    return identity;
}

// Whether two items have one identity: the same texts or containers, not equal copies.
bool sameItem(const QVariant& a, const QVariant& b)
{
    const QMetaType type = a.metaType();
    if (type != b.metaType())
        return false;
    switch (type.id()) {
    case QMetaType::QVariantMap: {
        const QVariantMap& map = held<QVariantMap>(a);
        return !map.isEmpty() && map.isSharedWith(held<QVariantMap>(b));
    }
    case QMetaType::QString: {
        const QString& text = held<QString>(a);
        const QString& other = held<QString>(b);
        return !text.isEmpty() && text.constData() == other.constData() && text.size() == other.size();
    }
    case QMetaType::QVariantList: {
        const QVariantList& list = held<QVariantList>(a);
        const QVariantList& other = held<QVariantList>(b);
        return !list.isEmpty() && list.constData() == other.constData() && list.size() == other.size();
    }
    case QMetaType::QStringList: {
        const QStringList& list = held<QStringList>(a);
        const QStringList& other = held<QStringList>(b);
        return !list.isEmpty() && list.constData() == other.constData() && list.size() == other.size();
    }
    default:
        return false;
    }
}

} // namespace

struct WrittenItems::Items {
    QVariant value;  // holds every item it names, so none of them can change or go
    // Every item in order, those without an identity too: the bytes of neighbours meet, so a run
    // of items found again in the same order is copied in one piece.
    struct Entry {
        ItemIdentity identity;
        TextTree kind;
        size_t begin;
        size_t end;
    };
    // The file's bytes, each item's entry a piece of them.
    SplicedText<Entry> xml;
    int containerType = QMetaType::UnknownType;  // of the top list or dictionary
    TextTree kind = TextTree::Exact;  // the least of its items'
    // A top list let go of: where its items sat then, only to be compared with, never read.
    const void* letGoFrom = nullptr;
    qsizetype letGoSize = -1;
    // Of a top dictionary let go of: the keys its owner adds before the next write, in order.
    QStringList addedKeys;
};

WrittenItems::WrittenItems() = default;
WrittenItems::~WrittenItems() = default;
WrittenItems::WrittenItems(const WrittenItems&) = default;
WrittenItems& WrittenItems::operator=(const WrittenItems&) = default;
WrittenItems::WrittenItems(WrittenItems&&) noexcept = default;
WrittenItems& WrittenItems::operator=(WrittenItems&&) noexcept = default;

bool WrittenItems::letGoOfValue()
{
    if (!m_items)
        return true;
    if (m_items.use_count() != 1)
        return false;
    Items& items = *std::const_pointer_cast<Items>(m_items);
    if (items.value.typeId() == QMetaType::QVariantList) {
        const QVariantList& list = held<QVariantList>(items.value);
        items.letGoFrom = list.constData();
        items.letGoSize = list.size();
    } else if (items.value.typeId() == QMetaType::QVariantMap) {
        items.letGoSize = held<QVariantMap>(items.value).size();
    }
    items.value = QVariant();
    return true;
}

void WrittenItems::willAddKeys(const QStringList& keys)
{
    if (!m_items || m_items->value.isValid() || m_items.use_count() != 1)
        return;
    Items& items = *std::const_pointer_cast<Items>(m_items);
    items.addedKeys = keys;
    std::sort(items.addedKeys.begin(), items.addedKeys.end());
}

namespace {

// Finds the items of the last write again. A weighing adds or replaces an item or two of a list
// otherwise kept in order, so the item after the last one found is tried first; only a value
// whose items moved about looks them up in an index, made once.
class OldItemFinder
{
public:
    using Entry = WrittenItems::Items::Entry;
    explicit OldItemFinder(const WrittenItems::Items* old) : m_old(old) {}

    // The old entry of the item, or none.
    const Entry* find(const ItemIdentity& identity)
    {
        if (!m_old)
            return nullptr;
        const Entry* const entries = m_old->xml.pieces();
        const size_t count = m_old->xml.pieceCount();
        if (m_next < count && entries[m_next].identity == identity)
            return found(m_next);
        // The one after it: an item gone from the middle.
        if (m_next + 1 < count && entries[m_next + 1].identity == identity)
            return found(m_next + 1);
        // A few new items in a row are usual (days filled in); more suggest a reordered value.
        if (++m_misses < kMissesBeforeIndex)
            return nullptr;
        if (m_index.isEmpty()) {
            m_index.reserve(qsizetype(count));
            for (size_t at = 0; at < count; ++at) {
                if (entries[at].identity.isKnown())
                    m_index.insert(entries[at].identity, at);
            }
        }
        const auto at = m_index.constFind(identity);
        return at == m_index.constEnd() ? nullptr : found(at.value());
    }

    // The item at `at` was found without asking.
    void foundAt(size_t at) { m_next = at + 1; }

private:
    static constexpr int kMissesBeforeIndex = 4;

    const Entry* found(size_t at)
    {
        m_next = at + 1;
        return &m_old->xml.piece(at);
    }

    const WrittenItems::Items* m_old;
    size_t m_next = 0;
    int m_misses = 0;
    QHash<ItemIdentity, size_t> m_index;
};

// Walks `i` through `list` and `at` through `oldList` (up to `end`) while the two hold the same
// items. A list that kept the last one's items in order holds them as the very same bytes (a
// shared container or text is one pointer), so blocks of items are compared as memory first and
// one by one only where a block differs: a weighing puts one point in front of a list of
// thousands.
void sameItemsInARow(const QVariantList& list, qsizetype& i, const QVariantList& oldList, size_t& at, size_t end)
{
    constexpr qsizetype kBlock = 64;
    while (i < list.size() && at < end) {
        const qsizetype block = std::min({kBlock, list.size() - i, qsizetype(end - at)});
        if (std::memcmp(static_cast<const void*>(list.constData() + i),
                        static_cast<const void*>(oldList.constData() + at), size_t(block) * sizeof(QVariant))
            == 0) {
            i += block;
            at += size_t(block);
            continue;
        }
        for (qsizetype n = 0; n < block; ++n) {
            if (!sameItem(list.at(i), oldList.at(qsizetype(at))))
                return;
            ++at;
            ++i;
        }
    }
}

// A key added to a dictionary let go of, and the old entry it goes before.
struct AddedEntry {
    QVariantMap::const_iterator at;
    size_t before;
};

// The keys the owner said it added to the dictionary `old` let go of, each with the old entry it
// goes before, in order; none unless the dictionary is exactly the old one and those keys (every
// old entry then holds its key, alive in the dictionary, to be compared with).
std::vector<AddedEntry> addedEntries(const QVariantMap& map, const WrittenItems::Items& old)
{
    using Entry = WrittenItems::Items::Entry;
    if (old.value.isValid() || old.addedKeys.isEmpty() || old.letGoSize < 0
        || size_t(old.letGoSize) != old.xml.pieceCount()
        || map.size() != old.letGoSize + old.addedKeys.size())
        return {};
    const Entry* const entries = old.xml.pieces();
    const Entry* const entriesEnd = entries + old.xml.pieceCount();
    if (std::any_of(entries, entriesEnd, [](const Entry& e) { return e.identity.key == nullptr; }))
        return {};
    auto keyOf = [](const Entry& e) { return QStringView(static_cast<const QChar*>(e.identity.key), e.identity.keySize); };
    std::vector<AddedEntry> added;
    added.reserve(size_t(old.addedKeys.size()));
    const Entry* from = entries;
    for (const QString& key : old.addedKeys) {
        const auto at = map.constFind(key);
        if (at == map.constEnd())
            return {};
        from = std::lower_bound(from, entriesEnd, QStringView(key),
                                [&keyOf](const Entry& e, QStringView k) { return keyOf(e) < k; });
        if (from != entriesEnd && keyOf(*from) == QStringView(key))
            return {};  // not new
        added.push_back({at, size_t(from - entries)});
    }
    return added;
}

using Entry = WrittenItems::Items::Entry;

// Appends an item of a top list or dictionary; its kind, No when it is no text tree (nothing is
// appended then).
TextTree appendItem(std::string& out, const QString* key, const QVariant& v)
{
    const TextTree kind = key ? std::min(textKind(*key), treeKind(v)) : treeKind(v);
    if (kind == TextTree::No)
        return kind;
    if (key) {
        out += "<key>";
        appendEscaped(out, *key);
        out += "</key>\n";
    }
    appendTree(out, v);
    return kind;
}

bool isEmptyContainer(const QVariant& value)
{
    return value.typeId() == QMetaType::QVariantList ? held<QVariantList>(value).isEmpty()
                                                     : held<QVariantMap>(value).isEmpty();
}

const char* openingTag(const QVariant& value)
{
    const bool list = value.typeId() == QMetaType::QVariantList;
    if (isEmptyContainer(value))
        return list ? "<array/>\n" : "<dict/>\n";
    return list ? "<array>\n" : "<dict>\n";
}

const char* closingTag(const QVariant& value)
{
    if (isEmptyContainer(value))
        return "";
    return value.typeId() == QMetaType::QVariantList ? "</array>\n" : "</dict>\n";
}

// Writes a top list or dictionary of texts with no write before it to copy from.
TextTree writeAllItems(const QVariant& value, WrittenItems::Items& made)
{
    std::string& out = made.xml.buffer();
    out = kXmlHead;
    out += openingTag(value);
    TextTree kind = TextTree::Exact;
    auto item = [&](const QString* key, const QVariant& v) {
        const size_t begin = out.size();
        const TextTree itemKind = appendItem(out, key, v);
        if (itemKind == TextTree::No)
            return false;
        kind = std::min(kind, itemKind);
        made.xml.appendPiece({identityOf(key, v), itemKind, begin, out.size()});
        return true;
    };
    if (value.typeId() == QMetaType::QVariantList) {
        const QVariantList& list = held<QVariantList>(value);
        made.xml.reservePieces(size_t(list.size()));
        for (const QVariant& v : list) {
            if (!item(nullptr, v))
                return TextTree::No;
        }
    } else {
        const QVariantMap& map = held<QVariantMap>(value);
        made.xml.reservePieces(size_t(map.size()));
        for (auto it = map.constBegin(); it != map.constEnd(); ++it) {
            if (!item(&it.key(), it.value()))
                return TextTree::No;
        }
    }
    out += closingTag(value);
    out += kXmlTail;
    return kind;
}

// A top list or dictionary written again, in order: runs of the items the last write wrote, kept
// as written, and items written now, whose bytes and entries (placed in `text`) are here.
struct ItemsPlan {
    struct Part {
        bool kept;
        size_t first;  // of the old entries when kept, else of `entries`
        size_t end;
    };
    std::vector<Part> parts;
    std::string text;
    std::vector<Entry> entries;
    TextTree kind = TextTree::Exact;  // the least of the new items'

    bool lastKept() const { return !parts.empty() && parts.back().kept; }
    void keep(size_t first, size_t end)
    {
        if (lastKept() && parts.back().end == first)
            parts.back().end = end;
        else
            parts.push_back({true, first, end});
    }
    bool add(const QString* key, const QVariant& v, const ItemIdentity& identity)
    {
        const size_t begin = text.size();
        const TextTree itemKind = appendItem(text, key, v);
        if (itemKind == TextTree::No)
            return false;
        kind = std::min(kind, itemKind);
        entries.push_back({identity, itemKind, begin, text.size()});
        if (!parts.empty() && !parts.back().kept)
            parts.back().end = entries.size();
        else
            parts.push_back({false, entries.size() - 1, entries.size()});
        return true;
    }
};

// Finds what of the top list or dictionary `old` wrote the value holds still. False when an item
// is no text tree.
bool planItems(const QVariant& value, const WrittenItems::Items& old, ItemsPlan& plan)
{
    const size_t oldCount = old.xml.pieceCount();
    OldItemFinder finder(&old);
    auto item = [&](const QString* key, const QVariant& v) {
        const ItemIdentity identity = identityOf(key, v);
        if (identity.isKnown()) {
            if (const Entry* known = finder.find(identity)) {
                const size_t at = size_t(known - old.xml.pieces());
                plan.keep(at, at + 1);
                return true;
            }
        }
        return plan.add(key, v, identity);
    };
    if (value.typeId() == QMetaType::QVariantList) {
        const QVariantList& list = held<QVariantList>(value);
        const QVariantList* oldList =
            old.value.typeId() == QMetaType::QVariantList ? &held<QVariantList>(old.value) : nullptr;
        // A list let go of and grown in front in place: its old items still sit where they did,
        // after the new ones, which are new.
        if (!oldList && old.letGoSize > 0 && size_t(old.letGoSize) == oldCount && list.size() >= old.letGoSize
            && list.constData() + (list.size() - old.letGoSize) == old.letGoFrom) {
            const qsizetype grownBy = list.size() - old.letGoSize;
            for (qsizetype i = 0; i < grownBy; ++i) {
                if (!plan.add(nullptr, list.at(i), identityOf(nullptr, list.at(i))))
                    return false;
            }
            plan.keep(0, oldCount);
            return true;
        }
        for (qsizetype i = 0; i < list.size(); ++i) {
            // Within a run the old items that follow are compared by what they hold alone.
            if (oldList && plan.lastKept()) {
                const size_t from = plan.parts.back().end;
                size_t at = from;
                sameItemsInARow(list, i, *oldList, at, std::min(oldCount, size_t(oldList->size())));
                if (at != from) {
                    plan.keep(from, at);
                    finder.foundAt(at - 1);
                    if (i == list.size())
                        break;
                }
            }
            if (!item(nullptr, list.at(i)))
                return false;
        }
        return true;
    }
    const QVariantMap& map = held<QVariantMap>(value);
    const std::vector<AddedEntry> added = addedEntries(map, old);
    if (!added.empty()) {
        // The dictionary let go of grew by these keys alone: the rest of it is not walked.
        size_t from = 0;
        for (const AddedEntry& entry : added) {
            if (entry.before != from)
                plan.keep(from, entry.before);
            if (!plan.add(&entry.at.key(), entry.at.value(), identityOf(&entry.at.key(), entry.at.value())))
                return false;
            from = entry.before;
        }
        if (from != oldCount)
            plan.keep(from, oldCount);
        return true;
    }
    for (auto it = map.constBegin(); it != map.constEnd(); ++it) {
        if (!item(&it.key(), it.value()))
            return false;
    }
    return true;
}

// Where the plan puts new entries in place of old ones: old entries from `index`, `removed` of
// them, give way to the plan's entries from `first` to `end`.
struct Splice {
    size_t index;
    size_t removed;
    size_t first;
    size_t end;
};

// The splices that make the old entries into the plan's, first to last; none when the plan keeps
// old entries out of their order (items that moved about).
std::optional<std::vector<Splice>> splicesOf(const ItemsPlan& plan, size_t oldCount)
{
    std::vector<Splice> splices;
    size_t next = 0;
    std::optional<ItemsPlan::Part> added;
    auto splice = [&](size_t upTo) {
        if (upTo != next || added)
            splices.push_back({next, upTo - next, added ? added->first : 0, added ? added->end : 0});
        added.reset();
    };
    for (const ItemsPlan::Part& part : plan.parts) {
        if (!part.kept) {
            added = part;
            continue;
        }
        if (part.first < next)
            return std::nullopt;
        splice(part.first);
        next = part.end;
    }
    splice(oldCount);
    return splices;
}

// What the splices would move, at most: each moves the shorter side of the old bytes.
size_t bytesMoved(const std::vector<Splice>& splices, const WrittenItems::Items& old)
{
    const size_t begin = old.xml.placeOf(0);
    const size_t end = old.xml.placeOf(old.xml.pieceCount());
    size_t moved = 0;
    for (const Splice& s : splices) {
        const size_t at = old.xml.placeOf(s.index);
        moved += std::min(at - begin, end - at);
    }
    return moved;
}

// Makes the old bytes and entries into the value's in place. False when that would move more
// than writing them again copies, or cannot be done: nothing is changed then.
bool spliceItems(const QVariant& value, WrittenItems::Items& old, const ItemsPlan& plan)
{
    if (old.containerType != value.typeId() || old.xml.pieceCount() == 0 || isEmptyContainer(value))
        return false;
    const std::optional<std::vector<Splice>> splices = splicesOf(plan, old.xml.pieceCount());
    if (!splices || bytesMoved(*splices, old) > old.xml.textSize() / 2)
        return false;
    bool removed = false;
    // From the last, so that the places of the earlier ones hold.
    for (auto s = splices->crbegin(); s != splices->crend(); ++s) {
        const size_t begin = s->first < s->end ? plan.entries[s->first].begin : 0;
        const size_t end = s->first < s->end ? plan.entries[s->end - 1].end : 0;
        old.xml.splice(s->index, s->removed, plan.text.data(), begin, end, plan.entries.data() + s->first,
                       s->end - s->first);
        removed = removed || s->removed != 0;
    }
    TextTree kind = removed ? TextTree::Exact : std::min(old.kind, plan.kind);
    if (removed) {
        const Entry* const entries = old.xml.pieces();
        for (size_t i = 0; i < old.xml.pieceCount(); ++i)
            kind = std::min(kind, entries[i].kind);
    }
    old.kind = kind;
    old.value = value;
    old.letGoFrom = nullptr;
    old.letGoSize = -1;
    old.addedKeys.clear();
    return true;
}

// Writes the plan's bytes and entries after the old ones into `made`.
TextTree writePlan(const QVariant& value, const WrittenItems::Items& old, const ItemsPlan& plan,
                   WrittenItems::Items& made)
{
    std::string& out = made.xml.buffer();
    // Room for the whole text, so that it is not copied again each time it outgrows its buffer.
    out.reserve(sizeof kXmlHead + old.xml.textSize() + plan.text.size() + 64);
    out = kXmlHead;
    out += openingTag(value);
    TextTree kind = plan.kind;
    const Entry* const oldEntries = old.xml.pieces();
    size_t count = 0;
    for (const ItemsPlan::Part& part : plan.parts)
        count += part.end - part.first;
    made.xml.reservePieces(count);
    for (const ItemsPlan::Part& part : plan.parts) {
        const Entry* const from = part.kept ? oldEntries + part.first : plan.entries.data() + part.first;
        const Entry* const to = from + (part.end - part.first);
        const std::string& source = part.kept ? old.xml.buffer() : plan.text;
        const size_t begin = from->begin;
        const size_t shift = out.size() - begin;
        out.append(source, begin, (to - 1)->end - begin);
        made.xml.appendPieces(from, to, ptrdiff_t(shift));
        if (part.kept) {
            for (const Entry* e = from; e != to; ++e)
                kind = std::min(kind, e->kind);
        }
    }
    out += closingTag(value);
    out += kXmlTail;
    return kind;
}

// How a top list or dictionary of texts was written, item by item, copying the items the last
// write of the file wrote: `kind` is No when an item is no text tree (the caller then writes the
// value as a whole). `inPlace`: the last write's bytes and entries, `old`, were made into this
// write's; else they are in `made`.
struct ItemsWritten {
    TextTree kind;
    bool inPlace;
};

ItemsWritten writeItems(const QVariant& value, WrittenItems::Items* old, bool oldIsOurs, WrittenItems::Items& made)
{
    TextTree kind = TextTree::No;
    if (!old) {
        kind = writeAllItems(value, made);
    } else {
        ItemsPlan plan;
        if (!planItems(value, *old, plan))
            return {TextTree::No, false};
        // The old bytes are this file's alone: the few items that changed go in and out where
        // they are, and the rest is not copied.
        if (oldIsOurs && spliceItems(value, *old, plan))
            return {old->kind, true};
        kind = writePlan(value, *old, plan, made);
    }
    made.value = value;
    made.containerType = value.typeId();
    made.kind = kind;
    return {kind, false};
}

// A file that holds the very bytes already is left as it is: a download rewrites lists that
// mostly did not change, and each rewrite waits for the disk.
bool writeBytes(const QString& path, const char* data, qsizetype size, QString* error)
{
    return AtomicFile::writeUnlessHeld(path, data, size, error);
}

} // namespace

bool readsBackUnchanged(const QVariant& value)
{
    return treeKind(value) == TextTree::Exact;
}

namespace {

QByteArray xmlOf(const QVariant& value, TextTree kind, QString* error)
{
    // The files the app writes on every weighing (histories, chart series, identifiers) are
    // texts: written straight as XML, they skip building a libplist tree.
    if (kind != TextTree::No) {
        std::string out(kXmlHead);
        appendTree(out, value);
        out += kXmlTail;
        return QByteArray(out.data(), qsizetype(out.size()));
    }
    // Lists of records that hold numbers too (the family list): written in libplist's own
    // layout without building its tree.
    if (std::optional<QByteArray> indented = IndentedPropertyListText::of(value))
        return *indented;
    return toXmlByLibplist(value, error);
}

} // namespace

QByteArray toXmlByLibplist(const QVariant& value, QString* error)
{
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

QByteArray toXml(const QVariant& value, QString* error)
{
    return xmlOf(value, treeKind(value), error);
}

namespace {

bool startsWithAt(const QByteArray& data, qsizetype at, const char* word, qsizetype length)
{
    return at + length <= data.size() && std::memcmp(data.constData() + at, word, size_t(length)) == 0;
}

// Whether the XML opens arrays and dictionaries deeper than kMaxDepth. libplist parses and frees
// a tree by recursing once per level: such a file is refused before it is handed over. Counted
// on the tags alone, so a comment or text holding them can only make the count larger.
bool nestsTooDeep(const QByteArray& data)
{
    int depth = 0;
    const qsizetype size = data.size();
    for (qsizetype at = data.indexOf('<'); at >= 0 && at + 1 < size; at = data.indexOf('<', at + 1)) {
        const bool closing = data.at(at + 1) == '/';
        const qsizetype name = at + (closing ? 2 : 1);
        qsizetype length = 0;
        if (startsWithAt(data, name, "array", 5))
            length = 5;
        else if (startsWithAt(data, name, "dict", 4))
            length = 4;
        else
            continue;
        const char after = name + length < size ? data.at(name + length) : '>';
        if (after != '>' && after != '/' && after != ' ' && after != '\t' && after != '\n' && after != '\r')
            continue;
        if (closing) {
            --depth;
            continue;
        }
        const qsizetype end = data.indexOf('>', name + length);
        if (end > 0 && data.at(end - 1) == '/')
            continue;  // an empty container
        if (++depth > kMaxDepth)
            return true;
    }
    return false;
}

} // namespace

QVariant fromData(const QByteArray& data, QString* error)
{
    // The app writes XML only. libplist's binary reader aborts the process on some corrupt
    // files (a dictionary key holding U+0000), so binary input is refused unread.
    if (data.startsWith("bplist")) {
        if (error)
            *error = QStringLiteral("a binary property list is not read");
        return QVariant();
    }
    if (nestsTooDeep(data)) {
        if (error)
            *error = QStringLiteral("a property list nested deeper than %1 levels is not read").arg(kMaxDepth);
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

bool write(const QString& path, const QVariant& value, QString* error, bool* readsBackUnchanged)
{
    const TextTree kind = treeKind(value);
    if (readsBackUnchanged)
        *readsBackUnchanged = kind == TextTree::Exact;
    const QByteArray xml = xmlOf(value, kind, error);
    if (xml.isEmpty())
        return false;
    return writeBytes(path, xml.constData(), xml.size(), error);
}

bool write(const QString& path, const QVariant& value, WrittenItems& written, bool* readsBackUnchanged)
{
    const int type = value.typeId();
    if (type == QMetaType::QVariantList || type == QMetaType::QVariantMap) {
        // The buffers of the write before the last are filled again when nothing else holds them.
        std::shared_ptr<WrittenItems::Items> made;
        if (written.m_spare && written.m_spare.use_count() == 1) {
            made = std::move(written.m_spare);
            made->xml.clear();
            made->letGoFrom = nullptr;
            made->letGoSize = -1;
            made->addedKeys.clear();
        } else {
            made = std::make_shared<WrittenItems::Items>();
        }
        // Changed in place only while nothing else holds it.
        WrittenItems::Items* const old = std::const_pointer_cast<WrittenItems::Items>(written.m_items).get();
        const size_t oldSize = old ? old->xml.textSize() : 0;
        const ItemsWritten wrote = writeItems(value, old, old && written.m_items.use_count() == 1, *made);
        if (wrote.kind != TextTree::No) {
            if (readsBackUnchanged)
                *readsBackUnchanged = wrote.kind == TextTree::Exact;
            const WrittenItems::Items& bytes = wrote.inPlace ? *old : *made;
            const qsizetype size = qsizetype(bytes.xml.textSize());
            // Bytes of another length than the last write's are not the file's: it is not read to
            // be compared. (Replaced behind our back with these very bytes, it is written again.)
            const bool stored = old && size_t(size) != oldSize ? AtomicFile::write(path, bytes.xml.text(), size)
                                                               : writeBytes(path, bytes.xml.text(), size, nullptr);
            if (!stored)
                return false;
            if (wrote.inPlace) {
                written.m_spare = std::move(made);
                return true;
            }
            std::shared_ptr<const WrittenItems::Items> last = std::exchange(written.m_items, std::move(made));
            if (last.use_count() == 1) {
                written.m_spare = std::const_pointer_cast<WrittenItems::Items>(std::move(last));
                written.m_spare->value = QVariant();
            }
            return true;
        }
    }
    written.m_items.reset();
    return write(path, value, nullptr, readsBackUnchanged);
}

QVariant read(const QString& path, QString* error)
{
    // A list built into the program is no file on the disk.
    if (path.startsWith(u':')) {
        QFile resource(path);
        if (!resource.open(QIODevice::ReadOnly)) {
            if (error)
                *error = resource.errorString();
            return QVariant();
        }
        return fromData(resource.readAll(), error);
    }
    const FileReading::Result file = FileReading::read(path);
    if (!file.isRead()) {
        if (error) {
            if (file.outcome == FileReading::Outcome::Absent)
                *error = QStringLiteral("no such file");
            else if (file.outcome == FileReading::Outcome::NotTheApps)
                *error = QStringLiteral("not a file of the app's: too large, or no plain file");
            else
                *error = file.error;
        }
        return QVariant();
    }
    return fromData(file.bytes, error);
}

QVariant readOrMoveAside(const QString& path, QMetaType::Type rootType, FileReading::Found* found,
                         const std::function<void()>& beforeSetAside)
{
    FileReading::Found dummy;
    FileReading::Found& outcome = found ? *found : dummy;
    const FileReading::Result file = FileReading::read(path);
    switch (file.outcome) {
    case FileReading::Outcome::Absent:
        outcome = FileReading::Found::Absent;
        return QVariant();
    case FileReading::Outcome::UnreadableNow:
        outcome = FileReading::Found::UnreadableNow;
        return QVariant();
    case FileReading::Outcome::Read: {
        const QVariant value = fromData(file.bytes);
        if (value.isValid() && (rootType == QMetaType::UnknownType || value.typeId() == rootType)) {
            outcome = FileReading::Found::Read;
            return value;
        }
        break;
    }
    case FileReading::Outcome::NotTheApps:
        break;
    }
    if (beforeSetAside)
        beforeSetAside();
    // Still at its path when the move failed: a write would lose it before anyone looked at it.
    outcome = UnreadableFile::moveAside(path).isEmpty() ? FileReading::Found::UnreadableNow : FileReading::Found::SetAside;
    return QVariant();
}

} // namespace PropertyList
