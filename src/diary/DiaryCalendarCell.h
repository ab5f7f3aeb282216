#pragma once

#include "platform/kit/TableViewCell.h"

#include <QPointer>
#include <QVariantMap>

class Button;
#include "platform/kit/ImageView.h"
class QLabel;

// A row of the calendar's day table, 240 wide: time, mood, weather and the linked-measurement
// sign on the first line, the not-uploaded sign at its end, the text on the second. Tapping the
// sign explains it for two seconds.
class DiaryCalendarCell : public TableViewCell
{
    Q_OBJECT
public:
    static inline const QString reuseIdentifier = QStringLiteral("DiaryCalendarCell");

    DiaryCalendarCell();

    void showEntry(const QVariantMap& entry);
    void prepareForReuse() override;
    void noUploadSignClick();

    QLabel* timeLabel() const { return m_timeLabel; }
    QLabel* contentLabel() const { return m_contentLabel; }
    ImageView* relateMeasurementDataSign() const { return m_linkSign; }
    Button* noUploadSign() const { return m_noUploadSign; }
    ImageView* noUploadExplanation() const { return m_explanation; }

private:
    QLabel* m_timeLabel = nullptr;
    QLabel* m_contentLabel = nullptr;
    ImageView* m_mood = nullptr;
    ImageView* m_weather = nullptr;
    ImageView* m_linkSign = nullptr;
    Button* m_noUploadSign = nullptr;
    QPointer<ImageView> m_explanation;
};
