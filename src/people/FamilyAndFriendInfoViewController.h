#pragma once

#include "api/ClientError.h"
#include "people/ProfilePageRules.h"
#include "people/rules/Friend.h"
#include "ui/QuenvarBaseViewController.h"
#include "ui/RequestGuard.h"

#include <QList>
#include <QPointer>
#include <QVariantList>
#include <QVariantMap>

#include <functional>
#include <optional>

class Button;
class ImageView;
class QLabel;
class TextField;

// Another person's page: a family member with an account ("1"), a friend ("2") or someone
// without relation ("3"). It shows his profile and a row per permission he grants the owner,
// keeps the owner's remark for him, and at its foot offers measuring him, asking him to be a
// friend, or answering his pending request (goType 1) or circle application (goType 2). A family
// member or friend is written to from the navigation bar.
class FamilyAndFriendInfoViewController : public QuenvarBaseViewController
{
    Q_OBJECT
public:
    explicit FamilyAndFriendInfoViewController(QWidget* parent = nullptr);

    void setType(const QString& type) { m_type = type; }
    QString type() const { return m_type; }
    void setFamilyInfo(const QVariantMap& info) { m_familyInfo = info; }
    void setFriendInfo(const Friend& person) { m_friendInfo = person; }
    void setPurview(const QVariantList& purview) { m_purview = purview; }
    void setGoType(int goType) { m_goType = goType; }
    int goType() const { return m_goType; }
    void setMessageID(const QString& id) { m_messageID = id; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    void back();
    void tapBackView();
    void uploadNewRemark(const QString& remark);

    // Rows and the bar.
    void clickMeasurementDataView();
    void clickTopicView();
    void clickFocusOnView();
    void clickNoPurview();
    void clickPermissionsView();
    void clickDetection();
    void clickAddFriend();
    // The chat with a family member or friend, under the name the page shows.
    void clickChat();
    // Answers.
    void agree();
    void refuse();
    void agreeOrRefuseFamilyOrFriend(const QString& flag);
    void agreeOrRefuseUserApplyJoinCircle(const QString& flag);
    void getPurview();

    const QVariantMap& userInfo() const { return m_userInfo; }
    QString userId() const { return m_userId; }
    bool isWaitingForTheServer() const { return m_guard.isBusy(); }
    TextField* nickNameTextField() const { return m_nickNameTextField; }
    QList<QWidget*> entryRows() const;
    QWidget* permissionsRow() const { return m_permissionsBackView; }

private:
    void setNavigationbarItem();
    void addScrollView();
    void addHeadImageView();
    void addUserView();
    void addSignatureView();
    void addSessionOrDetection();
    void initUserInfo();
    void initPurview();
    // The look of a person who opens no profile: no age, height or sex, and a word saying so.
    void showProfileWithheld();
    void addPermissionsView();
    void changeNickNameTextFieldWidth();
    void beginEditing();
    void endEditing();
    QWidget* addRow(int y, const QString& title, int titleWidth, const QColor& color, std::function<void()> tap);
    void answered();
    bool eventFilter(QObject* watched, QEvent* event) override;

    QString m_type;
    QVariantMap m_familyInfo;
    Friend m_friendInfo;
    QVariantList m_purview;
    int m_goType = 0;
    QString m_messageID;

    QVariantMap m_userInfo;
    QString m_userId;
    // The name the page showed, or the remark last sent: ending an edit that leaves it so sends nothing.
    QString m_shownRemark;
    RequestGuard m_guard;
    int m_rowHeight = 45;

    QWidget* m_scrollView = nullptr;
    QWidget* m_headImageBackView = nullptr;
    ImageView* m_headImageView = nullptr;
    TextField* m_nickNameTextField = nullptr;
    ImageView* m_editNickNameSign = nullptr;
    ImageView* m_genderView = nullptr;
    QLabel* m_ageLabel = nullptr;
    QLabel* m_heightLabel = nullptr;
    QLabel* m_withheldLabel = nullptr;
    QLabel* m_userLabel = nullptr;
    QLabel* m_signatureLabel = nullptr;
    QWidget* m_signatureBackView = nullptr;
    QList<QPointer<QWidget>> m_entryRows;
    QPointer<QWidget> m_permissionsBackView;
    Button* m_editButton = nullptr;
    Button* m_chatButton = nullptr;
    QPointer<QWidget> m_tapCover;
};
