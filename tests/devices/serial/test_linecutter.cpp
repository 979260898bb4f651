// The line cutter both serial readers share: lines cut after each line feed, however the bytes
// arrive; what is not a sentence reported by kind; a line that never ends dropped at the cap.
#include "linecutter.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace {

struct Cut
{
    QStringList lines;
    QStringList discards;
};

Cut feedAll(LineCutter& cutter, const QList<QByteArray>& chunks)
{
    Cut cut;
    for (const QByteArray& chunk : chunks)
        cutter.feed(
            chunk, [&](const QString& line) { cut.lines << line; },
            [&](LineCutter::Discard kind, QStringView text) {
                const char* name = kind == LineCutter::Discard::NoStart       ? "no start"
                                   : kind == LineCutter::Discard::BeforeStart ? "before start"
                                                                              : "overflow";
                cut.discards << QString::fromLatin1(name) + QStringLiteral(": ") + text.toString();
            });
    return cut;
}

struct Row
{
    const char* name;
    QList<QByteArray> chunks;
    QStringList lines;
    QStringList discards;
    qsizetype pending;
};

class LineCutterRows : public ::testing::TestWithParam<Row>
{
};

TEST_P(LineCutterRows, CutsAndReports)
{
    LineCutter cutter(16);
    const Row& row = GetParam();
    const Cut cut = feedAll(cutter, row.chunks);
    EXPECT_EQ(cut.lines, row.lines);
    EXPECT_EQ(cut.discards, row.discards);
    EXPECT_EQ(cutter.pending(), row.pending);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, LineCutterRows,
    ::testing::Values(
        Row{"two_lines_in_one_read", {"$A,1\r\n$B,2\r\n"}, {"$A,1\r\n", "$B,2\r\n"}, {}, 0},
        Row{"a_line_split_over_three_reads", {"$A", ",1\r", "\n$B"}, {"$A,1\r\n"}, {}, 2},
        Row{"noise_before_the_start_is_reported", {"xx$A,1\n"}, {"$A,1\n"}, {"before start: xx"}, 0},
        Row{"input_without_a_start_is_dropped_whole", {"garbage\r\n"}, {}, {"no start: garbage\r\n"}, 0},
        Row{"a_line_that_never_ends_is_dropped_at_the_cap",
            {"$AAAAAAAA", "BBBBBBBBB"},
            {},
            {"overflow: $AAAAAAAABBBBBBBBB"},
            0},
        Row{"latin1_bytes_pass_as_they_are", {"$A,\xe9\n"}, {QString::fromLatin1("$A,\xe9\n")}, {}, 0},
        // Only the start of what arrives is searched for "$": a later line goes to the parser as
        // it is, which reports it.
        Row{"a_later_line_is_cut_as_it_is", {"$A\nxx$B\n"}, {"$A\n", "xx$B\n"}, {}, 0}),
    [](const ::testing::TestParamInfo<Row>& row) { return std::string(row.param.name); });

} // namespace
