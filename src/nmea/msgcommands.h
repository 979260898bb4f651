// Command numbers and exchange states carried by the configuration sentences.
#pragma once

// Values are explicit and have gaps (2 to 4, 35, 41 to 95), so a new enumerator needs its own
// explicit value or it takes the number after its predecessor.
enum msgCommands
{
    MsgAck = 0,
    ConnectionRequest = 1,
    DockingModeOn = 5,
    DockingModeOff = 6,
    SimulatinCommand = 7,
    RestToDefault = 8,
    SystemStandby = 9,
    JBsetupCommand = 10,
    RV2setupCommand = 11,
    ALLsetupCommand = 12,
    ALIsetupCommand = 13,
    AUCLsetupCommand = 14,
    OCFsetupCommand = 15,
    CUsetupCommand = 16,
    SetupReceivedConfirmationCommand = 17,
    CalibrationCommand = 18,
    SendMeConfigurationCommand = 19,
    FitnessConfirmCommand = 20,
    CalibrationPointCommand = 21,
    DataForManualCalibrationCommand = 22,
    DataForSemiAutoCalibrationCommand = 23,
    CurrentCalibrationpoints = 24,
    CalibrationCoeffitients = 25,
    AuxStatesCommand = 26,
    CalibrationPointAccepted = 27,
    CalibrationPointRejected = 28,
    DataForTempCalibrationCommand = 29,
    DataForTiltCalibrationCommand = 30,
    ValidityForSemiAutoCalibrationCommand = 31,
    QualityFactorDataCommand = 32,
    UpdateAvailable = 33,
    Reboot = 34,
    SensorTimerSetup = 36,
    CallibrationLegStopped = 37,
    RecommandedAngles = 38,
    RV2setup2Command = 39,
    // The network's pairing and standby exchange.
    ProprietaryHeartbeat = 40,
    // These sit apart from the setup commands, at 96 to 99 after ProprietaryHeartbeat at 40.
    ConnectionConfirmed = 96,
    ForceDisconnect = 97,
    StandbyNegotiationWakeUpAll = 98,
    StandbyNegotiation = 99,
};

// IDM command numbers of the diagnostics.
enum diagnosticsMsgCommands
{
    // A separate unscoped enum: 99 here is StartDiagnosticsTest while 99 in msgCommands is
    // StandbyNegotiation, so a number's meaning depends on which enum it is read as.
    SelfTestData = 2,
    CommunicationDiagnostics = 3,
    StartSelfTest = 4,
    StartDiagnosticsTest = 99,
};

// Numbered from 0 in steps of one; REQUEST_IDLE is the zero state.
enum msgRequestState
{
    REQUEST_IDLE = 0,
    REQUEST = 1,
    CONFIRMED = 2,
    ACK_REQUEST = 3,
    ACK_CONFIRMED = 4,
    WAITING = 5,
};

// Report types of the sensor upgrade sentence (RUS).
enum SensorUpgradeStatus
{
    UPGR_PROGRESS = 0,
    UPGR_WARN = 1,
    UPGR_ERR = 2,
};
