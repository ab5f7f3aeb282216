#pragma once

#include "body/ProfilePickerRules.h"
#include "platform/kit/PickerSheet.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <optional>
#include <utility>

class QLabel;
class ViewController;

// The birthday, height and waist-hip sheets and the sex selector of the profile forms (manual
// entry, visitor, profile, registration, QQ fill-in). The form owns one and reads the chosen
// values back from it; the forms differ in the height column, in which sheets can be cancelled
// and in what is closed before a sheet opens.
class ProfileValuePickers : public QObject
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

    // Whose form the pickers serve: each lays its overlays out its own way.
    enum class Look { ProfileForm, ManualEntry, Visitor, Registration, QQProfile };

    struct Member
    {
        Look look = Look::ProfileForm;
        std::function<ProfilePickerRules::HeightMember()> heightMember;
        // Runs before a sheet opens (the manual-entry form closes its keyboard).
        std::function<void()> beforeOpening;
        // The profile form editing a baby: the birthday opens at today, reaches three years
        // back and earns no age notice.
        std::function<bool()> babyBirthday;
        // Where the waist and hip wheels open; their default rows when not given.
        std::function<std::pair<int, int>()> ratioStartRows;
        // The alert a confirmed birthday of a child earns; the profile form's when not given.
        std::optional<AgeWarnings> ageWarnings;
        // The registration and new QQ user's forms: the date and height sheets close only by
        // choosing.
        bool confirmOnly = false;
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
    // The sheets until they have gone, else null.
    PickerSheet* birthdaySheet() const { return m_birthdaySheet; }
    PickerSheet* heightSheet() const { return m_heightSheet; }
    PickerSheet* waistHipSheet() const { return m_waistHipSheet; }
    DatePicker* datePicker() const;
    PickerView* heightPicker() const;
    PickerView* ratioPicker1() const;
    PickerView* ratioPicker2() const;

private:
    void createDatePicker();
    void createHeightPicker();
    void createRatioPicker();
    void confirmBirthday();
    void confirmHeight();
    void buttonOkDownRatio();

    enum class Kind { Birthday, Height, WaistHip };
    PickerSheet::OverlayLayout overlayLayout(Kind kind) const;
    PickerSheet* openSheet(PickerSheet* sheet, const QString& name, bool cancellable, Kind kind);
    void showAgeWarning();
    void selectSex(int chosen);

    ViewController* m_form;
    Member m_member;
    QPointer<QLabel> _birthdayLabel;
    QPointer<QLabel> _heightLabel;
    QPointer<QLabel> _waistHipLabel;
    QPointer<QLabel> _maleSelectedLabel;
    QPointer<QLabel> _femaleSelectedLabel;

    QPointer<PickerSheet> m_birthdaySheet;
    QPointer<PickerSheet> m_heightSheet;
    QPointer<PickerSheet> m_waistHipSheet;
    ProfilePickerRules::ValueColumn m_heightColumn;
};
