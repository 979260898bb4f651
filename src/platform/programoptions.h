// How every program of the speed log treats its command line, so that a program started by
// mistake or with a typing error does nothing: "--help" prints the usage and "--version" the
// version on standard output and end with status 0; an unknown option, a missing or empty
// value or an argument the program does not take is refused with one line and the usage on
// standard error, status 2. Either happens before the program reads or writes anything.
//
//   ProgramOptions options(QStringLiteral("replay"), QStringLiteral("Replays a capture."));
//   const QCommandLineOption speed(QStringLiteral("speed"), QStringLiteral("Rate."), QStringLiteral("X"));
//   options.addOption(speed);
//   if (const std::optional<int> status = options.parse(app.arguments()))
//       return *status;
//   ... options.parser().value(speed); a bad value: return options.refuse(QStringLiteral("..."));
#pragma once

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

class ProgramOptions
{
public:
    static constexpr int EXIT_USAGE = 2;

    // `version` defaults to the project's version.
    ProgramOptions(const QString& program, const QString& description, const QString& version = QString());

    void addOption(const QCommandLineOption& option);
    void addOptions(const QList<QCommandLineOption>& options);
    // Arguments besides options: at most `count`, shown as `syntax` ("[FILE]"). None by default.
    void allowPositional(int count, const QString& name, const QString& description, const QString& syntax);
    // An option written with one dash and a word ("-Version"), as some callers give it. Its
    // program then takes every word option with one dash as well as with two.
    void addSingleDashOption(const QCommandLineOption& option);

    // Nothing: the program goes on. Otherwise the status to end with; what it printed is done.
    std::optional<int> parse(const QStringList& arguments);
    // Refuses a command line that parsed but does not make sense: the reason and the usage on
    // standard error; returns EXIT_USAGE.
    int refuse(const QString& reason) const;

    const QCommandLineParser& parser() const { return m_parser; }
    QString usage() const;
    QString helpText() const;
    QString version() const { return m_version; }
    // The project's version, as the build gives it.
    static QString projectVersion();

private:
    QString m_program;
    QString m_version;
    QString m_positionalSyntax;
    int m_maxPositional = 0;
    QStringList m_singleDashNames;
    QList<QCommandLineOption> m_options;
    QCommandLineParser m_parser;
    QCommandLineOption m_help;
    QCommandLineOption m_versionOption;
};
