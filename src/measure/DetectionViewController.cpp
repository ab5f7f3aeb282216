#include "measure/DetectionViewController.h"

#include "api/QuenvarClient.h"
#include "body/CommonHelpBaby.h"
#include "body/CommonHelpBody.h"
#include "measure/BabyFigureView.h"
#include "measure/BoundScaleStripLayout.h"
#include "measure/CurrentUser.h"
#include "measure/DevicePrompt.h"
#include "measure/HealthyScalesIndexExplainViewController.h"
#include "measure/ManualEntryViewController.h"
#include "measure/MeasuringScreenIntake.h"
#include "measure/MoodDiaryDownload.h"
#include "measure/PromptTimers.h"
#include "measure/RankingCase.h"
#include "measure/ReadingIntake.h"
#include "measure/ReadingValidation.h"
#include "measure/ResultCircleView.h"
#include "measure/SavedDataChoice.h"
#include "measure/SavedDataChooserPanel.h"
#include "measure/ValueTexts.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/NumberText.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/kit/AlertView.h"
#include "platform/kit/Button.h"
#include "platform/kit/ImageView.h"
#include "platform/kit/NavigationController.h"
#include "platform/kit/ScreenProfile.h"
#include "platform/kit/SiblingOrder.h"
#include "platform/kit/SoundPlayer.h"
#include "platform/kit/TopLayer.h"
#include "platform/kit/ViewAnimation.h"
#include "platform/sdk/PushClient.h"
#include "scale/rules/CommonHelpScale.h"
#include "store/DBUser.h"
#include "store/QuenvarUserDefault.h"
#include "ui/AppContext.h"
#include "ui/AppFont.h"
#include "ui/CommonHelp.h"
#include "ui/Destinations.h"
#include "ui/FirstPaint.h"
#include "ui/ImageLibrary.h"
#include "ui/Localizable.h"
#include "ui/SignInScreenRoute.h"
#include "ui/ThemeColor.h"

#include <QFontMetricsF>
#include <QLabel>
#include <QPainter>
#include <QPalette>
#include <QTimer>

#include <utility>

namespace {
const QString kSynchronising = QStringLiteral("数据正在同步中。。。");

// A theme-coloured arc over the big circle, spun while the scale weighs.
QImage waitingArc(int side)
{
    QImage arc(QSize(side, side) * 2, QImage::Format_ARGB32_Premultiplied);
    arc.setDevicePixelRatio(2);
    arc.fill(Qt::transparent);
    QPainter painter(&arc);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(ThemeColor::gloablTextColor(), 4, Qt::SolidLine, Qt::RoundCap));
    painter.drawArc(QRectF(3, 3, side - 6, side - 6), 90 * 16, -100 * 16);
    return arc;
}

QString text(const char* key)
{
    return Localizable::text(QString::fromLatin1(key));
}
} // namespace

DetectionViewController::DetectionViewController(BLEAPI* ble, QWidget* parent)
    : QuenvarBaseViewController(parent), m_ble(ble ? ble : BLEAPI::defaultBLEAPI())
{
    setObjectName(QStringLiteral("DetectionViewController"));
    setTitle(QStringLiteral("体检"));
    m_state._ble = m_ble;

    QPointer<DetectionViewController> self(this);
    MeasuringScreenIntake::Screen screen;
    screen.alert = [](const QString& message) { CommonHelp::alertWithMessage(message); };
    screen.showRings = [self](const RingRefresh& rings, bool needPlayVoice) {
        if (!self)
            return;
        self->m_rings = rings;
        if (needPlayVoice)
            self->playVoiceWhenMeasureDownWithWeight(rings.weight, rings.lastWeight);
        self->drawRings(true);
    };
    screen.showRanking = [self](const RankingText& ranking) {
        if (!self)
            return;
        self->m_ranking = ranking;
        self->showRankingLines();
    };
    screen.sessionKicked = [self] {
        if (self)
            self->sessionKicked();
    };
    m_screenIntake = std::make_unique<MeasuringScreenIntake>(m_state, AppContext::healthStore(), screen);

    m_intake = new ReadingIntake(m_state, *this, this);
    m_ble->setBleapiDelegate(this);
}

DetectionViewController::~DetectionViewController()
{
    if (m_ble && m_ble->bleapiDelegate() == this)
        m_ble->setBleapiDelegate(nullptr);
    if (m_chooseSavedDataBackView)
        delete m_chooseSavedDataBackView;
}

void DetectionViewController::viewDidLoad()
{
    QuenvarBaseViewController::viewDidLoad();
    // A palette, not a style sheet: a style sheet here would route every view built on this tab
    // through the style-sheet style.
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);
    m_state.resetOnLoad();
    m_state._isBLEOn = !BLEAPI::bluetoothLastFoundOff();
    // Its queue opens and writes the health store: on a worker that need not compete with the
    // first paint.
    FirstPaint::after(this, [this] { m_screenIntake->requestHealthAuthorization(); });
    setNavigationbarItem();
    buildIntakeViews();
    addisReachableView();
    addisBLEView();
    addShortCutLogoButton();
    if (m_promptBar)
        m_promptBar->raise();
    // With a network the appearance that follows resends what is pending; only its absence shows.
    if (!QuenvarClient::isReachable())
        updateInterfaceWithReachability(false);
}

void DetectionViewController::buildIntakeViews()
{
    m_resultCircle = new ResultCircleView(ScreenProfile::isFourInch(), this);
    m_resultCircle->lower();
    m_resultCircle->show();
    connect(m_resultCircle, &ResultCircleView::scoreTapped, this, &DetectionViewController::tapScore);

    // Over the big circle: a theme-coloured arc that spins while the scale weighs.
    const bool fourInch = ScreenProfile::isFourInch();
    const double side = fourInch ? 193 : 165;
    const QRectF circle((320 - side) / 2, fourInch ? 0.05 * 568 : 0.03 * 480, side, side);
    // The spinning arc is drawn in the theme's colour once the scale first weighs: the launch
    // need not.
    m_waitingSign = CommonHelp::createImageViewWithFrame(circle, QString(), this);
    m_waitingArcPending = true;
    m_waitingSign->setObjectName(QStringLiteral("waitingSign"));
    m_waitingSign->hide();

    const QFont font = AppFont::font(13);
    const QColor theme = ThemeColor::gloablTextColor();
    auto promptLine = [&](const char* name, qreal y) {
        QLabel* label = CommonHelp::createLabelWithFrame(QRectF(40, y, 320, 30), QString(), theme, font, this);
        label->setObjectName(QString::fromLatin1(name));
        label->hide();
        return label;
    };
    const bool tall = ScreenProfile::isFourInch();
    _rankingLabelUp = promptLine("rankingLabelUp", tall ? 0.60 * 568 : 0.58 * 480);
    _rankingLabel = CommonHelp::createFittingLabelWithFrame(QRectF(40, tall ? 0.63 * 568 : 0.61 * 480, 320, 30),
                                                            QString(), theme, font, this);
    _rankingLabel->setObjectName(QStringLiteral("rankingLabel"));
    _rankingLabel->hide();
    _rankingLabelDown = promptLine("rankingLabelDown", tall ? 0.66 * 568 : 0.64 * 480);
    _rankingLabelDown2 = promptLine("rankingLabelDown2", tall ? 0.72 * 568 : 0.70 * 480);

    _babyStandardBackImageView = CommonHelp::createViewWithFrame(QRectF(20, tall ? 0.62 * 568 : 0.60 * 480, 280, 80),
                                                                 Qt::transparent, this);
    _babyStandardBackImageView->setObjectName(QStringLiteral("babyStandardBackImageView"));
    _babyStandardBackImageView->hide();

    buildPromptBar();
}

void DetectionViewController::buildPromptBar()
{
    m_prompt = std::make_unique<DevicePrompt>(std::make_unique<QtPromptTimers>());
    m_prompt->changed = [this] { showPrompt(); };
    // Just above the top of the screen while hidden.
    m_promptBar = new Button(this);
    m_promptBar->setObjectName(QStringLiteral("isSelectedDeviceView"));
    m_promptBar->setFocusPolicy(Qt::NoFocus);
    m_promptBar->setGeometry(0, -30, 320, 30);
    tintPromptBar(ThemeColor::gloablTextColor());
    m_promptText = CommonHelp::createLabelWithFrame(QRectF(5, 0, 285, 27), QString(), Qt::white, AppFont::font(13), m_promptBar);
    m_promptText->setObjectName(QStringLiteral("isSelectedDeviceTotast"));
    m_promptText->setAttribute(Qt::WA_TransparentForMouseEvents);
    // Its own colour: on a button the label would take the button's text colour, and a style
    // sheet would send the whole tab through Qt's style-sheet style.
    m_promptText->setForegroundRole(QPalette::WindowText);
    m_promptClose = new Button(m_promptBar);
    m_promptClose->setObjectName(QStringLiteral("manualDismissIsSelectedDeviceView"));
    m_promptClose->setFocusPolicy(Qt::NoFocus);
    m_promptClose->setTitle(QStringLiteral("✕"));
    m_promptClose->setTitleColor(Qt::white);
    m_promptClose->setTitleFont(AppFont::font(15));
    m_promptClose->setGeometry(260, 0, 60, 30);
    m_promptClose->hide();
    connect(m_promptClose, &Button::clicked, this, [this] { m_prompt->close(); });
    connect(m_promptBar, &Button::clicked, this, &DetectionViewController::tapPromptBar);
    m_promptBar->show();
}

// The theme colour at half strength, as the bar's whole look is drawn at alpha 0.5.
void DetectionViewController::tintPromptBar(const QColor& theme)
{
    QColor fill = theme;
    fill.setAlpha(128);
    m_promptBar->setBackgroundColor(fill);
}

void DetectionViewController::showPrompt()
{
    m_promptText->setText(m_prompt->text());
    m_promptClose->setVisible(m_prompt->closeButtonShown());
    m_promptBar->move(0, m_prompt->shown() ? 0 : -30);
    if (!m_prompt->shown())
        return;
    m_promptBar->raise();
    // A fan the user opened stays where his finger goes: a prompt sliding in meanwhile passes
    // under its buttons.
    for (Button* button : shortcutButtons())
        button->raise();
}

void DetectionViewController::tapPromptBar()
{
    const DevicePrompt::TapAction action = m_prompt->tap();
    if (action == DevicePrompt::TapAction::OpenStrip) {
        setDevicesView();
        return;
    }
    if (action != DevicePrompt::TapAction::OpenBindPage || !navigationController())
        return;
    navigationController()->pushViewController(Destinations::bindDevicePage.make(2), true);
}

void DetectionViewController::showCurrentDevices()
{
    QString name;
    if (const std::optional<QVariantMap> selected = CommonHelp::getSelectedDeviceAllowedToConnect())
        name = BoundScaleStripLayout::title(*selected);
    m_prompt->showCurrentDevice(m_state._isBLEOn, name);
}

void DetectionViewController::viewWillAppear(bool animated)
{
    QuenvarBaseViewController::viewWillAppear(animated);
    // The bind page hides the bar, and every way back from it (bound, "not now", back) comes here.
    if (NavigationController* navigation = navigationController())
        navigation->setNavigationBarHidden(false);
    m_ble->setBleapiDelegate(this);
    m_ble->setCurrentView(true);
    const bool baby = NumberText::intValue(QuenvarUserDefault::GetCurrentUserInfo().value(QStringLiteral("usertype"))) == 3;
    m_state.resetOnAppearance(baby, QuenvarUserDefault::IsVistorInfo());
    if (m_prompt) {
        if (!UserDefaults::standard().boolForKey(QStringLiteral("DoShowCurrentDevice")))
            showCurrentDevices();
        m_prompt->appeared(!QuenvarUserDefault::GetMACAdress().isEmpty(), m_state._isBLEOn);
    }
    isFlashing = false;
    stopLogoFlashing();
    refreshTheme();
    if (_hasClickCutLogoButton)
        closeFanAtOnce();
    getTheLastWeight();
    showNameLabel();
    setheadPortraitImageView();
    presentBabyExplanationOnce(baby);
    if (m_promptBar)
        m_promptBar->raise();
    checkQQLoginExpiration();
    m_inSight = true;
    // At launch the stored values show first; the scale link and the requests follow the first
    // painted window.
    FirstPaint::after(this, [this] { startAppearanceRequests(); });
}

void DetectionViewController::startAppearanceRequests()
{
    PushClient::setAlias(DBUser().getUserServerID(), [](int, const QSet<QString>&, const QString&) {});
    const QString uid =
        NumberText::integer(NumberText::intValue(QuenvarUserDefault::GetCurrentUser().value(QStringLiteral("serverID"))));
    if (MoodDiaryDownload::needed(uid))
        downloadCurrentAllMoodDiaries();
    m_screenIntake->viewWillAppear();
    // A tab opened before the launch's first paint: the screen is gone again and stays unlinked.
    if (m_inSight)
        TryToConnectBLE();
    if (UserDefaults::standard().stringForKey(QStringLiteral("currentDayHasUploadedMeasurementDate")) != CommonHelp::getTodayDateStr())
        IsNeedFlash();
}

void DetectionViewController::viewWillDisappear(bool animated)
{
    QuenvarBaseViewController::viewWillDisappear(animated);
    m_inSight = false;
    if (m_resultCircle)
        m_resultCircle->stopCounting();
    if (m_prompt)
        m_prompt->disappeared();
    UserDefaults::standard().setBool(true, QStringLiteral("DoShowCurrentDevice"));
    UserDefaults::standard().synchronize();
    hideNavigationBarPieces();
    if (m_ble->bleapiDelegate() == this)
        m_ble->setBleapiDelegate(nullptr);
    m_state.stopModeTimers();
    m_ble->setCurrentView(false);
    m_ble->disconnectBLE();
    // The scale is let go before its farewell can reach the screen: the wait for someone to step
    // on ends here, or its arc would go on turning, unseen, until the screen shows again.
    removeani();
}

void DetectionViewController::TryToConnectBLE()
{
    removeani();
    m_ble->connectBLE();
}

void DetectionViewController::getTheLastWeight()
{
    m_lastReading = LastReadingOnAppearance::getTheLastWeight(m_state._dbData, WeighingState::lastFetchedServerID(),
                                                              QuenvarClient::isReachable());
    m_state._thelastMeasurement = m_lastReading.lastMeasurement;
    m_rings = m_lastReading.rings;
    if (m_lastReading.status) {
        m_ranking = *m_lastReading.status;
        showRankingLines();
    }
    drawRings(false);
}

void DetectionViewController::drawRings(bool animated)
{
    if (!m_resultCircle)
        return;
    // A visitor is never a baby.
    const bool baby = !QuenvarUserDefault::IsVistorInfo()
                      && NumberText::intValue(QuenvarUserDefault::GetCurrentUserInfo().value(QStringLiteral("usertype"))) == 3;
    ResultCircleView::Values v;
    v.baby = baby;
    v.babyWeight = m_rings.weight;
    if (!baby) {
        v.bmiScore = CommonHelp::getBMIScoreWithWeight(m_rings.weight, m_rings.height);
        v.weightScore = CommonHelp::getWeightScoreWithWeight(m_rings.weight, m_rings.height, m_rings.sex);
        v.fatRateScore = CommonHelp::getFatRateScoreWithFatRate(m_rings.fatRate, m_rings.sex);
        v.water = m_rings.water;
    }
    if (animated)
        m_resultCircle->showAnimated(v);
    else
        m_resultCircle->showStill(v);
    m_state._score = m_resultCircle->figure().score;
    showValueViews(baby);
    // A new reading's values grow into place, as the rings do.
    if (animated && !baby)
        for (QLabel* value : m_valueLabels)
            ViewAnimation::growText(value, 0.1, 2000);
}

void DetectionViewController::showRankingLines()
{
    if (!_rankingLabelUp)
        return;
    const QVariantMap info = QuenvarUserDefault::GetCurrentUserInfo();
    RankingCase::Input in;
    in.visitor = QuenvarUserDefault::IsVistorInfo();
    in.baby = !in.visitor && NumberText::intValue(info.value(QStringLiteral("usertype"))) == 3;
    // Only a baby's lines tell the month age.
    if (in.baby)
        in.monthAge = CommonHelp::getBabyMonthAgeWithBirthday(info.value(QStringLiteral("birthday")).toString(),
                                                              CommonHelp::getTodayDateStr());
    in.reachable = QuenvarClient::isReachable();
    in.type = m_ranking.type;
    in.age = m_ranking.age;
    in.fatRate = m_ranking.fatRate;
    in.ranking = m_ranking.ranking;
    const QVariantMap newest =
        m_state._dbData.findTheLastData(QuenvarUserDefault::GetCurrentUser().value(QStringLiteral("id")).toString(), 1);
    in.hasStoredMeasurement = !newest.isEmpty();
    in.storedScaleType = NumberText::intValue(newest.value(QStringLiteral("scale_type")));
    in.hip = NumberText::intValue(info.value(QStringLiteral("hip")));
    in.screenScaleType = NumberText::intValue(m_state._scale_type);
    const RankingCase r = RankingCase::decide(in);

    const bool tall = ScreenProfile::isFourInch();
    const double headlineRow = tall ? 0.6 * 568 : 0.55 * 480;
    const double figureRow = tall ? 0.645 * 568 : 0.61 * 480;
    const double lineRows[2] = {tall ? 0.66 * 568 : 0.63 * 480, tall ? 0.72 * 568 : 0.69 * 480};
    showBabyStandardPanel(r.showBabyPanel);
    for (QLabel* label : std::initializer_list<QLabel*>{_rankingLabelUp, _rankingLabel, _rankingLabelDown, _rankingLabelDown2})
        label->setVisible(!r.hideStatusLabels);
    if (r.hideStatusLabels)
        return;
    _rankingLabelUp->setGeometry(0, int(headlineRow), 320, 30);
    _rankingLabelUp->setAlignment(Qt::AlignCenter);
    _rankingLabelUp->setFont(AppFont::font(22));
    if (!r.headline.isNull())
        _rankingLabelUp->setText(Localizable::text(r.headline));
    QLabel* lines[2] = {_rankingLabelDown, _rankingLabelDown2};
    const RankingCase::Line* caseLines[2] = {&r.line1, &r.line2};
    for (int i = 0; i < 2; ++i) {
        lines[i]->setFont(AppFont::font(r.lineFontSize));
        if (caseLines[i]->x >= 0)
            lines[i]->setGeometry(int(caseLines[i]->x), int(lineRows[i]), 320, 30);
        if (!caseLines[i]->text.isNull())
            lines[i]->setText(Localizable::text(caseLines[i]->text));
    }
    // Once set, the shrinking stays for the calls that follow.
    if (r.figureShrinks)
        _rankingLabel->setAdjustsFontSizeToFitWidth(true);
    if (r.figureTouched) {
        _rankingLabel->setText(r.figure);
        _rankingLabel->setFont(AppFont::font(40));
        _rankingLabel->setAlignment(Qt::AlignCenter);
        if (r.figureFrame == RankingCase::FigureFrame::Empty)
            _rankingLabel->setGeometry(170, int(figureRow), 80, 50);
        else if (r.figureFrame == RankingCase::FigureFrame::Percentage)
            _rankingLabel->setGeometry(150, int(figureRow - 5), 80, 50);
    }
}

void DetectionViewController::showValueViews(bool baby)
{
    const bool tall = ScreenProfile::isFourInch();
    const double valueY = tall ? 0.46 * 568 : 0.42 * 480;
    const double nameY = tall ? 0.5 * 568 : 0.465 * 480;
    const double arrowY = tall ? 0.52 * 568 - 1 : 0.487 * 480 - 1;
    const QColor colours[3] = {QColor(104, 196, 240), QColor(237, 200, 85), QColor(212, 103, 149)};
    const char* names[3] = {"weight", "DetectionViewController_water", "DetectionViewController_bodyfat"};
    const char* objectNames[3] = {"weightDataLabel", "waterDataLabel", "fatRateDataLabel"};
    const char* arrowPictures[3] = {"weight", "water", "fatRate"};
    const double c = (320 - 67) / 2.0;
    QFont systemFont;
    systemFont.setPixelSize(16);
    const ValueTexts texts = ValueTexts::make(m_rings.weight, m_rings.lastWeight, m_rings.water, m_rings.lastWater,
                                              m_rings.fatRate, m_rings.lastFatRate);
    const QString values[3] = {texts.weight, texts.water, texts.fatRate};
    const bool up[3] = {texts.weightUp, texts.waterUp, texts.fatRateUp};
    for (int i = 0; i < 3; ++i) {
        const double shift = (i - 1) * 110.0;
        if (!m_valueLabels[i]) {
            m_valueLabels[i] = CommonHelp::createLabelWithFrame(QRectF(c + 5 + shift, valueY, 60, 30), QString(),
                                                                colours[i], systemFont, this);
            m_valueLabels[i]->setObjectName(QString::fromLatin1(objectNames[i]));
            m_valueLabels[i]->setAlignment(Qt::AlignCenter);
            m_nameLabels[i] = CommonHelp::createLabelWithFrame(QRectF(c + 15 + shift, nameY, 60, 30),
                                                               text(names[i]), colours[i], AppFont::font(14), this);
            m_nameLabels[i]->lower();
            // Beside the name as drawn: a three-character name ("脂肪率") is wider than the
            // 32 points a two-character one takes.
            const qreal nameWidth = QFontMetricsF(m_nameLabels[i]->font()).horizontalAdvance(m_nameLabels[i]->text());
            m_arrows[i] = CommonHelp::createImageViewWithFrame(
                QRectF(c + 15 + shift + qMax<qreal>(32, nameWidth + 2), arrowY, 10, 10), QString(), this);
            m_arrows[i]->setObjectName(QStringLiteral("%1Arrow").arg(QLatin1String(arrowPictures[i])));
        }
        m_valueLabels[i]->setText(values[i]);
        m_arrows[i]->setImage(ImageLibrary::imageNamed(QStringLiteral("detection_Circle_%1_%2.png")
                                                           .arg(QLatin1String(arrowPictures[i]),
                                                                up[i] ? QLatin1String("up") : QLatin1String("down"))));
        // A baby's clothes weights take their place.
        for (QWidget* piece : std::initializer_list<QWidget*>{m_valueLabels[i], m_nameLabels[i], m_arrows[i]})
            piece->setVisible(!baby);
    }
    const double circleY = tall ? 0.44 * 568 : 0.4 * 480;
    for (int i = 0; i < 2; ++i) {
        if (!m_healthyScaleSigns[i]) {
            // Beside the water and the fat-rate circle: those values are estimates on some scales.
            Button* sign = CommonHelp::createButtonWithFrameAndImageName(
                QRectF(c + (i + 1) * 110.0 - 110 + 67 - 8, circleY - 5, 20, 20), QStringLiteral("detection_exclamationMark.png"),
                [this] { pushToHealthyScaleExplain(); }, this, this);
            sign->setObjectName(QStringLiteral("healthyScaleExplainSign%1").arg(i + 1));
            sign->setAdjustsImageWhenHighlighted(false);
            m_healthyScaleSigns[i] = sign;
        }
        m_healthyScaleSigns[i]->hide();
    }
    judgeIfShowHealthyScaleExplainSign();
    if (baby)
        addBabyPatternThreeImageView();
    else
        for (Button* button : babyClothesButtons())
            button->hide();
}

void DetectionViewController::judgeIfShowHealthyScaleExplainSign()
{
    const bool visitor = QuenvarUserDefault::IsVistorInfo();
    QVariantMap record;
    if (visitor) {
        record = QuenvarUserDefault::GetVistorData();
    } else if (const QVariantMap user = QuenvarUserDefault::GetCurrentUserInfo();
               NumberText::intValue(user.value(QStringLiteral("usertype"))) != 3) {
        record = m_state._dbData.findTheLastData(user.value(QStringLiteral("id")).toString(), 1);
    }
    // A baby, or nothing measured: the signs stay as they are.
    if (record.isEmpty())
        return;
    const int scaleType = NumberText::intValue(record.value(QStringLiteral("scale_type")));
    for (Button* sign : m_healthyScaleSigns)
        if (sign)
            sign->setVisible(scaleType == 3 || scaleType == -1);
    SiblingOrder::raiseTogether({m_healthyScaleSigns[0], m_healthyScaleSigns[1]});
}

namespace {
std::function<ViewController*()>& manualEntryFactory()
{
    static std::function<ViewController*()> factory;
    return factory;
}
} // namespace

void DetectionViewController::setManualEntryScreenFactory(std::function<ViewController*()> factory)
{
    manualEntryFactory() = std::move(factory);
}

void DetectionViewController::pushToManualEntry()
{
    if (QuenvarUserDefault::IsVistorInfo()) {
        CommonHelp::alertWithMessage(QStringLiteral("访客不能手动录入！"));
        return;
    }
    if (!navigationController())
        return;
    if (ViewController* entry = manualEntryFactory() ? manualEntryFactory()() : new ManualEntryViewController)
        navigationController()->pushViewController(entry, true);
}

void DetectionViewController::pushToHealthyScaleExplain()
{
    if (navigationController())
        navigationController()->pushViewController(new HealthyScalesIndexExplainViewController, true);
}

void DetectionViewController::GetBLEData(const std::optional<QStringList>& data, int type)
{
    m_intake->GetBLEData(data, type);
}

void DetectionViewController::GetBLEData20(const std::optional<QStringList>& data, int type)
{
    m_intake->GetBLEData20(data, type);
}

void DetectionViewController::getBLEData12(const QStringList& data, int type)
{
    m_intake->getBLEData12(data, type);
}

void DetectionViewController::getBLEData12New(const QStringList& data, int type)
{
    m_intake->getBLEData12New(data, type);
}

void DetectionViewController::notifyDiscoverDeviceWithBindedFlag(int flag)
{
    if (m_prompt)
        m_prompt->discovered(flag, m_waiting);
}

// ---------------------------------------------------------------------------------------------
// What the intake shows.

void DetectionViewController::setupInitialWeight()
{
    if (m_prompt)
        m_prompt->close();
    if (m_waiting)
        return;
    m_waiting = true;
    // The user type of the weighing: a visitor is never a baby.
    m_babyWeighing = !QuenvarUserDefault::IsVistorInfo()
                     && NumberText::intValue(QuenvarUserDefault::GetCurrentUserInfo().value(QStringLiteral("usertype"))) == 3;
    // Readied while the person still stands on the scale, so the result is heard without delay.
    if (ResultSound::mayPlay(m_babyWeighing))
        SoundPlayer::shared()->prepare();
    if (m_babyWeighing) {
        if (m_resultCircle)
            m_resultCircle->showBabyWeighing(true);
        return;
    }
    if (m_waitingSign) {
        if (std::exchange(m_waitingArcPending, false))
            m_waitingSign->setImage(waitingArc(m_waitingSign->width()));
        m_waitingSign->show();
        m_waitingSign->raise();
        CommonHelp::rotate360DegreeWithImageView(m_waitingSign);
    }
}

void DetectionViewController::removeani()
{
    m_waiting = false;
    if (m_waitingSign) {
        m_waitingSign->removeAllAnimations();
        m_waitingSign->hide();
    }
    // The baby figure stays until the result replaces it; its feet stop swinging.
    if (m_resultCircle)
        m_resultCircle->babyFigure()->setShaking(false);
}

void DetectionViewController::messageWhenGettingSavedData()
{
    m_state._isGettingSvedData = true;
    if (m_chooseSavedDataBackView)
        return;
    auto* layer = new QWidget;
    layer->setObjectName(QStringLiteral("chooseSavedDataBackView"));
    if (!TopLayer::place(layer)) {
        layer->setParent(window());
        layer->setGeometry(window()->rect());
    }
    layer->setAttribute(Qt::WA_StyledBackground);
    layer->setStyleSheet(QStringLiteral("#chooseSavedDataBackView { background: rgba(50, 50, 50, 178); }"));
    QLabel* label = CommonHelp::createLabelWithFrame(QRectF(0, 0, layer->width(), layer->height()), kSynchronising,
                                                     Qt::white, AppFont::font(16), layer);
    label->setObjectName(QStringLiteral("synchronisingLabel"));
    label->setAlignment(Qt::AlignCenter);
    layer->show();
    layer->raise();
    m_chooseSavedDataBackView = layer;
}

void DetectionViewController::messageForHaveSavedTheOnlyOne()
{
    m_state._isGettingSvedData = false;
    if (m_prompt)
        m_prompt->savedForTheOnlyOne();
}

void DetectionViewController::removeChooseSavedDataBackView()
{
    // A tap inside the chooser may be what closes it: the layer goes once that tap is over.
    if (QWidget* layer = m_chooseSavedDataBackView) {
        layer->hide();
        layer->deleteLater();
    }
    m_chooseSavedDataBackView = nullptr;
    m_chooserPanel = nullptr;
}

void DetectionViewController::showChooseSavedDataViewWithOnlyOneDataFlag(bool onlyOne)
{
    m_state._isGettingSvedData = false;
    removeani();
    SavedDataChoice(m_state._allSavedData, m_state._selectedMeasurementDataIndexPaths).open(onlyOne);
    if (!m_chooseSavedDataBackView) {
        messageWhenGettingSavedData();
        m_state._isGettingSvedData = false;
        if (QLabel* label = m_chooseSavedDataBackView->findChild<QLabel*>(QStringLiteral("synchronisingLabel")))
            label->hide();
    }
    auto* panel = new SavedDataChooserPanel(m_state._allSavedData, m_state._selectedMeasurementDataIndexPaths,
                                            m_state._allUsersCloseWeight, m_chooseSavedDataBackView);
    QPointer<DetectionViewController> self(this);
    QPointer<SavedDataChooserPanel> shown(panel);
    panel->onChooseUser = [self, shown](int row) {
        if (!self)
            return;
        self->m_intake->chooseUserAtRow(row);
        if (shown)
            shown->reloadReadings();
    };
    panel->onExit = [self] {
        if (self)
            self->m_intake->exitAndDeleteMeasurementData();
    };
    panel->show();
    panel->raise();
    m_chooserPanel = panel;
}

void DetectionViewController::showBluetoothOffSign(bool off)
{
    if (_isBLEOnImageView)
        _isBLEOnImageView->setVisible(off);
}

void DetectionViewController::showBabyPrompt(BabyPrompt prompt)
{
    if (!_rankingLabelUp)
        return;
    const bool referenceViews = prompt == BabyPrompt::ReferenceViews;
    showBabyStandardPanel(referenceViews);
    for (QLabel* line : std::initializer_list<QLabel*>{_rankingLabelUp, _rankingLabel, _rankingLabelDown, _rankingLabelDown2})
        line->setVisible(!referenceViews);
    if (referenceViews)
        return;
    const bool tall = ScreenProfile::isFourInch();
    const qreal x = prompt == BabyPrompt::ThreeYearsOrMore ? 20 : 40;
    _rankingLabelDown->setGeometry(int(x), int(tall ? 0.66 * 568 : 0.64 * 480), 320, 30);
    _rankingLabelDown2->setGeometry(int(x), int(tall ? 0.72 * 568 : 0.70 * 480), 320, 30);
    _rankingLabelUp->setText(text("DetectionViewController_alertFromTelvi"));
    _rankingLabel->clear();
    switch (prompt) {
    case BabyPrompt::FirstStep:
        _rankingLabelDown->setText(text("DetectionViewController_babyScaleAgain"));
        _rankingLabelDown2->clear();
        break;
    case BabyPrompt::TooLight:
        _rankingLabelDown->setText(text("DetectionViewController_littleWeight"));
        _rankingLabelDown2->setText(text("DetectionViewController_scaleAgain"));
        break;
    case BabyPrompt::ThreeYearsOrMore:
        _rankingLabelDown->setText(text("DetectionViewController_babyHave3"));
        _rankingLabelDown2->setText(text("DetectionViewController_changeToNormalForBaby"));
        break;
    case BabyPrompt::ReferenceViews:
        break;
    }
}

// Without an audio device the player stays silent.
void DetectionViewController::playBabyFirstStepSound()
{
    SoundPlayer::shared()->play(QStringLiteral(":/sounds/weightingVoice_1.wav"));
}

void DetectionViewController::playVoiceWhenMeasureDownWithWeight(double weight, double lastWeight)
{
    const bool baby = !QuenvarUserDefault::IsVistorInfo()
                      && NumberText::intValue(QuenvarUserDefault::GetCurrentUserInfo().value(QStringLiteral("usertype"))) == 3;
    const QString name = ResultSound::nameFor(baby, weight, lastWeight);
    if (!name.isNull())
        SoundPlayer::shared()->play(QStringLiteral(":/sounds/") + name + QStringLiteral(".wav"));
}

void DetectionViewController::alertWithMessage(const QString& message)
{
    CommonHelp::alertWithMessage(message);
}

// ---------------------------------------------------------------------------------------------
// Validation and saving.

QVariantMap DetectionViewController::getCurrentUserInfo()
{
    return CurrentUser::getCurrentUserInfo();
}

bool DetectionViewController::isValidData(const QStringList& values, const QVariantMap& userInfo)
{
    const QVariantMap newest = m_state._dbData.findTheLastData(userInfo.value(QStringLiteral("id")).toString(), 1);
    switch (ReadingValidation::check(values, userInfo, newest, m_state._user_mode, Clock::today())) {
    case ReadingValidation::Verdict::SaveNow:
        return true;
    case ReadingValidation::Verdict::SaveWithChildNotice:
        (new AlertView(text("warm_alert"), text("DetectionViewController_noFatFor10"), QString(), {text("ok")}))->show();
        return true;
    case ReadingValidation::Verdict::AskToConfirm:
        break;
    }
    // The answer saves the reading it asked about, whatever was weighed meanwhile.
    QPointer<DetectionViewController> self(this);
    auto* alert = new AlertView(text("warm_alert"), text("DetectionViewController_doSaveData"), text("cancel"),
                                {text("ok")}, [self, values, userInfo](int index) {
                                    if (self && index == 1)
                                        self->savaMeasuremrnt(values, std::nullopt, userInfo, true);
                                });
    alert->setObjectName(QStringLiteral("dataValidityAlertView"));
    alert->show();
    return false;
}

bool DetectionViewController::savaMeasuremrnt(const QStringList& values, const std::optional<QDateTime>& saveDate,
                                              const QVariantMap& userInfo, bool needPlayVoice)
{
    return m_screenIntake->savaMeasuremrnt(values, saveDate, userInfo, needPlayVoice);
}

void DetectionViewController::syncMeasurement()
{
    m_screenIntake->syncMeasurement();
}

void DetectionViewController::sessionKicked()
{
    SignInScreenRoute::signOutAfterSessionKicked(this);
}

void DetectionViewController::showBabyStandardPanel(bool shown)
{
    if (shown)
        addBabyStandardLabelsOnBabyStandardBackView();
    _babyStandardBackImageView->setVisible(shown);
    for (QLabel* header : m_babyStandardHeaders)
        if (header)
            header->setVisible(shown);
}
