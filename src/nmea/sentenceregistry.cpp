#include "sentenceregistry.h"

#include "msgack.h"
#include "msgacn.h"
#include "msgalc.h"
#include "msgalf.h"
#include "msgalr.h"
#include "msgalrs.h"
#include "msgarc.h"
#include "msgblnk.h"
#include "msgcfg.h"
#include "msgcfgr.h"
#include "msgcppc.h"
#include "msgcur.h"
#include "msgdat.h"
#include "msgdatr.h"
#include "msgddc.h"
#include "msgdli.h"
#include "msgdlm.h"
#include "msgdlr.h"
#include "msgdpt.h"
#include "msgdptr.h"
#include "msgdtl.h"
#include "msgdirospeed.h"
#include "msgdirotemp.h"
#include "msgerrorcode.h"
#include "msgerrortable.h"
#include "msggcf.h"
#include "msggga.h"
#include "msggll.h"
#include "msghbt.h"
#include "msghdg.h"
#include "msghdt.h"
#include "msgicm.h"
#include "msgidm.h"
#include "msginfo.h"
#include "msgmaca.h"
#include "msgmtw.h"
#include "msgmtwf.h"
#include "msgpng.h"
#include "msgrcf.h"
#include "msgrmc.h"
#include "msgrot.h"
#include "msgrsh.h"
#include "msgrsto.h"
#include "msgrstt.h"
#include "msgrus.h"
#include "msgsaf.h"
#include "msgscf.h"
#include "msgsfs.h"
#include "msgslp.h"
#include "msgsnf.h"
#include "msgstl.h"
#include "msgtam.h"
#include "msgths.h"
#include "msgtst.h"
#include "msgvbw.h"
#include "msgvbwf.h"
#include "msgvbwx.h"
#include "msgver.h"
#include "msgvhw.h"
#include "msgvlw.h"
#include "msgvmpcgter.h"
#include "msgvtg.h"
#include "msgzda.h"
#include "msgztg.h"

#include <algorithm>

namespace {

template <class T>
NmeaMessage* make()
{
    return new T;
}

template <class T>
constexpr SentenceEntry entry()
{
    return SentenceEntry{nmeaTypeHash(T::Layout.type), &T::Layout, &make<T>};
}

// Adding a sentence:
//  1. declare its class in sentences/ (field table, accepted counts, samples);
//  2. add its source to CMakeLists.txt;
//  3. add it below in the order of its key (the registry test checks the order);
//  4. the sample test then runs its samples both ways.
// Keys are the last three characters of the type, so "DATR" sits at "ATR".
const SentenceEntry FACTORY[] = {
    entry<MsgDiroSpeed>(), // 01
    entry<MsgDiroTemp>(), // 06
    entry<MsgMACA>(), // MACA
    entry<MsgACK>(), // ACK
    entry<MsgACN>(), // ACN
    entry<MsgALC>(), // ALC
    entry<MsgALF>(), // ALF
    entry<MsgALR>(), // ALR
    entry<MsgARC>(), // ARC
    entry<MsgDATR>(), // DATR
    entry<MsgVBWF>(), // VBWF
    entry<MsgVBWX>(), // VBWX
    entry<MsgCFG>(), // CFG
    entry<MsgCUR>(), // CUR
    entry<MsgDAT>(), // DAT
    entry<MsgDDC>(), // DDC
    entry<MsgDLI>(), // DLI
    entry<MsgDLM>(), // DLM
    entry<MsgDLR>(), // DLR
    entry<MsgDPT>(), // DPT
    entry<MsgDTL>(), // DTL
    entry<MsgGCF>(), // GCF
    entry<MsgGGA>(), // GGA
    entry<MsgGLL>(), // GLL
    entry<MsgHBT>(), // HBT
    entry<MsgHDG>(), // HDG
    entry<MsgHDT>(), // HDT
    entry<MsgICM>(), // ICM
    entry<MsgIDM>(), // IDM
    entry<MsgBLNK>(), // BLNK
    entry<MsgALRS>(), // ALRS
    entry<MsgMTW>(), // MTW
    entry<MsgERRORCODE>(), // ERRORCODE
    entry<MsgPNG>(), // PNG
    entry<MsgCPPC>(), // CPPC
    entry<MsgDPTR>(), // DPTR
    entry<MsgRCF>(), // RCF
    entry<MsgRMC>(), // RMC
    entry<MsgROT>(), // ROT
    entry<MsgRSH>(), // RSH
    entry<MsgSAF>(), // SAF
    entry<MsgSCF>(), // SCF
    entry<MsgSFS>(), // SFS
    entry<MsgSLP>(), // SLP
    entry<MsgSNF>(), // SNF
    entry<MsgSTL>(), // STL
    entry<MsgRSTO>(), // RSTO
    entry<MsgRSTT>(), // RSTT
    entry<MsgTAM>(), // TAM
    entry<MsgVMPCGTER>(), // VMPCGTER
    entry<MsgTHS>(), // THS
    entry<MsgTST>(), // TST
    entry<MsgMTWF>(), // MTWF
    entry<MsgVBW>(), // VBW
    entry<MsgVER>(), // VER
    entry<MsgVHW>(), // VHW
    entry<MsgVLW>(), // VLW
    entry<MsgVTG>(), // VTG
    entry<MsgZDA>(), // ZDA
    entry<MsgZTG>(), // ZTG
};

// Sentences the unit only writes: a received one of these types stays MsgUnknown.
const SentenceEntry OUTPUT_ONLY[] = {
    entry<MsgINFO>(),
    entry<MsgERRORTABLE>(),
    entry<MsgRUS>(),
    entry<MsgCFGR>(),
};

} // namespace

NmeaMessage* SentenceRegistry::create(unsigned long key)
{
    const auto* end = std::end(FACTORY);
    const auto* it = std::lower_bound(std::begin(FACTORY), end, key,
                                      [](const SentenceEntry& e, unsigned long k) { return e.key < k; });
    return it != end && it->key == key ? it->create() : nullptr;
}

NmeaMessage* SentenceRegistry::createByClass(const QString& className)
{
    for (const SentenceEntry& e : factoryEntries())
        if (className == QLatin1String(e.layout->className))
            return e.create();
    for (const SentenceEntry& e : outputOnlyEntries())
        if (className == QLatin1String(e.layout->className))
            return e.create();
    return nullptr;
}

std::span<const SentenceEntry> SentenceRegistry::factoryEntries()
{
    return FACTORY;
}

std::span<const SentenceEntry> SentenceRegistry::outputOnlyEntries()
{
    return OUTPUT_ONLY;
}
