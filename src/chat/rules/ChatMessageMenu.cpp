#include "chat/rules/ChatMessageMenu.h"

QStringList ChatMessageMenu::titles(ChatMessageBody::Kind kind)
{
    if (kind == ChatMessageBody::Kind::Text)
        return {copyTitle(), deleteTitle()};
    return {deleteTitle()};
}
