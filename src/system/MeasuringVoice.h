#pragma once

#include <QList>
#include <QString>

// The sounds played when a weighing ends: eight clips of the bundle and silence, one stored
// choice for each adult outcome and one for babies. The voice pages write the choices; the
// measuring screen asks soundPathFor() which clip to play.
class MeasuringVoice
{
public:
    enum class Setting { WeightIncrease, WeightDecrease, WeightUnchange, Baby };

    struct Clip {
        QString name;         // shown on the pages
        QString storedValue;  // "weightingVoice_0" ... "weightingVoice_7", "none"
    };

    // The nine rows of the choice lists; the last is silence.
    static const QList<Clip>& clips();
    static constexpr int silenceRow = 8;

    static QString key(Setting setting);
    // Row 0 for the adult outcomes, row 4 for babies.
    static int unsetRow(Setting setting);

    // The row a stored value stands for. Missing, empty and unknown values (anything but the
    // nine of the table) read as the setting's unset row.
    static int rowForStoredValue(const QString& value, Setting setting);
    static QString storedValueForRow(int row);

    // The stored choice, read now.
    static int storedRow(Setting setting);
    static void store(Setting setting, int row);

    // The bundle's clip of a row (":/sounds/weightingVoice_<n>.wav"); empty for silence, a row
    // outside the table and a clip missing from the bundle.
    static QString soundPathForRow(int row);
    // The clip the measuring screen plays for the setting, as stored now; empty: play nothing.
    static QString soundPathFor(Setting setting);
    // The setting that applies to a finished weighing.
    static Setting settingFor(bool baby, double weight, double lastWeight);
};
