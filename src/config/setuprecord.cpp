/*
 * Compares two records of one class setting by setting through their meta-objects.
 */
#include "setuprecord.h"

#include <QMetaProperty>

bool SetupRecord::sameValues(const QObject& a, const QObject& b)
{
    const QMetaObject* meta = a.metaObject();
    if (meta != b.metaObject())
        return false;
    // Starting past QObject's own properties leaves objectName out of the comparison.
    for (int i = QObject::staticMetaObject.propertyCount(); i < meta->propertyCount(); ++i) {
        const QMetaProperty property = meta->property(i);
        if (property.read(&a) != property.read(&b))
            return false;
    }
    return true;
}
