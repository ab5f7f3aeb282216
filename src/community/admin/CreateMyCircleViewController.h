#pragma once

#include "community/rules/CircleCreationRules.h"
#include "platform/kit/ScrollView.h"
#include "platform/kit/TextView.h"
#include "ui/QuenvarBaseViewController.h"

#include <QImage>
#include <QPointer>

#include "platform/kit/AlertView.h"
#include "platform/kit/Button.h"
class ClientError;
class CloudUploadRoad;
class ImageView;
#include "ui/LoadAnimationView.h"
class PhotoCropRoad;
class Switch;
class TextField;

// "新建圈子": the circle's head image, name, slogan, an optional background picture, whether it
// is public and how people join. "开启" uploads the background picture, creates the circle,
// keeps its row and opens its home; after that the page sends nothing more.
class CreateMyCircleViewController : public QuenvarBaseViewController,
                                     private TextViewDelegate,
                                     private ScrollViewDelegate
{
    Q_OBJECT
public:
    // The head image goes with the creation request from this Documents file.
    static QString headImageFileName();  // "default.jpg"

    explicit CreateMyCircleViewController(QWidget* parent = nullptr);
    ~CreateMyCircleViewController() override;

    void viewDidLoad() override;

    void tapMyCircleHeadImageView();
    void addImage();
    void removeBackImage();
    void freeJoin();
    void applyJoin();
    void createMyCircle();

    // 0 idle, 1 while a submit runs, 2 once the circle exists.
    int requestFromServerCount() const { return m_requestFromServerCount; }
    bool hasChooseHeadImage() const { return m_hasChooseHeadImage; }
    bool hasChooseBackImage() const { return m_hasChooseBackImage; }
    bool isPublic() const { return m_openMyCircleValue == 1; }
    CircleCreationRules::JoinMode joinMode() const { return m_joinMode; }
    TextField* nameField() const { return m_nameField; }
    TextView* explainTextView() const { return m_explainTextView; }
    Switch* openSwitch() const { return m_openSwitch; }
    QWidget* chooseJoinModeView() const { return m_chooseJoinModeView; }
    Button* freeJoinButton() const { return m_freeJoinButton; }
    Button* applyJoinButton() const { return m_applyJoinButton; }
    Button* createButton() const { return m_createButton; }
    ImageView* headImageView() const { return m_headImageView; }
    ImageView* backImageView() const { return m_backImageView; }
    QWidget* explainRow() const { return m_explainRow; }
    ScrollView* backScrollView() const { return m_backScrollView; }
    PhotoCropRoad* cropRoad() const { return m_cropRoad; }

private:
    void addBackScrollView();
    QWidget* addRow(int top, int height, const QString& name);
    void addTitleLabel(const QString& title, QWidget* row);
    QWidget* addLine(int x, QWidget* row);
    void addHeadImage();
    void addMyCircleNameView();
    void addMyCircleExplainView();
    void addMyCircleBackImageView();
    void addOpenMyCircleView();
    void createChooseJoinModeView();
    void removeChooseModeView();
    void addCreateButton();
    void openMyCircleSwitchChange(bool on);
    void layoutRowsBelowExplain();
    void scrollExplainIntoView();
    void endEdit();
    void takePhoto(int type, int source);
    void pictureTaken(int type, const QImage& picture);
    void storeHeadImage(const QImage& picture);
    void showHeadPlaceholder();
    void sendCreation(const QString& backImageKey);
    void submitFailed(const std::optional<ClientError>& error);
    void stopOverlay();

    void textViewDidBeginEditing(TextView* textView) override;
    void textViewDidChange(TextView* textView) override;
    void scrollViewTapped(ScrollView* scrollView) override;

    int m_requestFromServerCount = 0;
    bool m_hasChooseHeadImage = false;
    bool m_hasChooseBackImage = false;
    bool m_hasEditMyCircleExplainTextView = false;
    bool m_explainTooLongAlertShown = false;
    int m_openMyCircleValue = 0;
    // Which picture the sheet, picker and cropper serve: 1 the head image, 2 the background.
    int m_chooseImageType = 0;
    CircleCreationRules::JoinMode m_joinMode = CircleCreationRules::JoinMode::Free;

    ScrollView* m_backScrollView = nullptr;
    ImageView* m_headImageView = nullptr;
    TextField* m_nameField = nullptr;
    QWidget* m_explainRow = nullptr;
    TextView* m_explainTextView = nullptr;
    QWidget* m_belowExplainLine = nullptr;
    QWidget* m_backImageRow = nullptr;
    ImageView* m_backImageView = nullptr;
    QWidget* m_openRow = nullptr;
    Switch* m_openSwitch = nullptr;
    QPointer<QWidget> m_chooseJoinModeView;
    QPointer<Button> m_freeJoinButton;
    QPointer<Button> m_applyJoinButton;
    Button* m_createButton = nullptr;
    QPointer<LoadAnimationView> m_loadAnimationView;
    QPointer<AlertView> m_sheet;
    PhotoCropRoad* m_cropRoad = nullptr;
    CloudUploadRoad* m_uploadRoad = nullptr;
};
