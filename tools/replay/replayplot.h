// Draws STW, SOG, depth and current of a replay against time into an SVG or PNG file.
#pragma once

#include "sensorreplay.h"

#include <QList>
#include <QString>

namespace replayplot {

// Needs a QApplication. False with a reason when the file cannot be written.
bool write(const QList<SensorReplay::Row>& rows, const QString& path, QString* error);

} // namespace replayplot
