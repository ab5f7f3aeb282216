#pragma once

#include "platform/kit/TableViewCell.h"

#include <QVariantMap>

class Button;
class ImageView;
class QLabel;

// A row of the diary list: the time left of the time line, a dot on it, the mood, the text, the
// weather, and marks for a linked measurement and for an entry not uploaded.
class MoodDiaryTableViewCell : public TableViewCell
{
    Q_OBJECT
public:
    static inline const QString reuseIdentifier = QStringLiteral("MoodDiary");

    MoodDiaryTableViewCell();

    // Everything row-specific is set again, so a reused row shows nothing of its last entry.
    void showEntry(const QVariantMap& entry);

    QLabel* timeLabel() const { return m_timeLabel; }
    QLabel* moodDiaryTextLabel() const { return m_textLabel; }
    ImageView* saveTheLocalImageView() const { return m_linkMark; }
    ImageView* exclamationMarkImageView() const { return m_notUploadedMark; }
    Button* exclamationMarkButton() const { return m_notUploadedButton; }

signals:
    void notUploadedMarkTapped(Button* mark);

private:
    QLabel* m_timeLabel = nullptr;
    QLabel* m_textLabel = nullptr;
    ImageView* m_dot = nullptr;
    ImageView* m_face = nullptr;
    ImageView* m_weather = nullptr;
    ImageView* m_linkMark = nullptr;
    ImageView* m_notUploadedMark = nullptr;
    Button* m_notUploadedButton = nullptr;
};
