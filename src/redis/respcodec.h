// The Redis serialization protocol (RESP) as the client speaks it: commands out as arrays
// of bulk strings, replies in decoded to a list of texts whose first entry names the kind
// ("string", "error", "integer", "bulk", "list"). A reply may arrive in pieces or several
// in one read; the decoder says how much of the buffer one complete reply took.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>

// Stateless; any thread.
class RespCodec
{
public:
    enum Status
    {
        COMPLETE,   // one reply decoded, `consumed` bytes of the buffer
        INCOMPLETE, // the buffer holds the start of a reply; wait for more bytes
        MALFORMED,  // not RESP: the stream cannot be followed any further
        TOO_LARGE,  // announces or holds more than the client accepts for one reply
    };

    struct Result
    {
        Status status = INCOMPLETE;
        QStringList reply;
        qsizetype consumed = 0;
        QString error; // why, for MALFORMED and TOO_LARGE
    };

    // One reply may hold at most this many bytes (and about as many list elements); the
    // server's own limit for one string is 512 MiB, far above anything this unit stores.
    static constexpr qsizetype DefaultMaxReplyBytes = 16 * 1024 * 1024;
    // Lists inside lists are flattened into the one list of texts; deeper nesting than this
    // is refused rather than followed.
    static constexpr int MaxNesting = 8;

    // Decodes the first reply in the buffer. Elements of a list may be of any kind: bulk
    // payloads, numbers and status texts become entries, a null becomes "NULL", and the
    // elements of a nested list are inserted in place. A null list gives just "list".
    static Result decode(const QByteArray& buffer, qsizetype maxReplyBytes = DefaultMaxReplyBytes);

    // "*<n>\r\n" then "$<bytes>\r\n<argument>\r\n" for every argument (UTF-8; the length is
    // counted in bytes, as the server reads it).
    static QByteArray encode(const QStringList& arguments);

    // Splits a command text into arguments at white space; a double quote starts or ends a
    // quoted part in which white space belongs to the argument, and \" stands for a quote.
    // No value when a quote is left open.
    static std::optional<QStringList> splitCommand(const QString& text);
};
