#include "mainwindow.h"

#include "mainhandler.h"

MainWindow::MainWindow(QObject* parent) : QObject(parent)
{
    m_handler = new MainHandler(this);
    // The periodic thread and its queued connections to the handler are created here.
}
