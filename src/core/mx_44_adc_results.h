// The board's ADC readings (channel in range and value for eight channels) and the counts of
// good and bad sensor sentences since they were last read.
#pragma once

#include <QtGlobal>
#include <array>
#include <atomic>

// Written by the periodic thread (ADC) and the main thread (sentence counts); the counts are
// atomic, the ADC arrays are copied whole by their one writer.
class MX_44_ADC_Results
{
public:
    static constexpr int ChannelCount = 8;

    static MX_44_ADC_Results* getInstance();

    void takeMeasurements(const std::array<bool, ChannelCount>& inRange,
                          const std::array<float, ChannelCount>& values);
    // False / 0.0 for a channel outside 0..7.
    bool getADC_Res(int channel) const;
    float getADC_Meas(int channel) const;
    void setADC_I2C_Status(bool ok) { bADC_I2C_Status = ok; }
    bool getADC_I2C_Status() const { return bADC_I2C_Status; }

    void increment_OK_sensor_NMEA_count() { ++OK_sensor_NMEA_count; }
    void increment_NOK_sensor_NMEA_count() { ++NOK_sensor_NMEA_count; }
    // The count since the last read; reading resets it to 0.
    quint64 getOK_sensor_NMEA_count() { return OK_sensor_NMEA_count.exchange(0); }
    quint64 getNOK_sensor_NMEA_count() { return NOK_sensor_NMEA_count.exchange(0); }

private:
    std::array<bool, ChannelCount> bAdcRes{};
    std::array<float, ChannelCount> fAdcMeas{};
    std::atomic<bool> bADC_I2C_Status{false};
    std::atomic<quint64> OK_sensor_NMEA_count{0};
    std::atomic<quint64> NOK_sensor_NMEA_count{0};
};
