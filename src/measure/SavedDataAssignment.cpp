#include "measure/SavedDataAssignment.h"

#include "platform/foundation/NumberText.h"

SavedDataAssignment::Plan SavedDataAssignment::plan(const QString& kind, const QString& bleName)
{
    // The two full-list names ("Quenvar-KM74", "Quenvar-KM72P1") are scales that compute the
    // composition themselves (kinds 2 and 1): their readings carry no impedance to compute with,
    // so they take the path of their kind.
    Plan plan;
    switch (NumberText::intValue(kind)) {
    case 0:
    case 1:
    case 2:
        plan.path = Path::ScaleComputed;
        plan.voiceForCurrentUser = true;
        break;
    case 4:
    case 5:
    case 6:
    case 9:
    case 10: {
        const int kindValue = NumberText::intValue(kind);
        const QChar last = bleName.isEmpty() ? QChar() : bleName.back();
        plan.path = Path::Impedance;
        plan.keepsOwnDate = (last >= QLatin1Char('1') && last <= QLatin1Char('9')) || kindValue == 9 || kindValue == 10;
        plan.voiceForCurrentUser = !plan.keepsOwnDate;
        break;
    }
    case 3:
    case 7:
    case -1:
        plan.path = Path::WeightOnly;
        plan.voiceForCurrentUser = true;
        break;
    default:
        break;
    }
    return plan;
}
