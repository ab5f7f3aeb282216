// The test harness taps as a finger would; these cases keep it honest.
#include "platform/kit/AlertView.h"
#include "platform/kit/Window.h"

#include "support/QtPrinters.h"
#include "support/Ui.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <memory>

namespace {

// EXPECT_NONFATAL_FAILURE cannot see locals; the scene lives here.
struct Scene {
    std::unique_ptr<QWidget> top;
    QPushButton* button = nullptr;
    int clicks = 0;
};
Scene* scene = nullptr;

class TapHarnessTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        scene = &m_scene;
        m_scene.top = std::make_unique<QWidget>();
        m_scene.top->resize(320, 568);
        m_scene.button = new QPushButton(QStringLiteral("保存"), m_scene.top.get());
        m_scene.button->setObjectName(QStringLiteral("saveButton"));
        m_scene.button->setGeometry(100, 100, 120, 40);
        QObject::connect(m_scene.button, &QPushButton::clicked, [] { ++scene->clicks; });
        m_scene.top->show();
    }
    void TearDown() override { scene = nullptr; }

    Scene m_scene;
};

TEST_F(TapHarnessTest, ReachesTheTargetThroughWhatAFingerPassesThrough)
{
    // A label drawn on the button and a view that lets touches through do not stop the tap.
    auto* caption = new QLabel(QStringLiteral("保存"), scene->button);
    caption->setGeometry(scene->button->rect());
    auto* glass = new QWidget(scene->top.get());
    glass->setGeometry(scene->top->rect());
    glass->setAttribute(Qt::WA_TransparentForMouseEvents);
    glass->show();

    EXPECT_TRUE(TestUi::tap(scene->button));
    EXPECT_EQ(scene->clicks, 1);
}

TEST_F(TapHarnessTest, FailsOnACoveredTargetAndNamesWhatCoversIt)
{
    auto* cover = new QLabel(QStringLiteral("加载中"), scene->top.get());
    cover->setObjectName(QStringLiteral("cover"));
    cover->setGeometry(90, 90, 200, 100);
    cover->show();

    EXPECT_NONFATAL_FAILURE(TestUi::tap(scene->button),
                            "QPushButton \"saveButton\" showing \"保存\" is covered at its centre by QLabel \"cover\"");
    EXPECT_EQ(scene->clicks, 0) << "the covered button is not pressed";
}

TEST_F(TapHarnessTest, FailsOnATargetOutsideItsParentsVisiblePart)
{
    auto* strip = new QWidget(scene->top.get());
    strip->setObjectName(QStringLiteral("strip"));
    strip->setGeometry(0, 300, 320, 44);
    scene->button->setParent(strip);
    scene->button->setGeometry(100, 30, 120, 40);  // its centre lies below the strip
    strip->show();
    scene->button->show();

    EXPECT_NONFATAL_FAILURE(TestUi::tap(scene->button), "lies outside QWidget \"strip\"");
    EXPECT_EQ(scene->clicks, 0);
}

TEST_F(TapHarnessTest, FailsOnAHiddenTargetOrAHiddenWindow)
{
    scene->button->hide();
    EXPECT_NONFATAL_FAILURE(TestUi::tap(scene->button), "it is hidden");
    scene->button->show();
    scene->top->hide();
    EXPECT_NONFATAL_FAILURE(TestUi::tap(scene->button), "its window is not shown");
    EXPECT_NONFATAL_FAILURE(TestUi::tap(nullptr), "no widget to tap");
    EXPECT_EQ(scene->clicks, 0);
}

TEST(AnswerAlertTest, TapsTheAlertsVisibleButton)
{
    Window window;
    window.setRootViewController(new ViewController);
    window.show();
    static int answer = -1;
    answer = -1;
    auto* alert = new AlertView(QStringLiteral("温馨提示"), QString(), QStringLiteral("取消"),
                                {QStringLiteral("确定")}, [](int i) { answer = i; });
    alert->show();

    alert->buttonAt(1)->hide();
    EXPECT_NONFATAL_FAILURE(TestUi::answerAlert(1), "is hidden");
    EXPECT_EQ(answer, -1) << "a button nobody can see is never pressed";
    EXPECT_NONFATAL_FAILURE(TestUi::answerAlert(5), "has no button 5 (it has 取消, 确定)");

    EXPECT_TRUE(TestUi::answerAlert(0));
    EXPECT_EQ(answer, 0);
    EXPECT_FALSE(TestUi::answerAlert(0)) << "no alert left";
}

} // namespace
