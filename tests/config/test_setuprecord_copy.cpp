// Copying a stored record takes every setting: each property of a record whose every value
// differs from its default survives copy construction and assignment.
#include "alarmids_setup_s.h"
#include "alarmlimits_setup_s.h"
#include "boolwrapper.h"
#include "calibration_s.h"
#include "errorcountlog.h"
#include "floatwrapper.h"
#include "intwrapper.h"
#include "mx44_aux_handler_setup_s.h"
#include "mx44_aux_setup_s.h"
#include "mx44_setup_s.h"
#include "nmea_alarm_message_type_s.h"
#include "nmea_baud_s.h"
#include "nmea_use_two_decimals_s.h"
#include "rv2_setup_s.h"
#include "sensoruptimer_s.h"
#include "sing_ch_sing_msg_s.h"
#include "triptotal_setup_s.h"
#include "vp_k_200_setup_s.h"

#include <QMetaProperty>
#include <gtest/gtest.h>

namespace {

// Another value of the property's type than the one it holds.
QVariant otherThan(const QVariant& value)
{
    // Picks the replacement by the variant's runtime type: booleans are negated, each numeric type
    // gets a fixed step added (7 for integers, 1.5 for floating types), and strings get one
    // character appended, so for ordinary values the result differs from the input.
    switch (value.typeId()) {
    case QMetaType::Bool:
        return !value.toBool();
    case QMetaType::Int:
        return value.toInt() + 7;
    case QMetaType::UInt:
        return value.toUInt() + 7u;
    case QMetaType::Float:
        return value.toFloat() + 1.5f;
    case QMetaType::Double:
        return value.toDouble() + 1.5;
    case QMetaType::QString:
        return value.toString() + QStringLiteral("x");
    // Any property type outside the six handled here records a non-fatal failure naming the type
    // and returns the value unchanged, so the inequality check in changeEveryProperty fails for
    // that property too.
    default:
        ADD_FAILURE() << "no other value for type " << value.typeName();
        return value;
    }
}

// Every property of the record changed away from its default; the number changed.
int changeEveryProperty(QObject& record)
{
    const QMetaObject* meta = record.metaObject();
    int changed = 0;
    // Starting at QObject's own property count skips inherited QObject properties such as
    // objectName, so only the record's declared properties are changed; a record that declares
    // none returns 0, which the typed test rejects.
    for (int i = QObject::staticMetaObject.propertyCount(); i < meta->propertyCount(); ++i) {
        const QMetaProperty property = meta->property(i);
        const QVariant before = property.read(&record);
        // A refused write is reported with the property name, but the loop goes on so every
        // property is still tried and counted.
        EXPECT_TRUE(property.write(&record, otherThan(before))) << property.name();
        EXPECT_NE(property.read(&record), before) << property.name();
        ++changed;
    }
    return changed;
}

// An empty typed fixture: each TYPED_TEST body runs once for every type listed in Records, with
// TypeParam bound to that type.
template <typename Record> class SetupRecordCopy : public ::testing::Test
{
};

using Records =
    ::testing::Types<AlarmIDs_Setup_S, AlarmLimits_Setup_S, BoolWrapper, calibration_s, ErrorCountLog,
                     FloatWrapper, IntWrapper, MX44_Aux_Handler_Setup_S, MX44_Aux_Setup_S, MX44_Setup_S,
                     NMEA_Alarm_Message_Type_S, NMEA_Baud_S, NMEA_Use_Two_Decimals_S, RV2_Setup_S,
                     SensorUpTimer_S, Sing_Ch_Sing_Msg_S, TripTotal_Setup_s, VP_K_200_Setup_S>;
TYPED_TEST_SUITE(SetupRecordCopy, Records);

TYPED_TEST(SetupRecordCopy, EveryPropertySurvivesCopyAndAssignment)
{
    TypeParam changed;
    // The name is set on the original only so the checks at the end can show that neither copy
    // takes it.
    changed.setObjectName(QStringLiteral("live"));
    ASSERT_GT(changeEveryProperty(changed), 0);
    // Guards against a vacuous pass: if the changed record still matched a default-constructed
    // one, equal copies would prove nothing.
    ASSERT_FALSE(SetupRecord::sameValues(changed, TypeParam()));

    // Copy construction and copy assignment are both taken from the same changed source, so a
    // record that gets only one of them right fails.
    const TypeParam copied(changed);
    TypeParam assigned;
    assigned = changed;

    const QMetaObject* meta = changed.metaObject();
    // The same property range as changeEveryProperty, so exactly the properties that were changed
    // are compared.
    for (int i = QObject::staticMetaObject.propertyCount(); i < meta->propertyCount(); ++i) {
        const QMetaProperty property = meta->property(i);
        EXPECT_EQ(property.read(&copied), property.read(&changed)) << property.name();
        EXPECT_EQ(property.read(&assigned), property.read(&changed)) << property.name();
    }
    EXPECT_TRUE(SetupRecord::sameValues(copied, changed));
    EXPECT_TRUE(SetupRecord::sameValues(assigned, changed));
    // A copy is a value: no parent and no name of the original.
    EXPECT_TRUE(copied.objectName().isEmpty());
    EXPECT_EQ(copied.parent(), nullptr);
}

TEST(SetupRecordCopy, FieldsOutsideTheFileAreCopiedToo)
{
    // The typed test compares only Qt properties; this checks that a value set through a plain
    // setter survives copy construction.
    VP_K_200_Setup_S record;
    record.setUpdateModeOn(true);
    const VP_K_200_Setup_S copied(record);
    EXPECT_TRUE(copied.getUpdateModeOn());
}

} // namespace
