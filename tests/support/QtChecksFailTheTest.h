#pragma once

// Qt's checks (QVERIFY, QCOMPARE, QFAIL and the QTRY_ waits built on them) report to Qt's own
// test log and return: inside a GoogleTest case that alone would end the case as passed. Here
// each also fails the running case where it stands.
#include <QTest>
#include <gtest/gtest.h>

#undef QVERIFY
#define QVERIFY(statement)                                                                        \
    do {                                                                                          \
        if (!QTest::qVerify(static_cast<bool>(statement), #statement, "", __FILE__, __LINE__)) { \
            ADD_FAILURE_AT(__FILE__, __LINE__) << "QVERIFY(" #statement ")";                     \
            return;                                                                               \
        }                                                                                         \
    } while (false)

#undef QVERIFY2
#define QVERIFY2(statement, description)                                                          \
    do {                                                                                          \
        const bool quenvarHeld = static_cast<bool>(statement);                                    \
        if (!QTest::qVerify(quenvarHeld, #statement, quenvarHeld ? "" : static_cast<const char*>(description), \
                            __FILE__, __LINE__)) {                                                \
            ADD_FAILURE_AT(__FILE__, __LINE__) << "QVERIFY2(" #statement "): " << (description); \
            return;                                                                               \
        }                                                                                         \
    } while (false)

#undef QFAIL
#define QFAIL(message)                                                                            \
    do {                                                                                          \
        QTest::qFail(static_cast<const char*>(message), __FILE__, __LINE__);                     \
        ADD_FAILURE_AT(__FILE__, __LINE__) << (message);                                          \
        return;                                                                                   \
    } while (false)

#undef QCOMPARE
#define QCOMPARE(actual, expected)                                                                \
    do {                                                                                          \
        if (!QTest::qCompare(actual, expected, #actual, #expected, __FILE__, __LINE__)) {        \
            ADD_FAILURE_AT(__FILE__, __LINE__) << "QCOMPARE(" #actual ", " #expected ")";        \
            return;                                                                               \
        }                                                                                         \
    } while (false)
