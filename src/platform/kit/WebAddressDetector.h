#pragma once

#include "platform/kit/TextLink.h"

#include <QList>
#include <QString>

// Finds web addresses in plain text: "http://" and "https://" addresses and bare "www." ones
// (which lead to http). Trailing sentence punctuation and closing brackets without an opening
// one in the address are not part of it. Other schemes are not links.
class WebAddressDetector
{
public:
    static QList<TextLink> find(const QString& text);
};
