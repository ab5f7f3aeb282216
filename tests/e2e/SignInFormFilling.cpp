#include "SignInFormFilling.h"

#include "support/Ui.h"

#include <QLineEdit>

#include <gtest/gtest.h>

void signInOnTheScreen(const QString& phone, const QString& password)
{
    auto* account = TestUi::find<QLineEdit>(nullptr, QStringLiteral("userNameTextField"));
    auto* secret = TestUi::find<QLineEdit>(nullptr, QStringLiteral("passwordTextField"));
    ASSERT_TRUE(account && secret);
    account->clear();
    secret->clear();
    TestUi::type(account, phone);
    TestUi::type(secret, password);
    ASSERT_TRUE(TestUi::tap(TestUi::findWidget(nullptr, QStringLiteral("loginBtn"))));
}
