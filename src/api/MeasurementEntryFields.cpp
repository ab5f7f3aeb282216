#include "api/MeasurementEntryFields.h"

namespace MeasurementEntryFields {

namespace {

enum Uploads { Bulk = 1, Single = 2, Both = Bulk | Single };

Field field(const char* entryKey, const char* recordKey, Uploads uploads)
{
    return {QString::fromLatin1(entryKey), QString::fromLatin1(recordKey), (uploads & Bulk) != 0,
            (uploads & Single) != 0};
}

QList<QPair<QString, QString>> sentBy(bool Field::*sends)
{
    QList<QPair<QString, QString>> pairs;
    for (const Field& f : all()) {
        if (f.*sends)
            pairs.append({f.entryKey, f.recordKey});
    }
    return pairs;
}

} // namespace

const QList<Field>& all()
{
    static const QList<Field> fields = {
        field("id", "id", Bulk),
        field("user_id", "user_serverID", Both),
        field("weight", "weight", Both),
        field("bodyfat", "bodyfat", Both),
        field("subfat", "subfat", Both),
        field("visfat", "visfat", Both),
        field("bmr", "bmr", Both),
        field("bodyage", "bodyage", Both),
        field("muscle", "muscle", Both),
        field("bone", "bone", Both),
        field("bmi", "bmi", Both),
        field("water", "water", Both),
        field("local_updated_at", "date", Both),
        field("score", "score", Both),
        field("resistance", "resistance", Bulk),
        field("second_resistance", "second_resistance", Bulk),
        field("sinew", "sinew", Bulk),
        field("protein", "protein", Bulk),
        field("body_shape", "body_shape", Bulk),
        field("fat_free_weight", "fat_free_weight", Bulk),
        field("scale_type", "scale_type", Bulk),
        field("height", "height", Bulk),
        field("gender", "gender", Bulk),
        field("birthday", "birthday", Bulk),
        field("category_type", "category_type", Bulk),
        field("waistline", "waistline", Bulk),
        field("hip", "hip", Bulk),
        field("user_profile_id", "user_profile_id", Single),
    };
    return fields;
}

const QList<QPair<QString, QString>>& bulkUpload()
{
    static const QList<QPair<QString, QString>> pairs = sentBy(&Field::inBulkUpload);
    return pairs;
}

const QList<QPair<QString, QString>>& singleUpload()
{
    static const QList<QPair<QString, QString>> pairs = sentBy(&Field::inSingleUpload);
    return pairs;
}

} // namespace MeasurementEntryFields
