#include "ui/ExchangeSimpleAndTraditionalSingleton.h"

ExchangeSimpleAndTraditionalSingleton* ExchangeSimpleAndTraditionalSingleton::sharedExchangeSimpleAndTraditionalSingleton()
{
    // Made once, thread-safely, on first use.
    static ExchangeSimpleAndTraditionalSingleton instance;
    return &instance;
}

QString ExchangeSimpleAndTraditionalSingleton::getSimpleFromTraditional(const QString& text) const
{
    return convert(text, m_simpleFromTraditional);
}

QString ExchangeSimpleAndTraditionalSingleton::getTraditionalFromSimple(const QString& text) const
{
    return convert(text, m_traditionalFromSimple);
}

QString ExchangeSimpleAndTraditionalSingleton::convert(const QString& text, const QHash<QString, QString>& table)
{
    QString result;
    result.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QString unit = text.mid(i, 1);
        const QString mapped = table.value(unit);
        result += mapped.isEmpty() ? unit : mapped;
    }
    return result;
}
