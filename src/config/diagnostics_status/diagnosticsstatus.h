// The self-test results shown on displays: the unit's own results as its tests finish,
// or, on a display, the results that arrive from the unit as groups of IDM 2 sentences.
#pragma once

#include "diagnosticstest.h"
#include "testdatamsgsset.h"

#include <QList>
#include <QObject>
#include <QString>
#include <optional>

class NmeaMessage;

// Lives in the main thread; the diagnostics thread hands its results over by queued calls.
class DiagnosticsStatus : public QObject
{
    Q_OBJECT

public:
    // Groups being gathered at once; a further group drops the oldest unfinished one, so a
    // sender that never completes its groups cannot grow the list.
    static constexpr int MaxPendingGroups = 8;
    static constexpr int MaxGroupIdentifier = 999;

    explicit DiagnosticsStatus(QObject* parent = nullptr);

    // Adds the test, or replaces the one of the same name. A test without a message group
    // identifier gets the next one (1 to 999, then from 1 again).
    void addTest(const DiagnosticsTest& test);
    std::optional<DiagnosticsTest> getDiagnosticTest(int index) const;
    std::optional<DiagnosticsTest> getDiagnosticTest(const QString& name) const;
    // False for an index outside the list.
    bool setTestStatus(int index, int status);
    // -1 when there is no such test.
    int getTestIndex(const QString& name) const;
    // Index of a group being gathered, by its test name or group identifier; -1 when none.
    int getReceivedDataIndex(const QString& testName) const;
    int getReceivedDataIndex(int groupIdentifier) const;

    // The three tests shown before any has run ("Voltages test", "Sensor comm. test",
    // "Lan traffic test"), each with the given status and one "NA" line.
    void getDefaultData(int status);

    QList<DiagnosticsTest> getDiagnosticTests() const { return diagnosticTests; }
    QList<TestDataMsgsSet> getReceivedTestData() const { return receivedTestData; }

signals:
    void sigDataUpdated();

public slots:
    // Takes ownership. IDM 2 sentences are gathered by group; a complete group becomes a
    // test (added or replacing the one of its name) and sigDataUpdated is emitted. Other
    // sentences, and IDM 2 sentences that do not fit the layout, are dropped.
    void slotTestDataMessage(NmeaMessage* message);

private:
    QList<DiagnosticsTest> diagnosticTests;
    QList<TestDataMsgsSet> receivedTestData;
    int nextGroupIdentifier = 1;
};
