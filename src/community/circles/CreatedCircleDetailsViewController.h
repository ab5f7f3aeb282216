#pragma once

#include "community/circles/CreatedCircleDetailsViewControllerDelegate.h"
#include "community/rules/Circle.h"
#include "platform/kit/DelegatePointer.h"
#include "ui/QuenvarBaseViewController.h"
#include "ui/RequestGuard.h"

#include <QImage>
#include <QPointer>

class Button;
class CloudUploadRoad;
class ImageView;
class PhotoCropRoad;
class QLabel;
class TextField;
class TextView;

// The details of a circle a user made: its background, head, name and code, members, maker and
// declaration. Its maker edits the name, the declaration and the background here. Opened from a
// circle list (1) or the circle's feed (0) a user joins or leaves, and writes to the maker; opened
// from an invitation in the system messages (2) he agrees or refuses, and goes back to the messages.
class CreatedCircleDetailsViewController : public QuenvarBaseViewController
{
    Q_OBJECT
    // The circle and the road it was opened from, as the openers' tests read them.
    Q_PROPERTY(QVariantMap circle READ circleDic)
    Q_PROPERTY(int createdCircleDetailsFrom READ createdCircleDetailsFrom)
public:
    explicit CreatedCircleDetailsViewController(QWidget* parent = nullptr);

    const Circle& circle() const { return m_circle; }
    void setCircle(const Circle& circle) { m_circle = circle; }
    QVariantMap circleDic() const { return m_circle.toDic(); }
    void setCreatedCircleDetailsViewControllerDelegate(CreatedCircleDetailsViewControllerDelegate* delegate)
    {
        m_delegate = delegate;
    }
    // 0 the circle's feed, 1 a circle list, 2 an invitation in the system messages.
    void setCreatedCircleDetailsFrom(int from) { m_from = from; }
    int createdCircleDetailsFrom() const { return m_from; }
    // The invitation message's id, sent with the answer.
    void setMsguuid(const QString& id) { m_msguuid = id; }

    void viewDidLoad() override;

    ImageView* backImageView() const { return m_backImageView; }
    QLabel* nameLabel() const { return m_nameLabel; }
    TextField* nameField() const { return m_nameField; }
    TextView* declarationView() const { return m_declarationView; }
    Button* actionButton() const { return m_actionButton; }
    bool isBusy() const { return m_request.isBusy(); }

private:
    bool isMaker() const { return m_circle.manageFlag() == 1; }
    void showCircle();
    void addMakerForm(int top);
    void addActions(int top);
    // Follows the circle's state (CircleStates).
    void followState();
    void chooseBackground();
    void backgroundTaken(const QImage& picture);
    void save();
    void sendEdit(const QString& backImageKey);
    void edited(const QVariantMap& circle);
    void join();
    void joined();
    void askToExit();
    void exited();
    void answerInvitation(bool agree);

    Circle m_circle;
    DelegatePointer<CreatedCircleDetailsViewControllerDelegate> m_delegate;
    int m_from = 0;
    QString m_msguuid;
    RequestGuard m_request{this};
    CloudUploadRoad* m_uploadRoad = nullptr;
    PhotoCropRoad* m_cropRoad = nullptr;
    QImage m_newBackground;
    ImageView* m_backImageView = nullptr;
    ImageView* m_headImageView = nullptr;
    QLabel* m_nameLabel = nullptr;
    QLabel* m_memberLabel = nullptr;
    QLabel* m_declarationLabel = nullptr;
    TextField* m_nameField = nullptr;
    TextView* m_declarationView = nullptr;
    Button* m_actionButton = nullptr;
};
