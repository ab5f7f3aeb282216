#include "diary/MoodDiaryTableViewCell.h"

#include "diary/DiaryImages.h"
#include "diary/rules/MoodDiaryEntry.h"
#include "platform/kit/Button.h"
#include "platform/kit/ImageView.h"
#include "ui/AppFont.h"
#include "ui/CommonHelp.h"
#include "ui/ThemeColor.h"

#include <QLabel>

MoodDiaryTableViewCell::MoodDiaryTableViewCell() : TableViewCell(Style::Default, reuseIdentifier)
{
    setObjectName(QStringLiteral("moodDiaryCell"));
    setAutoFillBackground(false);
    QWidget* content = contentView();
    content->setAutoFillBackground(false);
    CommonHelp::createViewWithFrame(QRectF(119.5, 0, 1.5, 68), ThemeColor::gloablTextColor(), content);
    m_timeLabel = CommonHelp::createLabelWithFrame(QRectF(44, 8, 68, 20), QString(), QColor(102, 102, 102), AppFont::font(14), content);
    m_timeLabel->setObjectName(QStringLiteral("timeLabel"));
    m_timeLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_weather = CommonHelp::createImageViewWithFrame(QRectF(75, 34, 30, 22), QString(), content);
    m_weather->setObjectName(QStringLiteral("weatherImageView"));
    m_weather->setContentMode(ImageView::ContentMode::AspectFit);
    m_dot = CommonHelp::createImageViewWithFrame(QRectF(114, 12, 12, 12), QString(), content);
    m_dot->setContentMode(ImageView::ContentMode::AspectFit);
    m_face = CommonHelp::createImageViewWithFrame(QRectF(134, 6, 28, 28), QString(), content);
    m_face->setObjectName(QStringLiteral("faceImageView"));
    m_face->setContentMode(ImageView::ContentMode::AspectFit);
    m_textLabel = CommonHelp::createLabelWithFrame(QRectF(168, 6, 118, 28), QString(), Qt::black, AppFont::font(15), content);
    m_textLabel->setObjectName(QStringLiteral("moodDiaryTextLabel"));
    m_linkMark = CommonHelp::createImageViewWithFrame(QRectF(168, 40, 16, 16), QString(), content);
    m_linkMark->setObjectName(QStringLiteral("saveTheLocalImageView"));
    m_linkMark->setContentMode(ImageView::ContentMode::AspectFit);
    m_notUploadedMark = CommonHelp::createImageViewWithFrame(QRectF(292, 12, 18, 18), QString(), content);
    m_notUploadedMark->setObjectName(QStringLiteral("exclamationMarkImageView"));
    m_notUploadedMark->setContentMode(ImageView::ContentMode::AspectFit);
    m_notUploadedButton = CommonHelp::createButtonWithFrameAndImageName(QRectF(286, 6, 30, 30), QString(), nullptr, this, content);
    m_notUploadedButton->setObjectName(QStringLiteral("exclamationMarkButton"));
    connect(m_notUploadedButton, &Button::clicked, this, [this] {
        if (!m_notUploadedMark->image().isNull())
            emit notUploadedMarkTapped(m_notUploadedButton);
    });
}

void MoodDiaryTableViewCell::showEntry(const QVariantMap& entry)
{
    const QString createdAt = MoodDiaryEntry::createdAt(entry);
    m_timeLabel->setText(createdAt.mid(11, 8));
    m_dot->setImage(DiaryImages::luminosity(QStringLiteral("history_selectedpoint_skyBlue.png")));
    m_face->setImage(DiaryImages::plain(QStringLiteral("moodDiary_smallMoodType_%1.png").arg(MoodDiaryEntry::moodType(entry))));
    m_weather->setImage(DiaryImages::plain(QStringLiteral("moodDiary_smallWeatherType_%1.png").arg(MoodDiaryEntry::weatherType(entry))));
    const QString content = entry.value(QStringLiteral("content")).toString();
    m_textLabel->setText(m_textLabel->fontMetrics().elidedText(content.section(QLatin1Char('\n'), 0, 0), Qt::ElideRight, 118));
    m_textLabel->setToolTip(content);
    m_notUploadedMark->setImage(MoodDiaryEntry::isUploaded(entry) ? QImage()
                                                                  : DiaryImages::plain(QStringLiteral("moodDiary_exclamationMark.png")));
    m_linkMark->setImage(MoodDiaryEntry::hasMeasurement(entry) ? DiaryImages::luminosity(QStringLiteral("moodDiary_saveTheLocal.png"))
                                                               : QImage());
}
