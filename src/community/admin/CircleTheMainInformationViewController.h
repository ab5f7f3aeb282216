#pragma once

#include "ui/QuenvarBaseViewController.h"

#include <QVariantMap>

class ImageView;
class QLabel;
class ScrollView;

// "资料": an institution circle's information from the circle record it is handed: head image,
// name, description, up to four pictures, contact, telephone, address and the map picture. It
// sends no request.
class CircleTheMainInformationViewController : public QuenvarBaseViewController
{
    Q_OBJECT
public:
    static constexpr int maximumPictures = 4;

    explicit CircleTheMainInformationViewController(QWidget* parent = nullptr);

    // Set before the view loads.
    void setAllDataDic(const QVariantMap& dic) { m_allDataDic = dic; }
    void setClubId(const QString& clubId) { m_clubId = clubId; }
    const QString& clubId() const { return m_clubId; }

    void viewDidLoad() override;

    ImageView* headPortraitImageView() const { return m_headPortraitImageView; }
    QLabel* circleNameLabel() const { return m_circleNameLabel; }
    QLabel* detailsLabel() const { return m_detailsLabel; }
    QLabel* linkmanLabel() const { return m_linkmanLabel; }
    QLabel* phoneLabel() const { return m_phoneLabel; }
    QLabel* addressLabel() const { return m_addressLabel; }
    QLabel* mapLabel() const { return m_mapLabel; }
    ImageView* mapImageView() const { return m_mapImageView; }
    QList<ImageView*> pictures() const { return m_pictures; }

private:
    void addScrollView();
    void addHeadPortraitImageViewAndName();
    void addDetails();
    void addAddressAndLinkmanAndPhone();
    QLabel* addInfoRow(int y, int width, const QString& title, const QString& name);
    void detailsOfTheRequestData();

    QVariantMap m_allDataDic;
    QString m_clubId;
    ScrollView* m_scrollView = nullptr;
    ImageView* m_headPortraitImageView = nullptr;
    QLabel* m_circleNameLabel = nullptr;
    QLabel* m_detailsLabel = nullptr;
    QLabel* m_linkmanLabel = nullptr;
    QLabel* m_phoneLabel = nullptr;
    QLabel* m_addressLabel = nullptr;
    QLabel* m_mapLabel = nullptr;
    ImageView* m_mapImageView = nullptr;
    QList<ImageView*> m_pictures;
};
