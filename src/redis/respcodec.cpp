/*
 * Decodes one RESP reply from the front of a byte buffer into a flat list of texts, and encodes
 * commands as arrays of bulk strings. The Decoder walks the buffer from offset zero with a
 * position cursor, recursing into lists and flattening their elements into the same list. It stops
 * at the first failure and records a status of INCOMPLETE (wait for more bytes), MALFORMED or
 * TOO_LARGE. splitCommand turns a command line into the argument list that encode expects.
 */
#include "respcodec.h"

namespace {

struct Decoder
{
    // Holds a reference, so the buffer must outlive the decoder; decode() uses it only within one
    // call.
    Decoder(const QByteArray& bytes, qsizetype maxBytes) : buffer(bytes), limit(maxBytes) {}

    const QByteArray& buffer;
    qsizetype limit;
    // Offset of the next unread byte; after a successful value() it equals the length of the whole
    // reply.
    qsizetype pos = 0;
    // Sum of the element counts announced by every list in this reply, nested ones included.
    qsizetype elements = 0;
    RespCodec::Status status = RespCodec::COMPLETE;
    QString error;

    // Returns false so that callers can write `return fail(...)`.
    bool fail(RespCodec::Status s, const QString& why)
    {
        status = s;
        error = why;
        return false;
    }

    // The text up to "\r\n" from the current position; moves past it.
    bool line(QByteArray* out)
    {
        const qsizetype end = buffer.indexOf("\r\n", pos);
        if (end < 0) {
            // Without a CR LF, a remainder already above the limit can never become an acceptable
            // line; a shorter one just waits for more bytes.
            if (buffer.size() - pos > limit)
                return fail(RespCodec::TOO_LARGE,
                            QStringLiteral("reply line longer than %1 bytes").arg(limit));
            return fail(RespCodec::INCOMPLETE, QString());
        }
        *out = buffer.mid(pos, end - pos);
        pos = end + 2;
        return true;
    }

    // A decimal number of at most 18 digits with an optional minus sign.
    static bool number(const QByteArray& text, qint64* value)
    {
        qsizetype i = text.startsWith('-') ? 1 : 0;
        // Rejects an empty text and a bare "-". Eighteen digits stay below the 19-digit qint64
        // maximum, so toLongLong cannot overflow.
        if (text.size() == i || text.size() - i > 18)
            return false;
        for (qsizetype k = i; k < text.size(); ++k)
            if (text.at(k) < '0' || text.at(k) > '9')
                return false;
        *value = text.toLongLong();
        return true;
    }

    // One value; appends its texts to `out` (the kind word is the caller's business).
    bool value(QStringList* out, int depth)
    {
        if (pos >= buffer.size())
            return fail(RespCodec::INCOMPLETE, QString());
        // The kind byte is consumed before its header line, so `text` holds only what follows it.
        const char kind = buffer.at(pos++);
        QByteArray text;
        if (!line(&text))
            return false;
        switch (kind) {
        case '+':
        case '-':
            out->append(QString::fromUtf8(text));
            return true;
        case ':': {
            qint64 n = 0;
            if (!number(text, &n))
                return fail(RespCodec::MALFORMED, QStringLiteral("integer reply is not a number"));
            // Re-formatted from the parsed value, so ":007" is stored as "7".
            out->append(QString::number(n));
            return true;
        }
        case '$': {
            qint64 length = 0;
            if (!number(text, &length) || length < -1)
                return fail(RespCodec::MALFORMED, QStringLiteral("bad bulk length"));
            if (length == -1) {
                // A null bulk ("$-1\r\n") becomes the four letters NULL, the same text a bulk with
                // that payload gives.
                out->append(QStringLiteral("NULL"));
                return true;
            }
            // Checked before waiting for the payload, so a huge announced length fails at once
            // instead of being buffered.
            if (length > limit)
                return fail(RespCodec::TOO_LARGE, QStringLiteral("bulk of %1 bytes announced").arg(length));
            // The payload and its CR LF must both be present. For example, "$5\r\n" needs seven
            // more bytes: "hello\r\n".
            if (buffer.size() - pos < length + 2)
                return fail(RespCodec::INCOMPLETE, QString());
            // The announced length must land exactly on a CR LF; otherwise the stream cannot be
            // followed.
            if (buffer.at(pos + length) != '\r' || buffer.at(pos + length + 1) != '\n')
                return fail(RespCodec::MALFORMED, QStringLiteral("bulk not ended by CR LF"));
            out->append(QString::fromUtf8(buffer.constData() + pos, length));
            pos += length + 2;
            return true;
        }
        case '*': {
            qint64 count = 0;
            if (!number(text, &count) || count < -1)
                return fail(RespCodec::MALFORMED, QStringLiteral("bad list length"));
            if (count == -1)
                return true;
            // The top-level list is at depth 0, so at most eight levels of lists are accepted.
            if (depth >= RespCodec::MaxNesting)
                return fail(RespCodec::MALFORMED, QStringLiteral("lists nested too deep"));
            // Every element takes at least three bytes, so a count beyond the byte limit can
            // never be honest; refusing it here keeps a lying header from reserving memory.
            elements += count;
            // The running total also stops many small nested lists that each pass the per-list
            // bound. With the default 16 MiB limit, both bounds are 5592405.
            if (count > limit / 3 || elements > limit / 3)
                return fail(RespCodec::TOO_LARGE, QStringLiteral("list of %1 elements announced").arg(count));
            for (qint64 i = 0; i < count; ++i)
                if (!value(out, depth + 1))
                    return false;
            return true;
        }
        default:
            return fail(RespCodec::MALFORMED, QStringLiteral("unknown reply type"));
        }
    }
};

} // namespace

RespCodec::Result RespCodec::decode(const QByteArray& buffer, qsizetype maxReplyBytes)
{
    Result result;
    if (buffer.isEmpty())
        return result;
    // The first byte only picks the kind word here; an unknown byte fails without running the
    // Decoder.
    static const char* const kinds[] = {"string", "error", "integer", "bulk", "list"};
    const char first = buffer.at(0);
    const char* kind = nullptr;
    switch (first) {
    case '+':
        kind = kinds[0];
        break;
    case '-':
        kind = kinds[1];
        break;
    case ':':
        kind = kinds[2];
        break;
    case '$':
        kind = kinds[3];
        break;
    case '*':
        kind = kinds[4];
        break;
    default:
        result.status = MALFORMED;
        result.error = QStringLiteral("unknown reply type");
        return result;
    }
    Decoder decoder(buffer, maxReplyBytes);
    QStringList reply{QLatin1String(kind)};
    if (!decoder.value(&reply, 0)) {
        result.status = decoder.status;
        result.error = decoder.error;
        // Still waiting, but already holding more than one reply may: it will not fit.
        if (result.status == INCOMPLETE && buffer.size() > maxReplyBytes) {
            result.status = TOO_LARGE;
            result.error = QStringLiteral("reply larger than %1 bytes").arg(maxReplyBytes);
        }
        return result;
    }
    // The size counted here includes every header and CR LF, not just the payloads.
    if (decoder.pos > maxReplyBytes) {
        result.status = TOO_LARGE;
        result.error = QStringLiteral("reply larger than %1 bytes").arg(maxReplyBytes);
        return result;
    }
    result.status = COMPLETE;
    result.reply = std::move(reply);
    // The caller removes exactly these bytes; anything after them is the start of the next reply.
    result.consumed = decoder.pos;
    return result;
}

QByteArray RespCodec::encode(const QStringList& arguments)
{
    // For example, {"GET","k"} becomes "*2\r\n$3\r\nGET\r\n$1\r\nk\r\n".
    QByteArray out = "*" + QByteArray::number(arguments.size()) + "\r\n";
    for (const QString& argument : arguments) {
        const QByteArray bytes = argument.toUtf8();
        out += "$" + QByteArray::number(bytes.size()) + "\r\n" + bytes + "\r\n";
    }
    return out;
}

std::optional<QStringList> RespCodec::splitCommand(const QString& text)
{
    QStringList arguments;
    QString current;
    // Tracks whether an argument has begun, so that "" yields an empty argument instead of none.
    bool inArgument = false;
    bool quoted = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (quoted) {
            // Only \" is an escape; any other backslash is kept as it is.
            if (c == QLatin1Char('\\') && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('"')) {
                current += QLatin1Char('"');
                ++i;
            } else if (c == QLatin1Char('"')) {
                // A closing quote ends only the quoted part: a"b c"d gives the single argument "ab
                // cd".
                quoted = false;
            } else {
                current += c;
            }
        } else if (c == QLatin1Char('"')) {
            quoted = true;
            inArgument = true;
        } else if (c.isSpace()) {
            // Runs of white space collapse, because an argument is pushed only when one has begun.
            if (inArgument)
                arguments << current;
            current.clear();
            inArgument = false;
        } else {
            current += c;
            inArgument = true;
        }
    }
    if (quoted)
        return std::nullopt;
    // The last argument has no white space after it to push it.
    if (inArgument)
        arguments << current;
    return arguments;
}
