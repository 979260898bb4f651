#include "ad7997.h"

#include "logger.h"

namespace {
// Pointer byte of the configuration register, and of the conversion results of the channel
// sequence the configuration selects.
constexpr quint8 ConfigurationRegister = 0x02;
constexpr quint8 ConversionSequence = 0x70;
// SMBus sends a word low byte first, so this puts 0x0FF0 on the wire: channels 1..8 selected.
constexpr quint16 AllChannels = 0xF00F;
// 100 ms: a stuck bus must not hold the one-second tick for long.
constexpr int BusTimeout = 10;

struct ChannelScale
{
    // Per channel: the divider (or shunt) that scales the 3.3 V reference, and its valid range.
    enum Kind
    {
        Voltage,
        Current
    } kind;
    float topResistor;
    float low;
    float high;
};

constexpr ChannelScale Channels[AD7997::ChannelCount] = {
    {ChannelScale::Voltage, 46900.0f, 22.8f, 27.0f}, // +24V
    {ChannelScale::Voltage, 7800.0f, 5.23f, 5.78f},  // +5V5
    {ChannelScale::Voltage, 7800.0f, 4.75f, 5.25f},  // +5V
    {ChannelScale::Voltage, 7800.0f, 3.75f, 6.25f},  // +5V AUX
    {ChannelScale::Voltage, 5200.0f, 3.1f, 3.46f},   // +3V3
    {ChannelScale::Current, 0.0f, 0.0f, 1000.0f},    // +5V CURR
    {ChannelScale::Current, 0.0f, 0.0f, 1000.0f},    // +5V AUX CURR
    {ChannelScale::Current, 0.0f, 0.0f, 1000.0f},    // SENS CURR
};
} // namespace

AD7997::AD7997(I2cBus* bus) : m_bus(bus ? bus : I2cBus::instance()) {}

bool AD7997::init(int fd)
{
    i2cFd = fd;
    m_bus->setOption(i2cFd, I2cOption::Timeout, BusTimeout);
    if (!m_bus->setOption(i2cFd, I2cOption::SlaveAddress, Address)) {
        Logger::instance()->append(QStringLiteral("ERROR, I2C ioctl error for AD7997"), LOG_ERROR);
        return false;
    }
    return configureConversionAllCh();
}

bool AD7997::configureConversionAllCh()
{
    I2cTransfer t;
    t.kind = I2cTransfer::WriteWordData;
    t.command = ConfigurationRegister;
    t.value = AllChannels;
    return m_bus->transfer(i2cFd, t);
}

bool AD7997::readAdc(bool* valid, float* values)
{
    if (!select())
        return false;
    I2cTransfer t;
    t.kind = I2cTransfer::ReadBlockData;
    t.command = ConversionSequence;
    t.length = 2 * ChannelCount;
    if (!m_bus->transfer(i2cFd, t) || t.data.size() != 2 * ChannelCount)
        return false;
    const auto* bytes = reinterpret_cast<const unsigned char*>(t.data.constData());
    for (int i = 0; i < ChannelCount; ++i) {
        // Each result: alert flag, three bits of channel id, ten bits of value, two zero bits.
        const int raw = ((bytes[2 * i] & 0x0F) * 256 + bytes[2 * i + 1]) >> 2;
        values[i] = convert(i, raw);
        valid[i] = isInRange(i, values[i]);
    }
    return true;
}

bool AD7997::isPowerOff()
{
    // Without a bus there is nothing to ask; that must not read as a lost supply.
    if (i2cFd < 0)
        return false;
    // The address is selected again because the other devices share the descriptor.
    if (!select())
        return true;
    I2cTransfer t;
    t.kind = I2cTransfer::ReadBlockData;
    t.command = ConversionSequence;
    t.length = 2;
    return !m_bus->transfer(i2cFd, t);
}

float AD7997::convert(int channel, int raw)
{
    if (channel < 0 || channel >= ChannelCount)
        return 0.0f;
    const ChannelScale& c = Channels[channel];
    const float r = static_cast<float>(raw);
    if (c.kind == ChannelScale::Voltage)
        return r * 3.3f / 1023.0f / 3900.0f * c.topResistor;
    return r * 3.3f / 1023.0f / 60.0f / 0.043f;
}

bool AD7997::isInRange(int channel, float value)
{
    if (channel < 0 || channel >= ChannelCount)
        return false;
    return value >= Channels[channel].low && value <= Channels[channel].high;
}

bool AD7997::select()
{
    return m_bus->setOption(i2cFd, I2cOption::SlaveAddress, Address);
}
