#include "community/CollectButton.h"

CollectButton::CollectButton(QWidget* parent) : PostCountButton(QStringLiteral("zazAzozuv_common_collectSign.png"), true, 15, 0, parent) {}
