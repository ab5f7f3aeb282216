#include "diet/submissions/DietAndSportsUploadSportViewController.h"

#include "api/QuenvarClientForDietAndSport.h"
#include "diet/rules/SubmissionSectionStack.h"
#include "diet/submissions/SubmissionCategories.h"
#include "diet/submissions/SubmissionFormRows.h"
#include "diet/submissions/SubmissionPickerPanel.h"
#include "diet/submissions/SubmissionPictureBlock.h"
#include "diet/submissions/TappableLabel.h"
#include "platform/kit/Button.h"
#include "platform/kit/ScreenProfile.h"
#include "platform/kit/Switch.h"
#include "platform/kit/TextField.h"
#include "store/DBUser.h"
#include "ui/AppFont.h"
#include "ui/CommonHelp.h"

#include <QLabel>
#include <QPointer>

namespace Rows = SubmissionFormRows;

namespace {

constexpr int kSportNameTop = 200;
const QColor kSportGapColor(230, 230, 230);
const QString kSportExplain = QStringLiteral(
    "    运动上传说明：塑身的伙伴们，如果您有更好的运动方法，欢迎分享给更多需要伙伴。填写下方内容(带*号为必填项)，"
    "通过评审后会加到运动库中,如果您愿意让更多人认识您，您还可以留下您的芳名哦！");

} // namespace

DietAndSportsUploadSportViewController::DietAndSportsUploadSportViewController(const QVariantMap& oneManuallyAddRecord,
                                                                               int row, const QString& sportId,
                                                                               QWidget* parent)
    : SubmissionFormViewController(oneManuallyAddRecord, row, sportId, parent),
      m_opened(SportSubmissionEntries::filled(oneManuallyAddRecord))
{
    setObjectName(QStringLiteral("DietAndSportsUploadSportViewController"));
    setTitle(QStringLiteral("上传运动"));
}

void DietAndSportsUploadSportViewController::viewDidLoad()
{
    QuenvarBaseViewController::viewDidLoad();
    buildFrame(600, kSportGapColor);
    Rows::addExplainBlock(scrollView()->contentView(), 100, 12, kSportExplain, QColor(220, 220, 220));
    addPictureBlock(QRect(0, 95, 320, 105));
    addSportNameView();
    addSportCategoryView();
    addHeatView();
    addSportExplainView();
    addSignYourNameView();
    m_saveButton = Rows::addFormButton(scrollView()->contentView(), 20, false, QStringLiteral("saveButton"));
    m_uploadButton = Rows::addFormButton(scrollView()->contentView(), 180, true, QStringLiteral("uploadButton"));
    connect(m_saveButton, &QAbstractButton::clicked, this, [this] { saveSport(); });
    connect(m_uploadButton, &QAbstractButton::clicked, this, [this] { uploadSport(); });
    refreshViewWithRecord();
    relayout();
}

QWidget* DietAndSportsUploadSportViewController::addSeparatedRegion()
{
    return CommonHelp::createViewWithFrame(QRectF(0, 0, 320, SubmissionSectionStack::sectionGap), kSportGapColor,
                                           scrollView()->contentView());
}

void DietAndSportsUploadSportViewController::addSportNameView()
{
    m_nameRow = Rows::addRow(scrollView()->contentView(), QStringLiteral("sportNameView"));
    Rows::addRequiredSign(m_nameRow);
    Rows::addTitle(m_nameRow, QStringLiteral("运动名称"));
    addNameField(m_nameRow, QStringLiteral("sportNameTextField"));
    Rows::addLine(m_nameRow, 20);
}

void DietAndSportsUploadSportViewController::addSportCategoryView()
{
    m_categoryRow = Rows::addRow(scrollView()->contentView(), QStringLiteral("sportCategoryView"));
    Rows::addRequiredSign(m_categoryRow);
    Rows::addTitle(m_categoryRow, QStringLiteral("运动分类"));
    m_categoryLabel = Rows::addValueLabel(m_categoryRow, QStringLiteral("选择分类"), 175, QStringLiteral("categoryLabel"));
    connect(m_categoryLabel, &TappableLabel::tapped, this, [this] { chooseCategory(); });
    Rows::addArrow(m_categoryRow, QStringLiteral("common_gray_arrow.png"));
    Rows::addLine(m_categoryRow, 0);
    m_categoryGap = addSeparatedRegion();
}

void DietAndSportsUploadSportViewController::addHeatView()
{
    m_heatRow = Rows::addRow(scrollView()->contentView(), QStringLiteral("heatView"));
    Rows::addRequiredSign(m_heatRow);
    Rows::addTitle(m_heatRow, QStringLiteral("热量消耗"));
    m_heatField = Rows::addHeatField(m_heatRow, 95, QColor(8, 152, 255));
    connect(m_heatField, &TextField::beganEditing, this, [this] { scrollAboveKeyboard(m_heatRow); });
    CommonHelp::createLabelWithFrame(QRectF(200, 0, 120, Rows::rowHeight), QStringLiteral("kcal/60kg/60min"),
                                     Qt::black, AppFont::font(15), m_heatRow);
    Rows::addLine(m_heatRow, 0);
    m_heatGap = addSeparatedRegion();
}

void DietAndSportsUploadSportViewController::addSportExplainView()
{
    m_descriptionRow = Rows::addRow(scrollView()->contentView(), QStringLiteral("sportExplainView"));
    Rows::addRequiredSign(m_descriptionRow);
    Rows::addTitle(m_descriptionRow, QStringLiteral("运动说明"));
    m_descriptionView = Rows::addTextView(m_descriptionRow, QStringLiteral("简单描述您的运动项目"),
                                          QStringLiteral("sportExplainTextView"), 1);
    m_descriptionView->setDelegate(this);
    m_descriptionGap = addSeparatedRegion();
    Rows::addLine(m_descriptionGap, 0, 0);
}

void DietAndSportsUploadSportViewController::addSignYourNameView()
{
    m_showNameRow = Rows::addRow(scrollView()->contentView(), QStringLiteral("signYourNameView"));
    m_switch = Rows::addShowNameSwitch(m_showNameRow, 2);
    connect(m_switch, &Switch::valueChanged, this, [this](bool on) { m_showName = on; });
}

void DietAndSportsUploadSportViewController::refreshViewWithRecord()
{
    nameField()->setText(m_opened.name);
    if (!m_opened.pictureUrl.isEmpty())
        pictureBlock()->showSavedPicture(m_opened.pictureUrl);
    m_categoryId = m_opened.categoryId;
    if (m_categoryId != 0) {
        m_categoryName = m_opened.categoryName;
        Rows::showValue(m_categoryLabel, m_categoryName);
    }
    m_heatField->setText(m_opened.heat);
    if (m_opened.descriptionEdited)
        m_descriptionView->setText(m_opened.description);
    m_showName = m_opened.showName;
    m_switch->setOn(m_showName);
}

void DietAndSportsUploadSportViewController::relayout()
{
    using Section = SubmissionSectionStack::Section;
    const int gap = SubmissionSectionStack::sectionGap;
    const QList<QWidget*> rows{m_nameRow, m_categoryRow, m_heatRow, m_descriptionRow, m_showNameRow};
    const QList<Section> sections{{Rows::rowHeight, 0, true},
                                  {Rows::rowHeight, 0, true},
                                  {Rows::rowHeight, gap, true},
                                  {Rows::textSectionHeight(m_descriptionView), gap, true},
                                  {Rows::rowHeight, gap, true}};
    const SubmissionSectionStack::Placement placement = SubmissionSectionStack::place(kSportNameTop, sections);
    for (int index = 0; index < rows.size(); ++index)
        rows.at(index)->setGeometry(0, placement.tops.at(index), 320, sections.at(index).height);
    m_descriptionView->resize(180, m_descriptionRow->height() - 1);
    // The gap strips stay at the bottom of the rows above them.
    m_categoryGap->move(0, m_categoryRow->geometry().bottom() + 1);
    m_heatGap->move(0, m_heatRow->geometry().bottom() + 1);
    m_descriptionGap->move(0, m_descriptionRow->geometry().bottom() + 1);
    m_saveButton->move(20, placement.buttonsTop);
    m_uploadButton->move(180, placement.buttonsTop);
    scrollView()->setContentSize(QSize(320, placement.contentHeight));
}

void DietAndSportsUploadSportViewController::chooseCategory()
{
    endEdit();
    if (!m_categories.isEmpty()) {
        openPicker();
        return;
    }
    fetchCategories(SubmissionCategories::Kind::Sport, [this](const QVariantList& categories) {
        m_categories = categories;
        openPicker();
    });
}

void DietAndSportsUploadSportViewController::openPicker()
{
    QStringList rows;
    for (const QVariant& item : m_categories)
        rows.append(item.toMap().value(QStringLiteral("name")).toString());
    // The panel stands at the bottom of the visible area wherever the form is scrolled.
    const int top = int(scrollView()->contentOffset().y()) + ScreenProfile::pageHeight() - SubmissionPickerPanel::height;
    showPicker(SubmissionCategories::pickerTitle(SubmissionCategories::Kind::Sport), rows, top, [this](int row) {
        const QVariantMap item = m_categories.value(row).toMap();
        m_categoryId = item.value(QStringLiteral("category_id")).toInt();
        m_categoryName = item.value(QStringLiteral("name")).toString();
        Rows::showValue(m_categoryLabel, m_categoryName);
    });
}

void DietAndSportsUploadSportViewController::scrollAboveKeyboard(QWidget* row)
{
    scrollView()->setContentOffset(QPointF(0, qMax(0, row->geometry().bottom() + 1 - 260)));
}

void DietAndSportsUploadSportViewController::textViewDidBeginEditing(TextView*)
{
    scrollAboveKeyboard(m_descriptionRow);
}

void DietAndSportsUploadSportViewController::textViewDidChange(TextView*)
{
    relayout();
}

SportFormEntries DietAndSportsUploadSportViewController::entries() const
{
    SportFormEntries entries;
    entries.name = nameField()->text();
    entries.pictureUrl = pictureBlock()->pictureUrl();
    entries.categoryId = m_categoryId;
    entries.categoryName = m_categoryName;
    entries.heat = m_heatField->text();
    entries.description = m_descriptionView->text();
    entries.descriptionEdited = !entries.description.isEmpty();
    entries.showName = m_showName;
    return entries;
}

void DietAndSportsUploadSportViewController::saveSport()
{
    if (isUploading())
        return;
    endEdit();
    writeBack(ManualRecordWriteBack::Kind::Sport, m_record, SportSubmissionEntries::saved(entries()));
}

void DietAndSportsUploadSportViewController::uploadSport()
{
    if (isUploading())
        return;
    endEdit();
    const SportFormEntries now = entries();
    if (const std::optional<QString> refusal = SportSubmissionEntries::uploadRefusal(now)) {
        CommonHelp::alertWithMessage(*refusal);
        return;
    }
    send(SportSubmissionEntries::uploadParameters(now, m_record, m_earlierSubmissionId, DBUser().getUserSession()),
         QStringLiteral("sport"),
         [](QVariantMap& sent, ClientCompletionBlock block) {
             QuenvarClientForDietAndSport::sharedClient()->dietAndSports_uploadSport(sent, std::move(block));
         },
         ManualRecordWriteBack::Kind::Sport, SportSubmissionEntries::submittedRecord(m_record), SportSubmissionEntries::saved(now));
}
