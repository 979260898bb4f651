// Every test of the tools runs under a root of its own, so nothing it does can reach the
// host's paths.
#pragma once

#include "pathresolver.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

class TempRootTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_root.isValid());
        PathResolver::setRoot(m_root.path());
    }
    void TearDown() override { PathResolver::setRoot(QStringLiteral("/")); }

    QTemporaryDir m_root;
};

template <typename Row>
class TempRootTestWithParam : public TempRootTest, public ::testing::WithParamInterface<Row>
{
};
