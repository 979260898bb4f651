// The unit's fixed identity as the version sentence reports it: device type, vendor,
// model, hardware and software revision.
#pragma once

#include <QString>

// Static; read from any thread, every value guarded.
class DeviceInfo
{
public:
    static QString getDeviceType();       // "DI2"
    static QString getVendorID();         // "TRV"
    static QString getModelCode();        // "MX44R2"
    static QString getHardwareRevision(); // "AX"
    static QString getSoftwareRevision(); // "1.0.14.5"

    // The values become fields of a sentence: a text that is empty, longer than
    // MaxTextLength or holds a character outside printable ASCII or one of the sentence
    // delimiters ($ ! * , \ ^ ~) is refused (false) and the old value kept.
    static bool setDeviceType(const QString& text);
    static bool setVendorID(const QString& text);
    static bool setModelCode(const QString& text);
    static bool setHardwareRevision(const QString& text);
    static bool setSoftwareRevision(const QString& text);

    static bool isValidText(const QString& text);
    static constexpr qsizetype MaxTextLength = 20;

    // Back to the values above.
    static void reset();
};
