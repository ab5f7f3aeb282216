#include "plans/EditFitnessMethodViewController.h"

#include "api/QuenvarClientForDietAndSport.h"
#include "diet/rules/DiaryDay.h"
#include "diet/rules/DiaryKinds.h"
#include "diet/rules/LibraryHub.h"
#include "plans/PlanPageBack.h"
#include "platform/foundation/NumberText.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/kit/Button.h"
#include "platform/kit/FittingLabel.h"
#include "platform/kit/ImageView.h"
#include "platform/kit/NavigationController.h"
#include "platform/kit/NavigationItem.h"
#include "platform/kit/ScreenProfile.h"
#include "platform/kit/TextField.h"
#include "plans/HealthRotaryWheel.h"
#include "plans/ShowDataFitnessMethodViewController.h"
#include "plans/rules/PlanDayKinds.h"
#include "store/QuenvarUserDefault.h"
#include "ui/AppFont.h"
#include "ui/BarButtonItemFactory.h"
#include "ui/CalorieEntryPanel.h"
#include "ui/CalorieValueTableViewCell.h"
#include "ui/CommonHelp.h"
#include "ui/Destinations.h"
#include "ui/ImageHelpers.h"
#include "ui/ImageLibrary.h"
#include "ui/PageBackground.h"
#include "ui/ThemeColor.h"

#include <QLabel>

#include <memory>

namespace {

const QColor kRowGrey(128, 128, 128);
const QColor kRuleGrey(223, 223, 223);

void setTextColour(QWidget* widget, const QColor& colour)
{
    QPalette colours = widget->palette();
    colours.setColor(QPalette::Text, colour);
    colours.setColor(QPalette::WindowText, colour);
    widget->setPalette(colours);
}

void addRowChrome(QWidget* content)
{
    CommonHelp::createImageViewWithFrame(QRectF(262, 12, 7, 11), QStringLiteral("dietAndSports_main_tableView_arrow.png"),
                                         content);
    CommonHelp::createViewWithFrame(QRectF(10, 34, 250, 1), kRuleGrey, content)->setAutoFillBackground(true);
}

} // namespace

EditFitnessMethodViewController::EditFitnessMethodViewController(QWidget* parent)
    : QuenvarBaseViewController(parent),
      m_unit(EnergyText::preferredUnit()),
      m_quickRecords([this](QWidget* host, const QRectF& frame, const QuickRecordEditor::Call& call,
                            QuickRecordEditor::OnData onData) {
          m_request.send([call](QVariantMap&, ClientCompletionBlock block) { call(std::move(block)); }, {}, frame,
                         std::move(onData), nullptr, host);
      })
{
    setObjectName(QStringLiteral("EditFitnessMethodViewController"));
    m_quickRecords.isBusy = [this] { return m_request.isBusy(); };
    m_quickRecords.onClosed = [this] { m_clickOneRowToQuickAdd = false; };
}

EditFitnessMethodViewController::~EditFitnessMethodViewController() = default;

void EditFitnessMethodViewController::viewDidLoad()
{
    QuenvarBaseViewController::viewDidLoad();
    setTitle(QStringLiteral("计划进行中"));
    PageBackground::fill(this);
    m_unit = EnergyText::preferredUnit();
    m_proportion = ScreenProfile::isFourInch() ? 1 : 0.8;
    m_adaptiveHeight = ScreenProfile::isFourInch() ? 0 : 10;
    // Eight lists whatever the opener sent: a missing one is empty.
    QVariantList lists;
    for (int list = 0; list < PlanDayKinds::count; ++list)
        lists.append(QVariant(m_daysValueArray.value(list).toList()));
    m_daysValueArray = lists;
    setNavigationbarItem();

    const double p = m_proportion;
    const QColor theme = ThemeColor::gloablTextColor();
    m_calLabel = CommonHelp::createLabelWithFrame(QRectF(70, 230 * p, 180, 20), QString(), theme, AppFont::font(14), this);
    m_calLabel->setObjectName(QStringLiteral("calLabel"));
    m_calLabel->setAlignment(Qt::AlignCenter);
    m_howmuch = new TextField(this);
    m_howmuch->setObjectName(QStringLiteral("howmuch"));
    m_howmuch->setGeometry(90, int(260 * p), 80, 25);
    m_howmuch->setAlignment(Qt::AlignCenter);
    m_howmuch->setReadOnly(true);
    m_howmuch->setFocusPolicy(Qt::NoFocus);
    m_howmuch->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_howmuch->setBoxLook(BoxLook::framed(1, QColor(200, 200, 200), 5, Qt::white));
    m_unitLabel = CommonHelp::createFittingLabelWithFrame(QRectF(172, 260 * p, 80, 25),
                                                          EnergyText::unitName(m_unit) + QStringLiteral(" ≈ 2×"), theme,
                                                          AppFont::font(14), this);
    m_unitLabel->setObjectName(QStringLiteral("unitLabel"));
    m_unitLabel->setAlignment(Qt::AlignCenter);
    m_unitLabel->setAdjustsFontSizeToFitWidth(true);
    m_unitImage = CommonHelp::createImageViewWithFrame(QRectF(254, 260 * p - 5, 30, 30), QStringLiteral("fitnessMethod_food_cake"), this);
    m_unitImage->setObjectName(QStringLiteral("unitImage"));
    setEditFintnessMethod();
    rememberCurrentRecord();
    createTableView();
}

void EditFitnessMethodViewController::rememberCurrentRecord()
{
    if (m_daysValueID.isEmpty())
        UserDefaults::standard().removeObjectForKey(QStringLiteral("dietAndSportsCurrentRecordId"));
    else
        UserDefaults::standard().setObject(m_daysValueID, QStringLiteral("dietAndSportsCurrentRecordId"));
}

void EditFitnessMethodViewController::viewWillAppear(bool animated)
{
    QuenvarBaseViewController::viewWillAppear(animated);
    // A diary opened meanwhile named its own day: what is added from here goes to this one's.
    rememberCurrentRecord();
}

void EditFitnessMethodViewController::viewDidAppear(bool animated)
{
    QuenvarBaseViewController::viewDidAppear(animated);
    QuenvarUserDefault::saveFlashFlag();
}

void EditFitnessMethodViewController::setNavigationbarItem()
{
    navigationItem()->setLeftBarButtonItem(BarButtonItemFactory::barButtonItemWithImageName(
        QStringLiteral("navigationBar_leftItem.png"), this, [this] { back(); }));
}

void EditFitnessMethodViewController::setEditFintnessMethod()
{
    const double p = m_proportion;
    const double a = m_adaptiveHeight;
    const QColor theme = ThemeColor::gloablTextColor();
    m_aerobicBackPic = CommonHelp::createImageViewWithFrame(QRectF(5, (145 - a) * p, 60, 75),
                                                            QStringLiteral("fitnessMethod_sportBackgroundPic.png"), this);
    m_aerobicBackPic->setObjectName(QStringLiteral("aerobicBackPic"));
    m_anaerobicBackPic = CommonHelp::createImageViewWithFrame(QRectF(255, (145 - a) * p, 60, 75),
                                                              QStringLiteral("fitnessMethod_sportBackgroundPic.png"), this);
    m_anaerobicBackPic->setObjectName(QStringLiteral("anaerobicBackPic"));

    // The wheel tells its first meal as it is made; the highlights exist by then.
    m_rotaryTable = new HealthRotaryWheel(QRect(0, 0, int(200 * p), int(200 * p)), this, 6, this);
    m_rotaryTable->move(160 - m_rotaryTable->width() / 2, int(115 * p) - m_rotaryTable->height() / 2);
    ImageView* pointer = CommonHelp::createImageViewWithFrame(QRectF(85 * p, 80 * p, 30 * p, 30 * p),
                                                              QStringLiteral("fitnessMethod_pointingToTheIcon.png"), m_rotaryTable);
    pointer->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_aerobicBackPic->hide();
    m_anaerobicBackPic->hide();

    CommonHelp::createImageViewWithFrame(QRectF(10, (150 - a) * p, 50, 50), QStringLiteral("fitnessMethod_aerobicExercise.png"), this);
    CommonHelp::createImageViewWithFrame(QRectF(260, (150 - a) * p, 50, 50), QStringLiteral("fitnessMethod_anaerobicExercise.png"), this);
    CommonHelp::createLabelWithFrame(QRectF(10, 200 * p, 55, 20), QStringLiteral("有氧运动"), theme, AppFont::font(12), this);
    CommonHelp::createLabelWithFrame(QRectF(260, 200 * p, 55, 20), QStringLiteral("无氧运动"), theme, AppFont::font(12), this);
    Button* aerobic = CommonHelp::createButtonWithFrameAndTitle(QRectF(10, 150 * p, 50, 70), QString(), QString(),
                                                                [this] { showSwitch(true); }, this, this);
    aerobic->setObjectName(QStringLiteral("youyang"));
    Button* anaerobic = CommonHelp::createButtonWithFrameAndTitle(QRectF(260, 150 * p, 50, 70), QString(), QString(),
                                                                  [this] { showSwitch(false); }, this, this);
    anaerobic->setObjectName(QStringLiteral("wuyang"));

    const double top = ScreenProfile::isFourInch() ? 460 * p + 5 : 465 * p + 5;
    Button* detailed = CommonHelp::createButtonWithFrameAndTitle(QRectF(90, top, 140, 30), QStringLiteral("详细计划"), QString(),
                                                                 [this] { clickDetailedPlanButton(); }, this, this);
    detailed->setObjectName(QStringLiteral("detailedPlanButton"));
    detailed->setBackgroundColor(QColor(255, 93, 105));
    detailed->setTitleColor(Qt::white);
    detailed->setTitleFont(AppFont::font(20));
    detailed->setCornerRadius(6);
}

void EditFitnessMethodViewController::createTableView()
{
    const double p = m_proportion;
    ImageView* head = CommonHelp::createImageViewWithFrame(QRectF(20, 305 * p, 280, 30), QString(), this);
    head->setImage(ImageHelpers::imageWithTintColor(
        ImageLibrary::imageNamed(QStringLiteral("fitnessMethod_dietandsportTableHeadBackgroundPic.png")),
        ThemeColor::gloablTextColor()));
    m_titleLabel = CommonHelp::createLabelWithFrame(QRectF(20, 0, 150, 30), QStringLiteral("请选择您的") + m_currentType,
                                                    Qt::white, AppFont::font(15), head);
    m_titleLabel->setObjectName(QStringLiteral("tableTitleLabel"));
    Button* add = CommonHelp::createButtonWithFrameAndImageName(QRectF(190, 305 * p, 30, 30),
                                                                QStringLiteral("dietAndSports_main_add.png"),
                                                                [this] { addDietAndSport(); }, this, this);
    add->setObjectName(QStringLiteral("addButton"));
    m_addTitleButton = CommonHelp::createButtonWithFrameAndTitle(
        QRectF(215, 305 * p, 80, 30), m_currentTypeIndex > 6 ? QStringLiteral("查找运动库") : QStringLiteral("查找食物库"), QString(),
        [this] { addDietAndSport(); }, this, this);
    m_addTitleButton->setObjectName(QStringLiteral("addTitleButton"));
    m_addTitleButton->setTitleColor(Qt::white);
    m_addTitleButton->setTitleFont(AppFont::font(14));

    m_tableView = new TableView(TableView::Style::Plain, this);
    m_tableView->setObjectName(QStringLiteral("recordTable"));
    m_tableView->setGeometry(20, int(305 * p) + 30, 280, int(120 * p));
    m_tableView->setBackgroundColor(QColor(240, 240, 240));
    m_tableView->setSeparatorsHidden(true);
    m_tableView->setShowsVerticalScrollIndicator(false);
    m_tableView->setDataSource(this);
    m_tableView->setDelegate(this);
    m_tableView->reloadData();
}

// ---- Kinds ----

int EditFitnessMethodViewController::shownList() const
{
    return PlanDayKinds::byNumber(m_currentTypeIndex).listIndex();
}

QVariantList EditFitnessMethodViewController::listAt(int listIndex) const
{
    return m_daysValueArray.value(listIndex).toList();
}

void EditFitnessMethodViewController::setList(int listIndex, const QVariantList& records)
{
    if (listIndex < 0 || listIndex >= m_daysValueArray.size())
        return;
    m_daysValueArray[listIndex] = QVariant(records);
}

QString EditFitnessMethodViewController::howmuchText() const
{
    return m_howmuch->text();
}

void EditFitnessMethodViewController::wheelDidChangeValue(const QString& name)
{
    if (const PlanDayKind* kind = PlanDayKinds::byName(name))
        showKind(*kind);
}

void EditFitnessMethodViewController::showKind(const PlanDayKind& kind)
{
    m_aerobicBackPic->hide();
    m_anaerobicBackPic->hide();
    m_currentType = kind.name;
    m_currentTypeIndex = kind.number;
    const int total = PlanDayKinds::totalKcal(listAt(kind.listIndex()));
    m_calLabel->setText(kind.caption());
    m_howmuch->setText(PlanDayKinds::shownTotal(total, m_unit));
    setTextColour(m_howmuch, PlanDayKinds::isOverPlan(kind, total, m_planDetailsArray) ? Qt::red : Qt::black);
    calToFood();
    DiaryKinds::setSelectedKind(kind.listIndex());
    if (!m_tableView)
        return;
    m_titleLabel->setText(QStringLiteral("请选择您的") + kind.name);
    m_addTitleButton->setTitle(kind.exercise ? QStringLiteral("查找运动库") : QStringLiteral("查找食物库"));
    m_tableView->reloadData();
}

void EditFitnessMethodViewController::showSwitch(bool aerobic)
{
    wheelDidChangeValue(aerobic ? QStringLiteral("有氧运动") : QStringLiteral("无氧运动"));
    m_aerobicBackPic->setVisible(aerobic);
    m_anaerobicBackPic->setVisible(!aerobic);
}

void EditFitnessMethodViewController::calToFood()
{
    const PlanDayKind& kind = PlanDayKinds::byNumber(m_currentTypeIndex);
    const PlanDayKinds::FoodLine line =
        PlanDayKinds::foodLine(kind, PlanDayKinds::kcalOfShownTotal(m_howmuch->text(), m_unit), m_unit);
    m_unitLabel->setText(line.text);
    m_unitImage->setImage(line.pictureName.isEmpty() ? QImage() : ImageLibrary::imageNamed(line.pictureName));
    m_unitImage->setProperty("imageName", line.pictureName);
}

void EditFitnessMethodViewController::refreshTextFieldTextColorAndExchangeImage()
{
    const PlanDayKind& kind = PlanDayKinds::byNumber(m_currentTypeIndex);
    const int kcal = PlanDayKinds::kcalOfShownTotal(m_howmuch->text(), m_unit);
    setTextColour(m_howmuch, PlanDayKinds::isOverPlan(kind, kcal, m_planDetailsArray) ? Qt::red : Qt::black);
    calToFood();
}

void EditFitnessMethodViewController::setHowmuch(const QString& text)
{
    m_howmuch->setText(text);
    refreshTextFieldTextColorAndExchangeImage();
}

void EditFitnessMethodViewController::addToHowmuch(int shownAmount)
{
    setHowmuch(NumberText::integer(qint64(NumberText::intValue(m_howmuch->text())) + shownAmount));
}

// ---- The record table ----

int EditFitnessMethodViewController::numberOfRows(TableView*, int)
{
    return int(listAt(shownList()).size()) + 1;
}

TableViewCell* EditFitnessMethodViewController::cellForRow(TableView* table, const IndexPath& indexPath)
{
    const QVariantList records = listAt(shownList());
    if (indexPath.row >= records.size()) {
        TableViewCell* cell = table->dequeueReusableCell(QStringLiteral("QuickAddCell"));
        if (!cell) {
            cell = new TableViewCell(TableViewCell::Style::Value1, QStringLiteral("QuickAddCell"));
            cell->setSelectable(false);
            Button* manual = CommonHelp::createButtonWithFrameAndTitle(QRectF(15, 0, 240, 35), QStringLiteral("手动添加"), QString(),
                                                                       [this] {
                                                                           m_clickOneRowToQuickAdd = false;
                                                                           quickAdd();
                                                                       },
                                                                       this, cell->contentView());
            manual->setObjectName(QStringLiteral("quickAddButton"));
            manual->setTitleColor(kRowGrey);
            manual->setTitleFont(AppFont::font(12));
            manual->setTitleAlignment(Qt::AlignLeft | Qt::AlignVCenter);
            addRowChrome(cell->contentView());
        }
        return cell;
    }
    auto* cell = qobject_cast<CalorieValueTableViewCell*>(table->dequeueReusableCell(QStringLiteral("CalorieValueTableViewCell")));
    if (!cell) {
        cell = new CalorieValueTableViewCell(QStringLiteral("CalorieValueTableViewCell"));
        addRowChrome(cell->contentView());
    }
    const QVariantMap record = records.at(indexPath.row).toMap();
    const int list = shownList();
    cell->dietOrSportNameLabel()->setGeometry(15, 0, 185, 35);
    cell->dietOrSportNameLabel()->setText(record.value(QStringLiteral("name")).toString() + QLatin1Char(' ') +
                                          DiaryDay::amountSuffix(record, list));
    cell->calorieValueLabel()->setGeometry(200, 0, 55, 35);
    cell->calorieValueLabel()->setText(EnergyText::value(DiaryDay::calorie(record), m_unit));
    return cell;
}

void EditFitnessMethodViewController::didSelectRow(TableView*, const IndexPath& indexPath)
{
    const QVariantList records = listAt(shownList());
    if (indexPath.row >= records.size())
        return;
    m_clickTableViewRow = indexPath.row;
    const QVariantMap record = records.at(indexPath.row).toMap();
    if (DiaryDay::isQuickRecord(record, shownList())) {
        m_clickOneRowToQuickAdd = true;
        quickAdd();
        return;
    }
    if (navigationController())
        navigationController()->pushViewController(
            Destinations::planPage.make(QStringLiteral("DietAndSportsAddOrDeleteViewController"),
                                        {{QStringLiteral("fromType"), 1}, {QStringLiteral("oneRecordDic"), record}}),
            true);
}

// ---- Leaving ----

void EditFitnessMethodViewController::clickDetailedPlanButton()
{
    if (!navigationController())
        return;
    auto* day = new ShowDataFitnessMethodViewController;
    day->setPlanDetailsArray(m_planDetailsArray);
    day->setWeightArray(m_weightArray);
    day->setDaysValueArray(m_daysValueArray);
    day->setDaysValueID(m_daysValueID);
    day->setDateStr(CommonHelp::getTodayDateStr());
    navigationController()->pushViewController(day, true);
}

void EditFitnessMethodViewController::back()
{
    PlanPageBack::back(this, m_fromControllerType == 1   ? PlanPageBack::Target::Root
                             : m_fromControllerType == 2 ? PlanPageBack::Target::PlanCalendar
                                                         : PlanPageBack::Target::PreviousScreen);
}

// ---- The library and the manual records ----

void EditFitnessMethodViewController::addDietAndSport()
{
    const bool sport = DiaryKinds::selectedTypeIsSport();
    m_request.send(
        [sport](QVariantMap&, ClientCompletionBlock block) { LibraryHub::requestCategories(sport, std::move(block)); },
        {}, QRectF(130, 150, 60, 60), [this, sport](const QVariantMap& reply) {
            if (navigationController())
                navigationController()->pushViewController(
                    Destinations::planPage.make(QStringLiteral("DietAndSportsCategoryViewController"),
                                                LibraryHub::pageProperties(reply, sport)),
                    true);
        });
}

void EditFitnessMethodViewController::addDiet(const QVariantMap& record, int meal)
{
    if (meal < 0 || meal >= DiaryKinds::firstSport)
        return;
    if (meal == shownList())
        addToHowmuch(PlanDayKinds::shownShare(DiaryDay::calorie(record), m_unit));
    setList(meal, listAt(meal) << record);
    m_tableView->reloadData();
}

void EditFitnessMethodViewController::addSport(const QVariantMap& record, int sport)
{
    if (sport < 0 || sport > 1)
        return;
    const int list = DiaryKinds::firstSport + sport;
    if (list == shownList())
        addToHowmuch(PlanDayKinds::shownShare(DiaryDay::calorie(record), m_unit));
    setList(list, listAt(list) << record);
    m_tableView->reloadData();
}

void EditFitnessMethodViewController::updateDietOrSport(const QVariantMap& record)
{
    QVariantList records = listAt(shownList());
    if (m_clickTableViewRow < 0 || m_clickTableViewRow >= records.size())
        return;
    const int old = DiaryDay::calorie(records.at(m_clickTableViewRow).toMap());
    addToHowmuch(PlanDayKinds::shownChange(DiaryDay::calorie(record), old, m_unit));
    records[m_clickTableViewRow] = record;
    setList(shownList(), records);
    m_tableView->reloadData();
}

void EditFitnessMethodViewController::deleteDietOrSport()
{
    QVariantList records = listAt(shownList());
    if (m_clickTableViewRow < 0 || m_clickTableViewRow >= records.size())
        return;
    addToHowmuch(-PlanDayKinds::shownShare(DiaryDay::calorie(records.at(m_clickTableViewRow).toMap()), m_unit));
    records.removeAt(m_clickTableViewRow);
    setList(shownList(), records);
    m_tableView->reloadData();
}

void EditFitnessMethodViewController::addMutipleManuallyAddData(const QVariantList& entries)
{
    QVariantList records = listAt(shownList());
    int sum = 0;
    for (const QVariant& entry : entries) {
        records.append(entry);
        sum += DiaryDay::calorie(entry.toMap());
    }
    setList(shownList(), records);
    m_tableView->reloadData();
    addToHowmuch(PlanDayKinds::shownShare(sum, m_unit));
}

void EditFitnessMethodViewController::quickAdd()
{
    if (m_clickOneRowToQuickAdd) {
        openQuickAddPanel(m_clickTableViewRow);
        return;
    }
    if (navigationController())
        navigationController()->pushViewController(
            Destinations::planPage.make(QStringLiteral("DietAndSportsManuallyAddViewController"),
                                        {{QStringLiteral("title"), QStringLiteral("手动添加")},
                                         {QStringLiteral("delegate"), QVariant::fromValue<QObject*>(this)}}),
            true);
}

// ---- Quick records ----

void EditFitnessMethodViewController::openQuickAddPanel(int row)
{
    // Replies act on this record of this kind, whatever is shown or open when they come.
    const int list = shownList();
    const QVariantMap record = listAt(list).value(row).toMap();
    const QString dataId = NumberText::integer(NumberText::intValue(record.value(QStringLiteral("data_id"))));
    const int oldKcal = DiaryDay::calorie(record);
    auto indexOfRecord = [this, list, dataId] {
        const QVariantList records = listAt(list);
        for (int i = 0; i < records.size(); ++i)
            if (NumberText::integer(NumberText::intValue(records.at(i).toMap().value(QStringLiteral("data_id")))) == dataId)
                return i;
        return -1;
    };
    // What the record added to the shown total, in the unit shown: a delete takes this back.
    auto shownAtOpen = std::make_shared<int>(0);
    m_quickRecords.open(
        list, record,
        [this, list, oldKcal, indexOfRecord](const QVariantMap& changed) {
            const int at = indexOfRecord();
            if (at >= 0) {
                QVariantList records = listAt(list);
                records[at] = changed;
                setList(list, records);
                if (list == shownList())
                    setHowmuch(PlanDayKinds::afterQuickChange(m_howmuch->text(), DiaryDay::calorie(changed), oldKcal, m_unit));
            }
            m_tableView->reloadData();
        },
        [this, list, shownAtOpen, indexOfRecord] {
            const int at = indexOfRecord();
            if (at >= 0) {
                QVariantList records = listAt(list);
                records.removeAt(at);
                setList(list, records);
                if (list == shownList())
                    addToHowmuch(-*shownAtOpen);
            }
            m_tableView->reloadData();
        });
    CalorieEntryPanel* panel = m_quickRecords.panel();
    panel->energyField()->setKeyboardType(TextField::KeyboardType::NumberPad);
    *shownAtOpen = NumberText::intValue(panel->energyText());
}
