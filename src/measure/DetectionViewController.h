#pragma once

#include "measure/LastReadingOnAppearance.h"
#include "measure/ReadingIntakeHost.h"
#include "measure/SavedDataChooserPanel.h"
#include "measure/ShortcutRules.h"
#include "measure/WeighingState.h"
#include "scale/rules/BLEAPI.h"
#include "scale/rules/BLEAPIDelegate.h"
#include "ui/QuenvarBaseViewController.h"
#include "ui/ShareViewDelegate.h"

#include <QColor>
#include <QPointer>

#include <memory>
#include <optional>

class ClientError;
class MeasuringScreenIntake;
class ResultCircleView;
class DevicePrompt;
#include "platform/kit/FittingLabel.h"
#include "platform/kit/ImageView.h"
#include <QLabel>
class QTimer;
class ReadingIntake;
class ReachableExplainView;
class Button;
class LoadAnimationView;
class QGraphicsOpacityEffect;
#include "measure/BoundScaleStripView.h"


// The measuring screen, the first tab. It is the scale link's listener: every reading and link
// event of the connected scale goes to the intake, which asks the screen for what it shows (the
// waiting sign, the stored-readings cover and chooser, the baby prompts) and for the saving.
class DetectionViewController : public QuenvarBaseViewController,
                                public BLEAPIDelegate,
                                public ReadingIntakeHost,
                                public ShareViewDelegate
{
    Q_OBJECT
public:
    // The shared link unless a test passes its own.
    explicit DetectionViewController(BLEAPI* ble = nullptr, QWidget* parent = nullptr);
    ~DetectionViewController() override;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    // BLEAPIDelegate.
    void GetBLEData(const std::optional<QStringList>& data, int type) override;
    void GetBLEData20(const std::optional<QStringList>& data, int type) override;
    void getBLEData12(const QStringList& data, int type) override;
    void getBLEData12New(const QStringList& data, int type) override;
    void notifyDiscoverDeviceWithBindedFlag(int flag) override;

    BLEAPI* ble() const { return m_ble; }
    WeighingState& weighingState() { return m_state; }
    ReadingIntake* intake() const { return m_intake; }

    // Stops the waiting animation and asks the link to connect to the chosen scale.
    void TryToConnectBLE();

    // The latest reading, shown each time the screen comes into view.
    void getTheLastWeight();
    const LastReadingOnAppearance& lastReadingShown() const { return m_lastReading; }
    // What the rings and the ranking line were last asked to show (drawn by the screen's rings).
    const RingRefresh& ringsShown() const { return m_rings; }
    const RankingText& rankingShown() const { return m_ranking; }
    ResultCircleView* resultCircle() const { return m_resultCircle; }
    DevicePrompt* devicePrompt() const { return m_prompt.get(); }
    Button* devicePromptBar() const { return m_promptBar; }
    // The manual-entry shortcut; a visitor cannot enter a weighing by hand.
    void pushToManualEntry();
    static void setManualEntryScreenFactory(std::function<ViewController*()> factory);
    // The estimate signs open the page that explains estimated values; they show for a newest
    // measurement of a scale that estimates (type 3) or typed in by hand (-1).
    void pushToHealthyScaleExplain();
    void judgeIfShowHealthyScaleExplainSign();

    // ReadingIntakeHost.
    void setupInitialWeight() override;
    void removeani() override;
    void messageWhenGettingSavedData() override;
    void messageForHaveSavedTheOnlyOne() override;
    bool hasChooseSavedDataBackView() const override { return !m_chooseSavedDataBackView.isNull(); }
    void removeChooseSavedDataBackView() override;
    void showChooseSavedDataViewWithOnlyOneDataFlag(bool onlyOne) override;
    void showBluetoothOffSign(bool off) override;
    void showBabyPrompt(BabyPrompt prompt) override;
    void playBabyFirstStepSound() override;
    void playVoiceWhenMeasureDownWithWeight(double weight, double lastWeight) override;
    void alertWithMessage(const QString& message) override;
    QVariantMap getCurrentUserInfo() override;
    bool isValidData(const QStringList& values, const QVariantMap& userInfo) override;
    bool savaMeasuremrnt(const QStringList& values, const std::optional<QDateTime>& saveDate,
                         const QVariantMap& userInfo, bool needPlayVoice) override;
    void syncMeasurement() override;

    // Upload, downloads and the rings after saving (DetectionViewControllerSaving.cpp).
    void PostMToServer(const QVariantList& records);
    void uodateMeasurement(const QVariantMap& user, bool needPlayVoice);
    void uodateMeasurementFirst(const QString& userId);
    void TheLastDataFromServer();
    void checkTheChartDataFromDoc();
    QString getUserID();

    // Navigation bar: the shown user's name and head image, which opens the profile form.
    QLabel* nameLabel() const { return _name_lable; }
    ImageView* headPortraitImageView() const { return _headPortraitImageView; }
    void headProtraitClick();
    // A tap on the score opens the analysis report of the newest measurement, after its checks.
    void tapScore();
    // A stored QQ sign-in that has expired shows a banner for 3 s.
    void checkQQLoginExpiration();
    QLabel* expirationLabel() const { return _expirationLabel; }
    // The no-network sign and its explanations; a returning network uploads what is pending.
    void updateInterfaceWithReachability(bool reachable);
    void showReachableExplainView();
    void showBLEExplainView();
    ImageView* reachableSign() const { return _isReachableImageView; }
    ImageView* bluetoothOffSign() const { return _isBLEOnImageView; }
    // The bound-scale strip: pick the scale to connect to, add one, or get help.
    void setDevicesView();
    BoundScaleStripView* devicesView() const { return m_devicesView; }
    // A baby's clothes, trousers and shoes weights in place of the value views; a tap edits them.
    QList<Button*> babyClothesButtons() const;
    void changeBabyClothesAndShoesWeight();

    // Plan or diary request under way: the score tap and a second request wait.
    bool shortcutRequestInFlight() const { return _hasClickOneShortCutButton; }

    // The shortcut logo and its fan: share, 21-day plan, diet and sports diary, manual entry
    // (DetectionViewControllerShortcuts.cpp).
    void shortCutLogoClick();
    Button* shortCutLogoButton() const { return _shortCutLogoButton; }
    bool fanOpen() const { return _hasClickCutLogoButton; }
    // Share, plan, diary, manual entry; empty while the fan is closed.
    QList<Button*> shortcutButtons() const;
    void share();
    void shareTo(int target) override;
    // The screen as the share targets get it: the navigation stack without its bottom 44 points,
    // with the white logo at the top right.
    QImage cutScreenView();
    void pushToFitnessMethod();
    void pushToDietAndSport();
    // Asks the server whether the plan shortcut should flash.
    void IsNeedFlash();
    bool logoFlashing() const;
    bool planShortcutBlinking() const;

    // The dimming layer over the window that carries the stored-readings cover and chooser.
    QWidget* chooseSavedDataBackView() const { return m_chooseSavedDataBackView; }
    SavedDataChooserPanel* chooserPanel() const { return m_chooserPanel; }

private:
    void buildIntakeViews();
    // The rings and score for what m_rings holds, drawn at once or growing.
    void drawRings(bool animated);
    void buildPromptBar();
    void showValueViews(bool baby);
    // The status and ranking lines for what m_ranking holds.
    void showRankingLines();
    void showPrompt();
    void tintPromptBar(const QColor& theme);
    void tapPromptBar();
    // What each appearance starts: the scale link, the requests to the server and the push
    // service, and the resend.
    void startAppearanceRequests();
    void showCurrentDevices();
    void sessionKicked();
    // Appearance pieces (DetectionViewControllerAppearance.cpp).
    void addisReachableView();
    void addisBLEView();
    void setNavigationbarItem();
    void refreshTheme();
    void showNameLabel();
    void setheadPortraitImageView();
    void hideNavigationBarPieces();
    void downloadCurrentAllMoodDiaries();
    void presentBabyExplanationOnce(bool baby);
    void dismissReachableView();
    void addShortCutLogoButton();
    void closeFanAtOnce();
    void FlashAnimation();
    void stopLogoFlashing();
    // The reply of a plan or diary request ends the wait shown on its shortcut.
    void endShortcutRequest();
    void showShortcutIndicator(const QPointF& centre);
    // A plan or diary shortcut: alerts when its gate says so; true, with the wait shown at
    // `centre`, when it may ask the server.
    bool beginShortcut(const ShortcutRules::Decision& gate, const QPointF& centre);
    // Its reply: a taken-over session signs out and any other error shows; true when the reply
    // can be used.
    bool shortcutReplyUsable(const std::optional<ClientError>& error);
    void addBabyPatternThreeImageView();
    void refreshBabyClothesTitles();
    void addBabyStandardLabelsOnBabyStandardBackView();
    void showBabyStandardPanel(bool shown);

    QPointer<BLEAPI> m_ble;
    WeighingState m_state;
    std::unique_ptr<MeasuringScreenIntake> m_screenIntake;
    ReadingIntake* m_intake;

    LastReadingOnAppearance m_lastReading;
    RingRefresh m_rings;
    RankingText m_ranking;
    bool m_waiting = false;
    // Between viewWillAppear and viewWillDisappear.
    bool m_inSight = false;
    bool m_babyWeighing = false;
    QPointer<QWidget> m_chooseSavedDataBackView;
    QPointer<SavedDataChooserPanel> m_chooserPanel;
    ImageView* m_waitingSign = nullptr;
    bool m_waitingArcPending = false;
    ResultCircleView* m_resultCircle = nullptr;
    // Weight, water, fat rate: value, name and arrow of each circle under the rings.
    QLabel* m_valueLabels[3] = {};
    QLabel* m_nameLabels[3] = {};
    ImageView* m_arrows[3] = {};
    ImageView* _isBLEOnImageView = nullptr;
    // The theme colour the no-network and Bluetooth-off signs were last tinted in.
    QColor m_signsTint;
    std::unique_ptr<DevicePrompt> m_prompt;
    Button* m_promptBar = nullptr;
    QLabel* m_promptText = nullptr;
    Button* m_promptClose = nullptr;
    QLabel* _rankingLabelUp = nullptr;
    FittingLabel* _rankingLabel = nullptr;
    QLabel* _rankingLabelDown = nullptr;
    QLabel* _rankingLabelDown2 = nullptr;
    QWidget* _babyStandardBackImageView = nullptr;
    ImageView* _isReachableImageView = nullptr;
    QPointer<ReachableExplainView> m_lastNetworkExplanation;
    QPointer<QLabel> _name_lable;
    QPointer<ImageView> _headPortraitImageView;
    QPointer<QLabel> _expirationLabel;
    bool _hasClickOneShortCutButton = false;
    QPointer<BoundScaleStripView> m_devicesView;
    Button* _shortCutLogoButton = nullptr;
    QPointer<Button> _shareButton, _fitnessMethodButton, _dietAndSportButton, _manualEntryButton;
    bool _hasClickCutLogoButton = false;
    bool isFlashing = false;
    QTimer* m_logoFrames = nullptr;
    int m_logoFrame = 0;
    QPointer<LoadAnimationView> m_shortcutIndicator;
    Button* m_babyClothesButtons[3] = {};
    Button* m_healthyScaleSigns[2] = {};
    QLabel* m_babyStandardHeaders[3] = {};
};
