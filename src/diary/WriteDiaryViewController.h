#pragma once

#include "platform/kit/TextView.h"
#include "ui/QuenvarBaseViewController.h"
#include "ui/RequestGuard.h"

#include <QPointer>

class Button;
class DiaryChoiceBar;
class ImageView;
class LoadAnimationView;
class QLabel;
class WeatherLookup;

// The screen on which the user writes one new mood-diary entry: a mood, the day's weather
// (preselected from where the phone is), a link to the newest measurement, the text and whether
// it is uploaded at once. "保存" stores it on the phone, after the server took it when the upload
// toggle is on, and leaves the screen.
class WriteDiaryViewController : public QuenvarBaseViewController, public TextViewDelegate
{
    Q_OBJECT
public:
    static constexpr int maximumLength = 500;

    explicit WriteDiaryViewController(QWidget* parent = nullptr);
    ~WriteDiaryViewController() override;

    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;

    QString moodType() const { return m_moodType; }
    QString weatherType() const { return m_weatherType; }
    QString measurementId() const { return m_measurementId; }
    bool isUpload() const { return m_isUpload; }
    TextView* textView() const { return m_textView; }
    Button* saveButton() const { return m_saveButton; }
    DiaryChoiceBar* choiceBar() const { return m_choiceBar; }
    QWidget* moodPanel() const { return m_moodPanel; }
    QWidget* weatherPanel() const { return m_weatherPanel; }
    QWidget* guide() const { return m_guide; }
    bool isWeatherLookupDone() const;

    void keepDiary();
    void back();
    void chooseMood();
    void chooseWeather();
    void relateMeasurementData();
    void uploadDiary();
    void dismissKeyBoard();

    void textViewDidBeginEditing(TextView*) override;

private:
    void setNavigationbarItem();
    void addChoiceBar();
    void addGuide();
    void addDiaryTextView();
    QWidget* addPanel(const QString& title, int count, int perRow, const QSizeF& buttonSize,
                      const std::function<QString(int)>& imageName, const std::function<void(int)>& chosen);
    void closePanels();
    void setWeather(int weather);
    void setEditingLayout(bool editing);
    void save(const QVariantMap& entry);
    void upload(const QVariantMap& entry);

    QString m_moodType = QStringLiteral("1");
    QString m_weatherType = QStringLiteral("1");
    QString m_measurementId = QStringLiteral("0");
    bool m_isUpload = false;
    bool m_weatherChosen = false;
    // The entry is in the diary (its upload may still be out): back has nothing to discard.
    bool m_kept = false;
    int m_guideTaps = 0;

    DiaryChoiceBar* m_choiceBar = nullptr;
    Button* m_saveButton = nullptr;
    QPointer<QWidget> m_moodPanel;
    QPointer<QWidget> m_weatherPanel;
    QPointer<QWidget> m_guide;
    ImageView* m_guideImage = nullptr;
    QWidget* m_textBack = nullptr;
    TextView* m_textView = nullptr;
    QPointer<QWidget> m_startEditLogo;
    QPointer<QLabel> m_startEditLabel;
    QWidget* m_keyboardBar = nullptr;
    RequestGuard m_request{this, QRectF(130, 150, 60, 60)};
    WeatherLookup* m_weatherLookup = nullptr;
};
