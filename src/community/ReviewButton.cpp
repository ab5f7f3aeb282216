#include "community/ReviewButton.h"

ReviewButton::ReviewButton(QWidget* parent) : PostCountButton(QStringLiteral("zazAzozuv_common_reviewSign.png"), false, 15, 0, parent) {}
