#pragma once

#include "ui/QuenvarBaseViewController.h"

#include <QPointer>
#include <QVariantMap>

#include <functional>
#include <memory>

class Button;
class DBUser;
class ImageView;
class LoadAnimationView;
class ProfileValuePickers;
class QLabel;
class QLineEdit;
class ScrollView;

// A weighing typed in by the current user when no scale is at hand. The entry is left under
// "ManualEntryMeasurement" for the measuring screen to save when it appears again; the confirmed
// birthday, height, sex, waist and hip can also be written back to the person's profile.
class ManualEntryViewController : public QuenvarBaseViewController
{
    Q_OBJECT
public:
    explicit ManualEntryViewController(QWidget* parent = nullptr);
    ~ManualEntryViewController() override;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void back();

    void sureButtonClicked();
    void updateUserInfo(const QVariantMap& profile);
    void approvalImageViewTouched();
    void waistHipRatioExplainButtonClick();
    void textFieldDidBeginEditing();
    void textFieldShouldReturn();
    void fingerTouched();

    ProfileValuePickers* pickers() const { return m_pickers; }
    bool isSyncTicked() const { return isFirstTouchApprovalImageView; }

private:
    // The profile the server accepted, with the goal it answered, for the person it was sent for.
    static void keepSyncedProfile(const QVariantMap& profile, const QVariantMap& reply);
    static bool currentUserIsBaby();
    QLabel* addRow(int y, const QString& icon, const QString& placeholder, const QString& name,
                   std::function<void()> tapped);
    void setSyncTicked(bool ticked);

    ProfileValuePickers* m_pickers = nullptr;
    ScrollView* _scrollView = nullptr;
    QLineEdit* _weightTextField = nullptr;
    bool isFirstTouchApprovalImageView = true;
    QPointer<ImageView> _checkImageView;
    Button* m_syncBox = nullptr;
    bool _haveClicked = false;
    QPointer<LoadAnimationView> _loadAnimationView;
    std::unique_ptr<DBUser> userdb;
};
