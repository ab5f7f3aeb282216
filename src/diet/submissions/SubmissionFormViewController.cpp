#include "diet/submissions/SubmissionFormViewController.h"

#include "api/QuenvarClientForDietAndSport.h"
#include "diet/submissions/SubmissionFormRows.h"
#include "diet/submissions/SubmissionPickerPanel.h"
#include "diet/submissions/SubmissionPictureBlock.h"
#include "diet/submissions/SubmissionUpload.h"
#include "diet/rules/UnansweredSubmissions.h"
#include "platform/kit/NavigationController.h"
#include "platform/kit/NavigationItem.h"
#include "platform/kit/ScreenProfile.h"
#include "platform/kit/TextField.h"
#include "ui/AppFont.h"
#include "ui/BarButtonItemFactory.h"
#include "ui/CommonHelp.h"
#include "api/ServerChange.h"
#include "ui/LoadAnimationView.h"
#include "ui/RequestFailure.h"

#include <memory>

SubmissionFormViewController::SubmissionFormViewController(const QVariantMap& record, int row,
                                                           const QString& earlierSubmissionId, QWidget* parent)
    : QuenvarBaseViewController(parent), m_record(record), m_row(row), m_earlierSubmissionId(earlierSubmissionId)
{
}

SubmissionFormViewController::~SubmissionFormViewController() = default;

void SubmissionFormViewController::buildFrame(int contentHeight, const QColor& background)
{
    navigationItem()->setLeftBarButtonItem(BarButtonItemFactory::barButtonItemWithImageName(
        QStringLiteral("navigationBar_leftItem.png"), this, [this] { back(); }));
    m_scroll = new ScrollView(this);
    m_scroll->setObjectName(QStringLiteral("backScrollView"));
    m_scroll->setGeometry(0, 0, 320, ScreenProfile::pageHeight());
    m_scroll->setShowsVerticalScrollIndicator(false);
    m_scroll->setShowsHorizontalScrollIndicator(false);
    m_scroll->setBackgroundColor(background);
    m_scroll->setContentSize(QSize(320, contentHeight));
    m_scroll->setScrollDelegate(this);
    m_scroll->show();
}

void SubmissionFormViewController::addPictureBlock(const QRect& frame)
{
    m_picture = new SubmissionPictureBlock(this, m_scroll->contentView(), frame);
}

TextField* SubmissionFormViewController::addNameField(QWidget* row, const QString& objectName)
{
    m_nameField = new TextField(row);
    m_nameField->setObjectName(objectName);
    m_nameField->setGeometry(100, 0, 180, SubmissionFormRows::rowHeight);
    m_nameField->setFont(AppFont::font(15));
    m_nameField->setPlaceholder(QStringLiteral("输入名称"), SubmissionFormRows::hintColor());
    m_nameField->setReadOnly(true);
    m_nameField->setFocusPolicy(Qt::NoFocus);
    SubmissionFormRows::setTextColor(m_nameField, SubmissionFormRows::nameColor());
    m_nameField->show();
    return m_nameField;
}

SubmissionPickerPanel* SubmissionFormViewController::pickerPanel() const
{
    return m_panel;
}

bool SubmissionFormViewController::isUploading() const
{
    return m_upload && m_upload->isRunning();
}

void SubmissionFormViewController::back()
{
    if (NavigationController* navigation = navigationController())
        navigation->popViewController(true);
}

void SubmissionFormViewController::viewDidAppear(bool animated)
{
    QuenvarBaseViewController::viewDidAppear(animated);
    // Nothing is edited until the user taps a field: a field the window gave the focus to as
    // it showed would bring the keyboard up unasked.
    endEdit();
}

void SubmissionFormViewController::endEdit()
{
    setFocusPolicy(Qt::StrongFocus);
    setFocus();
}

void SubmissionFormViewController::showPicker(const QString& title, const QStringList& rows, int top,
                                              std::function<void(int)> chosen, const QList<QColor>& colours,
                                              const QStringList& imageNames)
{
    m_chosen = std::move(chosen);
    if (!m_panel) {
        m_panel = new SubmissionPickerPanel(m_scroll->contentView());
        connect(m_panel, &SubmissionPickerPanel::cancelTapped, this, [this] { closePicker(); });
        connect(m_panel, &SubmissionPickerPanel::sureTapped, this, [this] {
            const int row = m_panel ? m_panel->chosenRow() : -1;
            const std::function<void(int)> chosen = m_chosen;
            closePicker();
            if (row >= 0 && chosen)
                chosen(row);
        });
    }
    m_panel->show(title, rows, top, colours, imageNames);
}

void SubmissionFormViewController::closePicker()
{
    if (m_panel)
        m_panel->deleteLater();
    m_panel.clear();
    m_chosen = nullptr;
}

void SubmissionFormViewController::startLoading(int y)
{
    m_loading = LoadAnimationView::startOnPage(this, m_loading, QRectF(130, y, 60, 60));
}

void SubmissionFormViewController::stopLoading()
{
    if (m_loading)
        m_loading->stopAnimating();
}

void SubmissionFormViewController::fetchCategories(SubmissionCategories::Kind kind,
                                                   std::function<void(const QVariantList&)> arrived)
{
    if (m_askingCategories)
        return;
    QPointer<SubmissionFormViewController> self(this);
    const bool asked = SubmissionCategories::fetch(
        kind, this, [self, arrived = std::move(arrived)](const std::optional<QVariantList>& categories, bool signedOut) {
            if (!self || signedOut)
                return;
            self->m_askingCategories = false;
            if (!self->isUploading())
                self->stopLoading();
            if (categories)
                arrived(*categories);
        });
    if (asked) {
        m_askingCategories = true;
        startLoading(290);
    }
}

bool SubmissionFormViewController::writeBack(ManualRecordWriteBack::Kind kind, const QVariantMap& record,
                                             const QVariantMap& entries)
{
    if (!ManualRecordWriteBack::replace(kind, m_row, ManualRecordWriteBack::withEntries(kind, record, entries))) {
        CommonHelp::alertWithMessage(SubmissionFormRows::saveFailedText());
        return false;
    }
    back();
    return true;
}

void SubmissionFormViewController::send(const QVariantMap& parameters, const QString& uploadType,
                                        std::function<void(QVariantMap&, ClientCompletionBlock)> request,
                                        ManualRecordWriteBack::Kind kind, const QVariantMap& submitted,
                                        const QVariantMap& entries)
{
    if (!QuenvarClientForDietAndSport::isReachable()) {
        CommonHelp::alertWithMessage(RequestFailure::offlineText());
        return;
    }
    startLoading(uploadType == QLatin1String("sport") ? 290 : 120);
    const int row = m_row;
    // The address of a picture stored on the way belongs to the kept entries, form or no form.
    const auto pictureUrl = std::make_shared<QString>();
    // Noted before it leaves: an app that ends before the answer is written learns from the
    // server's list at the list's next opening that the record was submitted.
    const QString recordId = submitted.value(QStringLiteral("id")).toString();
    UnansweredSubmissions::sent(kind, recordId);
    const ClientCompletionBlock done = ServerChange<bool>::completion(
        this,
        [kind, row, submitted, entries, pictureUrl, recordId](const QVariant&) {
            QVariantMap kept = entries;
            if (!pictureUrl->isEmpty())
                kept.insert(QStringLiteral("local_image"), *pictureUrl);
            const bool written =
                ManualRecordWriteBack::replace(kind, row, ManualRecordWriteBack::withEntries(kind, submitted, kept));
            if (written)
                UnansweredSubmissions::answered(kind, recordId);
            else
                UnansweredSubmissions::failed(kind, recordId);
            return written;
        },
        [this, submitted](const std::optional<bool>& kept, const std::optional<ClientError>& error) {
            stopLoading();
            if (error) {
                RequestFailure::handle(this, error);
                return;
            }
            m_record = submitted;
            if (!*kept) {
                CommonHelp::alertWithMessage(SubmissionFormRows::saveFailedText());
                return;
            }
            back();
        });
    QPointer<SubmissionFormViewController> self(this);
    m_upload = new SubmissionUpload;
    m_upload->start(
        parameters, uploadType, m_picture->hasPicture() ? m_picture->picture() : QImage(), std::move(request),
        [self, pictureUrl](const QString& url) {
            *pictureUrl = url;
            if (self)
                self->m_picture->setPictureUrl(url);
        },
        [done, kind, recordId](const std::optional<ClientError>& error) {
            if (error)
                UnansweredSubmissions::failed(kind, recordId);
            done(QVariant(), error);
        });
}
