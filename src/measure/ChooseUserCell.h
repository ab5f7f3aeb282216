#pragma once

#include "platform/kit/TableViewCell.h"

#include <QVariantMap>

class ImageView;
class QLabel;

// A person in the stored-readings chooser: round head image and name.
class ChooseUserCell : public TableViewCell
{
    Q_OBJECT
public:
    explicit ChooseUserCell(QWidget* parent = nullptr);

    QVariantMap oneUser() const { return m_oneUser; }
    void setOneUser(const QVariantMap& user);

    // The head image of a person: the picture at their "avatar" address when it names a png or
    // jpg, else the default portrait of their sex.
    static void showHeadImage(ImageView* view, const QVariantMap& user);

protected:
    // The chooser's lists have no separator lines.
    void paintEvent(QPaintEvent*) override {}

private:
    QVariantMap m_oneUser;
    ImageView* m_head;
    QLabel* m_name;
};
