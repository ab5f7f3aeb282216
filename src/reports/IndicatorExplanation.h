#pragma once

#include "reports/IndicatorJudging.h"

#include <QColor>
#include <QRect>
#include <QString>

// What the explanation panel under an opened row of the analysis report shows: its grade bar,
// the band the value falls into (mark colour and place) and the text of that band. Chosen by the
// row's indicator key; a key without a panel of its own gives the bare 100-point background.
struct ExplanationPanel
{
    int height = 100;
    QString barImage;  // empty: a panel of text alone
    int barWidth = 0;
    int bands = 0;
    QRect textFrame;
    int fontSize = 12;
    bool centred = false;
    QString mark;  // "lightBlue", "purple", "green", "yellow", "red"; empty: no mark
    int markOffset = 0;  // from the bar's centre
    QString text;
    // The waist-hip panel turns the row's reminder to "unstandard".
    bool unstandardReminder = false;
    // The body-type panel: the type's figure and the badge colour (invalid when unknown).
    QString figureImage;
    QColor badgeColour;

    QString markImage() const { return mark.isEmpty() ? QString() : QStringLiteral("analysisReport_gradeMark_%1.png").arg(mark); }
};

namespace IndicatorExplanation {

ExplanationPanel panelFor(const QString& key, const IndicatorTexts& texts, bool male);

// The standard metabolic rate as the panel writes it: 0980.5 gives 980kcal.
QString standardMetabolicRateText(const QString& standard);

} // namespace IndicatorExplanation
