#include "mainwindow.h"

#include "mainhandler.h"

MainWindow::MainWindow(QObject* parent) : QObject(parent)
{
    m_handler = new MainHandler(this);
    // The tick polls the board's ADC between ticks; in its own thread that never holds up the
    // event loop that carries the sentences.
    m_handler->startPeriodic(true);
}
