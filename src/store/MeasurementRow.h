#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

#include <deque>

// One stored measurement, a row of the `Data` table with its columns as members: what the
// many-row read gives without a dictionary per row. Texts stay exactly as stored ("60.50" is not
// 60.5), and SQL NULL is a null QString, apart from the empty text.
struct MeasurementRow {
    qint64 id = 0;
    QString userid;
    QString weight;
    QString valid;
    QString user_serverID;
    QString date;
    QString bodyfat;
    QString subfat;
    QString visfat;
    QString water;
    QString bmr;
    QString bodyage;
    QString muscle;
    QString bmi;
    QString bone;
    QString serverID;
    QString score;
    QString height;
    QString gender;
    QString birthday;
    QString usertype;
    QString scale_type;
    QString waistline;
    QString hip;
    QString resistance;
    QString second_resistance;
    QString sinew;
    QString protein;
    QString body_shape;
    QString fat_free_weight;

    struct TextColumn {
        QString name;
        QString MeasurementRow::*member;
    };
    // Every column but "id", in the table's order.
    static const QList<TextColumn>& textColumns();

    // The column's value as a record dictionary of the row holds it: "id" as a number, NULL as
    // the null marker, a text as its QString; nothing for a name that is not a column.
    QVariant value(const QString& column) const;
    // The row as a record dictionary, keyed by the column names.
    QVariantMap toRecord() const;
};

// Years of rows kept apart, not in one block: the app keeps its freed heap for reuse, but a block
// of more than 128 KiB is mapped afresh each time, and touching its new pages first costs more
// than reading the rows.
using MeasurementRows = std::deque<MeasurementRow>;
