#pragma once

#include "body/ProfilePickerRules.h"
#include "platform/kit/DatePicker.h"
#include "platform/kit/PickerView.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <optional>
#include <utility>

class DatePicker;
class QLabel;
class ViewController;

// The birthday, height and waist-hip overlays and the sex selector of the two profile forms
// (manual entry and visitor). The form owns one and reads the chosen values back from it; the
// members differ only in the date overlay's buttons, the height column and what is closed before
// an overlay opens.
class ProfileValuePickers : public QObject, private PickerViewDataSource, private PickerViewDelegate
{
    Q_OBJECT
public:
    struct AgeWarnings
    {
        QString title;
        QString underTen;
        QString underEighteen;
        QString button;
    };

    struct Member
    {
        // Titled red and blue buttons on the date overlay (manual entry); else picture buttons.
        bool titledDateButtons = false;
        std::function<ProfilePickerRules::HeightMember()> heightMember;
        // Runs before an overlay opens (the manual-entry form closes its keyboard).
        std::function<void()> beforeOpening;
        // The profile form editing a baby: the birthday opens at today, reaches three years
        // back and earns no age notice.
        std::function<bool()> babyBirthday;
        // Where the waist and hip wheels open; their default rows when not given.
        std::function<std::pair<int, int>()> ratioStartRows;
        // The alert a confirmed birthday of a child earns; the profile form's when not given.
        std::optional<AgeWarnings> ageWarnings;
        // The new QQ user's form: the date and height overlays close only through a titled
        // confirm, and the waist-hip overlay has titled cancel and confirm buttons.
        bool qqOverlayButtons = false;
        // The registration form: the date and height overlays close only through its confirm bar.
        bool confirmOnlyBar = false;
        QString heightUnit = ProfilePickerRules::heightUnit();
    };
    static AgeWarnings registrationAgeWarnings();
    static AgeWarnings qqProfileAgeWarnings();

    ProfileValuePickers(ViewController* form, Member member);

    // The rows' value labels, shown in black once a value is chosen.
    void setValueLabels(QLabel* birthday, QLabel* height, QLabel* waistHip);
    // The two sex pictures and their labels, placed in `area` of `parent` (the form or its
    // scrolling content).
    void createSexSelector(QWidget* parent, const QRect& area);
    // The theme colour the forms tint their icons, tick and confirm button with.
    static QColor themeColor();

    void tapBirthday() { createDatePicker(); }
    void tapHeight() { createHeightPicker(); }
    void tapWaistHipRatio() { createRatioPicker(); }

    void createDatePicker();
    void createHeightPicker();
    void createRatioPicker();

    void cancelBirthday();
    void cancelHeight();
    void cancelRatio();
    void confirmBirthday();
    void confirmHeight();
    void buttonOkDownRatio();

    void maleImageViewTouched();
    void femaleImageViewTouched();

    // A row's value in black, in place of its grey placeholder.
    static void showValue(QLabel* label, const QString& text);

    // The form's chosen values.
    QString _birthday;
    QString _height;
    int _waist = 0;
    int _hip = 0;
    QString _ratio;
    // 1 male, 0 female, 2 none chosen yet.
    int sex = 2;

signals:
    // A confirm stored its value (for waist and hip: an accepted pair).
    void birthdayConfirmed();
    void heightConfirmed();
    void waistHipConfirmed();

public:
    QWidget* datePickerBackView() const { return _datePickerBackView; }
    QWidget* heightPickerBackView() const { return _heightPickerBackView; }
    QWidget* waistHipRatioPickerBackView() const { return _waistHipRatioPickerBackView; }
    DatePicker* datePicker() const { return _datePicker; }
    PickerView* heightPicker() const { return _heightPicker; }
    PickerView* ratioPicker1() const { return _ratioPicker1; }
    PickerView* ratioPicker2() const { return _ratioPicker2; }

private:
    int numberOfComponents(PickerView* picker) override;
    int numberOfRows(PickerView* picker, int component) override;
    QString titleForRow(PickerView* picker, int row, int component) override;
    int widthForComponent(PickerView* picker, int component) override;
    void didSelectRow(PickerView* picker, int row, int component) override;

    enum class OverlayButtons { Pictures, Titled, ConfirmOnlyBar, QQConfirmOnly, QQTitled };
    QWidget* createOverlay(const QString& name, std::function<void()> cancel, std::function<void()> confirm,
                           OverlayButtons buttons);
    void addQQButtons(QWidget* overlay, std::function<void()> cancel, std::function<void()> confirm, bool withCancel);
    void showAgeWarning();
    void closeOverlay(QPointer<QWidget>& overlay);
    void setNavigationBarHidden(bool hidden);
    ProfilePickerRules::ValueColumn columnOf(PickerView* picker) const;
    int tagOf(PickerView* picker) const;
    void selectSex(int chosen);

    ViewController* m_form;
    Member m_member;
    QPointer<QLabel> _birthdayLabel;
    QPointer<QLabel> _heightLabel;
    QPointer<QLabel> _waistHipLabel;
    QPointer<QLabel> _maleSelectedLabel;
    QPointer<QLabel> _femaleSelectedLabel;

    QPointer<QWidget> _datePickerBackView;
    QPointer<QWidget> _heightPickerBackView;
    QPointer<QWidget> _waistHipRatioPickerBackView;
    QPointer<DatePicker> _datePicker;
    QPointer<PickerView> _heightPicker;
    QPointer<PickerView> _ratioPicker1;
    QPointer<PickerView> _ratioPicker2;

    ProfilePickerRules::ValueColumn m_heightColumn;
    int _selected_row = 0;
    int _selected_row1 = 0;
    int _selected_row2 = 0;
};
