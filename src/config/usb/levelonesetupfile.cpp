/*
 * Splits a bracketed list of brace records into PlainSetupFile records and keeps the text around
 * them, so getSetupString can rebuild the list. The constructor fills subSetups and m_gaps in
 * step: one gap before each record, plus one trailing gap.
 */
#include "levelonesetupfile.h"

LevelOneSetupFile::LevelOneSetupFile(const QString& text)
{
    // Drop the array's own brackets (outside quoted texts only, as for braces).
    QString body = text.trimmed();
    // At most one leading bracket and one trailing bracket are removed.
    if (body.startsWith(QLatin1Char('[')))
        body.remove(0, 1);
    if (body.endsWith(QLatin1Char(']')))
        body.chop(1);

    QString gap;
    QString record;
    int depth = 0;
    bool quoted = false;
    bool escaped = false;
    // depth counts open braces outside quotes; at depth 0 characters go to the gap, above 0 they
    // go to the record. For [{"a":"}"},{"b":1}] the quoted brace does not close the first record,
    // so two records result, with gaps "", "," and "".
    for (const QChar c : body) {
        if (depth == 0) {
            if (c == QLatin1Char('{')) {
                depth = 1;
                record = c;
            } else {
                gap += c;
            }
            continue;
        }
        record += c;
        if (quoted) {
            if (escaped)
                escaped = false;
            else if (c == QLatin1Char('\\'))
                escaped = true;
            else if (c == QLatin1Char('"'))
                quoted = false;
        } else if (c == QLatin1Char('"')) {
            quoted = true;
        } else if (c == QLatin1Char('{')) {
            ++depth;
        } else if (c == QLatin1Char('}') && --depth == 0) {
            m_gaps << gap;
            gap.clear();
            subSetups << PlainSetupFile(record);
        }
    }
    m_gaps << gap;
}

QString LevelOneSetupFile::getSetupString() const
{
    QString text = QStringLiteral("[");
    for (int i = 0; i < subSetups.size(); ++i)
        text += m_gaps.value(i) + subSetups.at(i).getSetupString();
    text += m_gaps.value(subSetups.size());
    return text + QLatin1Char(']');
}
