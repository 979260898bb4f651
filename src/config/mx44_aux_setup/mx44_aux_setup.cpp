/*
 * Keeps the aux pin table in memory as a list of pin records, loaded from and written to the setup
 * or saved-configs directory through SerializationController. Every change builds a changed copy
 * of the table and checks it whole with checkTable, and only then replaces m_aux and writes. A
 * refused change therefore leaves the live table as it was. Fixed static vocabularies map pin,
 * function and direction names to indices for the aux command. A read that fails any step falls
 * back to the default table, which is written.
 */
#include "mx44_aux_setup.h"

#include "resetlevel.h"
#include "serializationcontroller.h"
#include "setupvaluecheck.h"

#include <QSet>

namespace {
// The directory names are converted once, at static initialisation.
const QString SetupDirectory = QString::fromLatin1(SerializationController::SetupDirectory);
const QString SavedConfigsDirectory = QString::fromLatin1(SerializationController::SavedConfigsDirectory);

// Aux1 and Aux2 take every output, Aux3 the outputs that need no pulse timing, Aux4 is the
// only input.
enum PinKind
{
    ANY_OUTPUT,
    SLOW_OUTPUT,
    INPUT,
    UNKNOWN_PIN
};

// Goes by position in auxNames, so the match is case-sensitive: "Aux3" is SLOW_OUTPUT, while
// "aux3" or "Aux5" is UNKNOWN_PIN.
PinKind kindOf(const QString& auxName)
{
    switch (MX44_Aux_Setup::auxNameToInt(auxName)) {
    case 0:
    case 1:
        return ANY_OUTPUT;
    case 2:
        return SLOW_OUTPUT;
    case 3:
        return INPUT;
    default:
        return UNKNOWN_PIN;
    }
}

// The four functions withheld from Aux3; each must match its text in outputFunctions exactly.
bool isPulseOutput(const QString& function)
{
    static const QStringList pulse{QStringLiteral("StwPulseOutput"), QStringLiteral("SogPulseOutput"),
                                   QStringLiteral("FittnesOutput"), QStringLiteral("Ping out")};
    return pulse.contains(function);
}

// One to eight ASCII letters or digits: "A20" passes, while "A-20", an empty text or nine
// characters fail.
bool isPinName(const QString& text)
{
    if (text.isEmpty() || text.size() > MX44_Aux_Setup::MaxPinName)
        return false;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (!((u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z') || (u >= u'0' && u <= u'9')))
            return false;
    }
    return true;
}

// Builds one default pin from Latin-1 texts.
MX44_Aux_Setup_S entry(const char* auxName, const char* function, const char* pinName, int pinNumber,
                       int direction)
{
    MX44_Aux_Setup_S e;
    e.setAuxName(QString::fromLatin1(auxName));
    e.setFunctionName(QString::fromLatin1(function));
    e.setPinName(QString::fromLatin1(pinName));
    e.setPinNumber(pinNumber);
    e.setAuxDirection(direction);
    return e;
}
} // namespace

MX44_Aux_Setup::MX44_Aux_Setup()
{
    readSetup();
}

// The order fixes the numbers of functionNameToInt. "Disabled" is in both lists, so
// functionNameToInt always finds it as output 9, while intToFname(13) also gives "Disabled".
const QStringList& MX44_Aux_Setup::inputFunctions()
{
    static const QStringList list{QStringLiteral("Alarm acknowledge"), QStringLiteral("Alarm silence"),
                                  QStringLiteral("Mute in"), QString::fromLatin1(Disabled)};
    return list;
}

const QStringList& MX44_Aux_Setup::outputFunctions()
{
    static const QStringList list{QStringLiteral("StwPulseOutput"),  QStringLiteral("SogPulseOutput"),
                                  QStringLiteral("AlarmBeepOutput"), QStringLiteral("AlarmOutput"),
                                  QStringLiteral("FittnesOutput"),   QStringLiteral("PowerFailureOutput"),
                                  QStringLiteral("SpeedLimit"),      QStringLiteral("SynchOut"),
                                  QStringLiteral("Ping out"),        QString::fromLatin1(Disabled)};
    return list;
}

const QStringList& MX44_Aux_Setup::auxNames()
{
    static const QStringList list{QStringLiteral("Aux1"), QStringLiteral("Aux2"), QStringLiteral("Aux3"),
                                  QStringLiteral("Aux4")};
    return list;
}

// Every default pin passes checkTable: pulse outputs sit on Aux1 and Aux2, PowerFailureOutput (not
// a pulse output) on Aux3, and an input function on Aux4 with direction 1.
QList<MX44_Aux_Setup_S> MX44_Aux_Setup::Default_MX44_Aux_Setup()
{
    return {entry("Aux1", "SogPulseOutput", "A20", 20, 0), entry("Aux2", "StwPulseOutput", "A16", 16, 0),
            entry("Aux3", "PowerFailureOutput", "A17", 17, 0),
            entry("Aux4", "Alarm acknowledge", "A21", 21, 1)};
}

// Outputs come first, then inputs offset by the output count: "Mute in" is 10 + 2 = 12.
int MX44_Aux_Setup::functionNameToInt(const QString& name)
{
    const qsizetype output = outputFunctions().indexOf(name);
    if (output >= 0)
        return static_cast<int>(output);
    const qsizetype input = inputFunctions().indexOf(name);
    if (input >= 0)
        return static_cast<int>(outputFunctions().size() + input);
    return -1;
}

// 12 gives "Mute in"; 14 and -1 lie outside both lists and give an empty text.
QString MX44_Aux_Setup::intToFname(int index)
{
    const qsizetype outputs = outputFunctions().size();
    if (index >= 0 && index < outputs)
        return outputFunctions().at(index);
    if (index >= outputs && index < outputs + inputFunctions().size())
        return inputFunctions().at(index - outputs);
    return QString();
}

int MX44_Aux_Setup::auxNameToInt(const QString& auxName)
{
    return static_cast<int>(auxNames().indexOf(auxName));
}

// Only the exact text "Out" gives 0; "out" or an empty text counts as 1.
int MX44_Aux_Setup::directionToInt(const QString& direction)
{
    return direction == QLatin1String("Out") ? 0 : 1;
}

QString MX44_Aux_Setup::intToDirection(int direction)
{
    return direction != 0 ? QStringLiteral("In") : QStringLiteral("Out");
}

// Aux1 and Aux2 get all ten outputs, and Aux4 gets the four inputs. Aux3 gets the six outputs that
// are not pulse outputs: AlarmBeepOutput, AlarmOutput, PowerFailureOutput, SpeedLimit, SynchOut
// and Disabled.
QStringList MX44_Aux_Setup::getAllowedFunctions(const QString& auxName)
{
    const PinKind kind = kindOf(auxName);
    QStringList allowed;
    if (kind == INPUT)
        allowed = inputFunctions();
    if (kind == ANY_OUTPUT || kind == SLOW_OUTPUT) {
        for (const QString& function : outputFunctions()) {
            if (kind == ANY_OUTPUT || !isPulseOutput(function))
                allowed << function;
        }
    }
    return allowed;
}

bool MX44_Aux_Setup::isAllowedFunction(const QString& auxName, const QString& function)
{
    return getAllowedFunctions(auxName).contains(function);
}

// Checks each pin in order and stops at the first failing value, which is reported through refuse.
// The seen set catches a repeated name, so a second "Aux2" is refused. The size of the table is
// not checked here, so an empty table passes.
bool MX44_Aux_Setup::checkTable(const QList<MX44_Aux_Setup_S>& table, const QString& fileName)
{
    QSet<QString> seen;
    for (const MX44_Aux_Setup_S& pin : table) {
        if (auxNameToInt(pin.getAuxName()) < 0 || seen.contains(pin.getAuxName()))
            return SetupValueCheck::refuse(fileName, "auxName", pin.getAuxName());
        seen.insert(pin.getAuxName());
        if (!isAllowedFunction(pin.getAuxName(), pin.getFunctionName()))
            return SetupValueCheck::refuse(fileName, "functionName", pin.getFunctionName());
        if (!isPinName(pin.getPinName()))
            return SetupValueCheck::refuse(fileName, "pinName", pin.getPinName());
        if (pin.getPinNumber() < 0 || pin.getPinNumber() > MaxPinNumber)
            return SetupValueCheck::refuse(fileName, "pinNumber", pin.getPinNumber());
        if (pin.getAuxDirection() != 0 && pin.getAuxDirection() != 1)
            return SetupValueCheck::refuse(fileName, "auxDirection", pin.getAuxDirection());
    }
    return true;
}

bool MX44_Aux_Setup::load(const QString& name, const QString& directory)
{
    // Works on a copy, so a failed read or check leaves m_aux as it was.
    QList<MX44_Aux_Setup_S> loaded(m_aux);
    if (!SerializationController::Deserialize(loaded, name, directory, true))
        return false;
    // An empty array is refused here, since checkTable alone would pass it.
    if (loaded.isEmpty() || !checkTable(loaded, name))
        return false;
    m_aux = loaded;
    return true;
}

bool MX44_Aux_Setup::readSetup()
{
    // Any failure gives the default table, which is written, yet readSetup still returns false.
    if (load(QString::fromLatin1(FileName), SetupDirectory))
        return true;
    getDefaults();
    return false;
}

bool MX44_Aux_Setup::writeSetup()
{
    return SerializationController::Serialize(m_aux, QString::fromLatin1(FileName), SetupDirectory, true);
}

bool MX44_Aux_Setup::saveToFile(const QString& suffix)
{
    // The suffix is appended to the base name: "_1" gives "mx44_aux_setup_1" in the saved-configs
    // directory.
    return SerializationController::Serialize(m_aux, QString::fromLatin1(FileName) + suffix,
                                              SavedConfigsDirectory, true);
}

bool MX44_Aux_Setup::loadFromFile(const QString& suffix)
{
    // Nothing is written, so the loaded table stays in memory only until the next write.
    return load(QString::fromLatin1(FileName) + suffix, SavedConfigsDirectory);
}

int MX44_Aux_Setup::getAuxCount() const
{
    return static_cast<int>(m_aux.size());
}

bool MX44_Aux_Setup::validIndex(int index) const
{
    return index >= 0 && index < m_aux.size();
}

QString MX44_Aux_Setup::getAuxName(int index) const
{
    return validIndex(index) ? m_aux.at(index).getAuxName() : QString();
}

QString MX44_Aux_Setup::getFunctionName(int index) const
{
    // An index outside the table gives "Disabled", as the lookup by name does.
    return validIndex(index) ? m_aux.at(index).getFunctionName() : QString::fromLatin1(Disabled);
}

QString MX44_Aux_Setup::getPinName(int index) const
{
    return validIndex(index) ? m_aux.at(index).getPinName() : QString();
}

int MX44_Aux_Setup::getPinNumber(int index) const
{
    return validIndex(index) ? m_aux.at(index).getPinNumber() : -1;
}

QString MX44_Aux_Setup::getAuxDirection(int index) const
{
    return validIndex(index) ? intToDirection(m_aux.at(index).getAuxDirection()) : QString();
}

int MX44_Aux_Setup::getAuxDirectionInt(int index) const
{
    return validIndex(index) ? m_aux.at(index).getAuxDirection() : -1;
}

// The first pin with exactly that name wins.
QString MX44_Aux_Setup::getFunctionName(const QString& auxName) const
{
    for (const MX44_Aux_Setup_S& pin : m_aux) {
        if (pin.getAuxName() == auxName)
            return pin.getFunctionName();
    }
    return QString::fromLatin1(Disabled);
}

// The index is checked again here because the setters build a default record for a bad index and
// rely on this refusal. Checking the whole candidate catches a renamed pin that would duplicate
// another one.
bool MX44_Aux_Setup::replaceEntry(int index, const MX44_Aux_Setup_S& changed)
{
    if (!validIndex(index))
        return SetupValueCheck::refuse(QString::fromLatin1(FileName), "index", index);
    QList<MX44_Aux_Setup_S> candidate(m_aux);
    candidate[index] = changed;
    if (!checkTable(candidate, QString::fromLatin1(FileName)))
        return false;
    m_aux = candidate;
    return writeSetup();
}

bool MX44_Aux_Setup::setAuxName(int index, const QString& auxName)
{
    // For a bad index, a default record is built only so that the call reaches replaceEntry, which
    // refuses it.
    MX44_Aux_Setup_S changed = validIndex(index) ? m_aux.at(index) : MX44_Aux_Setup_S();
    changed.setAuxName(auxName);
    return replaceEntry(index, changed);
}

bool MX44_Aux_Setup::setFunctionName(int index, const QString& function)
{
    MX44_Aux_Setup_S changed = validIndex(index) ? m_aux.at(index) : MX44_Aux_Setup_S();
    changed.setFunctionName(function);
    return replaceEntry(index, changed);
}

// An unknown name is refused here. A known pin with a function not allowed on it, such as
// "SogPulseOutput" on Aux3, is refused by checkTable.
bool MX44_Aux_Setup::setFunctionName(const QString& auxName, const QString& function)
{
    for (int i = 0; i < getAuxCount(); ++i) {
        if (m_aux.at(i).getAuxName() == auxName)
            return setFunctionName(i, function);
    }
    return SetupValueCheck::refuse(QString::fromLatin1(FileName), "auxName", auxName);
}

bool MX44_Aux_Setup::setPinName(int index, const QString& pinName)
{
    MX44_Aux_Setup_S changed = validIndex(index) ? m_aux.at(index) : MX44_Aux_Setup_S();
    changed.setPinName(pinName);
    return replaceEntry(index, changed);
}

// 0 to 511 pass; 512 or -1 are refused.
bool MX44_Aux_Setup::setPinNumber(int index, int pinNumber)
{
    MX44_Aux_Setup_S changed = validIndex(index) ? m_aux.at(index) : MX44_Aux_Setup_S();
    changed.setPinNumber(pinNumber);
    return replaceEntry(index, changed);
}

bool MX44_Aux_Setup::setAuxDirection(int index, int direction)
{
    MX44_Aux_Setup_S changed = validIndex(index) ? m_aux.at(index) : MX44_Aux_Setup_S();
    changed.setAuxDirection(direction);
    return replaceEntry(index, changed);
}

QStringList MX44_Aux_Setup::getAuxNames() const
{
    QStringList names;
    for (const MX44_Aux_Setup_S& pin : m_aux)
        names << pin.getAuxName();
    return names;
}

QStringList MX44_Aux_Setup::getFunctionNames() const
{
    QStringList functions;
    for (const MX44_Aux_Setup_S& pin : m_aux)
        functions << pin.getFunctionName();
    return functions;
}

QStringList MX44_Aux_Setup::getAuxDirections() const
{
    QStringList directions;
    for (const MX44_Aux_Setup_S& pin : m_aux)
        directions << intToDirection(pin.getAuxDirection());
    return directions;
}

// Function i goes to the pin at position i in the table, not by aux name.
bool MX44_Aux_Setup::setFunctionNames(const QStringList& functions)
{
    const QString fileName = QString::fromLatin1(FileName);
    if (functions.size() != m_aux.size())
        return SetupValueCheck::refuse(fileName, "number of functions", functions.size());
    QList<MX44_Aux_Setup_S> candidate(m_aux);
    for (qsizetype i = 0; i < candidate.size(); ++i)
        candidate[i].setFunctionName(functions.at(i));
    if (!checkTable(candidate, fileName))
        return false;
    m_aux = candidate;
    // The flag is set once the check passes, before the write, so a failed write still leaves the
    // new table and the flag in place.
    m_setupReceivedFlag = true;
    return writeSetup();
}

// Replaces the table even if the write then fails; the result is that of the write.
bool MX44_Aux_Setup::getDefaults()
{
    m_aux = Default_MX44_Aux_Setup();
    return writeSetup();
}

bool MX44_Aux_Setup::resetToDefault(int level)
{
    if (!ResetLevel::isKnown(level))
        return SetupValueCheck::refuse(QString::fromLatin1(FileName), "reset level", level);
    // Known levels that do not reset tables leave the table as it is and report success.
    if (!ResetLevel::resetsTables(level))
        return true;
    return getDefaults();
}
