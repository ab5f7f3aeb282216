#include "diary/WriteDiaryViewController.h"

#include "api/QuenvarClient.h"
#include "api/ServerChange.h"
#include "diary/DiaryChoiceBar.h"
#include "diary/DiaryImages.h"
#include "diary/DiaryKeyboardRoom.h"
#include "diary/DiarySentChange.h"
#include "diary/DiaryTextStyle.h"
#include "diary/WeatherLookup.h"
#include "diary/rules/DiaryDates.h"
#include "diary/rules/MeasurementLink.h"
#include "diary/rules/MoodDiaryEntry.h"
#include "diary/rules/MoodDiaryManager.h"
#include "diary/rules/MoodDiarySyncFlags.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/KillPoint.h"
#include "platform/foundation/NumberText.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/kit/AlertView.h"
#include "platform/kit/BarButtonItem.h"
#include "platform/kit/Button.h"
#include "platform/kit/ImageView.h"
#include "platform/kit/NavigationController.h"
#include "platform/kit/NavigationItem.h"
#include "platform/kit/ScreenProfile.h"
#include "store/DBData.h"
#include "store/QuenvarUserDefault.h"
#include "ui/AppFont.h"
#include "ui/BarButtonItemFactory.h"
#include "ui/CommonHelp.h"
#include "ui/PageBackground.h"
#include "ui/RequestFailure.h"
#include "ui/ThemeColor.h"

#include <QLabel>
#include <QMouseEvent>

namespace {
const int kTextShrink = 195;
const QString kGuideSeenKey = QStringLiteral("hasIntoMoodDiary");

// The dark layer of the first-use guide: each tap is reported.
class GuideLayer : public QWidget
{
public:
    GuideLayer(QWidget* parent, std::function<void()> tapped) : QWidget(parent), m_tapped(std::move(tapped))
    {
        setObjectName(QStringLiteral("diaryGuide"));
        setAutoFillBackground(true);
        QPalette palette = this->palette();
        palette.setColor(QPalette::Window, QColor(0, 0, 0, 153));
        setPalette(palette);
    }

protected:
    void mousePressEvent(QMouseEvent* event) override { event->accept(); }
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        if (rect().contains(event->position().toPoint()))
            m_tapped();
    }

private:
    std::function<void()> m_tapped;
};
} // namespace

WriteDiaryViewController::WriteDiaryViewController(QWidget* parent) : QuenvarBaseViewController(parent)
{
    setObjectName(QStringLiteral("WriteDiaryViewController"));
}

WriteDiaryViewController::~WriteDiaryViewController()
{
    if (m_guide)
        delete m_guide;
}

void WriteDiaryViewController::viewDidLoad()
{
    QuenvarBaseViewController::viewDidLoad();
    PageBackground::fill(this);
    setTitle(DiaryDates::writeScreenTitle(Clock::today()));
    setNavigationbarItem();
    addChoiceBar();
    addDiaryTextView();
    m_weatherLookup = new WeatherLookup(this);
    QPointer<WriteDiaryViewController> self(this);
    m_weatherLookup->start([self](int weather) {
        // The user's own choice wins over the lookup.
        if (self && !self->m_weatherChosen)
            self->setWeather(weather);
    });
}

bool WriteDiaryViewController::isWeatherLookupDone() const
{
    return m_weatherLookup && m_weatherLookup->isDone();
}

// The guide covers the navigation bar too: it goes on top once the screen is in its stack.
void WriteDiaryViewController::viewDidAppear(bool animated)
{
    QuenvarBaseViewController::viewDidAppear(animated);
    addGuide();
}

void WriteDiaryViewController::setNavigationbarItem()
{
    BarButtonItemFactory::setBackItem(this, [this] { back(); });
    m_saveButton = BarButtonItemFactory::setTextItem(this, QStringLiteral("保存"), [this] { keepDiary(); });
    m_saveButton->setObjectName(QStringLiteral("saveButton"));
}

void WriteDiaryViewController::addChoiceBar()
{
    m_choiceBar = new DiaryChoiceBar(this);
    m_choiceBar->cell(0)->setImage(DiaryImages::plain(DiaryImages::moodImageName(1)));
    m_choiceBar->cell(1)->setImage(DiaryImages::plain(DiaryImages::weatherImageName(1)));
    m_choiceBar->cell(2)->setObjectName(QStringLiteral("linkCell"));
    m_choiceBar->cell(2)->setImage(DiaryImages::plain(QStringLiteral("moodDiary_unRelated.png")));
    m_choiceBar->cell(3)->setObjectName(QStringLiteral("uploadCell"));
    m_choiceBar->cell(3)->setImage(DiaryImages::plain(QStringLiteral("moodDiary_unUpload.png")));
    connect(m_choiceBar->cell(0), &Button::clicked, this, [this] { chooseMood(); });
    connect(m_choiceBar->cell(1), &Button::clicked, this, [this] { chooseWeather(); });
    connect(m_choiceBar->cell(2), &Button::clicked, this, [this] { relateMeasurementData(); });
    connect(m_choiceBar->cell(3), &Button::clicked, this, [this] { uploadDiary(); });
}

void WriteDiaryViewController::addGuide()
{
    UserDefaults& defaults = UserDefaults::standard();
    if (defaults.boolForKey(kGuideSeenKey))
        return;
    defaults.setBool(true, kGuideSeenKey);
    defaults.synchronize();
    QWidget* cover = window();
    m_guide = new GuideLayer(cover, [this] {
        if (++m_guideTaps == 1) {
            m_guideImage->setImage(DiaryImages::plain(QStringLiteral("moodDiary_uploadData_guide.png")));
            m_guideImage->setObjectName(QStringLiteral("uploadGuide"));
            return;
        }
        m_guide->deleteLater();
    });
    m_guide->setGeometry(cover->rect());
    m_guideImage = new ImageView(DiaryImages::plain(QStringLiteral("moodDiary_relateData_guide.png")), m_guide);
    m_guideImage->setObjectName(QStringLiteral("linkGuide"));
    m_guideImage->setContentMode(ImageView::ContentMode::Center);
    m_guideImage->setGeometry(0, 64, 320, 200);
    m_guideImage->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_guide->show();
    m_guide->raise();
}

void WriteDiaryViewController::addDiaryTextView()
{
    const int textHeight = ScreenProfile::height() - 149;
    m_textBack = CommonHelp::createViewWithFrame(QRectF(0, 85, 320, textHeight), Qt::white, this);
    m_textBack->setObjectName(QStringLiteral("diaryTextBack"));
    m_textView = new TextView(m_textBack);
    m_textView->setObjectName(QStringLiteral("diaryTextView"));
    m_textView->setGeometry(0, 0, 320, textHeight);
    m_textView->setDelegate(this);
    m_textView->setMaximumLength(maximumLength);
    DiaryTextStyle::apply(m_textView);
    connect(m_textView, &TextView::lengthLimitReached, this,
            [] { CommonHelp::alertWithMessage(QStringLiteral("不能超过500个字！")); });

    auto* logo = CommonHelp::createImageViewWithFrame(QRectF(110, 60, 100, 100), QStringLiteral("moodDiary_startEditLogo.png"),
                                                      m_textBack);
    logo->setContentMode(ImageView::ContentMode::Center);
    logo->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_startEditLogo = logo;
    m_startEditLabel = CommonHelp::createLabelWithFrame(QRectF(0, 170, 320, 30), QStringLiteral("点击开始写日记"),
                                                        QColor(204, 204, 204), AppFont::font(22), m_textBack);
    m_startEditLabel->setObjectName(QStringLiteral("startEditLabel"));
    m_startEditLabel->setAlignment(Qt::AlignCenter);
    m_startEditLabel->setAttribute(Qt::WA_TransparentForMouseEvents);

    m_keyboardBar = DiaryKeyboardRoom::addBar(this, [this] { dismissKeyBoard(); });
}

QWidget* WriteDiaryViewController::addPanel(const QString& title, int count, int perRow, const QSizeF& buttonSize,
                                            const std::function<QString(int)>& imageName,
                                            const std::function<void(int)>& chosen)
{
    QWidget* panel = CommonHelp::createViewWithFrame(QRectF(0, 69, 320, 185), QColor(242, 242, 242), this);
    auto* head = CommonHelp::createImageViewWithFrame(QRectF(0, 0, 320, 30), QString(), panel);
    head->setImage(DiaryImages::luminosity(QStringLiteral("moodDiary_moodOrWeatherBackViewHead.png")));
    head->setContentMode(ImageView::ContentMode::ScaleToFill);
    QLabel* titleLabel = CommonHelp::createLabelWithFrame(QRectF(0, 0, 320, 30), title, Qt::white, AppFont::font(17), panel);
    titleLabel->setAlignment(Qt::AlignCenter);
    const int rows = (count + perRow - 1) / perRow;
    const qreal columnWidth = 320.0 / perRow;
    const qreal rowHeight = 155.0 / rows;
    for (int n = 1; n <= count; ++n) {
        const int row = (n - 1) / perRow;
        const int column = (n - 1) % perRow;
        const QRectF frame(column * columnWidth + (columnWidth - buttonSize.width()) / 2,
                           30 + row * rowHeight + (rowHeight - buttonSize.height()) / 2, buttonSize.width(),
                           buttonSize.height());
        Button* button = CommonHelp::createButtonWithFrameAndImageName(frame, QString(), [chosen, n] { chosen(n); }, this, panel);
        button->setObjectName(QStringLiteral("choice_%1").arg(n));
        button->setImage(DiaryImages::plain(imageName(n)));
        button->setImageContentMode(ImageView::ContentMode::AspectFit);
    }
    panel->show();
    panel->raise();
    return panel;
}

void WriteDiaryViewController::closePanels()
{
    delete m_moodPanel;
    delete m_weatherPanel;
}

void WriteDiaryViewController::chooseMood()
{
    const bool wasOpen = m_moodPanel;
    closePanels();
    if (wasOpen)
        return;
    m_moodPanel = addPanel(QStringLiteral("心情"), 10, 5, QSizeF(30, 30), &DiaryImages::moodImageName, [this](int mood) {
        closePanels();
        m_moodType = QString::number(mood);
        m_choiceBar->cell(0)->setImage(DiaryImages::plain(DiaryImages::moodImageName(mood)));
    });
    m_moodPanel->setObjectName(QStringLiteral("moodPanel"));
}

void WriteDiaryViewController::chooseWeather()
{
    const bool wasOpen = m_weatherPanel;
    closePanels();
    if (wasOpen)
        return;
    m_weatherPanel = addPanel(QStringLiteral("天气"), 8, 4, QSizeF(50, 44), &DiaryImages::weatherImageName, [this](int weather) {
        closePanels();
        m_weatherChosen = true;
        setWeather(weather);
    });
    m_weatherPanel->setObjectName(QStringLiteral("weatherPanel"));
}

void WriteDiaryViewController::setWeather(int weather)
{
    m_weatherType = QString::number(weather);
    m_choiceBar->cell(1)->setImage(DiaryImages::plain(DiaryImages::weatherImageName(weather)));
}

void WriteDiaryViewController::relateMeasurementData()
{
    const QVariantMap user = QuenvarUserDefault::GetCurrentUserInfo();
    const QVariantMap newest = DBData().findTheLastData(user.value(QStringLiteral("id")).toString(), 1);
    const std::optional<QVariantMap> measurement = newest.isEmpty() ? std::nullopt : std::optional<QVariantMap>(newest);
    Button* cell = m_choiceBar->cell(2);
    const MeasurementLink link = MeasurementLink::decide(
        measurement, user.value(QStringLiteral("usertype")).toString() == QLatin1String("3"), cell->isSelectedState());
    switch (link.action) {
    case MeasurementLink::Action::Refuse:
        // A refused tap leaves the link as the cell shows it.
        CommonHelp::alertWithMessage(link.message);
        return;
    case MeasurementLink::Action::Unlink:
        m_measurementId = link.measurementId;
        cell->setSelectedState(false);
        cell->setImage(DiaryImages::plain(QStringLiteral("moodDiary_unRelated.png")));
        return;
    case MeasurementLink::Action::Link:
        m_measurementId = link.measurementId;
        cell->setSelectedState(true);
        cell->setImage(DiaryImages::tinted(QStringLiteral("moodDiary_related.png")));
        return;
    }
}

void WriteDiaryViewController::uploadDiary()
{
    m_isUpload = !m_isUpload;
    m_choiceBar->cell(3)->setImage(m_isUpload ? DiaryImages::tinted(QStringLiteral("moodDiary_upload.png"))
                                              : DiaryImages::plain(QStringLiteral("moodDiary_unUpload.png")));
}

void WriteDiaryViewController::textViewDidBeginEditing(TextView*)
{
    delete m_startEditLogo;
    delete m_startEditLabel;
    closePanels();
    if (m_textBack->y() != 0)
        setEditingLayout(true);
}

void WriteDiaryViewController::dismissKeyBoard()
{
    m_textView->clearFocus();
    setFocusPolicy(Qt::StrongFocus);
    setFocus();
    setEditingLayout(false);
}

void WriteDiaryViewController::setEditingLayout(bool editing)
{
    const int textHeight = ScreenProfile::height() - 149 - (editing ? kTextShrink : 0);
    DiaryKeyboardRoom::arrange(editing, m_choiceBar, m_textBack, ScreenProfile::height() - 149, m_textView, textHeight,
                               m_keyboardBar);
}

void WriteDiaryViewController::back()
{
    if (m_textView->text().isEmpty() || m_kept) {
        if (navigationController())
            navigationController()->popViewController(true);
        return;
    }
    QPointer<WriteDiaryViewController> self(this);
    auto* alert = new AlertView(QStringLiteral("警告"), QStringLiteral("您确定要放弃本次编写的心情日记吗？"), QStringLiteral("取消"),
                                {QStringLiteral("确定")}, [self](int index) {
                                    if (self && index == 1 && self->navigationController())
                                        self->navigationController()->popViewController(true);
                                });
    alert->closeWith(this);
    alert->show();
}

void WriteDiaryViewController::keepDiary()
{
    const QString content = m_textView->text();
    if (content.isEmpty()) {
        CommonHelp::alertWithMessage(QStringLiteral("日记的信息不能为空！"));
        return;
    }
    const QString uid = QuenvarUserDefault::GetCurrentUserInfo().value(QStringLiteral("serverID")).toString();
    if (MoodDiarySyncFlags::isBusy(uid)) {
        CommonHelp::alertWithMessage(QStringLiteral("历史日记正在下载中，请稍后再试！"));
        return;
    }
    QVariantMap entry{
        {QStringLiteral("user_id"), QuenvarUserDefault::GetCurrentUser().value(QStringLiteral("serverID")).toString()},
        {QStringLiteral("measurement_id"), m_measurementId},
        {QStringLiteral("weather_type"), m_weatherType},
        {QStringLiteral("mood_type"), m_moodType},
        {QStringLiteral("content"), content},
        {QStringLiteral("local_created_at"), Clock::now().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))},
    };
    if (!m_isUpload) {
        entry.insert(QStringLiteral("diary_id"), QStringLiteral("-1"));
        save(entry);
        return;
    }
    upload(entry);
}

void WriteDiaryViewController::save(const QVariantMap& entry)
{
    if (!MoodDiaryManager::forCurrentUser().saveSingleMoodDiary(entry)) {
        CommonHelp::alertWithMessage(QStringLiteral("保存失败！"));
        return;
    }
    if (navigationController())
        navigationController()->popViewController(true);
}

void WriteDiaryViewController::upload(const QVariantMap& entry)
{
    if (!m_request.beginIfReachable())
        return;
    // "保存" keeps the entry: it is on the phone before it goes out, marked as sent, so that an
    // app ended before the answer finds it again and the next download settles it. The answer
    // finishes it whether or not the screen is still there; leaving does not take the save back.
    const MoodDiaryManager diaries = MoodDiaryManager::forCurrentUser();
    QVariantMap kept = entry;
    kept.insert(QStringLiteral("diary_id"), QStringLiteral("-1"));
    kept.insert(MoodDiaryManager::sentKey(), QStringLiteral("1"));
    if (!diaries.saveSingleMoodDiary(kept)) {
        m_request.end();
        CommonHelp::alertWithMessage(QStringLiteral("保存失败！"));
        return;
    }
    m_kept = true;
    KillPoint::reach("diary-upload-kept");
    const QVariantMap payload{{QStringLiteral("diaries"), QVariantList{QVariant(entry)}}};
    const QString createdAt = MoodDiaryEntry::createdAt(entry);
    QuenvarClient::sharedClient()->uploadDiary(
        payload, ServerChange<bool>::completion(
                     this,
                     [diaries, entry](const QVariant& result) {
                         const QVariantMap uploaded = MoodDiaryEntry::withServerId(entry, result);
                         // Without a server id it stays not uploaded, as a save without upload would.
                         return MoodDiaryEntry::isUploaded(uploaded) ? diaries.keepSentAsUploaded(uploaded)
                                                                     : diaries.replaceNotUploadedEntry(uploaded);
                     },
                     [this, diaries, createdAt](const std::optional<bool>& saved, const std::optional<ClientError>& error) {
                         m_request.end();
                         if (error) {
                             // Not uploaded: the screen still holds everything, the diary nothing.
                             diaries.deleteNotUploadedEntry(createdAt);
                             m_kept = false;
                             RequestFailure::handle(this, error);
                             return;
                         }
                         if (!*saved) {
                             CommonHelp::alertWithMessage(QStringLiteral("保存失败！"));
                             return;
                         }
                         if (navigationController())
                             navigationController()->popViewController(true);
                     },
                     // The screen has gone with its text: the entry stays in the diary, not uploaded.
                     DiarySentChange::whenGone(diaries, createdAt)));
}
