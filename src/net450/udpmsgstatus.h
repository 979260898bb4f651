// Outcome of parsing one tagged line of a received datagram.
#pragma once

enum UdpMsgStatus
{
    UDP_MSG_OK = 0,
    UDP_MISS_SOURCE = 1,
    UDP_ERR_SRC_FORMAT = 2,
    UDP_ERR_DEST_FORMAT = 3,
    UDP_ERR_GROUP_FORMAT = 4,
    UDP_ERR_MISS_COUNTER = 5,
    UDP_ERR_COUNT_FORMAT = 6,
    UDP_ERR_TAG_FORMAT = 7,
    UDP_ERR_TAG_CRC = 10,
};
