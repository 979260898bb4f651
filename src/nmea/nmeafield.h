// One row of a sentence's field table: which member a data field fills, how it is
// decoded and how it is written. NmeaMessage walks these tables; the sentence classes
// only declare them.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <cfloat>
#include <climits>
#include <cstdint>
#include <type_traits>

// "Not available": the largest value of each member type; written as an empty field.
inline constexpr int NMEA_NA_INT = INT_MAX;
inline constexpr float NMEA_NA_FLOAT = FLT_MAX;
inline constexpr unsigned char NMEA_NA_UINT8 = UCHAR_MAX;
inline constexpr unsigned int NMEA_NA_UINT = UINT_MAX;
inline constexpr unsigned long NMEA_NA_ULONG = ULONG_MAX;

class NmeaMessage;
class MsgSingleALC;

// How the member is stored (follows the member's C++ type).
enum class FieldStore : uint8_t
{
    Int,      // int, not available = largest int
    Float,    // float, not available = largest float
    Text,     // QString
    UInt8,    // unsigned char, not available = 255
    UInt,     // unsigned int, not available = largest unsigned int
    ULong,    // unsigned long, not available = largest unsigned long
    Bool,     // bool
    IntList,  // QList<int>
    TextList, // QStringList
    UIntList, // QList<unsigned int>
    AlcList,  // QList<MsgSingleALC>
};

// How a received data field is decoded into the member.
enum class FieldIn : uint8_t
{
    Number,   // StringToInt / StringToFloat / StringToULong by the member's type
    Text,     // taken as it is
    Choice,   // text that must be one of the '|'-separated words in `choices` ("" allows empty)
    Bool01,   // "1" is true, "0" false, anything else is a format error
    BoolInt,  // an integer; non-zero is true
    Skip,     // the field is present but ignored
    None,     // no data field: the member is derived or fixed
};

// How the member is written by getMsgBuffer.
enum class FieldOut : uint8_t
{
    None,        // not written
    Int,         // NumberToString(int) (or plain decimal of unsigned members)
    Fixed,       // NumberToString(float, 'f', width) with `width` decimals
    FixedN,      // NumberToString(float, 'f', m_number_of_decimals)
    Signed,      // NumberToStringSigned(float, 'f', width)
    Text,        // unchanged
    ZeroPadded,  // unsigned, zero-padded to `width` digits; not available gives ""
    Bool01,      // "1" or "0"
    Empty,       // an empty field, whatever the member holds
};

struct NmeaField
{
    const char* name;
    FieldStore store;
    FieldIn in;
    FieldOut out;
    int8_t width;        // decimals or zero-padded width
    const char* choices; // for FieldIn::Choice
    void* (*ref)(NmeaMessage*);
};

// Accepted data-field counts. A rule matches `count` exactly, or any count of at least
// `count` when `orMore` is set; `decoded` table fields are then decoded in order.
struct CountRule
{
    int16_t count;
    int16_t decoded;
    bool orMore;
};

enum class AddressStyle : uint8_t
{
    Talker,       // m_talker_id + type
    Proprietary,  // "PTRV" + type
    FixedTalker,  // `fixedTalker` + type
};

struct NmeaSample
{
    const char* name;     // what the sample shows, as a test row name (letters, digits, _)
    const char* line;     // a complete sentence as it appears on a line
    int decimals;         // m_number_of_decimals that re-encodes it to the same text
    bool reencodes;       // true when getMsgBuffer gives the line back (CR LF included)
    const char* expected; // "member=value;member=value" in the inspector's rendering
};

struct NmeaLayout
{
    const char* className;
    const char* type;
    AddressStyle address;
    const char* fixedTalker;
    const NmeaField* fields;
    int fieldCount;
    const CountRule* rules;
    int ruleCount;
    const NmeaSample* samples;
    int sampleCount;
    bool countsDependOnContent; // the accepted counts change with a field's value (DAT)
};

namespace nmeafield {

template <typename T>
struct MemberTraits;
template <typename C, typename T>
struct MemberTraits<T C::*>
{
    using Class = C;
    using Type = T;
};

template <typename T>
constexpr FieldStore storeOf()
{
    if constexpr (std::is_same_v<T, int>)
        return FieldStore::Int;
    else if constexpr (std::is_same_v<T, float>)
        return FieldStore::Float;
    else if constexpr (std::is_same_v<T, QString>)
        return FieldStore::Text;
    else if constexpr (std::is_same_v<T, unsigned char>)
        return FieldStore::UInt8;
    else if constexpr (std::is_same_v<T, unsigned int>)
        return FieldStore::UInt;
    else if constexpr (std::is_same_v<T, unsigned long>)
        return FieldStore::ULong;
    else if constexpr (std::is_same_v<T, bool>)
        return FieldStore::Bool;
    else if constexpr (std::is_same_v<T, QList<int>>)
        return FieldStore::IntList;
    else if constexpr (std::is_same_v<T, QStringList>)
        return FieldStore::TextList;
    else if constexpr (std::is_same_v<T, QList<unsigned int>>)
        return FieldStore::UIntList;
    else if constexpr (std::is_same_v<T, QList<MsgSingleALC>>)
        return FieldStore::AlcList;
    else
        static_assert(!sizeof(T), "member type has no field store");
}

template <auto M>
void* memberRef(NmeaMessage* message)
{
    using Traits = MemberTraits<decltype(M)>;
    return &(static_cast<typename Traits::Class*>(message)->*M);
}

template <auto M>
constexpr NmeaField make(const char* name, FieldIn in, FieldOut out, int width = 0, const char* choices = nullptr)
{
    using T = typename MemberTraits<decltype(M)>::Type;
    return NmeaField{name, storeOf<T>(), in, out, static_cast<int8_t>(width), choices, &memberRef<M>};
}

} // namespace nmeafield

// NMEA_FIELD(Class, member, In, Out[, width[, choices]])
#define NMEA_FIELD(Class, member, in, out, ...)                                                              \
    nmeafield::make<&Class::member>(#member, FieldIn::in, FieldOut::out __VA_OPT__(, ) __VA_ARGS__)
