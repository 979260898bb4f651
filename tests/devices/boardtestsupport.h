// Shared by the board tests: a temporary root with a simulated board in it, and a view of the
// service log lines written since a point in the test.
#pragma once

#include "logger.h"
#include "pathresolver.h"
#include "simulatedboard.h"

#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

class LogWatch
{
public:
    LogWatch() : m_start(Logger::instance()->bufferedText().size()) {}

    // The texts of the lines since the watch began, without the time stamp after the last comma.
    QStringList lines() const
    {
        const QString all = Logger::instance()->bufferedText();
        const QString fresh = all.size() >= m_start ? all.mid(m_start) : all;
        QStringList texts;
        for (const QString& line : fresh.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts))
            texts.append(line.left(line.lastIndexOf(QLatin1Char(','))));
        return texts;
    }
    bool has(const QString& text) const { return lines().contains(text); }

private:
    qsizetype m_start;
};

class BoardTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        PathResolver::setRoot(m_dir.path());
        board = std::make_unique<SimulatedBoard>(PathResolver::root());
    }
    void TearDown() override
    {
        board.reset();
        PathResolver::setRoot(QStringLiteral("/"));
    }
    QString root() const { return PathResolver::root(); }

    QTemporaryDir m_dir;
    std::unique_ptr<SimulatedBoard> board;
};
