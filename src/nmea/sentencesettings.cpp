/*
 * Holds the process-wide source talker and decimal count in atomics, so any thread can read them
 * without a lock. The talker's two UTF-16 characters are packed into one integer, so both change
 * together in a single store.
 */
#include "sentencesettings.h"

namespace {
// The first character goes in the upper 16 bits: 'V' (0x56) and 'D' (0x44) give 0x00560044.
constexpr unsigned int packTalker(char16_t a, char16_t b)
{
    return (static_cast<unsigned int>(a) << 16) | b;
}
constexpr unsigned int DEFAULT_TALKER = packTalker(u'V', u'D');
constexpr int DEFAULT_DECIMALS = 2;
} // namespace

std::atomic<unsigned int> SentenceSettings::s_talker{DEFAULT_TALKER};
std::atomic<int> SentenceSettings::s_decimals{DEFAULT_DECIMALS};

QString SentenceSettings::sourceTalker()
{
    const unsigned int packed = s_talker.load(std::memory_order_relaxed);
    const QChar chars[2] = {QChar(static_cast<char16_t>(packed >> 16)), QChar(static_cast<char16_t>(packed & 0xFFFF))};
    return QString(chars, 2);
}

void SentenceSettings::setSourceTalker(const QString& talker)
{
    // Shorter text leaves the previous talker in place; characters after the second are ignored.
    if (talker.size() < 2)
        return;
    s_talker.store(packTalker(talker[0].unicode(), talker[1].unicode()), std::memory_order_relaxed);
}

int SentenceSettings::numberOfDecimals()
{
    return s_decimals.load(std::memory_order_relaxed);
}

void SentenceSettings::setNumberOfDecimals(int decimals)
{
    s_decimals.store(decimals, std::memory_order_relaxed);
}

void SentenceSettings::reset()
{
    s_talker.store(DEFAULT_TALKER, std::memory_order_relaxed);
    s_decimals.store(DEFAULT_DECIMALS, std::memory_order_relaxed);
}
