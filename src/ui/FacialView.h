#pragma once

#include <QRectF>
#include <QSizeF>
#include <QStringList>
#include <QWidget>

class Button;

class FacialViewDelegate
{
public:
    virtual ~FacialViewDelegate() = default;
    virtual void selectedFacialView(const QString& face) {}
    // Always given an empty text.
    virtual void deleteSelected(const QString& nothing) {}
    virtual void sendFace() {}
};

// The emoji keyboard: 8 x 5 cells of emoji keys, a delete key in the last cell and optionally a
// send key beside it.
class FacialView : public QWidget
{
    Q_OBJECT
public:
    static constexpr int deleteKeyTag = 10000;

    explicit FacialView(const QRectF& frame, QWidget* parent = nullptr);

    const QStringList& faces() const { return m_faces; }
    FacialViewDelegate* delegate() const { return m_delegate; }
    void setDelegate(FacialViewDelegate* delegate) { m_delegate = delegate; }

    // Lays the keys out in the current frame; page and size are not used. Call once, after the
    // view has its final frame.
    void loadFacialView(int page, const QSizeF& size, bool showSendButton);

    void selected(Button* key);
    void sendAction(Button* key);

private:
    QStringList m_faces;
    FacialViewDelegate* m_delegate = nullptr;
};
