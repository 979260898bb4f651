// Owner of the junction box's auxiliary pin table ("mx44_aux_setup", one array element per
// pin): which function each pin has, and the vocabularies with which displays name pins,
// directions and functions in the aux command.
#pragma once

#include "mx44_aux_setup_s.h"

#include <QList>
#include <QString>
#include <QStringList>

// Lives in the main thread as a member of the system setup.
class MX44_Aux_Setup
{
public:
    static constexpr const char* FileName = "mx44_aux_setup";
    static constexpr const char* Disabled = "Disabled";
    // Sysfs GPIO numbers of the board's controller lie well below this.
    static constexpr int MaxPinNumber = 511;
    static constexpr qsizetype MaxPinName = 8;

    // Reads the file; a missing file, an empty array or a table that fails its checks gives
    // the default table, which is written.
    MX44_Aux_Setup();
    MX44_Aux_Setup(const MX44_Aux_Setup&) = delete;
    MX44_Aux_Setup& operator=(const MX44_Aux_Setup&) = delete;

    // Vocabularies, in their fixed order.
    static const QStringList& inputFunctions();
    static const QStringList& outputFunctions();
    static const QStringList& auxNames();
    static QList<MX44_Aux_Setup_S> Default_MX44_Aux_Setup();
    // Index in the output list followed by the input list ("Alarm acknowledge" is 10);
    // -1 for an unknown name.
    static int functionNameToInt(const QString& name);
    // The inverse; an empty text for an index outside the lists.
    static QString intToFname(int index);
    // "Aux1" to "Aux4" give 0 to 3; -1 for an unknown name.
    static int auxNameToInt(const QString& auxName);
    // "Out" gives 0, any other text 1.
    static int directionToInt(const QString& direction);
    // Non-zero gives "In", zero "Out".
    static QString intToDirection(int direction);
    // The allowed inputs in input-list order, then the allowed outputs in output-list order;
    // empty for an unknown pin.
    static QStringList getAllowedFunctions(const QString& auxName);
    static bool isAllowedFunction(const QString& auxName, const QString& function);

    bool readSetup();
    bool writeSetup();
    bool saveToFile(const QString& suffix);
    // Takes a named copy into the live table (not written back); a copy that fails the
    // checks is refused whole.
    bool loadFromFile(const QString& suffix);
    bool getSetupReceivedFlag() const { return m_setupReceivedFlag; }
    void setSetupReceivedFlag(bool received) { m_setupReceivedFlag = received; }

    int getAuxCount() const;
    const QList<MX44_Aux_Setup_S>& getAuxList() const { return m_aux; }

    // Getters by list index give an empty text, "Disabled" for the function, or -1 for an
    // index outside the table.
    QString getAuxName(int index) const;
    QString getFunctionName(int index) const;
    QString getPinName(int index) const;
    int getPinNumber(int index) const;
    QString getAuxDirection(int index) const;
    int getAuxDirectionInt(int index) const;
    // The function of the named pin; "Disabled" for an unknown name.
    QString getFunctionName(const QString& auxName) const;

    // Setters check the changed pin as a whole and write at once; false when refused (table
    // unchanged, logged) or not saved. A pin keeps a known, unique name, a function allowed on
    // it, a pin name of letters and digits, a GPIO number 0 to 511, a direction 0 or 1.
    bool setAuxName(int index, const QString& auxName);
    bool setFunctionName(int index, const QString& function);
    bool setFunctionName(const QString& auxName, const QString& function);
    bool setPinName(int index, const QString& pinName);
    bool setPinNumber(int index, int pinNumber);
    bool setAuxDirection(int index, int direction);

    QStringList getAuxNames() const;
    QStringList getFunctionNames() const;
    // "In" or "Out" per pin.
    QStringList getAuxDirections() const;
    // The functions of the aux command, one per pin in table order: all must be allowed on
    // their pins and the count must match, or nothing changes. Sets the received flag.
    bool setFunctionNames(const QStringList& functions);

    bool getDefaults();
    // What a reset of that level does to the table: levels 2 and 7 give the default table.
    bool resetToDefault(int level);

private:
    // True when every pin passes its checks and no name repeats; otherwise the first refused
    // value is logged.
    static bool checkTable(const QList<MX44_Aux_Setup_S>& table, const QString& fileName);
    bool load(const QString& name, const QString& directory);
    bool replaceEntry(int index, const MX44_Aux_Setup_S& entry);
    bool validIndex(int index) const;

    QList<MX44_Aux_Setup_S> m_aux;
    bool m_setupReceivedFlag = false;
};
