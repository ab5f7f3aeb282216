#pragma once

#include "community/details/PostsDetailsLikeFrame.h"
#include "platform/kit/TableViewCell.h"

#include <functional>

class ImageView;
class PostsDetailsLikeListView;
class User;

// The likes row: the like icon and the drawn list of names. A tapped name opens that person, a
// tap on the count text folds or unfolds the list.
class PostsDetailsLikeCell : public TableViewCell
{
    Q_OBJECT
public:
    explicit PostsDetailsLikeCell(QWidget* parent = nullptr);

    void setPostsDetailsLikeFrame(const PostsDetailsLikeFrame& frame);
    PostsDetailsLikeListView* likeListView() const { return m_listView; }

    std::function<void(const User& user)> personTapped;
    std::function<void()> expandTapped;

private:
    void clickOneLikePerson(int index);

    PostsDetailsLikeFrame m_frame;
    ImageView* m_likeSign;
    PostsDetailsLikeListView* m_listView;
};
