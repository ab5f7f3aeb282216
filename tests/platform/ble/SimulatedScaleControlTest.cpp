// Stepping on the simulated scale again through its control file.
#include "platform/ble/SimulatedScale.h"
#include "platform/ble/SimulatedScaleControl.h"
#include "platform/ble/SimulatedScaleModel.h"

#include "probes/DiskWaitCount.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QTest>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <optional>

namespace {

void write(const QString& path, const QByteArray& text)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(text);
}

} // namespace

TEST(SimulatedScaleControl, ReadsWeightAndImpedanceOrNothing)
{
    const struct { const char* text; bool usable; float weight; int impedance; } cases[] = {
        {"62.5 480 1700000000000", true, 62.5f, 480},
        {"  70 500\n", true, 70.0f, 500},
        {"0.1 0", true, 0.1f, 0},
        {"62,5 480", false, 0, 0},      // decimal comma
        {"62.5", false, 0, 0},          // no impedance
        {"0 480", false, 0, 0},         // no weight
        {"6553.6 480", false, 0, 0},    // beyond what a frame carries
        {"62.5 65536", false, 0, 0},
        {"62.5 -1", false, 0, 0},
        {"heavy 480", false, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const auto step = SimulatedScaleControl::parse(QString::fromLatin1(c.text));
        ASSERT_EQ(step.has_value(), c.usable);
        if (step) {
            EXPECT_FLOAT_EQ(step->weight, c.weight);
            EXPECT_EQ(step->impedance, c.impedance);
        }
    }
}

TEST(SimulatedScaleControl, EveryNewTextIsAStep)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("scale.control"));
    SimulatedScale scale(*SimulatedScaleModel::named(QStringLiteral("KM86S")));
    scale.setWeight(60.0f);
    scale.setImpedance(500);
    SimulatedScaleControl control(&scale, path);
    EXPECT_FLOAT_EQ(scale.weight(), 60.0f) << "no file, no step";

    write(path, "62.5 480 stamp-1\n");
    control.poll();
    EXPECT_FLOAT_EQ(scale.weight(), 62.5f);
    EXPECT_EQ(scale.impedance(), 480);

    write(path, "not a step\n");
    control.poll();
    EXPECT_FLOAT_EQ(scale.weight(), 62.5f);

    scale.setWeight(1.0f);
    write(path, "62.5 480 stamp-2\n");  // the same values again are another step
    control.poll();
    EXPECT_FLOAT_EQ(scale.weight(), 62.5f);
}

// The scale keeps a step made while no app ran, as a real one keeps a reading taken with no phone
// near: the next start finds it among the stored readings, dated when it was made, not as a
// weighing of whoever is on the screen; the start after that does not find it again, and neither
// does a start after a step an app took.
TEST(SimulatedScaleControl, AStepMadeWhileNoAppRanIsAStoredReadingAtTheNextStartOnce)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("scale.control"));
    // Each start of the app: a scale of its own, with what the file left among its readings.
    auto start = [&path] {
        SimulatedScale scale(*SimulatedScaleModel::named(QStringLiteral("KM86S")));
        scale.setWeight(60.0f);
        SimulatedScaleControl control(&scale, path);
        EXPECT_FLOAT_EQ(scale.weight(), 60.0f) << "nobody stands on the scale at the start";
        return scale.storedRecords();
    };
    write(path, "71.3 455 stamp-1\n");
    const QDateTime written = QFileInfo(path).lastModified();
    QList<SimulatedScale::StoredRecord> stored = start();
    ASSERT_EQ(stored.size(), 1) << "the step made before the first start";
    EXPECT_FLOAT_EQ(stored.first().weight, 71.3f);
    EXPECT_EQ(stored.first().impedance, 455);
    EXPECT_EQ(stored.first().time, written) << "dated when it was stepped on";
    EXPECT_TRUE(start().isEmpty()) << "taken already";

    write(path, "72.0 455 stamp-2\n");
    stored = start();
    ASSERT_EQ(stored.size(), 1) << "a step between two runs";
    EXPECT_FLOAT_EQ(stored.first().weight, 72.0f);

    {
        SimulatedScale scale(*SimulatedScaleModel::named(QStringLiteral("KM86S")));
        SimulatedScaleControl control(&scale, path);
        write(path, "73.5 455 stamp-3\n");
        control.poll();
        EXPECT_FLOAT_EQ(scale.weight(), 73.5f) << "a step while the app runs is weighed";
        EXPECT_TRUE(scale.storedRecords().isEmpty());
    }
    EXPECT_TRUE(start().isEmpty()) << "the running app took it";
}

// The file is watched, not read over and over: a step written in place, or as a new file moved
// over the old one (as scripts/step-on.sh does), is taken without anyone asking the control to
// read; so is the first step written once the app runs with no file there yet.
TEST(SimulatedScaleControl, StepsAreSeenAsTheFileChanges)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("scale.control"));
    SimulatedScale scale(*SimulatedScaleModel::named(QStringLiteral("KM86S")));
    scale.setWeight(60.0f);
    SimulatedScaleControl control(&scale, path);
    auto waitForWeight = [&](float kg) { return QTest::qWaitFor([&] { return scale.weight() == kg; }, 20000); };

    write(path, "61.0 480 stamp-1\n");
    EXPECT_TRUE(waitForWeight(61.0f)) << "the first file written";
    write(path, "62.0 480 stamp-2\n");
    EXPECT_TRUE(waitForWeight(62.0f)) << "written in place";
    for (const char* text : {"63.0 480 stamp-3\n", "64.0 480 stamp-4\n"}) {
        write(path + ".tmp", text);
        QFile::remove(path);
        ASSERT_TRUE(QFile::rename(path + ".tmp", path));
        EXPECT_TRUE(waitForWeight(QString::fromLatin1(text).section(u' ', 0, 0).toFloat())) << text;
    }
    EXPECT_TRUE(scale.storedRecords().isEmpty()) << "steps while the app runs are weighings";
}

// The note of the step taken, or the control file, as the disk fails to give them at a start: a
// failed read is read again; a note that cannot be read takes no step the control file holds (a
// weighing twice would be one nobody made), and a control file that cannot be read gives its step
// at the first poll that reads it.
TEST(SimulatedScaleControl, AFileTheDiskFailsToGiveNeverWeighsAStepTwice)
{
    const struct {
        const char* what;
        const char* failing;
        int failedReads;  // below 0: every one
        float atStart;    // the weight of the step taken at the start, 0 for none
    } cases[] = {
        {"the note, one failed read", ".taken", 1, 0.0f},
        {"the note, every read failing", ".taken", -1, 0.0f},
        {"the control file, one failed read", "scale.control", 1, 0.0f},
        {"the control file, every read failing", "scale.control", -1, 0.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("scale.control"));
        write(path, "71.3 455 stamp-1\n");
        write(path + ".taken", "71.3 455 stamp-1\n");
        SimulatedScale scale(*SimulatedScaleModel::named(QStringLiteral("KM86S")));
        scale.setWeight(60.0f);
        std::optional<FailingDisk> failing;
        failing.emplace(FailingDisk::readsOf(c.failing, EIO, c.failedReads));
        SimulatedScaleControl control(&scale, path);
        failing.reset();
        EXPECT_FLOAT_EQ(scale.weight(), 60.0f) << "the step an earlier start took is not taken again";
        control.poll();
        EXPECT_FLOAT_EQ(scale.weight(), 60.0f);

        write(path, "72.0 455 stamp-2\n");
        control.poll();
        EXPECT_FLOAT_EQ(scale.weight(), 72.0f) << "the next step is taken";
    }
}
