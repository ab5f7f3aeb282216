#include "diary/DiaryCalendarCell.h"

#include "diary/DiaryImages.h"
#include "diary/rules/MoodDiaryEntry.h"
#include "platform/kit/Button.h"
#include "platform/kit/ImageView.h"
#include "ui/AppFont.h"
#include "ui/CommonHelp.h"

#include <QLabel>
#include <QTimer>

DiaryCalendarCell::DiaryCalendarCell() : TableViewCell(Style::Default, reuseIdentifier)
{
    setObjectName(QStringLiteral("diaryCalendarCell"));
    QWidget* content = contentView();
    CommonHelp::createViewWithFrame(QRectF(0, 0, 240, 1), QColor(223, 223, 223), content);
    m_timeLabel = CommonHelp::createLabelWithFrame(QRectF(0, 5, 75, 15), QString(), Qt::black, AppFont::font(15), content);
    m_timeLabel->setObjectName(QStringLiteral("timeLabel"));
    m_mood = CommonHelp::createImageViewWithFrame(QRectF(85, 5, 15, 15), QString(), content);
    m_mood->setContentMode(ImageView::ContentMode::AspectFit);
    m_weather = CommonHelp::createImageViewWithFrame(QRectF(110, 5, 22.5, 15), QString(), content);
    m_weather->setContentMode(ImageView::ContentMode::AspectFit);
    m_linkSign = CommonHelp::createImageViewWithFrame(QRectF(142.5, 5, 15, 15), QString(), content);
    m_linkSign->setObjectName(QStringLiteral("relateMeasurementDataSign"));
    m_linkSign->setImage(DiaryImages::luminosity(QStringLiteral("moodDiary_calendar_relateMeasurementDataSign.png")));
    m_linkSign->setContentMode(ImageView::ContentMode::AspectFit);
    m_noUploadSign = CommonHelp::createButtonWithFrameAndImageName(
        QRectF(225, 5, 13, 13), QStringLiteral("moodDiary_calendar_noUploadSign.png"), [this] { noUploadSignClick(); }, this, content);
    m_noUploadSign->setObjectName(QStringLiteral("noUploadSign"));
    m_contentLabel = CommonHelp::createLabelWithFrame(QRectF(0, 30, 240, 20), QString(), Qt::black, AppFont::font(15), content);
    m_contentLabel->setObjectName(QStringLiteral("contentLabel"));
}

void DiaryCalendarCell::showEntry(const QVariantMap& entry)
{
    m_timeLabel->setText(MoodDiaryEntry::createdAt(entry).mid(11));
    m_mood->setImage(DiaryImages::plain(QStringLiteral("moodDiary_calendar_moodType_%1.png").arg(MoodDiaryEntry::moodType(entry))));
    m_weather->setImage(
        DiaryImages::plain(QStringLiteral("moodDiary_calendar_weatherType_%1.png").arg(MoodDiaryEntry::weatherType(entry))));
    m_linkSign->setVisible(MoodDiaryEntry::hasMeasurement(entry));
    m_noUploadSign->setVisible(!MoodDiaryEntry::isUploaded(entry));
    const QString content = entry.value(QStringLiteral("content")).toString().section(QLatin1Char('\n'), 0, 0);
    m_contentLabel->setText(m_contentLabel->fontMetrics().elidedText(content, Qt::ElideRight, 240));
}

void DiaryCalendarCell::prepareForReuse()
{
    delete m_explanation;  // it explained the entry the row showed before
}

void DiaryCalendarCell::noUploadSignClick()
{
    const QImage picture = DiaryImages::plain(QStringLiteral("moodDiary_calendar_noUploadExplain.png"));
    if (m_explanation) {
        m_explanation->setImage(picture);
        return;
    }
    const QRect sign = m_noUploadSign->geometry();
    m_explanation = CommonHelp::createImageViewWithFrame(QRectF(sign.left() - 63, sign.bottom() + 1, 63, 25), QString(), contentView());
    m_explanation->setObjectName(QStringLiteral("noUploadExplanation"));
    m_explanation->setImage(picture);
    m_explanation->show();
    QPointer<ImageView> explanation = m_explanation;
    QTimer::singleShot(2000, this, [explanation] { delete explanation; });
}
