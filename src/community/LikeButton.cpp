#include "community/LikeButton.h"

LikeButton::LikeButton(QWidget* parent) : PostCountButton(QStringLiteral("zazAzozuv_common_likeSign.png"), true, 13, 0.5, parent) {}
