#pragma once

#include <QString>
#include <QVariantMap>

// The rules of the baby clothes-weight editor: what a field may hold while typing, what a
// confirmation stores, and how stored weights read on the buttons and in the fields.
struct BabyClothesRules
{
    struct Checked
    {
        QString text;   // the field's text after the check
        QString alert;  // null: accepted
    };

    static constexpr double maxWeightKg = 5;

    // After every change: above 5 kg the last character goes; else more than three characters
    // are cut to three (the one-decimal rule is this length test).
    static Checked afterChange(const QString& text);
    // The stored text of a confirmed field: "%.1f" of its number, "0.0" when empty.
    static QString storedText(const QString& fieldText);
    // A stored weight as the field shows it: empty for 0.
    static QString fieldText(const QVariant& stored);
    // A stored weight on its button: "0.3kg", "0.0kg" when missing.
    static QString buttonTitle(const QVariant& stored);
    // The dictionary a confirmation stores.
    static QVariantMap confirmed(const QString& clothes, const QString& trousers, const QString& shoes);
};
