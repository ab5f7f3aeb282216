#pragma once

#include <QString>

class RegisterViewController;

// Fills the registration screen as a new user does (the phone number with the code the SMS
// brought, a password, a name, the offered birthday and height, female) and confirms it.
void fillAndConfirmRegistration(RegisterViewController* page, const QString& phone, const QString& password,
                                const QString& name);
