/*
 * Feeds input line by line to the unit's NmeaParser and reports each result as compact JSON,
 * counts the results for a summary, or builds sentences from JSON requests through
 * SentenceRegistry. All three modes share forEachLine, which splits the input the way a serial
 * line delivers it. describe depends only on the re-encoding decimals. summarize adds into
 * m_totals and the count maps, so summaryJson reports everything counted since the examiner was
 * made.
 */
#include "sentenceexaminer.h"

#include "nmeajson.h"
#include "msgunknown.h"
#include "nmeaparser.h"
#include "sentenceregistry.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <memory>

namespace {
constexpr qint64 CHUNK = 1 << 20;
}

// Lines are cut after each line feed and passed on with their line end, as the serial
// lines deliver them; bytes map one to one onto characters (Latin-1).
template <typename Handler>
void SentenceExaminer::forEachLine(QIODevice& in, Handler handler)
{
    // Holds the tail of a chunk that had no line feed yet, so a line split across two reads is
    // joined: chunks "ab\ncd" and "e\n" give "ab\n", then "cde\n".
    QByteArray pending;
    for (;;) {
        const QByteArray chunk = in.read(CHUNK);
        if (chunk.isEmpty())
            break;
        qsizetype start = 0;
        for (;;) {
            const qsizetype lf = chunk.indexOf('\n', start);
            if (lf < 0)
                break;
            if (pending.isEmpty()) {
                handler(QString::fromLatin1(chunk.constData() + start, lf + 1 - start));
            } else {
                pending.append(chunk.constData() + start, lf + 1 - start);
                handler(QString::fromLatin1(pending));
                pending.clear();
            }
            start = lf + 1;
        }
        pending.append(chunk.constData() + start, chunk.size() - start);
    }
    // A last line without a line feed is still handed on, without a line end; empty input makes no
    // call at all.
    if (!pending.isEmpty())
        handler(QString::fromLatin1(pending));
}

QByteArray SentenceExaminer::describe(const QString& line)
{
    std::unique_ptr<NmeaMessage> message(NmeaParser::parse(line));
    QJsonObject o;
    o.insert(QStringLiteral("input"), line);
    o.insert(QStringLiteral("class"), QLatin1String(message->layout().className));
    o.insert(QStringLiteral("talker"), message->talkerId());
    o.insert(QStringLiteral("manufacturer"), message->manufacturerId());
    o.insert(QStringLiteral("type"), message->messageType());
    o.insert(QStringLiteral("error"), static_cast<int>(message->errorType()));
    o.insert(QStringLiteral("errorText"), nmeaErrorText(message->errorType()));
    o.insert(QStringLiteral("checksum"), message->checksum());
    o.insert(QStringLiteral("fields"), NmeaJson::fields(*message));
    // Fields are read before the decimals change, so they show the parsed values and only
    // "encoded" reflects the new formatting; with -1 nothing is changed before getMsgBuffer.
    if (m_reencodeDecimals >= 0)
        message->setNumber_of_decimals(m_reencodeDecimals);
    const QString encoded = message->getMsgBuffer();
    // A message that writes no text shows as null rather than as an empty string.
    o.insert(QStringLiteral("encoded"), encoded.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(encoded));
    return QJsonDocument(o).toJson(QJsonDocument::Compact);
}

void SentenceExaminer::inspect(QIODevice& in, QIODevice& out)
{
    forEachLine(in, [&](const QString& line) {
        QByteArray text = describe(line);
        text.append('\n');
        out.write(text);
    });
}

void SentenceExaminer::count(const NmeaMessage& message)
{
    ++m_totals.lines;
    const int error = message.errorType();
    if (error != NO_ERROR) {
        ++m_totals.errors;
        // Error codes beyond the 16 slots are counted in slot 0.
        ++m_errorCounts[static_cast<size_t>(error) < m_errorCounts.size() ? static_cast<size_t>(error) : 0];
        return;
    }
    // Unsupported types are recognised by sharing the single MsgUnknown layout object, and are
    // counted by their type text.
    if (&message.layout() == &MsgUnknown::Layout) {
        ++m_totals.unsupported;
        ++m_unknownTypeCounts[message.messageType()];
        return;
    }
    ++m_totals.ok;
    // Keyed by the type's hash; the name stored is the one seen first for that hash.
    auto& slot = m_typeCounts[message.messageTypeHash()];
    if (slot.second == 0)
        slot.first = message.messageType();
    ++slot.second;
}

SentenceExaminer::Totals SentenceExaminer::summarize(QIODevice& in)
{
    forEachLine(in, [&](const QString& line) {
        std::unique_ptr<NmeaMessage> message(NmeaParser::parse(line));
        count(*message);
    });
    // Totals and maps are never reset, so a second call adds to the first.
    return m_totals;
}

QByteArray SentenceExaminer::summaryJson() const
{
    QJsonObject types;
    for (const auto& [key, entry] : m_typeCounts)
        types.insert(entry.first, static_cast<double>(entry.second));
    QJsonObject unsupported;
    for (const auto& [type, n] : m_unknownTypeCounts)
        unsupported.insert(type, static_cast<double>(n));
    QJsonObject errors;
    // Only codes that occurred appear, keyed by their number as text, e.g. {"3":2} for two lines
    // with error 3.
    for (size_t e = 0; e < m_errorCounts.size(); ++e)
        if (m_errorCounts[e] > 0)
            errors.insert(QString::number(e), static_cast<double>(m_errorCounts[e]));
    QJsonObject o;
    o.insert(QStringLiteral("types"), types);
    o.insert(QStringLiteral("unsupported"), unsupported);
    o.insert(QStringLiteral("errors"), errors);
    return QJsonDocument(o).toJson(QJsonDocument::Compact);
}

QByteArray SentenceExaminer::totalsJson(const Totals& t)
{
    QJsonObject o;
    o.insert(QStringLiteral("lines"), static_cast<double>(t.lines));
    o.insert(QStringLiteral("ok"), static_cast<double>(t.ok));
    o.insert(QStringLiteral("unsupported"), static_cast<double>(t.unsupported));
    o.insert(QStringLiteral("errors"), static_cast<double>(t.errors));
    return QJsonDocument(o).toJson(QJsonDocument::Compact);
}

QString SentenceExaminer::encodeRequest(const QByteArray& json, QString* reason)
{
    QJsonParseError parseError;
    const QJsonDocument doc = QJsonDocument::fromJson(json, &parseError);
    // Invalid JSON and a JSON array both end here; reason must point to a string.
    if (!doc.isObject()) {
        *reason = QStringLiteral("not a JSON object: ") + parseError.errorString();
        return QString();
    }
    const QJsonObject request = doc.object();
    const QString className = request.value(QStringLiteral("class")).toString();
    std::unique_ptr<NmeaMessage> message(SentenceRegistry::createByClass(className));
    // A missing class member reads as an empty name and is looked up like any other.
    if (!message) {
        *reason = QStringLiteral("unknown class ") + className;
        return QString();
    }
    // Defaults as the unit's own output: the configured talker and decimals.
    message->setTalkerID(request.contains(QStringLiteral("talker")) ? request.value(QStringLiteral("talker")).toString()
                                                                    : NmeaParser::getSourceTalker());
    message->setNumber_of_decimals(request.contains(QStringLiteral("decimals"))
                                       ? request.value(QStringLiteral("decimals")).toInt()
                                       : NmeaParser::getNumberOfDecimals());
    const QJsonObject values = request.value(QStringLiteral("values")).toObject();
    // The first member that setField rejects stops the request; setField supplies the reason.
    for (auto it = values.begin(); it != values.end(); ++it)
        if (!NmeaJson::setField(*message, it.key(), it.value(), reason))
            return QString();
    const QString text = message->getMsgBuffer();
    // The reason is set, but the empty text itself is what tells the caller the request failed.
    if (text.isEmpty())
        *reason = className + QStringLiteral(" writes no text");
    return text;
}

bool SentenceExaminer::encode(QIODevice& in, QIODevice& out, QIODevice& errors)
{
    bool allOk = true;
    forEachLine(in, [&](const QString& line) {
        // Blank request lines produce no output at all.
        if (line.trimmed().isEmpty())
            return;
        QString reason;
        const QString text = encodeRequest(line.toUtf8(), &reason);
        if (text.isEmpty()) {
            allOk = false;
            errors.write(QStringLiteral("error: %1\n").arg(reason).toUtf8());
            // A failed request still leaves an empty line on out, and its reason on errors.
            out.write("\n");
            return;
        }
        // The text is written as it is, with no line feed added here.
        out.write(text.toLatin1());
    });
    return allOk;
}
