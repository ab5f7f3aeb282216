#pragma once

#include "community/PostCountButton.h"

// A post's like count; selected when the user liked the post.
class LikeButton : public PostCountButton
{
    Q_OBJECT
public:
    explicit LikeButton(QWidget* parent = nullptr);
};
