/*
 * Gives the settings record value semantics although it is a QObject: copying and assignment take
 * over all 22 settings fields, the in-memory update flag included, while the QObject part itself
 * is not copied.
 */
#include "vp_k_200_setup_s.h"

// The copy starts without a parent and is then filled through the assignment operator, so copying
// and assigning always take the same fields.
VP_K_200_Setup_S::VP_K_200_Setup_S(const VP_K_200_Setup_S& other) : QObject(nullptr)
{
    *this = other;
}

VP_K_200_Setup_S& VP_K_200_Setup_S::operator=(const VP_K_200_Setup_S& other)
{
    screenOrientation = other.screenOrientation;
    systemType = other.systemType;
    ipAddress = other.ipAddress;
    localID = other.localID;
    pairedID = other.pairedID;
    group = other.group;
    remoteDimmDdc = other.remoteDimmDdc;
    seccondSystemType = other.seccondSystemType;
    seccondystemMenu = other.seccondystemMenu;
    thirdSystemType = other.thirdSystemType;
    thirdSystemMenu = other.thirdSystemMenu;
    softwareUpdate = other.softwareUpdate;
    vesselIndex = other.vesselIndex;
    unitsDepth = other.unitsDepth;
    unitsSpeed = other.unitsSpeed;
    unitName = other.unitName;
    serialNumber = other.serialNumber;
    configParallelSystems = other.configParallelSystems;
    systemInStandby = other.systemInStandby;
    standbyBrightnessLevel = other.standbyBrightnessLevel;
    standbyColorLevel = other.standbyColorLevel;
    updateModeOn = other.updateModeOn;
    return *this;
}
