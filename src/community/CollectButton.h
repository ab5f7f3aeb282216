#pragma once

#include "community/PostCountButton.h"

// A post's collect count; selected when the user collected the post.
class CollectButton : public PostCountButton
{
    Q_OBJECT
public:
    explicit CollectButton(QWidget* parent = nullptr);
};
