#pragma once

#include <QString>
#include <QVariantMap>

#include <optional>

// The compare game's last places, kept per circle and user in the Documents file
// "zazazozuv_rank_record" (a property list of text keys to integers), so that the next visit can
// say how a place changed.
class CompareRankRecord
{
public:
    enum class Ranking { HealthMale, HealthFemale, Measure, Shake };

    static QString fileName();  // "zazazozuv_rank_record"
    // "<club>_score_male_<user>", "<club>_score_female_<user>", "<club>_measure_<user>",
    // "<club>_shake_<user>".
    static QString key(Ranking ranking, const QString& clubId, const QString& userId);
    // The health ranking of the user's own gender (0 women, else men).
    static Ranking healthOf(int gender);

    CompareRankRecord(const QString& clubId, const QString& userId);

    // Reads the file; a missing or unreadable file is an empty record.
    void load();
    int lastPlace(Ranking ranking) const;
    // Places of rankings not loaded this visit are left out (std::nullopt) and keep what the
    // record held; entries of other circles and users stay.
    void setPlace(Ranking ranking, std::optional<int> place);
    // Writes the whole record atomically; false when it could not be written, or when the last
    // load could not read the file now (it is not written over).
    bool save() const;

private:
    QString m_clubId;
    QString m_userId;
    QVariantMap m_record;
    // The last load could not read the file now: a save would replace what it holds.
    bool m_unreadable = false;
};
