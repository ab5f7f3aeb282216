#include "diet/diary/ManuallyAddRecordCell.h"

#include "platform/foundation/NumberText.h"
#include "platform/kit/Button.h"
#include "ui/AppFont.h"
#include "ui/CommonHelp.h"
#include "ui/ImageLibrary.h"
#include "ui/ThemeColor.h"

#include <QLabel>

namespace {

QImage tickImage(bool ticked)
{
    return ImageLibrary::imageNamed(ticked ? QStringLiteral("common_selected.png") : QStringLiteral("common_notSelected.png"));
}

} // namespace

ManuallyAddRecordCell::ManuallyAddRecordCell(QWidget* parent)
    : TableViewCell(Style::Default, QStringLiteral("ManuallyAddRecordCell"), parent)
{
    QWidget* content = contentView();
    m_chooseSign = CommonHelp::createButtonWithFrameAndImageName(QRectF(10, 0, 40, 40), QStringLiteral("common_notSelected.png"),
                                                                 [this] { selectOneRowRecord(); }, this, content);
    m_chooseSign->setObjectName(QStringLiteral("chooseSign"));
    m_recordNameLabel = CommonHelp::createLabelWithFrame(QRectF(60, 0, 100, 40), QString(), Qt::black, AppFont::font(15), content);
    m_recordNameLabel->setObjectName(QStringLiteral("recordNameLabel"));
    m_energyLabel = CommonHelp::createLabelWithFrame(QRectF(170, 0, 80, 40), QString(), Qt::black, AppFont::font(15), content);
    m_energyLabel->setObjectName(QStringLiteral("energyLabel"));
    m_uploadButton = CommonHelp::createButtonWithFrameAndTitle(QRectF(250, 0, 60, 40), QStringLiteral("上传"), QString(),
                                                               [this] { upload(); }, this, content);
    m_uploadButton->setObjectName(QStringLiteral("uploadButton"));
    m_uploadButton->setTitleColor(ThemeColor::gloablTextColor());
    m_uploadButton->setTitleFont(AppFont::font(15));
}

void ManuallyAddRecordCell::setOneManuallyAddRecord(const QVariantMap& record)
{
    m_record = record;
    m_chooseSign->setImage(tickImage(NumberText::intValue(record.value(QStringLiteral("selected_flag"))) != 0));
    m_recordNameLabel->setText(record.value(QStringLiteral("name")).toString());
    m_energyLabel->setText(NumberText::integer(NumberText::intValue(record.value(QStringLiteral("calorie")))) +
                           QStringLiteral(" kcal"));
    m_uploadButton->setTitle(NumberText::intValue(record.value(QStringLiteral("upload_flag"))) != 0
                                 ? QStringLiteral("查看状态")
                                 : QStringLiteral("上传"));
}

int ManuallyAddRecordCell::row() const
{
    return indexPath().row;
}

void ManuallyAddRecordCell::selectOneRowRecord()
{
    const bool ticked = NumberText::intValue(m_record.value(QStringLiteral("selected_flag"))) != 0;
    m_chooseSign->setImage(tickImage(!ticked));
    if (onSelected)
        onSelected(row(), ticked ? 0 : 1);
}

void ManuallyAddRecordCell::upload()
{
    if (onUpload)
        onUpload(row(), NumberText::intValue(m_record.value(QStringLiteral("upload_flag"))));
}
