#pragma once

#include "community/PostCountButton.h"

// A post's comment count.
class ReviewButton : public PostCountButton
{
    Q_OBJECT
public:
    explicit ReviewButton(QWidget* parent = nullptr);
};
