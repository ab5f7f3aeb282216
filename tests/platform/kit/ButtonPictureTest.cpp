// Where a button's picture lands: whole, in its place, and never outside the area the button
// gives it.
#include "platform/kit/Button.h"

#include "support/GroundPage.h"

#include <QImage>
#include <QPainter>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

// Opaque quarters of four colours, so a picture moved or cut by a pixel shows.
QImage quarters(const QSize& size)
{
    QImage picture(size, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&picture);
    const int w = size.width() / 2, h = size.height() / 2;
    painter.fillRect(0, 0, w, h, QColor(200, 30, 30));
    painter.fillRect(w, 0, size.width() - w, h, QColor(30, 200, 30));
    painter.fillRect(0, h, w, size.height() - h, QColor(30, 30, 200));
    painter.fillRect(w, h, size.width() - w, size.height() - h, QColor(200, 200, 30));
    return picture;
}

// The picture's area is a fixed rectangle of the button.
class FramedPictureButton : public Button
{
public:
    FramedPictureButton(const QRectF& area, QWidget* parent) : Button(parent), m_area(area) {}
    QRectF imageRectForContentRect(const QRectF&) const override { return m_area; }

private:
    QRectF m_area;
};

QImage grabAt10(Button* button, QWidget& page)
{
    button->setGeometry(10, 10, 40, 40);
    page.show();
    return page.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

} // namespace

TEST(ButtonPictureTest, APictureOnWholePixelsLandsWholeInItsPlace)
{
    struct Case {
        const char* what;
        QRectF area;  // in the button, which lies at (10, 10) in the page
        QSize picture;
    };
    const Case cases[] = {
        {"in the middle", QRectF(10, 10, 20, 20), QSize(20, 20)},
        {"as large as the button", QRectF(0, 0, 40, 40), QSize(40, 40)},
        {"against the bottom right corner", QRectF(25, 30, 15, 10), QSize(15, 10)},
    };
    for (const Case& c : cases) {
        GroundPage page(Qt::white, QSize(60, 60));
        auto* button = new FramedPictureButton(c.area, &page);
        const QImage picture = quarters(c.picture);
        button->setImage(picture);
        const QImage shown = grabAt10(button, page);
        const QPoint topLeft = c.area.topLeft().toPoint() + QPoint(10, 10);
        EXPECT_EQ(shown.copy(QRect(topLeft, c.picture)), picture.convertToFormat(QImage::Format_RGB32)) << c.what;
        // Around the picture the page is white.
        EXPECT_EQ(shown.pixel(topLeft - QPoint(1, 1)), qRgb(255, 255, 255)) << c.what;
        EXPECT_EQ(shown.pixel(topLeft + QPoint(c.picture.width(), c.picture.height())), qRgb(255, 255, 255))
            << c.what;
    }
}

TEST(ButtonPictureTest, APictureLargerThanItsAreaIsCutToTheArea)
{
    GroundPage page(Qt::white, QSize(60, 60));
    // A 20 x 20 area in the middle of the button; the picture, shown at its size, spills over it.
    auto* button = new FramedPictureButton(QRectF(10, 10, 20, 20), &page);
    button->setImageContentMode(ImageView::ContentMode::Center);
    button->setImage(quarters(QSize(30, 30)));
    const QImage shown = grabAt10(button, page);
    EXPECT_EQ(shown.pixel(20, 20), QColor(200, 30, 30).rgb()) << "the area's corner shows the picture";
    EXPECT_EQ(shown.pixel(39, 39), QColor(200, 200, 30).rgb());
    EXPECT_EQ(shown.pixel(19, 19), qRgb(255, 255, 255)) << "nothing outside the area";
    EXPECT_EQ(shown.pixel(40, 40), qRgb(255, 255, 255)) << "nothing outside the area";
}

// A picture given as the way to make it is made only when its state first shows, then drawn as a
// picture set at once would be. Its pressed look, when it turns out to be none, darkens the
// button as a button without one does.
TEST(ButtonPictureTest, ADeferredPictureIsMadeWhenItsStateFirstShowsAndDrawnAsOneSetAtOnce)
{
    const QColor green(30, 200, 30), blue(30, 30, 200);
    const auto flat = [](const QColor& colour) {
        QImage picture(40, 40, QImage::Format_ARGB32_Premultiplied);
        picture.fill(colour);
        return picture;
    };
    GroundPage page(Qt::white, QSize(60, 60));
    auto* button = new Button(&page);
    button->setImageContentMode(ImageView::ContentMode::ScaleToFill);
    button->setImage(flat(green));
    int selectedMade = 0, pressedMade = 0, replacedMade = 0;
    button->setDeferredImage([&] { ++selectedMade; return flat(blue); }, Button::State::Selected);
    button->setDeferredBackgroundImage([&] { ++pressedMade; return QImage(); }, Button::State::Highlighted);
    button->setDeferredImage([&] { ++replacedMade; return flat(Qt::red); }, Button::State::Disabled);
    button->setImage(flat(green), Button::State::Disabled);

    EXPECT_EQ(grabAt10(button, page).pixel(30, 30), green.rgb());
    EXPECT_EQ(selectedMade + pressedMade, 0) << "states not shown make nothing";

    button->setSelectedState(true);
    EXPECT_EQ(grabAt10(button, page).pixel(30, 30), blue.rgb());
    button->setSelectedState(false);
    button->setSelectedState(true);
    EXPECT_EQ(grabAt10(button, page).pixel(30, 30), blue.rgb());
    EXPECT_EQ(selectedMade, 1) << "made once, then kept";

    // Pressed: no pressed picture after all, so the picture shows darkened.
    button->setSelectedState(false);
    button->setHighlighted(true);
    const QColor pressed = QColor(grabAt10(button, page).pixel(30, 30));
    EXPECT_LT(pressed.green(), green.green()) << "darkened while pressed";
    EXPECT_EQ(pressedMade, 1);

    button->setHighlighted(false);
    button->setEnabled(false);
    EXPECT_EQ(grabAt10(button, page).pixel(30, 30), green.rgb());
    EXPECT_EQ(replacedMade, 0) << "a picture set for the state replaces the way to make one";
}
