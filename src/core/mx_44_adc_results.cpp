/*
 * A single process-wide instance holds the latest ADC channel flags and values, which
 * takeMeasurements replaces as whole arrays; the getters bounds-check the channel before indexing.
 */
#include "mx_44_adc_results.h"

MX_44_ADC_Results* MX_44_ADC_Results::getInstance()
{
    static MX_44_ADC_Results instance;
    return &instance;
}

void MX_44_ADC_Results::takeMeasurements(const std::array<bool, ChannelCount>& inRange,
                                         const std::array<float, ChannelCount>& values)
{
    bAdcRes = inRange;
    fAdcMeas = values;
}

bool MX_44_ADC_Results::getADC_Res(int channel) const
{
    return channel >= 0 && channel < ChannelCount ? bAdcRes[static_cast<size_t>(channel)] : false;
}

float MX_44_ADC_Results::getADC_Meas(int channel) const
{
    return channel >= 0 && channel < ChannelCount ? fAdcMeas[static_cast<size_t>(channel)] : 0.0f;
}
