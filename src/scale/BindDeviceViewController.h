#pragma once

#include "api/ClientError.h"
#include "scale/ScaleButtonPlacement.h"
#include "scale/rules/BLEAPIDelegateForBindDevice.h"
#include "ui/QuenvarBaseViewController.h"
#include "ui/RequestGuard.h"

#include <QPointer>
#include <QVariantList>
#include <QVariantMap>

#include <optional>

class BLEAPI;
class BindDeviceButton;
class Button;
class ImageView;
class PulsingHaloView;
class QLabel;

// Binds a scale to the account. While it shows, the scale link searches; every scale it reports
// (up to six) appears as a button on a circle around a pulsing search picture, nearer scales
// closer to the middle. A tap on a scale new to the account saves it on the server, puts it first
// in the bound list and chooses it for measuring; a tap on a bound scale only chooses it. Where
// the page goes afterwards depends on who opened it (fromControllerType):
//   1 the sign-in roads: the five-tab container becomes the window's root;
//   2 the measuring screen, 3 the my-device page: the page is popped, except that a bound scale
//     chosen from the my-device page switches the container to its measuring tab.
class BindDeviceViewController : public QuenvarBaseViewController, public BLEAPIDelegateForBindDevice
{
    Q_OBJECT
    // Readable by name, as the stand-in pages of other roads carry it.
    Q_PROPERTY(int fromControllerType READ fromControllerType WRITE setFromControllerType)
public:
    explicit BindDeviceViewController(QWidget* parent = nullptr);
    ~BindDeviceViewController() override;

    static constexpr int firstButtonTag = 70;
    static constexpr int maximumShownScales = 6;

    int fromControllerType() const { return m_fromControllerType; }
    void setFromControllerType(int type) { m_fromControllerType = type; }
    // The container asked to show its measuring tab, once the page has asked it.
    ViewController* bindDeviceViewControllerDelegate() const;
    // Where the buttons' angles come from; set before the first scale is shown.
    void setRandomSource(ScaleButtonPlacement::RandomSource random) { m_placement.setRandomSource(std::move(random)); }

    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    void unSupported() override;
    void closedBLE() override;
    void openBLE() override;
    void bindDevice(const QVariantMap& foundScale) override;

    void notBindDevice();
    void bindExplain();
    void clickOneDeviceButton(BindDeviceButton* button);

    // The found-scale records shown, in the order found; record i belongs to the button whose tag
    // is 70 + i.
    const QVariantList& hasFindDeviceArray() const { return m_hasFindDeviceArray; }
    const QList<QPointF>& hasFindDeviceCenter() const { return m_placement.placedCentres(); }
    int rotateCount() const { return m_placement.rotateCount(); }
    int requestFromServerCount() const { return m_request.isBusy() ? 1 : 0; }
    BindDeviceButton* deviceButtonWithTag(int tag) const;
    // The centre of the search picture, around which the scales are placed.
    static QPointF searchCentre();
    // How far from the centre a scale with this signal strength (dBm) is placed: 56 to 134.
    static qreal radiusForDistance(double rssi);

private:
    void addTexts();
    void addSearchPicture();
    void addButtons();
    PulsingHaloView* createAnimationWithRadius(qreal radius, const QColor& color);
    void createBindDeviceButtonWithDic(const QVariantMap& record, int index);
    void rotateBindDeviceButton(BindDeviceButton* button);
    void getScaleTypeWithMac(const QString& mac);
    void scaleTypeReplied(const QString& mac, const QVariant& data);
    void saveNewScale(const QVariantMap& parameters);
    void saveReplied(const std::optional<ClientError>& error, bool storedAndChosen);
    void finishWithBoundScale();

    int m_fromControllerType = 0;
    QPointer<ViewController> m_bindDeviceViewControllerDelegate;
    BLEAPI* m_ble = nullptr;
    QVariantList m_hasFindDeviceArray;
    ScaleButtonPlacement m_placement;
    RequestGuard m_request{this, QRectF(130, 150, 60, 60)};

    QLabel* m_secondLabel = nullptr;
    QLabel* m_thirdLabel = nullptr;
    QLabel* m_noteLabel = nullptr;
    Button* m_notBindButton = nullptr;
    Button* m_bindExplainButton = nullptr;
    ImageView* m_searchSign = nullptr;
};
