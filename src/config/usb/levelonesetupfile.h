// A setup file holding a list of flat records ([ { ... }, { ... } ]), such as the output
// channels' sentence tables: split into its records so that each can be merged on its own.
#pragma once

#include "plainsetupfile.h"

#include <QList>
#include <QString>
#include <QStringList>

// A value type; any thread.
class LevelOneSetupFile
{
public:
    LevelOneSetupFile() = default;
    // Every top-level "{ ... }" of the array becomes one record; the text between records
    // (blanks, commas) is kept so an unchanged list is rebuilt byte for byte.
    explicit LevelOneSetupFile(const QString& text);

    QList<PlainSetupFile> subSetups;

    QString getSetupString() const;

private:
    QStringList m_gaps; // text before, between and after the records: subSetups.size() + 1 entries
};
