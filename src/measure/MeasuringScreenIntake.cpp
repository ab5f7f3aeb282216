#include "measure/MeasuringScreenIntake.h"

#include "api/QuenvarClient.h"
#include "measure/ChartCacheCheck.h"
#include "measure/LatestMeasurementDownload.h"
#include "measure/UploadRetry.h"
#include "measure/MeasurementSaveSteps.h"
#include "measure/WeighingState.h"
#include "platform/foundation/AtomicFile.h"
#include "platform/foundation/NumberText.h"
#include "platform/foundation/Reachability.h"
#include "platform/foundation/UserDefaults.h"
#include "store/QuenvarUserDefault.h"

#include <utility>

MeasuringScreenIntake::MeasuringScreenIntake(WeighingState& state, HealthStore* store, Screen screen)
    : m_state(state), m_screen(std::move(screen)), m_alive(std::make_shared<bool>(true)), m_health(store)
{
    const Screen guardedScreen = guarded();
    MeasurementSaving::Screen saving;
    saving.alert = guardedScreen.alert;
    std::weak_ptr<bool> alive = m_alive;
    saving.refresh = [this, alive](const QVariantMap& user, bool needPlayVoice) {
        if (alive.lock())
            uodateMeasurement(user, needPlayVoice);
    };
    saving.startChartCheck = [this, alive] {
        if (alive.lock())
            checkTheChartDataFromDoc();
    };
    saving.upload = [this, alive](const QVariantList& records) {
        if (alive.lock())
            PostMToServer(records);
    };
    m_saving = std::make_unique<MeasurementSaving>(m_state, m_health, saving);
    m_upload = std::make_unique<MeasurementUpload>(
        MeasurementUpload::Screen{guardedScreen.showRanking, guardedScreen.sessionKicked, nullptr});

    // Measurements saved without a network go as soon as it is back.
    m_reachability = QObject::connect(Reachability::shared(), &Reachability::reachabilityChanged,
                                      [this, alive](bool reachable) {
                                          if (alive.lock() && reachable)
                                              syncMeasurement();
                                      });
    // An upload lost on the way while the system still reported a network: its rows go again
    // when the retry says.
    m_resendDue = QObject::connect(&UploadRetry::shared(), &UploadRetry::resendDue, [this, alive] {
        if (alive.lock())
            syncMeasurement();
    });
}

MeasuringScreenIntake::~MeasuringScreenIntake()
{
    QObject::disconnect(m_reachability);
    QObject::disconnect(m_resendDue);
    *m_alive = false;
}

MeasuringScreenIntake::Screen MeasuringScreenIntake::guarded() const
{
    std::weak_ptr<bool> alive = m_alive;
    const Screen s = m_screen;
    Screen g;
    g.alert = [alive, s](const QString& message) {
        if (alive.lock() && s.alert)
            s.alert(message);
    };
    g.showRings = [alive, s](const RingRefresh& rings, bool needPlayVoice) {
        if (alive.lock() && s.showRings)
            s.showRings(rings, needPlayVoice);
    };
    g.showRanking = [alive, s](const RankingText& text) {
        if (alive.lock() && s.showRanking)
            s.showRanking(text);
    };
    g.sessionKicked = [alive, s] {
        // The sign-out is due even when the screen is gone.
        if (s.sessionKicked)
            s.sessionKicked();
    };
    return g;
}

QString MeasuringScreenIntake::pendingManualEntryKey() { return MeasurementSaveSteps::pendingManualEntryKey(); }

void MeasuringScreenIntake::requestHealthAuthorization() { m_health.requestAuthorization(); }

void MeasuringScreenIntake::viewWillAppear()
{
    const bool onlyVisitor = QuenvarUserDefault::IsVistorInfo() && !QuenvarUserDefault::IsExperienceInfo();
    if (!onlyVisitor) {
        const int currentServerId =
            NumberText::intValue(QuenvarUserDefault::GetCurrentUser().value(QStringLiteral("serverID")));
        // The chart check starts beside the newest measurement's download, and puts its day into
        // the week series with its own change once the answer is in.
        const bool fetchNewest = QuenvarClient::isReachable()
                                 && NumberText::intValue(WeighingState::lastFetchedServerID()) != currentServerId;
        if (fetchNewest)
            TheLastDataFromServer();
        syncMeasurement();
        if (!fetchNewest)
            checkTheChartDataFromDoc();
    }

    UserDefaults& defaults = UserDefaults::standard();
    const QVariant pending = defaults.objectForKey(pendingManualEntryKey());
    const bool isList = pending.typeId() == QMetaType::QStringList || pending.typeId() == QMetaType::QVariantList;
    if (isList && !pending.toStringList().isEmpty()) {
        m_state._scale_type = QStringLiteral("-1");
        savaMeasuremrnt(pending.toStringList(), std::nullopt, QuenvarUserDefault::GetCurrentUser(), true);
        // Without a wait for the disk: a stored entry's own step keeps the removal with its row,
        // and an entry not stored is only saved again after a power cut took the removal back.
        const AtomicFile::NoDiskWait noWait;
        defaults.removeObjectForKey(pendingManualEntryKey());
        defaults.synchronize();
    }
}

bool MeasuringScreenIntake::savaMeasuremrnt(const QStringList& values, const std::optional<QDateTime>& saveDate,
                                            const QVariantMap& userInfo, bool needPlayVoice)
{
    return m_saving->savaMeasuremrnt(values, saveDate, userInfo, needPlayVoice);
}

void MeasuringScreenIntake::PostMToServer(const QVariantList& records) { m_upload->PostMToServer(records); }

void MeasuringScreenIntake::syncMeasurement() { m_upload->syncMeasurement(); }

void MeasuringScreenIntake::uodateMeasurement(const QVariantMap& user, bool needPlayVoice)
{
    const RingRefresh rings = RingRefresh::afterSaving(user, m_state._dbData, QuenvarClient::isReachable());
    const Screen screen = guarded();
    screen.showRings(rings, needPlayVoice);
    screen.showRanking(rings.ranking);
}

void MeasuringScreenIntake::uodateMeasurementFirst(const QString& userId)
{
    const RingRefresh rings =
        RingRefresh::fromStored(userId, m_state._dbData, m_state._thelastMeasurement, QuenvarClient::isReachable());
    const Screen screen = guarded();
    screen.showRings(rings, false);
    screen.showRanking(rings.ranking);
}

void MeasuringScreenIntake::TheLastDataFromServer()
{
    const Screen screen = guarded();
    std::weak_ptr<bool> alive = m_alive;
    LatestMeasurementDownload::Screen download;
    download.showRanking = screen.showRanking;
    download.redrawFromStored = [this, alive](const QString& userId) {
        if (alive.lock())
            uodateMeasurementFirst(userId);
    };
    download.setScaleType = [this, alive](const QString& scaleType) {
        if (alive.lock())
            m_state._scale_type = scaleType;
    };
    download.sessionKicked = screen.sessionKicked;
    // The check's request goes beside the download's, and the check runs when the screen is gone
    // too.
    download.thenCheckCharts =
        ChartCacheCheck::checkBesideNewest(m_state.chartCheckGuard(), {screen.sessionKicked, nullptr});
    LatestMeasurementDownload::TheLastDataFromServer(download);
}

void MeasuringScreenIntake::checkTheChartDataFromDoc()
{
    ChartCacheCheck::checkTheChartDataFromDoc(m_state.chartCheckGuard(), {guarded().sessionKicked, nullptr});
}
