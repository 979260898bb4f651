/*
 * Wraps QCommandLineParser so that every program treats its command line the same way. Options are
 * registered both with the parser and in a list of this class's own. parse() settles help, version
 * and every refusal, while usage() and helpText() build the texts that are printed. Options and
 * single-dash words must be added before parse() is called.
 */
#include "programoptions.h"

#include <cstdio>

#ifndef SPEEDLOG_VERSION
// Used when the build does not define the version.
#define SPEEDLOG_VERSION "unknown"
#endif

namespace {
void print(FILE* stream, const QString& text)
{
    // The text is converted to the locale's encoding and flushed at once, so it is out before the
    // program ends with the returned status.
    const QByteArray bytes = text.toLocal8Bit();
    std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stream);
    std::fflush(stream);
}
} // namespace

ProgramOptions::ProgramOptions(const QString& program, const QString& description, const QString& version)
    : m_program(program), m_version(version.isEmpty() ? projectVersion() : version),
      m_help(QStringList{QStringLiteral("h"), QStringLiteral("help")},
             QStringLiteral("Show this help and exit.")),
      m_versionOption(QStringLiteral("version"), QStringLiteral("Show the version and exit."))
{
    m_parser.setApplicationDescription(description);
    m_parser.addOption(m_help);
    m_parser.addOption(m_versionOption);
}

QString ProgramOptions::projectVersion()
{
    return QStringLiteral(SPEEDLOG_VERSION);
}

void ProgramOptions::addOption(const QCommandLineOption& option)
{
    // The class's own list feeds usage() and the empty-value check in parse(); help and version
    // are not in it.
    m_options.append(option);
    m_parser.addOption(option);
}

void ProgramOptions::addOptions(const QList<QCommandLineOption>& options)
{
    for (const QCommandLineOption& option : options)
        addOption(option);
}

void ProgramOptions::allowPositional(int count, const QString& name, const QString& description,
                                     const QString& syntax)
{
    // A later call replaces the limit and the syntax, while the parser gets one more positional
    // entry for its help text each time.
    m_maxPositional = count;
    m_positionalSyntax = syntax;
    m_parser.addPositionalArgument(name, description, syntax);
}

void ProgramOptions::addSingleDashOption(const QCommandLineOption& option)
{
    m_singleDashNames += option.names();
    // The mode applies to the whole parser: from here on "-abc" is read as the long option "abc",
    // not as the letters a, b and c.
    m_parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    addOption(option);
}

QString ProgramOptions::usage() const
{
    QString line = QStringLiteral("usage: ") + m_program + QStringLiteral(" [--help] [--version]");
    for (const QCommandLineOption& option : m_options) {
        // The last name is shown, so names {"s", "speed"} with value name X give " [--speed X]"; a
        // one-letter name or a declared single-dash word gets one dash.
        const QString name = option.names().constLast();
        const bool oneDash = name.size() == 1 || m_singleDashNames.contains(name);
        QString word = (oneDash ? QStringLiteral("-") : QStringLiteral("--")) + name;
        if (!option.valueName().isEmpty())
            word += QLatin1Char(' ') + option.valueName();
        line += QStringLiteral(" [") + word + QLatin1Char(']');
    }
    if (!m_positionalSyntax.isEmpty())
        line += QLatin1Char(' ') + m_positionalSyntax;
    return line + QLatin1Char('\n');
}

QString ProgramOptions::helpText() const
{
    QString text = m_parser.helpText();
    // The parser writes every word option with two dashes; programs that take single-dash
    // words show them as they are given.
    for (const QString& name : m_singleDashNames)
        text.replace(QStringLiteral("--") + name, QStringLiteral("-") + name);
    return text;
}

int ProgramOptions::refuse(const QString& reason) const
{
    print(stderr, m_program + QStringLiteral(": ") + reason + QLatin1Char('\n') + usage() +
                      QStringLiteral("Run '") + m_program +
                      QStringLiteral(" --help' for what each option does.\n"));
    return EXIT_USAGE;
}

std::optional<int> ProgramOptions::parse(const QStringList& arguments)
{
    if (!m_parser.parse(arguments))
        return refuse(m_parser.errorText());
    // Help is checked before version, so a command line with both prints only the help.
    if (m_parser.isSet(m_help)) {
        print(stdout, helpText());
        return 0;
    }
    if (m_parser.isSet(m_versionOption)) {
        print(stdout, m_program + QLatin1Char(' ') + m_version + QLatin1Char('\n'));
        return 0;
    }
    const QStringList positional = m_parser.positionalArguments();
    if (positional.size() > m_maxPositional) {
        // The first surplus argument is named: with a limit of 1, "a b" reports 'b'; with no
        // positionals allowed, it is the first argument.
        return refuse(m_maxPositional == 0
                          ? QStringLiteral("unexpected argument '%1'").arg(positional.constFirst())
                          : QStringLiteral("unexpected argument '%1'").arg(positional.at(m_maxPositional)));
    }
    for (const QCommandLineOption& option : std::as_const(m_options)) {
        if (option.valueName().isEmpty() || !m_parser.isSet(option))
            continue;
        for (const QString& value : m_parser.values(option)) {
            // An option given as "--speed=" parses, but its empty value is refused here; only
            // options that have a value name are checked.
            if (value.isEmpty())
                return refuse(QStringLiteral("empty value for option '%1'").arg(option.names().constLast()));
        }
    }
    return std::nullopt;
}
