#include "RegistrationFormFilling.h"

#include "account/RegisterViewController.h"
#include "platform/kit/Button.h"
#include "platform/kit/TextField.h"
#include "platform/sdk/SmsCodeClient.h"
#include "ui/ProfileValuePickers.h"

#include "account/CodeRowDriver.h"
#include "support/FormScrolling.h"
#include "support/Ui.h"

#include <QLineEdit>

#include <gtest/gtest.h>

void fillAndConfirmRegistration(RegisterViewController* page, const QString& phone, const QString& password,
                                const QString& name)
{
    CodeRowDriver row(page->codeFlow(), TestUi::find<QLineEdit>(page, "accountTextField"),
                      TestUi::find<QLineEdit>(page, "yanZhengMaTextField"), TestUi::find<Button>(page, "getYanZhengMa"));
    row.askForCode(phone);
    ASSERT_FALSE(SmsCodeClient::lastCode().isEmpty());
    row.typeCode(SmsCodeClient::lastCode());
    TestUi::find<TextField>(page, "passwordTextField")->setText(password);
    TestUi::find<TextField>(page, "userNameTextField")->setText(name);
    // On the small phone the form scrolls to its lower entries.
    FormScrolling::revealAndTap(page->scrollView(), TestUi::find(page, "birthdayEntry"));
    TestUi::tap(TestUi::find(page->pickers()->birthdaySheet(), "pickerConfirmButton"));
    TestUi::settle();
    FormScrolling::revealAndTap(page->scrollView(), TestUi::find(page, "heightEntry"));
    TestUi::tap(TestUi::find(page->pickers()->heightSheet(), "pickerConfirmButton"));
    TestUi::settle();
    FormScrolling::revealAndTap(page->scrollView(), TestUi::find(page, "femaleImageView"));
    FormScrolling::revealAndTap(page->scrollView(), TestUi::find(page, "conformButton"));
}
