// Table rows of the data-driven tests carry a name: it names the test case and is what
// GoogleTest prints for the row instead of its bytes.
#pragma once

#include <gtest/gtest.h>
#include <ostream>
#include <string>

template <typename Row>
requires requires(const Row& r)
{
    std::string(r.name);
}
void PrintTo(const Row& row, std::ostream* os)
{
    *os << row.name;
}

template <typename Row> std::string rowName(const ::testing::TestParamInfo<Row>& info)
{
    return info.param.name;
}
