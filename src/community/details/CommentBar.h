#pragma once

#include "community/details/CommentBarHost.h"
#include "community/rules/CommentDraft.h"
#include "platform/kit/TextView.h"
#include "ui/FacialView.h"

#include <QImage>
#include <QObject>
#include <QPointer>

class AlertView;
class Button;
class CloudUploadRoad;
class FacialView;
class ImageView;
class LoadAnimationView;
class PhotoCropRoad;
class RoundProgressView;
class ScrollView;
class TextView;
class ViewController;

// The one-line input that rises with the keyboard to comment on a post or answer a review: a
// picture button, a growing text of at most 140 characters, the emoji panel and "发送". It keeps
// the unsent draft of its screen by target, uploads a chosen picture first, sends the review and
// hands the accepted one to its host. One bar per screen, made when the screen loads.
class CommentBar : public QObject, private FacialViewDelegate
{
    Q_OBJECT
public:
    static constexpr int barHeight = 40;
    static constexpr int emojiPanelHeight = 200;

    CommentBar(ViewController* screen, CommentBarHost* host);
    ~CommentBar() override;

    // Replaces an open bar. The draft of the same target comes back, else a reply shows "@name".
    void open(const CommentBarTarget& target);
    // Keeps the draft, or forgets the one of this target (after a send).
    void close(bool forgetDraft);
    bool isOpen() const { return m_bar != nullptr; }
    bool isSending() const { return m_sending; }
    const CommentBarTarget& target() const { return m_target; }
    // The screen came back into view: an open bar takes the keyboard again.
    void screenWillAppear();

    void send();
    void chooseExpression();
    void chooseCommentImage();
    void addCommentImage(const QImage& picture);
    void removeCommentImage();

    QWidget* barView() const { return m_bar; }
    TextView* textView() const { return m_textView; }
    QWidget* picturePanel() const { return m_picturePanel; }
    QWidget* emojiPanel() const { return m_emojiPanel; }
    PhotoCropRoad* photoRoad() const { return m_photos; }
    double keyboardHeight() const { return m_keyboardHeight; }

private:
    void selectedFacialView(const QString& face) override;
    void deleteSelected(const QString&) override;

    void keyboardWillChangeFrame(const QRectF& endFrame);
    void placeViews(bool keepRowInView, bool clampAtTop);
    void setListRoomBelow(ScrollView* list, int room);
    void fitToText();
    void showTooLongAlert();
    void sendReview(const QString& imageKey, bool withPicture);
    void finishSending();
    int pageHeight() const;
    QWidget* screenView() const;

    QPointer<ViewController> m_screen;
    CommentBarHost* m_host;
    CommentBarTarget m_target;
    CommentDraft m_draft;
    CloudUploadRoad* m_road;
    PhotoCropRoad* m_photos;

    QPointer<QWidget> m_bar;
    QPointer<TextView> m_textView;
    QPointer<QWidget> m_picturePanel;
    QPointer<ImageView> m_picture;
    QPointer<RoundProgressView> m_progress;
    QPointer<QWidget> m_emojiPanel;
    QPointer<FacialView> m_facialView;
    QPointer<LoadAnimationView> m_overlay;
    QImage m_chosenPicture;
    bool m_hasPicture = false;
    bool m_sending = false;
    bool m_tooLongShown = false;
    double m_keyboardHeight = 0;
    int m_barHeight = barHeight;
    // What the bar added below the list's last row.
    int m_listRoomBelow = 0;
};
