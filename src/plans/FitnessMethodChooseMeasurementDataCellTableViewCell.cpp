#include "plans/FitnessMethodChooseMeasurementDataCellTableViewCell.h"

#include "platform/kit/Button.h"
#include "platform/kit/ImageView.h"
#include "plans/rules/MeasurementChoice.h"
#include "ui/AppFont.h"
#include "ui/CommonHelp.h"
#include "ui/ImageHelpers.h"
#include "ui/ImageLibrary.h"
#include "ui/ThemeColor.h"

#include <QLabel>

FitnessMethodChooseMeasurementDataCellTableViewCell::FitnessMethodChooseMeasurementDataCellTableViewCell(QWidget* parent)
    : TableViewCell(Style::Default, QStringLiteral("FitnessMethodChooseMeasurementDataCellTableViewCell"), parent)
{
    const QColor theme = ThemeColor::gloablTextColor();
    QWidget* content = contentView();
    auto label = [&](const QRectF& frame, const QString& name, Qt::Alignment alignment) {
        QLabel* made = CommonHelp::createLabelWithFrame(frame, QString(), theme, AppFont::font(13), content);
        made->setObjectName(name);
        made->setAlignment(alignment);
        made->setAttribute(Qt::WA_TransparentForMouseEvents);
        return made;
    };
    m_date = label(QRectF(10, 10, 60, 15), QStringLiteral("dateLabel"), Qt::AlignLeft | Qt::AlignVCenter);
    m_time = label(QRectF(10, 25, 60, 15), QStringLiteral("timeLabel"), Qt::AlignLeft | Qt::AlignVCenter);
    m_weight = label(QRectF(70, 0, 60, 50), QStringLiteral("weightLabel"), Qt::AlignCenter);
    m_weight->setWordWrap(true);
    m_fatRate = label(QRectF(130, 0, 50, 50), QStringLiteral("fatRateLabel"), Qt::AlignCenter);
    m_fatRate->setWordWrap(true);
    m_report = CommonHelp::createButtonWithFrameAndImageName(
        QRectF(180, 0, 50, 50), QString(),
        [this] {
            if (onCheckAnalysisReport)
                onCheckAnalysisReport(indexPath());
        },
        this, content);
    m_report->setObjectName(QStringLiteral("analysisReportButton"));
    m_report->setImage(ImageHelpers::imageWithTintColor(
        ImageLibrary::imageNamed(QStringLiteral("fitnessMethod_chooseMeasurementData_checkAnalysisReport.png")), theme));
    m_sign = CommonHelp::createImageViewWithFrame(QRectF(240, 13.5, 23, 23), QString(), content);
    m_sign->setObjectName(QStringLiteral("selectSignImageView"));
    m_sign->setCornerRadius(11.5);
    m_sign->setBorderWidth(0.5);
    m_sign->setBorderColor(theme);
    m_sign->setAttribute(Qt::WA_TransparentForMouseEvents);
}

void FitnessMethodChooseMeasurementDataCellTableViewCell::showRecord(const QVariantMap& record)
{
    m_date->setText(MeasurementChoice::dateText(record));
    m_time->setText(MeasurementChoice::timeText(record));
    m_weight->setText(MeasurementChoice::weightText(record));
    m_fatRate->setText(MeasurementChoice::fatRateText(record));
}

void FitnessMethodChooseMeasurementDataCellTableViewCell::setChosen(bool chosen)
{
    m_sign->setImage(chosen ? ImageLibrary::imageNamed(QStringLiteral("fitnessMethod_chooseMeasurementData_selectedCircle.png"))
                            : QImage());
    m_sign->setProperty("chosen", chosen);
}
