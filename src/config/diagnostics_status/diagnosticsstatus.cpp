/*
 * Keeps the list of tests, keyed by name, and rebuilds tests from incoming IDM SelfTestData
 * sentences. Each sentence opens with a group, a total and its number. slotTestDataMessage checks
 * these and finds or opens the pending TestDataMsgsSet for the group. It restarts that set when
 * the total changes and evicts the oldest set once MaxPendingGroups are pending. Once the set
 * reports isComplete, its list goes to DiagnosticsTest::fromMessages. A completed group always
 * leaves the pending list, whether or not it could be read.
 */
#include "diagnosticsstatus.h"

#include "logger.h"
#include "msgcommands.h"
#include "msgidm.h"

#include <QLoggingCategory>

#include <memory>

Q_LOGGING_CATEGORY(lcDiagnosticsStatus, "config.diagnosticsstatus")

namespace {
// These counts must match the sentence layout written and read by diagnosticstest.cpp: five values
// in the header, nine in each line.
constexpr int HeaderValues = 5;
constexpr int LineValues = 9;

std::optional<int> toInt(const QString& text)
{
    bool ok = false;
    const int value = text.toInt(&ok);
    return ok ? std::optional<int>(value) : std::nullopt;
}
} // namespace

DiagnosticsStatus::DiagnosticsStatus(QObject* parent) : QObject(parent) {}

void DiagnosticsStatus::addTest(const DiagnosticsTest& test)
{
    DiagnosticsTest stored = test;
    if (stored.messageGroupIdentifier == DiagnosticsTest::NoGroup) {
        // The counter wraps after 999: 999 % 999 + 1 gives 1, and 5 gives 6. A new identifier is
        // taken even when the test replaces one of the same name.
        stored.messageGroupIdentifier = nextGroupIdentifier;
        nextGroupIdentifier = nextGroupIdentifier % MaxGroupIdentifier + 1;
    }
    // Names match exactly, and the first match is replaced, so tests stay unique by name.
    const int index = getTestIndex(stored.testName);
    if (index >= 0)
        diagnosticTests[index] = stored;
    else
        diagnosticTests.append(stored);
}

std::optional<DiagnosticsTest> DiagnosticsStatus::getDiagnosticTest(int index) const
{
    if (index < 0 || index >= diagnosticTests.size())
        return std::nullopt;
    return diagnosticTests[index];
}

std::optional<DiagnosticsTest> DiagnosticsStatus::getDiagnosticTest(const QString& name) const
{
    // An unknown name yields -1, which the range check turns into nullopt.
    return getDiagnosticTest(getTestIndex(name));
}

bool DiagnosticsStatus::setTestStatus(int index, int status)
{
    if (index < 0 || index >= diagnosticTests.size())
        return false;
    // The status is stored unchecked.
    diagnosticTests[index].testStatus = status;
    return true;
}

int DiagnosticsStatus::getTestIndex(const QString& name) const
{
    for (qsizetype i = 0; i < diagnosticTests.size(); ++i) {
        if (diagnosticTests[i].testName == name)
            return static_cast<int>(i);
    }
    return -1;
}

int DiagnosticsStatus::getReceivedDataIndex(const QString& testName) const
{
    for (qsizetype i = 0; i < receivedTestData.size(); ++i) {
        if (receivedTestData[i].testName == testName)
            return static_cast<int>(i);
    }
    return -1;
}

int DiagnosticsStatus::getReceivedDataIndex(int groupIdentifier) const
{
    for (qsizetype i = 0; i < receivedTestData.size(); ++i) {
        if (receivedTestData[i].messageGroupIdentifier == groupIdentifier)
            return static_cast<int>(i);
    }
    return -1;
}

void DiagnosticsStatus::getDefaultData(int status)
{
    // For status 0 each test reads "Voltages test,0/NA,-1/NA,0/NA,NA": status 0 and one line with
    // partial status -1 and result value 0. Each call uses three group identifiers.
    const QString tail = QString::number(status) + QStringLiteral("/NA,-1/NA,0/NA,NA");
    for (const char* name : {"Voltages test,", "Sensor comm. test,", "Lan traffic test,"})
        addTest(DiagnosticsTest::fromDefinition(QLatin1String(name) + tail));
}

void DiagnosticsStatus::slotTestDataMessage(NmeaMessage* message)
{
    // Ownership is taken before any check, so the message is deleted on every return, early ones
    // included.
    const std::unique_ptr<NmeaMessage> owned(message);
    const auto* idm = dynamic_cast<const MsgIDM*>(message);
    if (!idm || idm->commandID != SelfTestData)
        return;

    const QStringList& p = idm->msgParameters;
    int group = -1;
    int total = 0;
    int number = 0;
    // At least three values are needed before the group, total and number can be indexed.
    bool fits = p.size() > 2;
    if (fits) {
        const std::optional<int> g = toInt(p[0]);
        const std::optional<int> t = toInt(p[1]);
        const std::optional<int> n = toInt(p[2]);
        fits = g && t && n;
        group = g.value_or(-1);
        total = t.value_or(0);
        number = n.value_or(0);
    }
    // The first sentence needs 5 values and every later one needs 9. Group "7", total "3", number
    // "2" with only 8 values is dropped.
    fits = fits && group >= 0 && total >= 1 && total <= DiagnosticsTest::MaxSentencesPerGroup &&
           number >= 1 && number <= total && p.size() >= (number == 1 ? HeaderValues : LineValues);
    if (!fits) {
        qCWarning(lcDiagnosticsStatus) << "dropped a test data sentence that does not fit:" << p;
        return;
    }

    int index = getReceivedDataIndex(group);
    // A matching group with a different total is discarded along with its gathered sentences, and
    // the sentence starts a new one.
    if (index >= 0 && receivedTestData[index].totalCount != total) {
        // The sender started the group over with another size.
        receivedTestData.removeAt(index);
        index = -1;
    }
    if (index < 0) {
        // The first entry is the oldest, because new groups are always appended.
        if (receivedTestData.size() >= MaxPendingGroups) {
            qCWarning(lcDiagnosticsStatus)
                << "dropped unfinished test data group" << receivedTestData.first().messageGroupIdentifier;
            receivedTestData.removeFirst();
        }
        receivedTestData.append(TestDataMsgsSet(group, total));
        index = static_cast<int>(receivedTestData.size() - 1);
    }

    // This reference points into receivedTestData, so the list must not change until conversion is
    // done.
    TestDataMsgsSet& set = receivedTestData[index];
    set.add(number, *idm);
    if (!set.isComplete)
        return;

    // The conversion happens before removeAt, because set.nmeaList lives in the entry that
    // removeAt destroys.
    const std::optional<DiagnosticsTest> test = DiagnosticsTest::fromMessages(set.nmeaList);
    receivedTestData.removeAt(index);
    if (!test) {
        Logger::instance()->append(QStringLiteral("Test data group ") + QString::number(group) +
                                       QStringLiteral(" not readable, dropped"),
                                   LOG_WARNING);
        return;
    }
    // The test keeps the group identifier from its header, since fromMessages fills it in.
    addTest(*test);
    emit sigDataUpdated();
}
