#pragma once

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

class ShareButton;
class ShareViewDelegate;
class Window;

// The app's share sheet: a dim layer over the whole window that takes every touch, and a white
// sheet rising from the bottom edge with "分享到", one row of four or five targets and "取消".
// A target or "取消" closes it; a target that passes its test (WeChat or QQ installed) is then
// told to the delegate. A panel serves one share and deletes itself when it has closed.
class ShareView : public QWidget
{
    Q_OBJECT
public:
    struct Target {
        QString title;
        QString imageName;  // the button shows "common_" + imageName
    };
    // Indices 0 (circle) to 4 (QQ friend).
    static const QList<Target>& targets();
    // The target a button tag stands for with that many buttons; -1 for none.
    static int targetIndexForTag(int tag, int buttonCount);

    // Covers `frame` of its parent; shows nothing until the count is set.
    explicit ShareView(const QRect& frame, QWidget* parent = nullptr);

    // What a screen does to share: the dim panel over the window, the sheet with `count`
    // targets (5 with the circle, 4 without) and the delegate (not owned; it must outlive the
    // panel or clear itself).
    static ShareView* showInWindow(Window* window, int count, ShareViewDelegate* delegate);

    int shareButtonCount() const { return m_count; }
    // Builds the sheet below the bottom edge and slides it up. Only 4 and 5 are valid.
    void setShareButtonCount(int count);
    ShareViewDelegate* shareViewDelegate() const { return m_delegate; }
    void setShareViewDelegate(ShareViewDelegate* delegate) { m_delegate = delegate; }

    QWidget* sheet() const { return m_shareView; }
    QList<ShareButton*> shareButtons() const { return m_buttons; }
    static constexpr int sheetHeight = 140;

    void clickOneShareButton(ShareButton* button);
    void cancelShare();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void close();

    int m_count = 0;
    ShareViewDelegate* m_delegate = nullptr;
    QPointer<QWidget> m_shareView;
    QList<ShareButton*> m_buttons;
    bool m_closing = false;
};
