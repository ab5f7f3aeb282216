#include "diet/library/DietAndSportsAddOrDeleteViewController.h"

#include "api/QuenvarClientForDietAndSport.h"
#include "api/ServerChange.h"
#include "diet/library/DietAndSportsCategoryCollectionViewController.h"
#include "diet/library/DietAndSportsCategoryViewController.h"
#include "diet/library/DietAndSportsDetailsTableViewCell.h"
#include "diet/library/DietAndSportsFoodGradeExplainViewController.h"
#include "diet/library/LibraryItemRows.h"
#include "diet/library/LibraryPicture.h"
#include "diet/rules/LibraryContext.h"
#include "diet/rules/LibraryEnergy.h"
#include "diet/rules/LibraryReceiverWalk.h"
#include "platform/foundation/NumberText.h"
#include "plans/rules/EnergyText.h"
#include "platform/kit/AlertView.h"
#include "platform/kit/BarButtonItem.h"
#include "platform/kit/Button.h"
#include "platform/kit/ImageView.h"
#include "platform/kit/LinkLabel.h"
#include "platform/kit/NavigationController.h"
#include "platform/kit/NavigationItem.h"
#include "platform/kit/ScreenProfile.h"
#include "platform/kit/ScrollView.h"
#include "ui/AppFont.h"
#include "ui/CommonHelp.h"
#include "ui/ImageLibrary.h"
#include "ui/PageChrome.h"
#include "ui/ThemeColor.h"

#include <QFontMetrics>
#include <QLabel>

namespace {

const QColor kRule(223, 223, 223);
const QColor kBar(204, 204, 204);
const QColor kRedButton(255, 93, 105);

QString collectImage(const QVariant& flag)
{
    switch (NumberText::intValue(flag)) {
    case 0:
        return QStringLiteral("dietAndSports_details_noCollection.png");
    case 1:
        return QStringLiteral("dietAndSports_details_hasCollection.png");
    default:
        return QString();
    }
}

void styleRedButton(Button* button)
{
    button->setBackgroundColor(kRedButton);
    button->setTitleColor(Qt::white);
    QFont bold = AppFont::font(20);
    bold.setBold(true);
    button->setTitleFont(bold);
    button->setCornerRadius(6);
}

// The height a text needs at a width, with 3 points between lines as the labels draw it.
qreal spacedHeight(const QString& text, int pointSize)
{
    const QFontMetrics metrics(AppFont::font(pointSize));
    const qreal h = metrics.boundingRect(QRect(0, 0, 260, 2000), Qt::TextWordWrap, text).height();
    return h + 3 * h / 13;
}

LinkLabel* spacedLabel(const QRectF& frame, const QString& text, QWidget* parent)
{
    LinkLabel* label = CommonHelp::createRichTextLabelWithFrame(frame, text, Qt::black, AppFont::font(13), parent);
    label->setNumberOfLines(0);
    label->setLineSpacing(3);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return label;
}

QLabel* whiteTitle(const QRectF& frame, const QString& text, QWidget* parent)
{
    return CommonHelp::createLabelWithFrame(frame, text, Qt::white, AppFont::font(15), parent);
}

} // namespace

DietAndSportsAddOrDeleteViewController::DietAndSportsAddOrDeleteViewController(QWidget* parent)
    : QuenvarBaseViewController(parent)
{
    setObjectName(QStringLiteral("dietAndSportsAddOrDeleteViewController"));
}

DietAndSportsAddOrDeleteViewController::~DietAndSportsAddOrDeleteViewController()
{
    delete m_saveButton;
}

bool DietAndSportsAddOrDeleteViewController::isSport() const
{
    return m_state->isSport();
}

void DietAndSportsAddOrDeleteViewController::viewDidLoad()
{
    QuenvarBaseViewController::viewDidLoad();
    PageChrome::apply(this, Qt::white);
    const int type = LibraryContext::currentSelectedType();
    m_state = std::make_unique<RecordPickerState>(m_record, type, m_fromType);
    m_state->resetTexts(EnergyText::preferredUnit(), LibraryContext::currentDayWeight());

    if (m_fromType == 1)
        setTitle(QStringLiteral("记录"));
    else if (m_fromType == 2)
        setTitle(QStringLiteral("添加记录"));
    auto* save = new Button;
    save->setObjectName(QStringLiteral("saveButton"));
    save->resize(44, 44);
    save->setTitle(QStringLiteral("保存"));
    save->setTitleColor(Qt::white);
    save->setTitleFont(AppFont::font(18));
    connect(save, &Button::clicked, this, [this] { saveRecord(); });
    navigationItem()->setRightBarButtonItem(new BarButtonItem(save, this));
    m_saveButton = save;

    addScrollViewParentView();
    addRecordsInterface();
    if (!isSport()) {
        checkDetailsInterface();
        foodExplainAndMaterialPractice();
    }
}

void DietAndSportsAddOrDeleteViewController::addScrollViewParentView()
{
    m_scrollView = new ScrollView(this);
    m_scrollView->setObjectName(QStringLiteral("scrollView"));
    m_scrollView->setGeometry(0, 0, 320, ScreenProfile::height() - 64);
    m_scrollView->setContentSize(QSize(320, 400));
    m_scrollView->setShowsVerticalScrollIndicator(false);
    m_checkDetailsBackView = new QWidget(m_scrollView->contentView());
    m_checkDetailsBackView->setObjectName(QStringLiteral("checkDetailsBackView"));
    m_checkDetailsBackView->setGeometry(0, 0, 320, m_scrollView->height());
    m_checkDetailsBackView->hide();
}

void DietAndSportsAddOrDeleteViewController::addRecordsInterface()
{
    QWidget* content = m_scrollView->contentView();
    auto* picture = new ImageView(content);
    picture->setObjectName(QStringLiteral("pictureView"));
    picture->setGeometry(30, 10, 60, 60);
    picture->setCornerRadius(30);
    picture->setMasksToBounds(true);
    LibraryPicture::show(picture, m_record, QStringLiteral("dietAndSport_common_noPicture.png"));

    m_collectionButton = CommonHelp::createButtonWithFrameAndImageName(
        QRectF(270, 30, 30, 25), collectImage(m_record.value(QStringLiteral("collect_flag"))),
        [this] { collectionSport(); }, this, content);
    m_collectionButton->setObjectName(QStringLiteral("collectionButton"));

    const bool shared = NumberText::intValue(m_record.value(QStringLiteral("user_show_flag"))) == 1;
    QLabel* name = CommonHelp::createLabelWithFrame(QRectF(110, shared ? 9 : 15, 150, 20),
                                                    NumberText::describe(m_record.value(QStringLiteral("name"))),
                                                    Qt::black, AppFont::font(16), content);
    name->setObjectName(QStringLiteral("nameLabel"));
    const QString line = LibraryEnergy::standardLine(m_record, isSport(), EnergyText::preferredUnit());
    LinkLabel* standard = CommonHelp::createRichTextLabelWithFrame(QRectF(110, shared ? 35 : 45, 150, 20), line,
                                                                   Qt::black, AppFont::font(14), content);
    standard->setObjectName(QStringLiteral("standardLabel"));
    standard->addColor(Qt::red, 0, LibraryEnergy::leadingDigitCount(line));
    if (shared) {
        QLabel* share = CommonHelp::createLabelWithFrame(
            QRectF(110, 60, 200, 20),
            QStringLiteral("来自%1的分享").arg(NumberText::describe(m_record.value(QStringLiteral("user_account_name")))),
            Qt::black, AppFont::font(14), content);
        share->setObjectName(QStringLiteral("shareLabel"));
    }

    for (int y : {80, 125, 170})
        CommonHelp::createViewWithFrame(QRectF(10, y, 300, 2), kRule, content);
    addRow(90, isSport() ? QStringLiteral("类别") : QStringLiteral("餐别"), &m_rowOneValue, QRectF(180, 90, 100, 25));
    m_rowOneValue->setObjectName(QStringLiteral("rowOneValueLabel"));
    addRow(135, isSport() ? QStringLiteral("时长") : QStringLiteral("份量"), &m_rowTwoValue, QRectF(100, 135, 180, 25));
    m_rowTwoValue->setObjectName(QStringLiteral("rowTwoValueLabel"));
    showRowTexts();

    if (m_fromType == 2) {
        Button* type = CommonHelp::createButtonWithFrameAndTitle(QRectF(0, 80, 320, 45), QString(), QString(),
                                                                 [this] { typeButtonClick(); }, this, content);
        type->setObjectName(QStringLiteral("typeButton"));
    }
    Button* quantity = CommonHelp::createButtonWithFrameAndTitle(QRectF(0, 125, 320, 45), QString(), QString(),
                                                                 [this] { quantityButtonClick(); }, this, content);
    quantity->setObjectName(QStringLiteral("quantityButton"));

    QColor tint = ThemeColor::gloablTextColor();
    tint.setAlphaF(0.5);
    m_typeAndQuantityView = CommonHelp::createViewWithFrame(QRectF(0, 170, 320, 30), tint, content);
    m_typeAndQuantityView->setObjectName(QStringLiteral("typeAndQuantityView"));
    m_typeAndQuantityView->hide();
    m_typeAndQuantityLabel = CommonHelp::createLabelWithFrame(QRectF(30, 170, 120, 30), QStringLiteral("餐别"),
                                                              Qt::white, AppFont::font(17), content);
    m_typeAndQuantityLabel->setObjectName(QStringLiteral("typeAndQuantityLabel"));
    m_typeAndQuantityLabel->hide();
    m_confirmButton = CommonHelp::createButtonWithFrameAndTitle(QRectF(100, 370, 120, 35), QStringLiteral("确定"),
                                                                QString(), [this] { confirmButtonClick(); }, this,
                                                                content);
    m_confirmButton->setObjectName(QStringLiteral("confirmButton"));
    styleRedButton(m_confirmButton);
    m_confirmButton->hide();

    m_deleteButton = CommonHelp::createButtonWithFrameAndTitle(QRectF(70, 300, 180, 40), QStringLiteral("删除此条记录"),
                                                               QString(), [this] { deleteRecord(); }, this, content);
    m_deleteButton->setObjectName(QStringLiteral("deleteButton"));
    styleRedButton(m_deleteButton);
    m_deleteButton->setVisible(m_fromType != 2);
}

void DietAndSportsAddOrDeleteViewController::addRow(int y, const QString& title, QLabel** valueLabel,
                                                     const QRectF& valueFrame)
{
    QWidget* content = m_scrollView->contentView();
    CommonHelp::createLabelWithFrame(QRectF(30, y, 120, 25), title, Qt::black, AppFont::font(17), content);
    *valueLabel = CommonHelp::createLabelWithFrame(valueFrame, QString(), Qt::black, AppFont::font(17), content);
    (*valueLabel)->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

void DietAndSportsAddOrDeleteViewController::checkDetailsInterface()
{
    QWidget* content = m_scrollView->contentView();
    m_checkDetailsButton = CommonHelp::createButtonWithFrameAndTitle(
        QRectF(10, 175, 300, 30), QStringLiteral("查看详情"), QString(), [this] { checkDetailsButtonClick(); }, this,
        content);
    m_checkDetailsButton->setObjectName(QStringLiteral("checkDetailsButton"));
    QColor tint = ThemeColor::gloablTextColor();
    tint.setAlphaF(0.5);
    m_checkDetailsButton->setBackgroundColor(tint);
    m_checkDetailsButton->setCornerRadius(6);
    m_checkDetailsButton->setTitleColor(Qt::white);
    m_checkDetailsArrow = CommonHelp::createImageViewWithFrame(
        QRectF(190, 11, 15, 8), QStringLiteral("dietAndSports_details_checkDetailsUp.png"), m_checkDetailsButton);
    m_checkDetailsArrow->setAttribute(Qt::WA_TransparentForMouseEvents);

    QWidget* layer = m_checkDetailsBackView;
    CommonHelp::createLabelWithFrame(QRectF(30, 210, 120, 25), QStringLiteral("食物健康等级"), Qt::black,
                                     AppFont::font(17), layer);
    ImageView* light = CommonHelp::createImageViewWithFrame(
        QRectF(140, 212.5, 20, 20), LibraryItemRows::lightImageName(m_record.value(QStringLiteral("health_type"))),
        layer);
    light->setObjectName(QStringLiteral("healthImageView"));
    Button* question = CommonHelp::createButtonWithFrameAndImageName(
        QRectF(275, 212.5, 20, 20), QStringLiteral("common_questionMark.png"), [this] { healthFoodGradeExplain(); },
        this, layer);
    question->setObjectName(QStringLiteral("gradeExplainButton"));
    CommonHelp::createViewWithFrame(QRectF(10, 245, 300, 2), kRule, layer);
    CommonHelp::createLabelWithFrame(QRectF(30, 255, 120, 25), QStringLiteral("营养表"), Qt::black, AppFont::font(17),
                                     layer);
    CommonHelp::createViewWithFrame(QRectF(10, 290, 300, 30), kBar, layer);
    whiteTitle(QRectF(30, 295, 120, 20), QStringLiteral("营养元素"), layer);
    auto* table = new TableView(TableView::Style::Plain, layer);
    table->setObjectName(QStringLiteral("nutritionTable"));
    table->setGeometry(10, 320, 300, 180);
    table->setShowsVerticalScrollIndicator(false);
    table->setDataSource(this);
    table->setDelegate(this);
    table->setRowHeight(30);
    table->reloadData();
}

void DietAndSportsAddOrDeleteViewController::foodExplainAndMaterialPractice()
{
    QWidget* block = CommonHelp::createViewWithFrame(QRectF(0, 510, 320, 100), Qt::white, m_checkDetailsBackView);
    block->setObjectName(QStringLiteral("explainBlock"));
    // What lies below the block's white part stays visible: the texts go on the layer itself.
    QWidget* layer = m_checkDetailsBackView;
    const int top = 510;
    CommonHelp::createViewWithFrame(QRectF(10, top, 300, 2), kRule, layer);
    CommonHelp::createLabelWithFrame(QRectF(30, top + 10, 100, 20), QStringLiteral("食物说明:"), Qt::black,
                                     AppFont::font(15), layer);
    const QString description =
        QStringLiteral("      ") + NumberText::describe(m_record.value(QStringLiteral("description")));
    const qreal d = spacedHeight(description, 13);
    spacedLabel(QRectF(30, top + 30, 260, d), description, layer)->setObjectName(QStringLiteral("descriptionLabel"));

    qreal height = 550 + d;
    if (NumberText::intValue(m_record.value(QStringLiteral("food_type"))) == 1) {
        const QVariantList materials = m_record.value(QStringLiteral("food_materials")).toList();
        const int rows = int((materials.size() + 1) / 2);
        CommonHelp::createViewWithFrame(QRectF(10, top + 40 + d, 300, 2), kRule, layer);
        CommonHelp::createLabelWithFrame(QRectF(30, top + 50 + d, 100, 20), QStringLiteral("原料与做法:"), Qt::black,
                                         AppFont::font(15), layer);
        CommonHelp::createViewWithFrame(QRectF(10, top + 80 + d, 300, 30), kBar, layer);
        whiteTitle(QRectF(30, top + 85 + d, 100, 20), QStringLiteral("原料"), layer);
        for (int i = 0; i < materials.size(); ++i) {
            const QVariantMap material = materials.at(i).toMap();
            const bool left = i % 2 == 0;
            QLabel* row = CommonHelp::createLabelWithFrame(
                QRectF(left ? 30 : 170, top + 115 + d + 20 * (i / 2), left ? 140 : 150, 20),
                QStringLiteral("%1  %2").arg(NumberText::describe(material.value(QStringLiteral("name"))),
                                             NumberText::describe(material.value(QStringLiteral("value")))),
                Qt::black, AppFont::font(13), layer);
            row->setObjectName(QStringLiteral("materialLabel"));
        }
        CommonHelp::createViewWithFrame(QRectF(10, top + 120 + d + 20 * rows, 300, 30), kBar, layer);
        whiteTitle(QRectF(30, top + 125 + d + 20 * rows, 100, 20), QStringLiteral("做法"), layer);
        const QString practice =
            QStringLiteral("   ") + NumberText::describe(m_record.value(QStringLiteral("food_practice")));
        const qreal p = spacedHeight(practice, 13);
        spacedLabel(QRectF(30, top + 160 + d + 20 * rows, 260, p), practice, layer)
            ->setObjectName(QStringLiteral("practiceLabel"));
        height = 680 + d + 20 * rows + p;
    }
    m_height = int(height);
    m_checkDetailsBackView->setGeometry(0, 0, 320, m_height);
    m_checkDetailsBackView->hide();
}

int DietAndSportsAddOrDeleteViewController::numberOfRows(TableView*, int)
{
    return int(m_record.value(QStringLiteral("nutritions")).toList().size());
}

TableViewCell* DietAndSportsAddOrDeleteViewController::cellForRow(TableView* table, const IndexPath& indexPath)
{
    auto* cell = static_cast<DietAndSportsDetailsTableViewCell*>(
        table->dequeueReusableCell(DietAndSportsDetailsTableViewCell::identifier()));
    if (!cell)
        cell = new DietAndSportsDetailsTableViewCell(table);
    const QVariantMap nutrition = m_record.value(QStringLiteral("nutritions")).toList().value(indexPath.row).toMap();
    cell->nameLabel()->setText(NumberText::describe(nutrition.value(QStringLiteral("name"))));
    QString value = NumberText::describe(nutrition.value(QStringLiteral("value")));
    if (indexPath.row == 1 && EnergyText::preferredUnit() == EnergyUnit::Kilojoules)
        value = NumberText::noDecimals(NumberText::intValue(m_record.value(QStringLiteral("per_calorie"))) * 4.185)
            + QStringLiteral("千焦");
    cell->foodEnergyLabel()->setText(value);
    return cell;
}

void DietAndSportsAddOrDeleteViewController::checkDetailsButtonClick()
{
    if (!m_checkDetailsButton)
        return;
    if (m_whetherClick) {
        m_checkDetailsBackView->show();
        m_checkDetailsBackView->lower();
        m_deleteButton->hide();
        m_checkDetailsButton->setTitle(QStringLiteral("隐藏详情"));
        m_checkDetailsArrow->setImage(ImageLibrary::imageNamed(QStringLiteral("dietAndSports_details_checkDetailsDown.png")));
        m_scrollView->setContentSize(QSize(320, m_height));
    } else {
        m_checkDetailsBackView->hide();
        m_deleteButton->setVisible(m_fromType == 1);
        m_checkDetailsButton->setTitle(QStringLiteral("查看详情"));
        m_checkDetailsArrow->setImage(ImageLibrary::imageNamed(QStringLiteral("dietAndSports_details_checkDetailsUp.png")));
        m_scrollView->setContentSize(QSize(320, 400));
    }
    m_whetherClick = !m_whetherClick;
}

void DietAndSportsAddOrDeleteViewController::collapseDetails()
{
    m_scrollView->setContentSize(QSize(320, 400));
    if (!m_checkDetailsButton)
        return;
    m_checkDetailsBackView->hide();
    m_checkDetailsButton->setTitle(QStringLiteral("查看详情"));
    m_checkDetailsArrow->setImage(ImageLibrary::imageNamed(QStringLiteral("dietAndSports_details_checkDetailsUp.png")));
    m_whetherClick = true;
}

void DietAndSportsAddOrDeleteViewController::healthFoodGradeExplain()
{
    if (navigationController())
        navigationController()->pushViewController(new DietAndSportsFoodGradeExplainViewController, true);
}

void DietAndSportsAddOrDeleteViewController::showRowTexts()
{
    m_rowOneValue->setText(m_state->mealText());
    m_rowTwoValue->setText(m_state->amountText());
}

void DietAndSportsAddOrDeleteViewController::typeButtonClick()
{
    openPanel(true);
}

void DietAndSportsAddOrDeleteViewController::quantityButtonClick()
{
    openPanel(false);
}

void DietAndSportsAddOrDeleteViewController::openPanel(bool mealRow)
{
    m_deleteButton->hide();
    m_typeAndQuantityView->show();
    m_typeAndQuantityLabel->show();
    m_typeAndQuantityLabel->setText(mealRow ? (isSport() ? QStringLiteral("类别") : QStringLiteral("餐别"))
                                            : (isSport() ? QStringLiteral("时长") : QStringLiteral("份量")));
    m_confirmButton->show();
    if (m_checkDetailsButton) {
        m_checkDetailsButton->hide();
        m_checkDetailsBackView->hide();
    }
    m_scrollView->setContentSize(QSize(320, 400));
    closePickers();
    if (mealRow)
        m_state->openMealPanel();
    else
        m_state->openAmountPanel();

    if (!mealRow && isSport()) {
        m_typePicker3 = makePicker(QRect(0, 200, 160, 162), QStringLiteral("typePicker3"));
        m_typePicker4 = makePicker(QRect(160, 200, 160, 162), QStringLiteral("typePicker4"));
        return;
    }
    m_typePicker = makePicker(QRect(0, 200, 320, 162), QStringLiteral("typePicker"));
}

PickerView* DietAndSportsAddOrDeleteViewController::makePicker(const QRect& frame, const QString& name)
{
    auto* picker = new PickerView(m_scrollView->contentView());
    picker->setObjectName(name);
    picker->setGeometry(frame);
    picker->setRowHeight(40);
    picker->setDataSource(this);
    picker->setDelegate(this);
    picker->reloadAllComponents();
    const RecordPickerState::Wheel wheel = wheelOf(picker);
    for (int component = 0; component < picker->numberOfComponents(); ++component)
        picker->selectRow(m_state->startRow(wheel, component), component, true);
    picker->show();
    picker->raise();
    m_confirmButton->raise();
    return picker;
}

void DietAndSportsAddOrDeleteViewController::closePickers()
{
    for (PickerView** picker : {&m_typePicker, &m_typePicker3, &m_typePicker4}) {
        if (*picker) {
            (*picker)->hide();
            (*picker)->deleteLater();
            *picker = nullptr;
        }
    }
}

void DietAndSportsAddOrDeleteViewController::confirmButtonClick()
{
    if (m_fromType == 1)
        m_deleteButton->show();
    m_typeAndQuantityView->hide();
    m_typeAndQuantityLabel->hide();
    m_confirmButton->hide();
    if (m_checkDetailsButton)
        m_checkDetailsButton->show();
    collapseDetails();
    closePickers();
    m_state->confirm(EnergyText::preferredUnit(), LibraryContext::currentDayWeight());
    showRowTexts();
}

RecordPickerState::Wheel DietAndSportsAddOrDeleteViewController::wheelOf(PickerView* picker) const
{
    if (picker && picker == m_typePicker3)
        return RecordPickerState::Wheel::Hours;
    if (picker && picker == m_typePicker4)
        return RecordPickerState::Wheel::Minutes;
    if (picker && picker->objectName() == QLatin1String("typePicker3"))
        return RecordPickerState::Wheel::Hours;
    if (picker && picker->objectName() == QLatin1String("typePicker4"))
        return RecordPickerState::Wheel::Minutes;
    return RecordPickerState::Wheel::Main;
}

int DietAndSportsAddOrDeleteViewController::numberOfComponents(PickerView* picker)
{
    return int(m_state->columns(wheelOf(picker)).size());
}

int DietAndSportsAddOrDeleteViewController::numberOfRows(PickerView* picker, int component)
{
    return int(m_state->columns(wheelOf(picker)).value(component).size());
}

QString DietAndSportsAddOrDeleteViewController::titleForRow(PickerView* picker, int row, int component)
{
    return m_state->columns(wheelOf(picker)).value(component).value(row);
}

int DietAndSportsAddOrDeleteViewController::widthForComponent(PickerView* picker, int component)
{
    if (wheelOf(picker) != RecordPickerState::Wheel::Main)
        return 60;
    return component == 0 ? 120 : 150;
}

void DietAndSportsAddOrDeleteViewController::didSelectRow(PickerView* picker, int row, int component)
{
    const auto moved = m_state->select(wheelOf(picker), row, component, EnergyText::preferredUnit(),
                                       LibraryContext::currentDayWeight());
    if (moved && m_typePicker)
        m_typePicker->selectRow(*moved, 0, true);
    showRowTexts();
}

QList<QObject*> DietAndSportsAddOrDeleteViewController::stack() const
{
    QList<QObject*> screens;
    if (navigationController())
        for (ViewController* screen : navigationController()->viewControllers())
            screens.append(screen);
    return screens;
}

DietAndSportsAddOrDeleteViewControllerDelegate* DietAndSportsAddOrDeleteViewController::dayReceiver()
{
    const QList<QObject*> screens = stack();
    const int position = LibraryReceiverWalk::firstFromBottom(screens, LibraryReceiverWalk::dayScreens());
    if (position >= 0)
        m_updateDietOrSportDelegate = screens.at(position);
    return dynamic_cast<DietAndSportsAddOrDeleteViewControllerDelegate*>(m_updateDietOrSportDelegate.data());
}

void DietAndSportsAddOrDeleteViewController::saveRecord()
{
    const int type = LibraryContext::currentSelectedType();
    const auto decision =
        RecordSaveRequest::decide(*m_state, m_record, m_fromType, type, LibraryContext::currentDayWeight(),
                                  LibraryContext::currentRecordId(), m_request.isBusy());
    if (!decision.request) {
        if (!decision.refusal.isEmpty())
            CommonHelp::alertWithMessage(decision.refusal);
        return;
    }
    const RecordSaveRequest request = *decision.request;
    if (!m_request.beginIfReachable(true, QString(), QRectF(130, request.isAdd() ? 150 : 120, 60, 60)))
        return;
    QVariantMap parameters = request.parameters();
    // The day is told of the change even when this page was left before the answer: the day
    // screen is found now, while the page still stands on its stack.
    dayReceiver();
    const QPointer<QObject> day = m_updateDietOrSportDelegate;
    const QVariantMap before = m_record;
    auto reply = ServerChange<QVariantMap>::completion(
        this,
        [request, before, day](const QVariant& data) {
            QVariantMap record = before;
            request.applyTo(record, data);
            if (auto* receiver = dynamic_cast<DietAndSportsAddOrDeleteViewControllerDelegate*>(day.data())) {
                if (!request.isAdd())
                    receiver->updateDietOrSport(record);
                else if (request.isSport())
                    receiver->addSport(record, request.chosenList());
                else
                    receiver->addDiet(record, request.chosenList());
            }
            return record;
        },
        [this, request](const std::optional<QVariantMap>& record, const std::optional<ClientError>& error) {
            if (error) {
                m_request.fail(error);
                return;
            }
            m_record = *record;
            saved(request);
        });
    auto* client = QuenvarClientForDietAndSport::sharedClient();
    switch (request.kind()) {
    case RecordSaveRequest::Kind::AddFood:
        client->dietAndSports_addDiet(parameters, reply);
        break;
    case RecordSaveRequest::Kind::AddSport:
        client->dietAndSports_addSport(parameters, reply);
        break;
    case RecordSaveRequest::Kind::UpdateFood:
        client->dietAndSports_updateDietIntakeValue(parameters, reply);
        break;
    case RecordSaveRequest::Kind::UpdateSport:
        client->dietAndSports_updateSportAmount(parameters, reply);
        break;
    }
}

void DietAndSportsAddOrDeleteViewController::saved(const RecordSaveRequest& request)
{
    m_request.end();
    NavigationController* navigation = navigationController();
    if (!navigation)
        return;
    if (!request.isAdd()) {
        navigation->popViewController(true);
        return;
    }
    const QList<QObject*> screens = stack();
    const int target = LibraryReceiverWalk::firstFromTop(screens, LibraryReceiverWalk::addReturnTargets());
    if (target >= 0)
        navigation->popToViewController(navigation->viewControllers().at(target), true);
}

void DietAndSportsAddOrDeleteViewController::deleteRecord()
{
    QPointer<DietAndSportsAddOrDeleteViewController> self(this);
    auto* alert = new AlertView(QStringLiteral("提示"), QStringLiteral("您是确定要删除该条记录"), QStringLiteral("取消"),
                                {QStringLiteral("确定")}, [self](int index) {
                                    if (self && index == 1)
                                        self->deleteConfirmed();
                                });
    alert->show();
}

void DietAndSportsAddOrDeleteViewController::deleteConfirmed()
{
    if (!m_request.beginIfReachable(true, QString(), QRectF(130, 120, 60, 60)))
        return;
    QVariantMap parameters = RecordSaveRequest::deleteParameters(m_record);
    dayReceiver();
    const QPointer<QObject> day = m_updateDietOrSportDelegate;
    auto reply = ServerChange<bool>::completion(
        this,
        [day](const QVariant&) {
            auto* receiver = dynamic_cast<DietAndSportsAddOrDeleteViewControllerDelegate*>(day.data());
            if (receiver)
                receiver->deleteDietOrSport();
            return receiver != nullptr;
        },
        [this](const std::optional<bool>&, const std::optional<ClientError>& error) {
            if (error) {
                m_request.fail(error);
                return;
            }
            deleted();
        });
    auto* client = QuenvarClientForDietAndSport::sharedClient();
    if (LibraryContext::isSport())
        client->dietAndSports_deleteSport(parameters, reply);
    else
        client->dietAndSports_deleteDiet(parameters, reply);
}

void DietAndSportsAddOrDeleteViewController::deleted()
{
    m_request.end();
    if (navigationController())
        navigationController()->popViewController(true);
}

void DietAndSportsAddOrDeleteViewController::collectionSport()
{
    const bool sport = LibraryContext::isSport();
    QVariantMap parameters = RecordSaveRequest::collectParameters(m_record, sport);
    QWidget* host = sport ? static_cast<QWidget*>(this) : m_scrollView->contentView();
    if (!m_request.beginIfReachable(true, QString(), QRectF(130, 120, 60, 60), host))
        return;
    auto reply = m_request.guarded([this](const QVariant&, const std::optional<ClientError>& error) {
        if (m_request.finish(error) && !error)
            collected(NumberText::intValue(m_record.value(QStringLiteral("collect_flag"))) == 0);
    });
    auto* client = QuenvarClientForDietAndSport::sharedClient();
    if (sport)
        client->dietAndSports_sportCollection(parameters, reply);
    else
        client->dietAndSports_dietCollection(parameters, reply);
}

void DietAndSportsAddOrDeleteViewController::collected(bool nowCollected)
{
    m_collectionButton->setImage(ImageLibrary::imageNamed(nowCollected
                                                              ? QStringLiteral("dietAndSports_details_hasCollection.png")
                                                              : QStringLiteral("dietAndSports_details_noCollection.png")));
    m_record.insert(QStringLiteral("collect_flag"), nowCollected ? QStringLiteral("1") : QStringLiteral("0"));

    const bool sport = LibraryContext::isSport();
    const int id = NumberText::intValue(m_record.value(sport ? QStringLiteral("sport_id") : QStringLiteral("food_id")));
    const QList<QObject*> screens = stack();
    const QStringList receivers = LibraryReceiverWalk::collectReceivers();
    for (const QString& name : receivers) {
        const int position = LibraryReceiverWalk::firstFromBottom(screens, {name});
        if (position < 0)
            continue;
        QObject* screen = screens.at(position);
        const bool hub = name == QLatin1String("DietAndSportsCategoryViewController");
        if (hub) {
            auto* holder = qobject_cast<DietAndSportsCategoryViewController*>(screen);
            screen = holder ? holder->collectionList() : nullptr;
        }
        (sport ? m_collectionSportDelegate : m_collectionDietDelegate) = screen;
        auto* receiver = dynamic_cast<DietAndSportsAddOrDeleteViewControllerDelegate*>(screen);
        if (!receiver)
            continue;
        if (hub && nowCollected)
            sport ? receiver->collectionSportWithOneSportRecord(m_record)
                  : receiver->collectionFoodWithOneFoodRecord(m_record);
        else if (nowCollected)
            sport ? receiver->collectionSportWithSportId(id, m_index) : receiver->collectionFoodWithFoodId(id, m_index);
        else
            sport ? receiver->cancleCollectionSportWithSportId(id, m_index)
                  : receiver->cancleCollectionFoodWithFoodId(id, m_index);
    }
}
