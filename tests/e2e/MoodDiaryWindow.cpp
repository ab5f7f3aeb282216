#include "MoodDiaryWindow.h"

#include "api/QuenvarClient.h"
#include "platform/foundation/UserDefaults.h"
#include "reports/AnalysisViewController.h"

#include "support/ClientCompletionRecorder.h"

#include <gtest/gtest.h>

MoodDiaryWindow::MoodDiaryWindow()
    : m_window(std::make_unique<Window>()), m_tab(new AnalysisViewController),
      m_navigation(new QuenvarBaseUINavigationController(m_tab))
{
    m_window->setRootViewController(m_navigation);
}

MoodDiaryWindow::~MoodDiaryWindow() = default;

void MoodDiaryWindow::show()
{
    m_window->show();
    TestUi::settle();
    QTRY_VERIFY_WITH_TIMEOUT(
        !UserDefaults::standard().boolForKey(QStringLiteral("isGettingCurrentUserLastMeasurement")), 10000);
}

QVariantList MoodDiaryWindow::serverDiaries(const QString& userId)
{
    ClientCompletionRecorder listed;
    QVariantMap params{{"user_id", userId}};
    QuenvarClient::sharedClient()->downloadAllMoodDiary(params, listed.block());
    EXPECT_TRUE(listed.wait());
    return listed.result().toMap().value("diaries").toList();
}
