// The unit's window: headless, it owns the main handler (and the periodic thread once it
// exists) and runs on the ordinary event loop. Lives in the main thread.
#pragma once

#include <QObject>

class MainHandler;

class MainWindow : public QObject
{
    Q_OBJECT
public:
    explicit MainWindow(QObject* parent = nullptr);
    MainHandler* handler() const { return m_handler; }

private:
    MainHandler* m_handler = nullptr;
};
