#pragma once

#include "api/ClientError.h"
#include "platform/kit/ScrollView.h"
#include "ui/QuenvarBaseViewController.h"

#include <QPointer>

#include <optional>

class Button;
class HeadImageRoad;
class ImageView;
class LoadAnimationView;
class ProfileValuePickers;
class QLabel;
class QQProfileForm;
class TextField;
class VerificationCodeFlow;

// A person signed in with QQ and has no account yet: the form starts from the QQ profile
// (picture, sex, nickname), asks for birthday and height, optionally waist and hip and, in an
// optional section, a phone number proven by a texted code and a password. "确定" makes the
// account with the QQ open id; it becomes the phone's owner and the bind-a-scale page follows.
class FillInUserInfoForQQLoginViewController : public QuenvarBaseViewController, private ScrollViewDelegate
{
    Q_OBJECT
public:
    explicit FillInUserInfoForQQLoginViewController(QWidget* parent = nullptr);

    void viewDidLoad() override;

    void back();
    void tapBackScrollView();
    // 1 the male button, 0 the female one.
    void chooseSex(int sex);
    void explainOption();
    void tapToDismissExplainSign();
    void agreeProtocal();
    void confirmAllInformation();

    QString sex() const { return _sex; }
    bool isBusy() const;
    ScrollView* scrollView() const { return _backScrollView; }
    QWidget* optionView() const { return _optionView; }
    QWidget* explainBubble() const { return _explainBackView; }
    ProfileValuePickers* pickers() const { return m_pickers; }
    HeadImageRoad* headImageRoad() const { return m_road; }
    VerificationCodeFlow* codeFlow() const { return m_codeFlow; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setNavigationItem();
    void addScrollView();
    void addHeadImageView();
    void addChooseSexView();
    void addUserNameTextField();
    void addChooseRows();
    void addOptionView();
    void addAgreeTelvoria();
    void addConfirmButton();
    void liftOptionalField(int field);
    QQProfileForm form() const;
    void signUpReplied(const QVariant& data, const std::optional<ClientError>& error, const QString& phone);

    ScrollView* _backScrollView = nullptr;
    ImageView* _headImageView = nullptr;
    Button* _chooseMaleButton = nullptr;
    Button* _chooseFemaleButton = nullptr;
    QLabel* _chooseMaleLabel = nullptr;
    QLabel* _chooseFemaleLabel = nullptr;
    QString _sex;
    QWidget* _userNameBackView = nullptr;
    TextField* _userNameTextField = nullptr;
    TextField* _birthdayTextField = nullptr;
    TextField* _heightTextField = nullptr;
    TextField* _waistlineAndHipTextField = nullptr;
    QWidget* _chooseWaistlineAndHipBackView = nullptr;
    QWidget* _optionView = nullptr;
    QPointer<QWidget> _explainBackView;
    TextField* _accountTextField = nullptr;
    TextField* _identifyingCodeTextField = nullptr;
    TextField* _passwordTextField = nullptr;
    Button* _telvoriaProtocol = nullptr;
    Button* _confirmButton = nullptr;
    ProfileValuePickers* m_pickers = nullptr;
    HeadImageRoad* m_road = nullptr;
    VerificationCodeFlow* m_codeFlow = nullptr;
    int _requestFromServerCount = 0;
    QPointer<LoadAnimationView> _loadAnimationView;
    bool m_backgroundPressed = false;  // a press on the form's background not yet turned into a drag

private:
    // The form's scroll view.
    void scrollViewTapped(ScrollView*) override;
    void scrollViewDidScroll(ScrollView*) override;
};
