#include "diet/diary/DietAndSportsManuallyAddViewController.h"

#include "api/QuenvarClientForDietAndSport.h"
#include "diet/rules/LibraryReceiverWalk.h"
#include "ui/CalorieEntryPanel.h"
#include "diet/diary/ManuallyAddRecordCell.h"
#include "diet/rules/DiaryKinds.h"
#include "diet/rules/ManualRecordList.h"
#include "diet/rules/ManualRecordWriteBack.h"
#include "platform/foundation/ChangeNotice.h"
#include "platform/foundation/NumberText.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/kit/AlertView.h"
#include "platform/kit/Button.h"
#include "platform/kit/NavigationController.h"
#include "platform/kit/NavigationItem.h"
#include "platform/kit/ScreenProfile.h"
#include "ui/AppFont.h"
#include "ui/BarButtonItemFactory.h"
#include "ui/CommonHelp.h"
#include "ui/Destinations.h"
#include "ui/ImageHelpers.h"
#include "ui/ImageLibrary.h"
#include "ui/LoadAnimationView.h"
#include "ui/RequestFailure.h"
#include "ui/ThemeColor.h"

#include <QLabel>
#include <QMetaObject>

namespace {

const char* const kHandOn = "addMutipleManuallyAddData(QVariantList)";

bool takesEntries(QObject* receiver)
{
    return receiver && receiver->metaObject()->indexOfMethod(kHandOn) >= 0;
}

void stopLoading(const QPointer<LoadAnimationView>& loading)
{
    if (loading) {
        loading->stopAnimating();
        loading->deleteLater();
    }
}

} // namespace

DietAndSportsManuallyAddViewController::DietAndSportsManuallyAddViewController(QWidget* parent)
    : QuenvarBaseViewController(parent), m_list(ManualRecordList::create(ManualRecordList::currentKind()))
{
    setObjectName(QStringLiteral("DietAndSportsManuallyAddViewController"));
}

DietAndSportsManuallyAddViewController::~DietAndSportsManuallyAddViewController()
{
    if (m_editor)
        m_editor->close();
}

void DietAndSportsManuallyAddViewController::viewDidLoad()
{
    QuenvarBaseViewController::viewDidLoad();
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, QColor(240, 240, 240));
    setPalette(palette);
    QPointer<DietAndSportsManuallyAddViewController> self(this);
    navigationItem()->setLeftBarButtonItem(BarButtonItemFactory::barButtonItemWithImageName(
        QStringLiteral("navigationBar_leftItem.png"), this, [self] {
            if (self && self->navigationController())
                self->navigationController()->popViewController(true);
        }));
    CommonHelp::createLabelWithFrame(QRectF(20, 20, 100, 20), QStringLiteral("记录列表"), Qt::black, AppFont::font(15), this);
    m_noDataLabel = CommonHelp::createLabelWithFrame(QRectF(0, ScreenProfile::pageHeight() / 2.0 - 20 - 32, 320, 40),
                                                     QStringLiteral("没有任何记录"), QColor(204, 204, 204), AppFont::font(25),
                                                     this);
    m_noDataLabel->setObjectName(QStringLiteral("noDataLabel"));
    m_noDataLabel->setAlignment(Qt::AlignCenter);
    addAddOneRecord();
    m_recordTableView = new TableView(TableView::Style::Plain, this);
    m_recordTableView->setObjectName(QStringLiteral("recordTableView"));
    m_recordTableView->setGeometry(0, 50, 320, ScreenProfile::isFourInch() ? 354 : 266);
    m_recordTableView->setBackgroundColor(QColor(240, 240, 240));
    m_recordTableView->setClearsSelectionAfterTap(true);
    m_recordTableView->setDataSource(this);
    m_recordTableView->setDelegate(this);
    addDeleteAndAddButton();
    load();
    // A record a form wrote back; before the first list of this sign-in the file is not the list.
    ManualRecordWriteBack::changes().listen(this, [this] {
        if (m_list->loadFromFile())
            refreshView();
    });
}

void DietAndSportsManuallyAddViewController::addAddOneRecord()
{
    Button* button = CommonHelp::createButtonWithFrameAndTitle(QRectF(240, 20, 70, 30), QStringLiteral("新增"), QString(),
                                                               [this] {
                                                                   m_clickOneRowToModify = false;
                                                                   addOneRecord();
                                                               },
                                                               this, this);
    button->setObjectName(QStringLiteral("addOneRecordButton"));
    button->setTitleColor(ThemeColor::gloablTextColor());
    button->setTitleFont(AppFont::font(16));
    button->setImage(ImageHelpers::imageWithGradientTintColor(
        ImageLibrary::imageNamed(QStringLiteral("dietAndSport_common_addOneRecord.png")), ThemeColor::gloablTextColor()));
}

void DietAndSportsManuallyAddViewController::addDeleteAndAddButton()
{
    const int y = ScreenProfile::pageHeight() - 70;
    m_deleteButton = CommonHelp::createButtonWithFrameAndTitle(QRectF(20, y, 120, 40), QStringLiteral("删除"), QString(),
                                                               [this] { deleteTicked(); }, this, this);
    m_deleteButton->setObjectName(QStringLiteral("deleteButton"));
    m_deleteButton->setTitleColor(Qt::black);
    m_deleteButton->setBackgroundColor(Qt::white);
    m_addButton = CommonHelp::createButtonWithFrameAndTitle(QRectF(180, y, 120, 40), QStringLiteral("添加"), QString(),
                                                            [this] { add(); }, this, this);
    m_addButton->setObjectName(QStringLiteral("addButton"));
    m_addButton->setTitleColor(Qt::white);
    m_addButton->setBackgroundColor(QColor::fromRgbF(1.0, 0.4, 0.4));
    for (Button* button : {m_deleteButton, m_addButton})
        button->setCornerRadius(5);
}

bool DietAndSportsManuallyAddViewController::reachable()
{
    if (QuenvarClientForDietAndSport::isReachable())
        return true;
    CommonHelp::alertWithMessage(RequestFailure::offlineText());
    return false;
}

QPointer<LoadAnimationView> DietAndSportsManuallyAddViewController::startLoading(QWidget* host, const QRectF& frame)
{
    return LoadAnimationView::startOnPage(host, nullptr, frame);
}

std::function<void(const std::optional<ClientError>&)>
DietAndSportsManuallyAddViewController::refreshWhenDone(QPointer<LoadAnimationView> loading)
{
    QPointer<DietAndSportsManuallyAddViewController> self(this);
    return [self, loading](const std::optional<ClientError>& error) {
        if (!self)
            return;
        if (error) {
            if (RequestFailure::handle(self, error))
                return;
        } else {
            self->refreshView();
        }
        stopLoading(loading);
    };
}

void DietAndSportsManuallyAddViewController::load()
{
    if (m_list->loadFromFile()) {
        refreshView();
        // Quietly: offline, the file's list stands and the next opening asks again.
        if (m_list->hasUnansweredSubmissions() && QuenvarClientForDietAndSport::isReachable())
            m_list->settleSubmissions(refreshWhenDone(startLoading(this, QRectF(130, 200, 60, 60))));
        return;
    }
    refreshView();
    m_noDataLabel->hide();
    if (!reachable())
        return;
    m_list->fetch(refreshWhenDone(startLoading(this, QRectF(130, 200, 60, 60))));
}

void DietAndSportsManuallyAddViewController::viewWillAppear(bool animated)
{
    QuenvarBaseViewController::viewWillAppear(animated);
    if (m_popFromUpload) {
        m_list->reloadFile();
        refreshView();
    }
}

void DietAndSportsManuallyAddViewController::viewWillDisappear(bool animated)
{
    QuenvarBaseViewController::viewWillDisappear(animated);
    m_list->clearTicks();
}

void DietAndSportsManuallyAddViewController::refreshView()
{
    const bool empty = m_list->records().isEmpty();
    m_noDataLabel->setVisible(empty);
    m_recordTableView->setVisible(!empty);
    m_deleteButton->setVisible(!empty);
    m_addButton->setVisible(!empty);
    if (!empty)
        m_recordTableView->reloadData();
}

int DietAndSportsManuallyAddViewController::numberOfRows(TableView*, int)
{
    return int(m_list->records().size());
}

TableViewCell* DietAndSportsManuallyAddViewController::cellForRow(TableView* table, const IndexPath& indexPath)
{
    auto* cell = qobject_cast<ManuallyAddRecordCell*>(table->dequeueReusableCell(QStringLiteral("ManuallyAddRecordCell")));
    if (!cell) {
        cell = new ManuallyAddRecordCell;
        cell->onSelected = [this](int row, int flag) {
            m_list->setTicked(row, flag != 0);
            m_recordTableView->reloadData();
        };
        cell->onUpload = [this](int row, int flag) { upload(row, flag); };
    }
    cell->setAutoFillBackground(true);
    QPalette palette = cell->palette();
    palette.setColor(QPalette::Window, indexPath.row % 2 == 0 ? QColor(Qt::white) : QColor(240, 240, 240));
    cell->setPalette(palette);
    cell->setOneManuallyAddRecord(m_list->record(indexPath.row));
    return cell;
}

void DietAndSportsManuallyAddViewController::didSelectRow(TableView*, const IndexPath& indexPath)
{
    m_clickOneRowToModify = true;
    m_currentClickRow = indexPath.row;
    addOneRecord();
}

// ---- The editor ----

void DietAndSportsManuallyAddViewController::addOneRecord()
{
    if (m_editor)
        m_editor->close();
    auto* editor = new CalorieEntryPanel(m_clickOneRowToModify ? QStringLiteral("修改") : QStringLiteral("新增"), false);
    m_editor = editor;
    if (m_clickOneRowToModify) {
        const QVariantMap record = m_list->record(m_currentClickRow);
        const int kcal = NumberText::intValue(record.value(QStringLiteral("calorie")));
        m_modifyOldName = record.value(QStringLiteral("name")).toString();
        m_modifyOldValue = NumberText::integer(kcal);
        editor->fill(m_modifyOldName, kcal);
    }
    QPointer<CalorieEntryPanel> guarded(editor);
    editor->onCancel = [this, guarded] {
        m_clickOneRowToModify = false;
        if (guarded)
            guarded->close();
    };
    editor->onConfirm = [this] { confirmAdd(); };
    editor->show();
}

void DietAndSportsManuallyAddViewController::confirmAdd()
{
    if (m_list->busy() || !m_editor)
        return;
    const QString refusal = m_editor->inputRefusal();
    if (!refusal.isEmpty()) {
        CommonHelp::alertWithMessage(refusal);
        return;
    }
    // Deleting sends the names joined by commas: such a name could never be deleted.
    if (!ManualRecordList::nameIsSendable(m_editor->name())) {
        CommonHelp::alertWithMessage(QStringLiteral("名称不能含有“,”！"));
        return;
    }
    if (m_clickOneRowToModify) {
        if (m_editor->name() == m_modifyOldName && m_editor->energyText() == m_modifyOldValue) {
            m_clickOneRowToModify = false;
            m_editor->close();
            return;
        }
        save(m_list->record(m_currentClickRow).value(QStringLiteral("id")).toString());
        return;
    }
    if (m_list->firstRowNamed(m_editor->name()) >= 0) {
        QPointer<DietAndSportsManuallyAddViewController> self(this);
        auto* prompt = new AlertView(QStringLiteral("温馨提示"), QStringLiteral("您之前有一条同名的记录，是否要替换"),
                                     QStringLiteral("取消"), {QStringLiteral("替换")}, [self](int index) {
                                         if (self && index == 1)
                                             self->save(QString());
                                     });
        prompt->show();
        return;
    }
    save(QString());
}

void DietAndSportsManuallyAddViewController::save(const QString& id)
{
    if (m_list->busy() || !m_editor || !reachable())
        return;
    QPointer<CalorieEntryPanel> editor(m_editor);
    QPointer<LoadAnimationView> loading = startLoading(editor, QRectF(110, 70, 60, 60));
    QPointer<DietAndSportsManuallyAddViewController> self(this);
    auto refresh = refreshWhenDone(loading);
    m_list->save(editor->name(), editor->typedKcal(), id, m_currentClickRow,
                 [self, editor, refresh](const std::optional<ClientError>& error) {
                     if (self && !error) {
                         if (editor)
                             editor->close();
                         self->m_clickOneRowToModify = false;
                     }
                     refresh(error);
                 });
}

// ---- Adding to the day ----

void DietAndSportsManuallyAddViewController::add()
{
    if (m_list->tickedRows().isEmpty()) {
        CommonHelp::alertWithMessage(QStringLiteral("请选择你要添加的记录！"));
        return;
    }
    if (m_list->busy() || !reachable())
        return;
    QPointer<LoadAnimationView> loading = startLoading(this, QRectF(130, 200, 60, 60));
    QPointer<DietAndSportsManuallyAddViewController> self(this);
    QPointer<QObject> delegate(m_delegate);
    const QString recordId = UserDefaults::standard().stringForKey(QStringLiteral("dietAndSportsCurrentRecordId"));
    auto handOn = [self, delegate](const QVariantList& entries) {
        QObject* receiver = takesEntries(delegate) ? delegate.data() : nullptr;
        if (!receiver && self && self->navigationController()) {
            const QList<ViewController*> stack = self->navigationController()->viewControllers();
            const int position = LibraryReceiverWalk::firstFromBottom(stack, LibraryReceiverWalk::dayScreens());
            if (position >= 0) {
                ViewController* page = stack.at(position);
                self->m_delegate = page;
                receiver = takesEntries(page) ? page : nullptr;
            }
        }
        if (receiver)
            QMetaObject::invokeMethod(receiver, "addMutipleManuallyAddData", Q_ARG(QVariantList, entries));
    };
    m_list->addTickedToDay(recordId, handOn, [self, loading](const std::optional<ClientError>& error) {
        if (!self)
            return;
        if (error) {
            if (RequestFailure::handle(self, error))
                return;
        } else if (self->navigationController()) {
            self->navigationController()->popViewController(true);
        }
        stopLoading(loading);
    });
}

// ---- Deleting ----

void DietAndSportsManuallyAddViewController::deleteTicked()
{
    const QList<int> rows = m_list->tickedRows();
    if (rows.isEmpty()) {
        CommonHelp::alertWithMessage(QStringLiteral("请选择你要删除的记录！"));
        return;
    }
    for (int row : rows) {
        if (!ManualRecordList::nameIsSendable(m_list->record(row).value(QStringLiteral("name")).toString())) {
            CommonHelp::alertWithMessage(QStringLiteral("名称含有“,”的记录无法删除！"));
            return;
        }
    }
    QPointer<DietAndSportsManuallyAddViewController> self(this);
    auto* prompt = new AlertView(QStringLiteral("温馨提示"), QStringLiteral("是否删除选中的记录"), QStringLiteral("取消"),
                                 {QStringLiteral("确定")}, [self](int index) {
                                     if (!self || index != 1 || self->m_list->busy() || !self->reachable())
                                         return;
                                     self->m_list->deleteTicked(
                                         self->refreshWhenDone(self->startLoading(self, QRectF(130, 200, 60, 60))));
                                 });
    prompt->show();
}

// ---- Submitting to the library ----

void DietAndSportsManuallyAddViewController::openSubmissionForm(int row, const QString& earlierId)
{
    const bool sport = m_list->kind() == ManualRecordList::Kind::Sport;
    QVariantMap properties{{QStringLiteral("oneManuallyAddRecord"), m_list->record(row)}, {QStringLiteral("row"), row}};
    if (!earlierId.isEmpty())
        properties.insert(sport ? QStringLiteral("sportId") : QStringLiteral("foodId"), earlierId);
    ViewController* form = Destinations::planPage.make(
        sport ? QStringLiteral("DietAndSportsUploadSportViewController") : QStringLiteral("DietAndSportsUploadFoodViewController"),
        properties);
    form->setTitle(sport ? QStringLiteral("上传运动") : QStringLiteral("上传食物"));
    m_popFromUpload = true;
    if (navigationController())
        navigationController()->pushViewController(form, true);
}

void DietAndSportsManuallyAddViewController::showUnderReview()
{
    CommonHelp::alertWithMessage(m_list->kind() == ManualRecordList::Kind::Sport
                                     ? QStringLiteral("您提交的运动正在审核中，请耐心等待。。。")
                                     : QStringLiteral("您提交的食物正在审核中，请耐心等待。。。"));
}

void DietAndSportsManuallyAddViewController::upload(int row, int uploadFlag)
{
    // A submission still waiting for its answer is under review as far as this phone knows.
    if (m_list->hasSubmissionOut(row)) {
        showUnderReview();
        return;
    }
    if (uploadFlag == 0) {
        openSubmissionForm(row, QString());
        return;
    }
    if (m_list->busy() || !reachable())
        return;
    QPointer<LoadAnimationView> loading = startLoading(this, QRectF(130, 200, 60, 60));
    QPointer<DietAndSportsManuallyAddViewController> self(this);
    const bool sport = m_list->kind() == ManualRecordList::Kind::Sport;
    m_list->askReviewState(
        row,
        [self, row, sport](const QVariantMap& state) {
            if (!self)
                return;
            switch (NumberText::intValue(state.value(QStringLiteral("check_status")))) {
            case 1:
                self->showUnderReview();
                break;
            case 2: {
                const QString earlierId = NumberText::integer(NumberText::intValue(state.value(QStringLiteral("id"))));
                auto* prompt = new AlertView(QStringLiteral("温馨提示"), state.value(QStringLiteral("check_demo")).toString(),
                                             QStringLiteral("以后再说"), {QStringLiteral("重新上传")},
                                             [self, row, earlierId](int index) {
                                                 if (self && index == 1)
                                                     self->openSubmissionForm(row, earlierId);
                                             });
                prompt->show();
                break;
            }
            case 3:
                CommonHelp::alertWithMessage(sport ? QStringLiteral("您提交的运动已经审核通过了，可以到运动库搜索并添加啦！")
                                                   : QStringLiteral("您提交的食物已经审核通过了，可以到食物库搜索并添加啦！"));
                break;
            default:
                break;
            }
        },
        [self, loading](const std::optional<ClientError>& error) {
            if (!self)
                return;
            if (error && RequestFailure::handle(self, error))
                return;
            stopLoading(loading);
        });
}
