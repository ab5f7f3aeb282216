// The screen check every screenshot runs on an X server: where the display shows something else
// than the widgets draw, where a view became a window of its own, and where a widget put into a
// shown screen was never shown, the fault is found and names the widget; a sound window passes.
#include "platform/kit/ScreenProfile.h"
#include "platform/kit/Window.h"

#include "support/ScreenCheck.h"
#include "support/TestEnvironment.h"
#include "support/Ui.h"

#include <QDialog>
#include <QLabel>
#include <QPainter>
#include <QPaintEvent>
#include <QPixmap>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using TestUi::ScreenCheck;

namespace {

// Paints itself in a colour; changed without asking for a repaint, the screen keeps the old one.
class Swatch : public QWidget
{
public:
    explicit Swatch(QWidget* parent) : QWidget(parent) {}
    QColor colour = Qt::red;
    // Paints only into a grab, as a view whose painting goes astray on the way to the display.
    bool paintsOnlyForGrabs = false;

protected:
    void paintEvent(QPaintEvent*) override
    {
        // A grab paints into a pixmap; the display's backing store is an image.
        const QPaintDevice* target = redirected(nullptr);
        if (paintsOnlyForGrabs && !(target && target->devType() == QInternal::Pixmap))
            return;
        QPainter(this).fillRect(rect(), colour);
    }
};

std::string joined(const QStringList& lines)
{
    return lines.join(QLatin1Char('\n')).toStdString();
}

QImage filled(const QSize& size, const QColor& colour)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

TEST(ScreenCheckTest, OnlyWholeRegionsThatDifferCount)
{
    struct Case {
        const char* what;
        std::function<void(QPainter&)> change;
        QList<QRect> regions;
    };
    const QList<Case> cases{
        {"nothing", [](QPainter&) {}, {}},
        {"a text cursor", [](QPainter& p) { p.fillRect(QRect(101, 40, 1, 20), Qt::black); }, {}},
        {"one glyph's worth", [](QPainter& p) { p.fillRect(QRect(50, 50, 8, 8), Qt::black); }, {}},
        {"a block left unpainted", [](QPainter& p) { p.fillRect(QRect(40, 80, 64, 40), Qt::black); },
         {QRect(40, 80, 64, 40)}},
        {"two blocks apart",
         [](QPainter& p) {
             p.fillRect(QRect(0, 0, 32, 32), Qt::black);
             p.fillRect(QRect(200, 400, 48, 24), Qt::black);
         },
         {QRect(0, 0, 32, 32), QRect(200, 400, 48, 24)}},
        {"a slight shade", [](QPainter& p) { p.fillRect(QRect(0, 0, 320, 568), QColor(250, 250, 250)); }, {}},
    };
    const QImage drawn = filled(QSize(320, 568), Qt::white);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QImage shown = drawn.copy();
        QPainter painter(&shown);
        c.change(painter);
        painter.end();
        EXPECT_EQ(ScreenCheck::differingRegions(shown, drawn), c.regions);
    }
    EXPECT_EQ(ScreenCheck::differingRegions(filled(QSize(10, 10), Qt::white), drawn),
              QList<QRect>{QRect(0, 0, 320, 568)})
        << "a picture of another size differs everywhere";
}

class ScreenCheckWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ScreenProfile::setHeight(568);
        window = std::make_unique<Window>();
        screen = new QWidget(window.get());
        screen->setObjectName("screen");
        screen->setGeometry(0, 0, 320, 568);
        swatch = new Swatch(screen);
        swatch->setObjectName("swatch");
        swatch->setGeometry(40, 100, 120, 80);
        auto* title = new QLabel(QStringLiteral("体重"), screen);
        title->setGeometry(10, 10, 100, 30);
        window->show();
        TestUi::settle();
    }

    QStringList faultsSeeing(const QImage& onScreen) { return ScreenCheck(screen, onScreen).faults(); }

    std::unique_ptr<Window> window;
    QWidget* screen = nullptr;
    Swatch* swatch = nullptr;
};

TEST_F(ScreenCheckWindowTest, APartOfTheScreenThatShowsOtherThanTheWidgetsNamesTheWidgetThere)
{
    const QImage drawn = window->grab().toImage();
    EXPECT_TRUE(faultsSeeing(drawn).isEmpty()) << joined(faultsSeeing(drawn));

    QImage blank = drawn.copy();
    QPainter(&blank).fillRect(QRect(40, 100, 120, 80), Qt::white);
    const QStringList nothing = faultsSeeing(blank);
    ASSERT_EQ(nothing.size(), 1) << joined(nothing);
    EXPECT_TRUE(nothing.first().contains("shows nothing of what its widgets draw at (40, 100, 120 x 80)"))
        << nothing.first().toStdString();
    EXPECT_TRUE(nothing.first().contains("QWidget \"swatch\" (in QWidget \"screen\")")) << nothing.first().toStdString();

    QImage oldFrame = drawn.copy();
    QPainter painter(&oldFrame);
    painter.fillRect(QRect(40, 100, 60, 80), Qt::blue);
    painter.fillRect(QRect(100, 100, 60, 80), Qt::green);
    painter.end();
    const QStringList stale = faultsSeeing(oldFrame);
    ASSERT_EQ(stale.size(), 1) << joined(stale);
    EXPECT_TRUE(stale.first().contains("another picture")) << stale.first().toStdString();
    EXPECT_TRUE(stale.first().contains("\"swatch\"")) << stale.first().toStdString();
}

TEST_F(ScreenCheckWindowTest, AWidgetPutIntoAShownScreenAndNeverShownIsNamed)
{
    auto* before = new QLabel(QStringLiteral("早"), screen);
    before->setObjectName("shownSinceBefore");
    before->setGeometry(10, 300, 60, 20);
    before->show();
    auto* hiddenOnPurpose = new QLabel(QStringLiteral("午"), screen);
    hiddenOnPurpose->setGeometry(10, 330, 60, 20);
    hiddenOnPurpose->hide();
    auto* shownLater = new QLabel(QStringLiteral("晚"), screen);
    shownLater->setGeometry(10, 360, 60, 20);
    shownLater->show();
    auto* forgotten = new QLabel(QStringLiteral("夜"), screen);
    forgotten->setObjectName("forgotten");
    forgotten->setGeometry(10, 390, 60, 20);
    // A shown row moved into the screen: moving hides it, and nothing shows it again.
    QWidget elsewhere;
    auto* moved = new QLabel(QStringLiteral("加餐"), &elsewhere);
    moved->setObjectName("moved");
    elsewhere.show();
    moved->setParent(screen);
    moved->setGeometry(10, 420, 60, 20);
    // Outside the screen it would not be seen anyway.
    auto* parked = new QLabel(QStringLiteral("藏"), screen);
    parked->setGeometry(400, 10, 60, 20);
    elsewhere.hide();

    // Judged before the event loop turns: the kit's window shows children added to a shown view
    // at its next pass, so this stands for a view that escapes it.
    const QList<QWidget*> neverShown = ScreenCheck::neverShownChildren(screen);
    EXPECT_EQ(neverShown, (QList<QWidget*>{forgotten, moved}));
    const QStringList faults = faultsSeeing(window->grab().toImage());
    ASSERT_EQ(faults.size(), 2) << joined(faults);
    EXPECT_TRUE(faults.at(0).startsWith("QLabel \"forgotten\" showing \"夜\" (in QWidget \"screen\") stays hidden"))
        << faults.at(0).toStdString();

    // A hidden parent hides its rows on purpose, whatever their own state.
    screen->hide();
    EXPECT_TRUE(ScreenCheck::neverShownChildren(screen).isEmpty());
}

TEST_F(ScreenCheckWindowTest, AViewThatLeftItsScreenForNoParentShowsAsAStrayWindow)
{
    ScreenCheck::watchLostParents();
    auto* loading = new Swatch(screen);
    loading->setObjectName("loadingView");
    loading->setGeometry(130, 250, 60, 60);
    loading->show();
    EXPECT_TRUE(ScreenCheck::strayWindows(window.get()).isEmpty());

    std::unique_ptr<QWidget> lost(loading);
    loading->setParent(nullptr);
    loading->show();
    EXPECT_EQ(ScreenCheck::strayWindows(window.get()), QList<QWidget*>{loading});
    const QStringList faults = faultsSeeing(window->grab().toImage());
    ASSERT_EQ(faults.size(), 1) << joined(faults);
    EXPECT_TRUE(faults.first().startsWith("QWidget \"loadingView\" left its parent and shows as a window of its own"))
        << faults.first().toStdString();
    lost.reset();

    // What the app opens as windows is no stray: a second phone window, a dialog.
    Window second;
    second.show();
    QDialog dialog;
    dialog.show();
    EXPECT_TRUE(ScreenCheck::strayWindows(window.get()).isEmpty());
    // A bare view shown on its own never was a window the app opened.
    QLabel bare(QStringLiteral("孤"));
    bare.show();
    EXPECT_EQ(ScreenCheck::strayWindows(window.get()), QList<QWidget*>{&bare});
}

// Only an X server tells what reached the display.
TEST_F(ScreenCheckWindowTest, OnTheDisplayAStaleFrameAndAViewThatPaintsNothingAreFound)
{
    if (!TestEnvironment::onRealDisplay())
        GTEST_SKIP() << "needs an X server: runs in the @x11 entry";
    QImage shown = TestUi::pictureOnScreen(window.get());
    ASSERT_FALSE(shown.isNull());
    EXPECT_TRUE(faultsSeeing(shown).isEmpty()) << joined(faultsSeeing(shown));
    const QString soundPicture = TestUi::saveScreenshot(window.get(), "kit_screen_check_sound_568");
    EXPECT_FALSE(QImage(soundPicture).isNull());

    // Its colour changed with no repaint asked for: the display keeps the old frame.
    swatch->colour = Qt::blue;
    shown = TestUi::pictureOnScreen(window.get());
    QStringList faults = faultsSeeing(shown);
    ASSERT_EQ(faults.size(), 1) << joined(faults);
    EXPECT_TRUE(faults.first().contains("\"swatch\"")) << faults.first().toStdString();
    swatch->update();
    QTRY_VERIFY(faultsSeeing(TestUi::pictureOnScreen(window.get())).isEmpty());

    // Painting that never reaches the display: the widget's place stays as the screen under it.
    swatch->paintsOnlyForGrabs = true;
    swatch->colour = Qt::darkGreen;
    swatch->update();
    TestUi::settle();
    faults = faultsSeeing(TestUi::pictureOnScreen(window.get()));
    ASSERT_EQ(faults.size(), 1) << joined(faults);
    EXPECT_TRUE(faults.first().contains("\"swatch\"")) << faults.first().toStdString();
}

} // namespace
