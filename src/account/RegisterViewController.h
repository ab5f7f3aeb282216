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
class VerificationCodeFlow;

// A new user makes an account with a phone number proven by a texted code, a password, a user
// name, birthday, height, sex and optionally waist, hip and a head image. The new account
// becomes the phone's owner and the bind-a-scale page follows.
class RegisterViewController : public QuenvarBaseViewController, private ScrollViewDelegate
{
    Q_OBJECT
public:
    explicit RegisterViewController(QWidget* parent = nullptr);

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    void conformButtonClicked();
    void approvalImageViewTouched();
    void fingerTouched();

    bool isAgreementAccepted() const { return isFirstTouchApprovalImageView; }
    bool isBusy() const;
    VerificationCodeFlow* codeFlow() const { return m_codeFlow; }
    ProfileValuePickers* pickers() const { return m_pickers; }
    HeadImageRoad* headImageRoad() const { return m_road; }
    ScrollView* scrollView() const { return _scrollView; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void addTextFields();
    void addHeadImageView();
    void addSexAndAgreement();
    std::optional<QVariantMap> getRegisterParams();
    void registerToDB(const QVariantMap& params);
    void registerReplied(const QVariant& data, const std::optional<ClientError>& error, const QString& phone);
    void scrollForField(int fourInchOffset, int otherOffset);

    ScrollView* _scrollView = nullptr;
    TextField* accountTextField = nullptr;
    TextField* yanZhengMaTextField = nullptr;
    TextField* passwordTextField = nullptr;
    TextField* userNameTextField = nullptr;
    QLabel* birthdayLabel = nullptr;
    QLabel* heightLabel = nullptr;
    QLabel* waistHipRatioLabel = nullptr;
    ImageView* _headImageView = nullptr;
    ImageView* _approvalImageView = nullptr;
    QPointer<ImageView> _checkImageView;
    Button* _protocolButton = nullptr;
    Button* getYanZhengMa = nullptr;
    bool isFirstTouchApprovalImageView = false;
    VerificationCodeFlow* m_codeFlow = nullptr;
    ProfileValuePickers* m_pickers = nullptr;
    HeadImageRoad* m_road = nullptr;
    QPointer<LoadAnimationView> _loadAni;
    bool m_backgroundPressed = false;  // a press on the form's background not yet turned into a drag

private:
    // The form's scroll view.
    void scrollViewTapped(ScrollView*) override;
    void scrollViewDidScroll(ScrollView*) override;
};
