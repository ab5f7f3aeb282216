#include "people/PurviewRows.h"

#include "platform/foundation/NumberText.h"

const QString PurviewRows::open = QStringLiteral("1");
const QString PurviewRows::closed = QStringLiteral("0");
const QString PurviewRows::mandatory = QStringLiteral("2");

const QStringList& PurviewRows::flagOrder()
{
    static const QStringList flags{"my_info", "my_measuring", "my_topic", "my_notice", "my_attention"};
    return flags;
}

QVariantMap PurviewRows::panelValues()
{
    return {{"my_info", "1"}, {"my_measuring", "0"}, {"my_topic", "1"}, {"my_notice", "1"}, {"my_attention", "1"}};
}

PurviewRows PurviewRows::fromEntries(const QVariantList& entries)
{
    PurviewRows rows;
    for (const QVariant& item : entries) {
        const QVariantMap entry = item.toMap();
        const QString flag = entry.value(QStringLiteral("flag")).toString();
        if (flag.isEmpty())
            continue;
        const QString name = entry.value(QStringLiteral("name")).toString();
        rows.m_flags << flag;
        if (NumberText::intValue(entry.value(QStringLiteral("select_flag"))) == 1) {
            rows.m_states << mandatory;
            rows.m_texts << name + QStringLiteral("(必选)");
        } else {
            rows.m_states << NumberText::integer(NumberText::intValue(entry.value(QStringLiteral("value"))));
            rows.m_texts << name;
        }
    }
    return rows;
}

PurviewRows PurviewRows::forAddPage(const QVariantList& entries)
{
    PurviewRows rows = fromEntries(entries);
    for (int row = 2; row < rows.count() && row <= 4; ++row)
        rows.m_states[row] = open;
    return rows;
}

PurviewRows PurviewRows::pageDefaults()
{
    PurviewRows rows;
    rows.m_texts = QStringList{"个人资料(必选)", "测量数据", "发表的话题", "是否接受@我的信息", "我关注的圈子和健康专家"};
    rows.m_states = QStringList{open, closed, closed, closed, closed};
    rows.m_flags = flagOrder();
    return rows;
}

void PurviewRows::toggle(int row)
{
    if (row < 0 || row >= count())
        return;
    QString& state = m_states[row];
    if (state == open)
        state = closed;
    else if (state == closed)
        state = open;
}

void PurviewRows::toggleOnAddPage(int row, int kind)
{
    if (row < 0 || row >= count())
        return;
    const int locked = kind == 1 ? 2 : 1;
    if (row < locked)
        return;
    m_states[row] = m_states[row] == closed ? open : closed;
}

QVariantMap PurviewRows::parameters() const
{
    QVariantMap values;
    for (int row = 0; row < count(); ++row)
        values.insert(m_flags.at(row), m_states.at(row) == closed ? closed : open);
    return values;
}

QVariantMap PurviewRows::addPageParameters() const
{
    QVariantMap values = panelValues();
    const QVariantMap own = parameters();
    for (auto it = own.constBegin(); it != own.constEnd(); ++it)
        values.insert(it.key(), it.value());
    return values;
}

QString PurviewRows::imageName(const QString& state)
{
    if (state == mandatory)
        return QStringLiteral("common_mustSelected.png");
    return state == open ? QStringLiteral("register_check.png") : QStringLiteral("register_bg_check.png");
}
