// One line of the processor's GPIO through sysfs ("/sys/class/gpio/pio" + name, under the path
// root). Used from the thread that owns it; copies share the line.
#pragma once

#include <QString>

enum GpioDirection
{
    GPIO_OUTPUT = 0,
    GPIO_INPUT = 1,
};

class GPIO
{
public:
    // name: port and pin as the kernel names the directory ("C21"); number: the kernel's
    // line number ("85"); direction: GPIO_OUTPUT, anything else is an input.
    GPIO(QString name, QString number, int direction);

    void setState(bool on);
    // An output gives the state last set; an input reads its line.
    bool getState();
    void setEdge(QString newEdge);

    QString getGpioName() const { return gpioName; }
    QString getGpioNumber() const { return gpioNumber; }
    GpioDirection getDirection() const { return direction; }
    QString getEdge() const { return edge; }
    // The host path of the line's "value" file.
    QString valuePath() const;
    // Names come from setup files and become parts of sysfs paths: only the kernel's shapes
    // ("C21") are used.
    static bool isPlainName(const QString& name);

private:
    QString pinFile(const QString& file) const;
    bool writeFile(const QString& path, const QString& text) const;
    void exportLine() const;

    QString gpioName;
    QString gpioNumber;
    QString edge;
    GpioDirection direction;
    bool state = false;
    int fd = -1;
};
