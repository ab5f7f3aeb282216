#pragma once

#include <QString>

// Texts behind the scale link's localisation keys ("warm_alert", "ok", "BLEAPI_noUserinfo",
// "BLEAPI_lowPower"): the installed translation's when it has one, else the link's own.
class ScaleTexts
{
public:
    static QString text(const char* key);
};
