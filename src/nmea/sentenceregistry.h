// The type-key table of the parser's factory, and every sentence class by name.
#pragma once

#include "nmeamessage.h"

#include <QStringView>
#include <span>

struct SentenceEntry
{
    unsigned long key;
    const NmeaLayout* layout;
    NmeaMessage* (*create)();
};

class SentenceRegistry
{
public:
    // A new object of the class registered for the key, or null when none is.
    static NmeaMessage* create(unsigned long key);
    // Any sentence class, output-only ones included, by its class name ("MsgVBW").
    static NmeaMessage* createByClass(const QString& className);
    static std::span<const SentenceEntry> factoryEntries();
    static std::span<const SentenceEntry> outputOnlyEntries();
};
