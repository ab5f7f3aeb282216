#pragma once

#include "api/ClientError.h"
#include "platform/kit/ScrollView.h"
#include "ui/QuenvarBaseViewController.h"

#include <QPointer>
#include <QVariantMap>

#include <optional>

class Button;
class HeadImageRoad;
class ImageView;
class LoadAnimationView;
class ProfileValuePickers;
class QLabel;
class TextField;

// Adds a household member on this phone or edits a person's profile: name, signature, normal or
// baby mode, birthday, height, waist and hip, gender and head image, and a row that leads to the
// password change or to an account of the member's own. The sure button checks the form, saves
// it on the server and then in the User table, and goes back to the root screen.
class UserInfoViewController : public QuenvarBaseViewController, private ScrollViewDelegate
{
    Q_OBJECT
public:
    UserInfoViewController(const QString& name, bool isAddUser, const QVariantMap& userInfo,
                           QWidget* parent = nullptr);

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    // After a successful save: the sign-in road that opened the form goes to the main screen
    // instead of back to its root.
    void setCompletesSignIn(bool completes) { m_completesSignIn = completes; }

    void back();
    // A tap on the form or on "编辑完成" ends the editing of either field.
    void endEditing();
    void sureButtonClicked();
    void tapRandomView();
    void chooseUserPattern(bool baby);
    void maleButtonTouched();
    void femaleButtonTouched();

    QString usertype() const { return _usertype; }
    int gender() const { return _gender; }
    std::optional<QString> avatarHave() const;
    TextField* userNameTextField() const { return _userNameTextField; }
    TextField* signatureTextField() const { return _individualitySignatureTextField; }
    ImageView* headImageView() const { return _headImageView; }
    HeadImageRoad* headImageRoad() const { return m_road; }
    ProfileValuePickers* pickers() const { return m_pickers; }
    QLabel* birthdayLabel() const { return _birthdayLabel; }
    QLabel* heightLabel() const { return _heightLabel; }
    QLabel* waistHipRatioLabel() const { return _waistHipRatioLabel; }
    QLabel* randomLabel() const { return _randomLabel; }
    QWidget* randomRow() const { return _randomBackView; }
    Button* sureButton() const { return m_sureButton; }

private:
    void addHeadImageBlock();
    QWidget* addRow(int y, int height, const QString& title, const char* name);
    void addSignatureRow();
    void addUserPatternSelectRow();
    void addValueRows();
    void addSexSelectRow();
    void addRandamView();
    void initWithCurrentUser();
    void refreshAccountRow();
    void showGender(int gender);
    void limitLength(TextField* field, int limit);
    std::optional<QVariantMap> getRegisterParams();
    void registerToDB(const QVariantMap& request);
    void saved(const QVariant& result, bool writesHeight, const QString& height);
    void saveFailed(const std::optional<ClientError>& error);
    void goToMain();
    void stopLoading();
    int rowHeight() const;

    QString _familyStr;
    bool _isAddUser;
    QVariantMap uinfo;
    QString _usertype;
    int _gender = -1;
    bool click = false;
    bool m_completesSignIn = false;

    ScrollView* _scrollView = nullptr;
    QWidget* _headImageBackView = nullptr;
    ImageView* _headImageView = nullptr;
    TextField* _userNameTextField = nullptr;
    QLabel* _userAccountLabel = nullptr;
    QWidget* _userNameBackView = nullptr;
    TextField* _individualitySignatureTextField = nullptr;
    QWidget* _userPatternBackView = nullptr;
    QLabel* _normalPatternLabel = nullptr;
    QLabel* _babyPatternLabel = nullptr;
    Button* _babyPatternExplainSign = nullptr;
    QLabel* _birthdayLabel = nullptr;
    QLabel* _heightLabel = nullptr;
    QLabel* _waistHipLabel = nullptr;
    QLabel* _waistHipRatioLabel = nullptr;
    QWidget* _waistHipRatioBackView = nullptr;
    QWidget* _sexBackView = nullptr;
    QLabel* _maleSelectedLabel = nullptr;
    QLabel* _femaleSelectedLabel = nullptr;
    QWidget* _randomBackView = nullptr;
    QLabel* _randomLabel = nullptr;
    ImageView* _randomArrow = nullptr;
    Button* m_sureButton = nullptr;
    Button* m_editButton = nullptr;
    HeadImageRoad* m_road = nullptr;
    ProfileValuePickers* m_pickers = nullptr;
    QPointer<LoadAnimationView> loadAni;
    int m_nextRowY = 0;

private:
    // The form's scroll view.
    void scrollViewTapped(ScrollView*) override;
};
