/*
 * Turns a replay's rows into a chart of four quantities against time and renders it to SVG or PNG.
 * Each quantity is looked up by field name in every row's snapshot, and each run of valid values
 * becomes its own line series, so gaps stay gaps. STW, SOG and current share a speed axis on the
 * left and depth has its own axis on the right. Both scales start at zero and reach a tenth above
 * the largest value.
 */
#include "replayplot.h"

#include <QChart>
#include <QChartView>
#include <QFile>
#include <QLegendMarker>
#include <QLineSeries>
#include <QPainter>
#include <QSvgGenerator>
#include <QValueAxis>
#include <cmath>

namespace replayplot {

namespace {

// A linear search of the snapshot's fields; a name not among them gives NaN, which series treats
// like a gap.
double field(const SensorDataSnapshot& s, const char* name)
{
    for (const SensorDataSnapshot::Field& f : s.fields()) {
        if (qstrcmp(f.name, name) == 0)
            return f.value;
    }
    return std::nan("");
}

// A gap in the data (value not valid) breaks the line: a new series of the same name.
QList<QLineSeries*> series(const QList<SensorReplay::Row>& rows, const char* name, const QString& title,
                           const QColor& color)
{
    QList<QLineSeries*> out;
    QLineSeries* current = nullptr;
    for (const SensorReplay::Row& row : rows) {
        const double v = field(row.snapshot, name);
        if (std::isnan(v)) {
            current = nullptr;
            continue;
        }
        if (!current) {
            current = new QLineSeries;
            current->setName(title);
            current->setColor(color);
            out << current;
        }
        // Milliseconds become seconds for the time axis, e.g. 2500 ms is plotted at 2.5 s.
        current->append(static_cast<double>(row.ms) / 1000.0, v);
    }
    return out;
}

} // namespace

bool write(const QList<SensorReplay::Row>& rows, const QString& path, QString* error)
{
    auto* chart = new QChart;
    chart->setTitle(QStringLiteral("Sensor replay"));
    auto* time = new QValueAxis;
    time->setTitleText(QStringLiteral("time (s)"));
    auto* speed = new QValueAxis;
    speed->setTitleText(QStringLiteral("speed (kn)"));
    auto* depth = new QValueAxis;
    depth->setTitleText(QStringLiteral("depth (m)"));
    chart->addAxis(time, Qt::AlignBottom);
    chart->addAxis(speed, Qt::AlignLeft);
    chart->addAxis(depth, Qt::AlignRight);

    struct Line
    {
        const char* field;
        QString title;
        QColor color;
        QValueAxis* axis;
    };
    const Line lines[] = {
        {"stw", QStringLiteral("STW"), QColor(0, 90, 200), speed},
        {"sog", QStringLiteral("SOG"), QColor(220, 110, 0), speed},
        {"wcRes", QStringLiteral("current"), QColor(0, 150, 60), speed},
        {"depthFwd", QStringLiteral("depth"), QColor(120, 120, 120), depth},
    };
    // Defaults give usable axes when there are no rows or no values: time from 0 to 1 s, both
    // scales from 0 to 1.
    double minTime = 0.0, maxTime = 1.0, maxSpeed = 1.0, maxDepth = 1.0;
    if (!rows.isEmpty()) {
        minTime = static_cast<double>(rows.first().ms) / 1000.0;
        // Keeps the time axis at least one second wide, e.g. a single row at 4000 ms gives 4 to 5
        // s.
        maxTime = std::max(minTime + 1.0, static_cast<double>(rows.last().ms) / 1000.0);
    }
    for (const Line& line : lines) {
        bool first = true;
        for (QLineSeries* s : series(rows, line.field, line.title, line.color)) {
            chart->addSeries(s);
            s->attachAxis(time);
            s->attachAxis(line.axis);
            // The axis a line is drawn against decides which running maximum it raises; a margin
            // of 10% keeps the highest point off the edge, e.g. 8 kn gives a speed scale up to
            // 8.8.
            double& top = line.axis == depth ? maxDepth : maxSpeed;
            for (const QPointF& p : s->points())
                top = std::max(top, p.y() * 1.1);
            // One legend entry per quantity, however many gaps it has.
            if (!first)
                chart->legend()->markers(s).value(0)->setVisible(false);
            first = false;
        }
    }
    time->setRange(minTime, maxTime);
    speed->setRange(0.0, maxSpeed);
    depth->setRange(0.0, maxDepth);

    QChartView view(chart);
    view.setRenderHint(QPainter::Antialiasing);
    // The view's size sets the pixel size of the PNG and both the size and the view box of the
    // SVG.
    view.resize(1200, 600);
    if (path.endsWith(QLatin1String(".svg"), Qt::CaseInsensitive)) {
        QSvgGenerator svg;
        svg.setFileName(path);
        svg.setSize(view.size());
        svg.setViewBox(QRect(QPoint(0, 0), view.size()));
        svg.setTitle(QStringLiteral("Sensor replay"));
        QPainter painter;
        if (!painter.begin(&svg)) {
            *error = QStringLiteral("cannot write ") + path;
            return false;
        }
        view.render(&painter);
        painter.end();
        return QFile::exists(path);
    }
    // grab renders the view into a pixmap, and save picks the image format from the file's suffix.
    if (!view.grab().save(path)) {
        *error = QStringLiteral("cannot write ") + path;
        return false;
    }
    return true;
}

} // namespace replayplot
