// A sentence whose text is given whole: what `send` and `group` put on the network, exactly
// as typed plus its checksum, whether or not the unit's parser would take it.
#pragma once

#include "nmeamessage.h"

// A value; used on the main thread.
class VerbatimSentence : public NmeaSentence<VerbatimSentence>
{
public:
    static const NmeaLayout Layout;

    // `body` starts with "$" or "!" and has no checksum; the text becomes body, "*",
    // the checksum and CR LF.
    explicit VerbatimSentence(const QString& body);
    QString getMsgBuffer() override;

    static QString withChecksum(const QString& body);

private:
    QString m_text;
};
