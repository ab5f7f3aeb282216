#pragma once

#include "platform/kit/BoxLook.h"
#include "platform/kit/ImageView.h"
#include "platform/kit/ScaledPicture.h"
#include "platform/kit/TouchCancellable.h"

#include <QAbstractButton>
#include <QColor>
#include <QHash>
#include <QImage>

#include <functional>

// A custom button as the phone draws it: per state a title, title colour, picture and background
// picture; the picture beside the title unless a subclass places them; an optional flat
// background, border and rounded corners. clicked() is the touch-up-inside event.
class Button : public QAbstractButton, public TouchCancellable
{
    Q_OBJECT
public:
    enum class State { Normal, Highlighted, Selected, Disabled };

    explicit Button(QWidget* parent = nullptr);

    void setTitle(const QString& title, State state = State::Normal);
    QString title(State state = State::Normal) const;
    void setTitleColor(const QColor& color, State state = State::Normal);
    QColor titleColor(State state = State::Normal) const;
    // The phone's system button: the title in the theme's tint, faded while pressed, following a
    // theme change; a colour set for a state still wins in that state.
    bool titleColorFollowsTint() const { return m_titleFollowsTint; }
    void setTitleColorFollowsTint(bool follows);
    // The colour the title is drawn in now.
    QColor currentTitleColor() const;
    void setImage(const QImage& image, State state = State::Normal);
    QImage image(State state = State::Normal) const;
    void setBackgroundImage(const QImage& image, State state = State::Normal);
    QImage backgroundImage(State state = State::Normal) const;
    // The state's picture comes from `make`, run the first time the button shows that state or
    // the picture is asked for: a picture of a state the button is never in, or of a button never
    // shown, is not made at all. A null picture from `make` is none.
    void setDeferredImage(std::function<QImage()> make, State state = State::Normal);
    void setDeferredBackgroundImage(std::function<QImage()> make, State state = State::Normal);

    // What the button shows now: the current state's value, else the normal one.
    State currentState() const;
    QString currentTitle() const;
    // The title as drawn: a single line too wide for the button ends in "…".
    QString shownTitle() const;
    QImage currentImage() const;
    QImage currentBackgroundImage() const;

    QFont titleFont() const { return m_titleFont; }
    void setTitleFont(const QFont& font);
    Qt::Alignment titleAlignment() const { return m_titleAlignment; }
    void setTitleAlignment(Qt::Alignment alignment);
    // 0 is unlimited (wrapping), 1 a single line.
    int titleNumberOfLines() const { return m_titleLines; }
    void setTitleNumberOfLines(int lines);
    ImageView::ContentMode imageContentMode() const { return m_imageMode; }
    void setImageContentMode(ImageView::ContentMode mode);
    bool adjustsImageWhenHighlighted() const { return m_adjustsImage; }
    void setAdjustsImageWhenHighlighted(bool adjusts) { m_adjustsImage = adjusts; }

    QColor backgroundColor(State state = State::Normal) const;
    // A flat fill; one set for a state other than the normal one shows in that state only.
    void setBackgroundColor(const QColor& color, State state = State::Normal);
    QColor currentBackgroundColor() const;
    qreal borderWidth() const { return m_box.borderWidth; }
    void setBorderWidth(qreal width);
    QColor borderColor() const { return m_box.borderColor; }
    void setBorderColor(const QColor& color);
    qreal cornerRadius() const { return m_box.cornerRadius; }
    void setCornerRadius(qreal radius);

    int tag() const { return m_tag; }
    void setTag(int tag) { m_tag = tag; }

    bool isHighlighted() const { return m_highlighted; }
    // Called as a touch goes down and up; a subclass may refuse to show the highlight.
    virtual void setHighlighted(bool highlighted);
    bool isSelectedState() const { return m_selected; }
    virtual void setSelectedState(bool selected);

    // Where the title and the picture go inside the content rectangle (the bounds).
    virtual QRectF titleRectForContentRect(const QRectF& contentRect) const;
    virtual QRectF imageRectForContentRect(const QRectF& contentRect) const;

    QSize sizeHint() const override;
    void touchCancelled() override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    using PictureMakers = QHash<State, std::function<QImage()>>;
    // The state's picture, made now when it was deferred.
    static QImage stateImage(QHash<State, QImage>& images, PictureMakers& makers, State state);
    QSizeF titleSize(qreal maxWidth) const;
    int titleFlags() const;

    QHash<State, QString> m_titles;
    QHash<State, QColor> m_titleColors;
    mutable QHash<State, QImage> m_images;
    mutable PictureMakers m_imageMakers;
    ScaledPicture m_shownImage;
    ScaledPicture m_shownBackground;
    mutable QHash<State, QImage> m_backgrounds;
    mutable PictureMakers m_backgroundMakers;
    QFont m_titleFont;
    Qt::Alignment m_titleAlignment = Qt::AlignCenter;
    int m_titleLines = 1;
    ImageView::ContentMode m_imageMode = ImageView::ContentMode::Center;
    bool m_adjustsImage = true;
    // Its background is the normal state's.
    BoxLook m_box;
    QHash<State, QColor> m_stateBackgrounds;
    int m_tag = 0;
    bool m_highlighted = false;
    bool m_selected = false;
    bool m_titleFollowsTint = false;
};

inline size_t qHash(Button::State state, size_t seed = 0) { return ::qHash(int(state), seed); }
