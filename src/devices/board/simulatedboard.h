// A junction box board in software, for tests and the demo: it answers on the I2C bus as the
// supply ADC (0x20), the temperature sensor (0x48), the ID EEPROM (0x50), the extension's switch
// (0x71) and LED expander (0x3B), and on the SPI link as the RV1 extension; it also keeps the
// sysfs GPIO tree under the root the way the kernel would (see SimulatedGpioTree).
//
// Values are set through the API (tests) or from root + "/sim/board.json", which is read again
// whenever it changes, so a demo can change the board while the daemon runs. Every key is
// optional; a key that is missing or malformed leaves its value as it was:
//
//   {
//     "adc": [619, 853, 775, 775, 767, 80, 40, 160],  raw 10-bit readings of channels 1..8
//     "temperature": 21.5,            degrees Celsius (stored in the sensor's 1/16 degree steps)
//     "temperatureWord": "0x1900",    or the sensor's 16-bit register word (wins over the above)
//     "uniqueId": "0x4D583434",       the four bytes at 0xFA.. (a number or a hex text)
//     "hardwareVersion": "D1",        the zero-terminated text at EEPROM address 0
//     "rv1": { "speed": 5.2,          knots; null: the RV1 reports no speed
//              "forwardBeam": 5.3, "aftBeam": 5.1, "temperature": 12.5,
//              "distanceSinceReset": 1.25, "totalDistance": 1234.5,   nautical miles
//              "status8": 0, "status13": 0,
//              "marker": true },      false: the reply lacks its 0xAA marker
//     "absent": ["adc", "temperature", "eeprom", "switch", "leds", "rv1"]
//   }
//
// "absent" lists the devices that do not answer (an I2C device NACKs its address; the RV1
// extension leaves the link idle, so replies read as zeros); a file that has the key replaces
// the whole list. Every write a device receives is kept (see the record getters) and appended
// to root + "/sim/board.log", one line each:
//   "adc-config 0FF0", "eeprom 00 44 31 00 ...", "switch 01", "led 03 83",
//   "spi 21 02 00 04 E2 ..." (the whole 50-byte frame; the two-second speed request is kept
//   in memory only).
//
// Any thread may use it; a lock guards every member.
#pragma once

#include "i2cbus.h"
#include "spilink.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QMutex>
#include <QSet>
#include <QString>
#include <memory>

class SimulatedGpioTree;

class SimulatedBoard : public I2cBus, public SpiLink
{
public:
    enum Device
    {
        Adc,
        TemperatureSensor,
        IdEeprom,
        ExtensionSwitch,
        LedExpander,
        Rv1Extension,
    };

    struct Rv1Values
    {
        bool speedAvailable = true;
        double speed = 0.0; // knots
        double forwardBeam = 0.0;
        double aftBeam = 0.0;
        double distanceSinceReset = 0.0; // nautical miles
        double totalDistance = 0.0;
        double temperature = 0.0; // degrees Celsius
        quint8 status8 = 0;
        quint8 status13 = 0;
        bool marker = true;
    };

    struct RegisterWrite
    {
        quint8 reg;
        quint8 value;
        bool operator==(const RegisterWrite& other) const = default;
    };

    explicit SimulatedBoard(const QString& root);
    ~SimulatedBoard() override;
    SimulatedBoard(const SimulatedBoard&) = delete;
    SimulatedBoard& operator=(const SimulatedBoard&) = delete;

    // Channel 0..7; the raw value is held to 0..1023.
    void setAdcRaw(int channel, int raw);
    int adcRaw(int channel) const;
    void setTemperatureWord(quint16 word);
    void setTemperature(double celsius);
    quint16 temperatureWord() const;
    void setUniqueId(quint32 id);
    void setHardwareVersion(const QString& text);
    // Direct access to the EEPROM contents, bypassing its write protection.
    void setEepromBytes(int address, const QByteArray& bytes);
    QByteArray eepromBytes(int address, int length) const;
    void setRv1(const Rv1Values& values);
    Rv1Values rv1() const;
    void setPresent(Device device, bool present);
    bool isPresent(Device device) const;

    // What the devices received, oldest first.
    QList<quint16> adcConfigurationWords() const; // as it went on the wire, first byte high
    QList<quint8> switchControlWrites() const;
    QList<RegisterWrite> ledRegisterWrites() const;
    QList<quint8> ledPatterns() const;      // the output port writes alone
    QList<QByteArray> eepromWrites() const; // memory address, then the data
    QList<QByteArray> spiFrames() const;

    QString configPath() const;
    QString recordPath() const;
    QString gpioFolder() const;
    // Reads the file now; false when it is missing or not a JSON object.
    bool reload();

    int openBus() override;
    void closeBus(int fd) override;
    bool setOption(int fd, I2cOption option, int value) override;
    bool transfer(int fd, I2cTransfer& t) override;

    int openLink() override;
    void closeLink(int fd) override;
    bool configure(int fd, SpiSetting setting, bool write, quint32& value) override;
    int exchange(int fd, const QByteArray& tx, QByteArray& rx, quint32 speedHz, quint8 bitsPerWord) override;

private:
    struct FileStamp
    {
        qint64 seconds = -1;
        qint64 nanoseconds = -1;
        qint64 size = -1;
        quint64 inode = 0;
        bool operator==(const FileStamp& other) const = default;
    };

    void refreshLocked();
    bool loadLocked();
    void record(const QString& line);
    bool present(int address) const;
    bool wireWrite(int address, const QByteArray& bytes);
    QByteArray wireRead(int address, int length);
    QByteArray adcConversions(int length) const;
    QByteArray rv1Frame() const;

    mutable QMutex m_lock;
    QString m_root;
    std::unique_ptr<SimulatedGpioTree> m_gpio;
    FileStamp m_stamp;

    int m_adc[8];
    quint16 m_adcConfiguration = 0;
    quint8 m_adcPointer = 0;
    quint16 m_temperatureWord = 0x1900;
    quint8 m_temperaturePointer = 0;
    quint8 m_eeprom[256];
    quint8 m_eepromPointer = 0;
    quint8 m_switchControl = 0;
    quint8 m_ledRegisters[4] = {0xFF, 0xFF, 0x00, 0xFF};
    quint8 m_ledPointer = 0;
    Rv1Values m_rv1;
    QSet<int> m_absent;

    QHash<int, int> m_busHandles;                  // handle -> selected address, -1 before one is selected
    QHash<int, QHash<int, quint32>> m_linkHandles; // handle -> SPI settings
    int m_nextHandle = 1000;

    QList<quint16> m_adcConfigurations;
    QList<quint8> m_switchWrites;
    QList<RegisterWrite> m_ledWrites;
    QList<QByteArray> m_eepromWrites;
    QList<QByteArray> m_spiFrames;
};
