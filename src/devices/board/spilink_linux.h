// The SPI link to the extension board through the kernel's spidev node "/dev/spidev32766.0"
// (under the path root).
#pragma once

#include "spilink.h"

class SpiLinkLinux : public SpiLink
{
public:
    int openLink() override;
    void closeLink(int fd) override;
    bool configure(int fd, SpiSetting setting, bool write, quint32& value) override;
    int exchange(int fd, const QByteArray& tx, QByteArray& rx, quint32 speedHz, quint8 bitsPerWord) override;
};
