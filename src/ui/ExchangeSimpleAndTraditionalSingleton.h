#pragma once

#include <QHash>
#include <QString>

// Converts between Simplified and Traditional Chinese one UTF-16 unit at a time through two
// character tables. The tables start empty; whoever needs the converter fills them.
class ExchangeSimpleAndTraditionalSingleton
{
public:
    static ExchangeSimpleAndTraditionalSingleton* sharedExchangeSimpleAndTraditionalSingleton();

    QString getSimpleFromTraditional(const QString& text) const;
    QString getTraditionalFromSimple(const QString& text) const;

    // Traditional character -> simplified form.
    const QHash<QString, QString>& simpleFromTraditionalDic() const { return m_simpleFromTraditional; }
    void setSimpleFromTraditionalDic(const QHash<QString, QString>& table) { m_simpleFromTraditional = table; }
    // Simplified character -> traditional form.
    const QHash<QString, QString>& traditionalFromSimpleDic() const { return m_traditionalFromSimple; }
    void setTraditionalFromSimpleDic(const QHash<QString, QString>& table) { m_traditionalFromSimple = table; }

    ExchangeSimpleAndTraditionalSingleton(const ExchangeSimpleAndTraditionalSingleton&) = delete;
    ExchangeSimpleAndTraditionalSingleton& operator=(const ExchangeSimpleAndTraditionalSingleton&) = delete;

private:
    ExchangeSimpleAndTraditionalSingleton() = default;
    static QString convert(const QString& text, const QHash<QString, QString>& table);

    QHash<QString, QString> m_simpleFromTraditional;
    QHash<QString, QString> m_traditionalFromSimple;
};
