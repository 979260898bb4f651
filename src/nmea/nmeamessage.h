// Base of every sentence object: identification, the error of a failed decode, the
// cached text, and the table-driven decoding and encoding that the classes share.
#pragma once

#include "nmeafield.h"
#include "nmeamessageerrortype.h"

#include <QString>
#include <QStringList>
#include <QStringView>
#include <cstdint>

// A sentence's data fields as views into the received line.
struct NmeaFields
{
    const QStringView* data;
    int count;
    QStringView operator[](int i) const { return data[i]; }
};

class NmeaMessage
{
public:
    NmeaMessage() = default;
    NmeaMessage(const NmeaMessage&) = default;
    NmeaMessage& operator=(const NmeaMessage&) = default;
    virtual ~NmeaMessage();

    // Decodes the data fields that follow the address. False (normally with
    // ERR_NMEA_FORMAT) when the count or a field is not acceptable.
    virtual bool setParams(const QStringList& params);
    bool setParams(NmeaFields fields);
    // The complete sentence text: the received line, or the formatted output (cached). Either
    // is given back only while the values are those it was made from: an answer built from a
    // received sentence by changing its members, through a setter or not, is written anew.
    virtual QString getMsgBuffer();
    virtual NmeaMessage* clone() const = 0;
    virtual const NmeaLayout& layout() const = 0;

    QString talkerId() const { return m_talker_id; }
    QString manufacturerId() const { return m_manufacturer_id; }
    QString messageType() const { return m_message_type; }
    bool isPropriatary() const { return m_propriatary; }
    NmeaMessageErrorType errorType() const { return error_ID; }
    QString checksum() const { return m_checksum; }
    unsigned long messageTypeHash() const { return m_message_type_hash; }
    int number_of_decimals() const { return m_number_of_decimals; }
    bool getFromPairedDevice() const { return fromPairedDevice; }
    QString getDestSFI() const { return destSFI; }

    void setTalkerID(const QString& talker);
    void setFromPairedDevice(bool value) { fromPairedDevice = value; }
    void setDestSFI(const QString& sfi) { destSFI = sfi; }
    void setNumber_of_decimals(int decimals);
    void setMsgInfo(const QString& talker, const QString& manufacturer, const QString& checksumText,
                    const QString& message, bool propriatary);
    void setErrorType(NmeaMessageErrorType error) { error_ID = error; }

    // "$" + body + "*" + checksum + "\r\n".
    static QString addCrcToMsgBuffer(const QString& body);

protected:
    // Decoding and encoding hooks; the defaults walk layout().
    virtual bool decodeFields(NmeaFields fields);
    virtual bool afterDecode(NmeaFields fields);
    virtual void encodeFields(QString& out);
    virtual int encodedFieldCount() const;
    QString address() const;
    QString formatBody();

    // Decodes one table row from one text field; false on failure.
    bool decodeField(const NmeaField& field, QStringView text);
    bool decodeTableFields(NmeaFields fields, int from, int count);
    void encodeField(const NmeaField& field, QString& out);
    const CountRule* matchRule(int count) const;
    bool fail();
    // A digest of everything getMsgBuffer writes: the address and every table member.
    size_t contentState();

public:
    QString m_talker_id;
    QString m_manufacturer_id;
    bool m_propriatary = false;
    QString m_message_type;
    unsigned long m_message_type_hash = 0;
    QString m_message;
    size_t m_message_state = 0; // contentState() of the values m_message holds
    QString m_checksum;
    NmeaMessageErrorType error_ID = NO_ERROR;
    int m_number_of_decimals = 1;
    QString destSFI;
    bool fromPairedDevice = false;
};

// Key of a message type: the last three characters packed into an integer, one byte
// each; a type of exactly two digits ("01", "06") is its number.
constexpr unsigned long nmeaTypeHash(const char* type)
{
    int length = 0;
    while (type[length] != '\0')
        ++length;
    if (length == 2) {
        bool numeric = true;
        unsigned long number = 0;
        for (int i = 0; i < length; ++i) {
            numeric = numeric && type[i] >= '0' && type[i] <= '9';
            number = number * 10 + static_cast<unsigned long>(type[i] - '0');
        }
        if (numeric)
            return number;
    }
    unsigned long key = 0;
    for (int i = length < 3 ? 0 : length - 3; i < length; ++i)
        key = (key << 8) + static_cast<unsigned char>(type[i]);
    return key;
}

// Base of the concrete classes: supplies clone() and layout() from the class itself.
template <class Derived> class NmeaSentence : public NmeaMessage
{
public:
    NmeaMessage* clone() const override { return new Derived(static_cast<const Derived&>(*this)); }
    const NmeaLayout& layout() const override { return Derived::Layout; }

protected:
    NmeaSentence()
    {
        static const QString type = QLatin1String(Derived::Layout.type);
        m_message_type = type;
        m_message_type_hash = nmeaTypeHash(Derived::Layout.type);
    }
};
