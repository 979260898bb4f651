// Binary image transfer: the byte helpers, header and descriptor layout, cutting an image
// into datagrams, block identifiers, and reassembly from hostile, lost, late and repeated
// datagrams with bounded memory.
#include "binaryblockparser.h"
#include "binaryimageblock.h"
#include "binaryimagedescriptor.h"
#include "binaryimageheader.h"
#include "binaryimagehelpernamespace.h"
#include "clock.h"
#include "rows.h"

#include <QByteArray>
#include <QList>
#include <QLoggingCategory>
#include <QStringList>
#include <gtest/gtest.h>

using namespace BinaryImageHelperNamespace;
using Result = BinaryBlockParser::DatagramResult;

namespace {
// Source SFI of every block built here; its six characters fill the six-byte SFI field exactly, so
// no padding shows in the header bytes the tests compare.
const QString Source = QStringLiteral("VD0001");
// Destination SFI of every block built here, also six characters long.
const QString Everyone = QStringLiteral("XXXXXX");
// Header token. In the datagram it is followed by a zero byte, which makes up the six-byte token
// field ("RaUdP\0").
const QString Token = QStringLiteral("RaUdP");

// Recognisable bytes: a fragment out of place shows in the reassembled data.
QByteArray pattern(qsizetype size)
{
    // Starts zero-filled and is then overwritten byte by byte, so the size is exact even for zero.
    QByteArray data(size, '\0');
    for (qsizetype i = 0; i < size; ++i)
        data[i] = static_cast<char>((i * 7 + i / 251) & 0xFF);
    return data;
}

// The block identifier comes from a process-wide counter. Each test that checks identifiers sets
// the counter just before building a block, so test order does not matter.
BinaryImageBlock blockWithId(quint32 id, const QByteArray& data)
{
    // The constructor takes the counter's current value as the identifier and advances the counter
    // (see IdentifiersCountUpAndSkipTheLargestValue), so the block gets exactly `id`.
    BinaryImageBlock::setBlockIdCounter(id);
    return BinaryImageBlock(data, Source, Everyone, Token);
}

// Collects datagrams 0 to count-1 in sending order. The tests then replay them in any order they
// like.
QList<QByteArray> datagramsOf(const BinaryImageBlock& block)
{
    QList<QByteArray> datagrams;
    for (quint32 n = 0; n < block.getDatagramCount(); ++n)
        datagrams.append(block.getDatagram(n));
    return datagrams;
}

// A whole block of one datagram (2 data bytes) with the given identifier, fed to the parser.
void feedSmallBlock(BinaryBlockParser& parser, quint32 id)
{
    // Two bytes fit in the first datagram, so the block is complete on arrival and becomes a ready
    // image at once. Because the helper returns void, a failed ASSERT here leaves only the helper,
    // not the calling test.
    ASSERT_EQ(parser.parseDatagram(blockWithId(id, "ab").getDatagram(0)), Result::Stored);
}

// Writes `value` big-endian over `width` bytes at `at`. The replacement is exactly as long as the
// part it replaces, so the datagram keeps its size and its other fields.
void overwrite(QByteArray& datagram, qsizetype at, quint32 value, int width)
{
    datagram.replace(at, width, uintToByteArray(value, width));
}
} // namespace

// ---- byte helpers

struct UintRow
{
    // Used by rowName to name each parameterised case.
    const char* name;
    quint32 value;
    int width;
    // Expected big-endian encoding of `value` at `width` bytes.
    QByteArray bytes;
};

class UintToBytes : public ::testing::TestWithParam<UintRow>
{
};

TEST_P(UintToBytes, GivesBigEndianAndReadsBack)
{
    const UintRow& row = GetParam();
    EXPECT_EQ(uintToByteArray(row.value, row.width), row.bytes);
    // Only rows of four or more bytes read back to the value. byteArrayToUint reads the last four
    // bytes, so the 2-byte row 0304 would read back as 0x0304, not 0x01020304.
    if (row.width >= 4) {
        EXPECT_EQ(byteArrayToUint(row.bytes), row.value);
    }
}

// Narrowing keeps the low-order bytes and widening pads zeros in front; in both cases the value
// stays right-aligned.
INSTANTIATE_TEST_SUITE_P(
    Widths, UintToBytes,
    ::testing::Values(UintRow{"four_bytes", 0x01020304u, 4, QByteArray::fromHex("01020304")},
                      UintRow{"narrower_drops_leading_bytes", 0x01020304u, 2, QByteArray::fromHex("0304")},
                      UintRow{"wider_pads_in_front", 0x01020304u, 6, QByteArray::fromHex("000001020304")},
                      UintRow{"largest_value", 0xFFFFFFFFu, 4, QByteArray::fromHex("ffffffff")},
                      UintRow{"zero_width_is_empty", 7u, 0, QByteArray()}),
    rowName<UintRow>);

TEST(BinaryHelpers, ReadsShortFieldsAndOnlyTheLastFourBytesOfLongOnes)
{
    // Fields shorter than four bytes read as their plain big-endian value, and an empty array
    // reads as 0.
    EXPECT_EQ(byteArrayToUint(QByteArray::fromHex("0001")), 1u);
    EXPECT_EQ(byteArrayToUint(QByteArray::fromHex("ff")), 255u);
    EXPECT_EQ(byteArrayToUint(QByteArray()), 0u);
    // Of six bytes only the last four count: the leading aabb is ignored.
    EXPECT_EQ(byteArrayToUint(QByteArray::fromHex("aabb01020304")), 0x01020304u);
}

TEST(BinaryHelpers, ByteOrderFollowsTheHost)
{
    const quint32 value = 0x0A0B0C0Du;
    // The raw in-memory bytes of `value`, so their order depends on the host.
    const QByteArray host(reinterpret_cast<const char*>(&value), sizeof value);
    // Both conversions must give the same result on either host: little-endian hosts reverse the
    // bytes, and big-endian hosts keep them as they are.
    EXPECT_EQ(toBigEndian(host), QByteArray::fromHex("0a0b0c0d"));
    EXPECT_EQ(toLittleEndian(host), QByteArray::fromHex("0d0c0b0a"));
    EXPECT_EQ(reverseByteOrder(QByteArray::fromHex("010203")), QByteArray::fromHex("030201"));
    EXPECT_EQ(reverseByteOrder(QByteArray()), QByteArray());
}

TEST(BinaryHelpers, FixLengthPadsWithZerosOrCuts)
{
    // Short input is padded with zero bytes at the end, up to the exact length.
    EXPECT_EQ(byteArrayFixLength("VD01", 6), QByteArray("VD01\0\0", 6));
    // Long input keeps its leading bytes: "VD000123" cut to six bytes becomes "VD0001".
    EXPECT_EQ(byteArrayFixLength("VD000123", 6), QByteArray("VD0001"));
    EXPECT_EQ(byteArrayFixLength("", 3), QByteArray(3, '\0'));
    EXPECT_EQ(byteArrayFixLength("abc", 0), QByteArray());
}

// ---- header and descriptor

TEST(BinaryImageHeader, ReadsBackWhatItWrites)
{
    // Arguments: token, source SFI, destination SFI, block identifier 0xA1B2C3D4, datagram count
    // 9. The datagram number is given per call to getHeader.
    const BinaryImageHeader header(Token, QStringLiteral("VD01"), Everyone, 0xA1B2C3D4u, 9);
    QByteArray bytes = header.getHeader(5);
    ASSERT_EQ(bytes.size(), BinaryImageHeader::headerLength);
    // The header base is the leading part of the header and is the same for every datagram of a
    // block.
    EXPECT_EQ(header.getHeaderBase(), bytes.left(BinaryImageHeader::headerBaseLength));

    const auto read = BinaryImageHeader::fromDatagram(bytes);
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->getHeaderToken(), Token);
    // Version and message type are not passed to the constructor; both are written as 1 and read
    // back as such.
    EXPECT_EQ(read->getVersion(), 1);
    EXPECT_EQ(read->getSourceSFI(), QStringLiteral("VD01"));
    EXPECT_EQ(read->getDestinationSFI(), Everyone);
    EXPECT_EQ(read->getMessageType(), 1);
    EXPECT_EQ(read->getBlockID(), 0xA1B2C3D4u);
    EXPECT_EQ(read->getDatagramNumber(), 5u);
    EXPECT_EQ(read->getDatagramCount(), 9u);
    EXPECT_TRUE(BinaryImageHeader::hasBinaryToken(bytes));

    // One byte short of headerLength (34, see FirstDatagramBytes) is refused, not read partly.
    EXPECT_FALSE(BinaryImageHeader::fromDatagram(bytes.chopped(1)).has_value());
    // Offset 5 is the zero byte after the five token letters. Spoiling it alone is enough to make
    // the token unrecognised.
    bytes[5] = 'x';
    EXPECT_FALSE(BinaryImageHeader::hasBinaryToken(bytes));
    // The five letters without the zero byte are not a token.
    EXPECT_FALSE(BinaryImageHeader::hasBinaryToken(QByteArray("RaUdP")));
}

TEST(BinaryImageDescriptor, UnitsOwnIs39BytesAndReadsBack)
{
    // A descriptor for a 3000-byte image with default fields, as the unit itself sends it.
    const BinaryImageDescriptor descriptor(3000);
    const QByteArray bytes = descriptor.toByteArray();
    // Layout: descriptor length 4 bytes (0x27 = 39), image length 4 bytes (0xbb8 = 3000), status 2
    // bytes, device 1 byte, channel 1 byte, data type length 1 byte (0x19 = 25). The data type is
    // 24 characters plus its zero byte, and one more zero byte ends an empty status text. That
    // gives 13 + 25 + 1 = 39.
    EXPECT_EQ(bytes, QByteArray::fromHex("00000027"
                                         "00000bb8"
                                         "0000"
                                         "00"
                                         "00"
                                         "19") +
                         QByteArray("application/octet-stream\0\0", 26));
    EXPECT_EQ(descriptor.getDescriptorLength(), 39u);

    // Bytes after the descriptor's own length belong to the image fragment and are ignored.
    // getDescriptorLengthAsRead tells where that fragment starts.
    const auto read = BinaryImageDescriptor::fromBytes(bytes + "trailing fragment");
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->getImageLength(), 3000u);
    EXPECT_EQ(read->getDataType(), QStringLiteral("application/octet-stream"));
    EXPECT_EQ(read->getStatusText(), QString());
    EXPECT_EQ(read->getDescriptorLengthAsRead(), 39u);
}

TEST(BinaryImageDescriptor, StatusTextAndForeignFields)
{
    BinaryImageDescriptor descriptor(5);
    descriptor.setDataType(QStringLiteral("image/png"));
    descriptor.setStatusText(QStringLiteral("ok"));
    QByteArray bytes = descriptor.toByteArray();
    // The 13 fixed bytes, then "image/png" with its zero byte (10), then "ok" with its zero byte
    // (3).
    EXPECT_EQ(descriptor.getDescriptorLength(), 13u + 10u + 3u);
    // Offsets 8 to 9 hold the status, 10 the device and 11 the channel. Values another sender puts
    // there are read as they are and do not stop the text fields from being read.
    bytes[8] = '\x01';
    bytes[10] = '\x02';
    bytes[11] = '\x03';
    const auto read = BinaryImageDescriptor::fromBytes(bytes);
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->getDataType(), QStringLiteral("image/png"));
    EXPECT_EQ(read->getStatusText(), QStringLiteral("ok"));
    // Byte 8 is the high byte of the two-byte status, so writing 0x01 there gives 0x0100.
    EXPECT_EQ(read->getStatusOfAcquisition(), 0x0100);
    EXPECT_EQ(read->getDevice(), 2);
    EXPECT_EQ(read->getChannel(), 3);
}

struct DescriptorRow
{
    const char* name;
    QByteArray bytes;
};

class BadDescriptor : public ::testing::TestWithParam<DescriptorRow>
{
};

TEST_P(BadDescriptor, IsNotRead)
{
    EXPECT_FALSE(BinaryImageDescriptor::fromBytes(GetParam().bytes).has_value());
}

namespace {
// Takes the array by value, so Own is never changed and every row starts from the same 39 bytes.
QByteArray withByte(QByteArray bytes, qsizetype at, char value)
{
    bytes[at] = value;
    return bytes;
}
// The unit's own 39-byte descriptor (for a 1-byte image). Each bad row spoils one thing in it.
const QByteArray Own = BinaryImageDescriptor(1).toByteArray();
} // namespace

// Rows: 12 bytes is one short of the 13 fixed bytes. 38 bytes is one short of the declared 39. A
// 0xff lead byte declares about 4 GiB. Offset 12 is the data type length: zero is refused, and 27
// exceeds the 39 - 13 = 26 bytes left.
INSTANTIATE_TEST_SUITE_P(
    Lengths, BadDescriptor,
    ::testing::Values(DescriptorRow{"shorter_than_fixed_fields", Own.left(12)},
                      DescriptorRow{"length_past_the_end", Own.left(38)},
                      DescriptorRow{"length_of_four_gigabytes", withByte(Own, 0, '\xff')},
                      DescriptorRow{"data_type_length_zero", withByte(Own, 12, '\0')},
                      DescriptorRow{"data_type_past_descriptor_length", withByte(Own, 12, 27)}),
    rowName<DescriptorRow>);

// ---- cutting an image into datagrams

struct CutRow
{
    const char* name;
    qsizetype dataSize;
    // Expected image bytes in each datagram, in datagram order.
    QList<qsizetype> fragments;
};

class Cutting : public ::testing::TestWithParam<CutRow>
{
};

TEST_P(Cutting, FragmentsAndHeaders)
{
    const CutRow& row = GetParam();
    const QByteArray data = pattern(row.dataSize);
    const BinaryImageBlock block = blockWithId(77, data);
    ASSERT_EQ(block.getDatagramCount(), static_cast<quint32>(row.fragments.size()));

    QByteArray joined;
    for (quint32 n = 0; n < block.getDatagramCount(); ++n) {
        const QByteArray datagram = block.getDatagram(n);
        // Only datagram 0 carries the descriptor, and the unit's own descriptor is 39 bytes.
        const qsizetype descriptor = n == 0 ? 39 : 0;
        EXPECT_EQ(datagram.size(), BinaryImageHeader::headerLength + descriptor + row.fragments.at(n)) << n;
        EXPECT_LE(datagram.size(), BinaryImageHeader::datagramLength);
        const auto header = BinaryImageHeader::fromDatagram(datagram);
        ASSERT_TRUE(header.has_value());
        EXPECT_EQ(header->getBlockID(), 77u);
        EXPECT_EQ(header->getDatagramNumber(), n);
        EXPECT_EQ(header->getDatagramCount(), block.getDatagramCount());
        // Joining the data parts of all datagrams must give back the image, with nothing lost or
        // doubled at the cuts.
        joined += datagram.mid(BinaryImageHeader::headerLength + descriptor);
    }
    EXPECT_EQ(joined, data);
    EXPECT_EQ(block.getImageData(), data);
    EXPECT_EQ(block.getBinaryImageDescriptor().getImageLength(), static_cast<quint32>(row.dataSize));
    // A datagram number equal to the count lies outside the block and gives an empty array.
    EXPECT_TRUE(block.getDatagram(block.getDatagramCount()).isEmpty());
}

// Datagram 0 carries up to 1400 - 34 - 39 = 1327 image bytes, and each later datagram up to 1400 -
// 34 = 1366. Worked for 3000 bytes: 3000 - 1327 = 1673, then 1673 - 1366 = 307, so three
// datagrams. An empty image still gives one datagram holding the descriptor.
INSTANTIATE_TEST_SUITE_P(Sizes, Cutting,
                         ::testing::Values(CutRow{"no_data_gives_descriptor_only", 0, {0}},
                                           CutRow{"one_byte", 1, {1}},
                                           CutRow{"exactly_one_full_datagram", 1327, {1327}},
                                           CutRow{"one_byte_more_gives_a_second", 1328, {1327, 1}},
                                           CutRow{"exactly_two_full_datagrams", 1327 + 1366, {1327, 1366}},
                                           CutRow{"three_thousand_bytes", 3000, {1327, 1366, 307}}),
                         rowName<CutRow>);

TEST(BinaryImageBlock, FirstDatagramBytes)
{
    const QByteArray data = pattern(3000);
    const QByteArray datagram = blockWithId(0x01020304u, data).getDatagram(0);
    // Header fields at their offsets: token 0-5, version 6-7, source SFI 8-13, destination SFI
    // 14-19, message type 20-21, block identifier 22-25, datagram number 26-29, datagram count
    // 30-33. The fixed offsets used by the hostile datagrams further down follow this layout.
    const QByteArray expected = QByteArray("RaUdP\0", 6) + QByteArray::fromHex("0001") +
                                QByteArray("VD0001") + QByteArray("XXXXXX") + QByteArray::fromHex("0001") +
                                QByteArray::fromHex("01020304") + QByteArray::fromHex("00000000") +
                                QByteArray::fromHex("00000003") +
                                // descriptor: 39 bytes, image 3000 bytes, status, device, channel
                                QByteArray::fromHex("00000027"
                                                    "00000bb8"
                                                    "0000"
                                                    "00"
                                                    "00"
                                                    "19") +
                                QByteArray("application/octet-stream\0\0", 26);
    ASSERT_EQ(datagram.size(), 1400);
    // 73 = 34 header bytes + 39 descriptor bytes. Comparing as spaced hex makes a mismatch easy to
    // locate.
    EXPECT_EQ(datagram.left(73).toHex(' '), expected.toHex(' '));
    EXPECT_EQ(datagram.mid(73), data.left(1327));
}

TEST(BinaryImageBlock, ShortSfisArePaddedAndTheTokenIsTheCallers)
{
    BinaryImageBlock::setBlockIdCounter(1);
    const BinaryImageBlock block(pattern(10), QStringLiteral("VD1"), QStringLiteral("AB"),
                                 QStringLiteral("XyZ"));
    const QByteArray datagram = block.getDatagram(0);
    // The token and both SFIs are zero-padded to six bytes each, and the token is whatever the
    // caller passed, not "RaUdP". Bytes 6-7 (\0\x01) are the version.
    EXPECT_EQ(datagram.left(20), QByteArray("XyZ\0\0\0\0\x01VD1\0\0\0AB\0\0\0\0", 20));
}

TEST(BinaryImageBlock, ImageAboveTheLimitGivesNoDatagramsAndTakesNoIdentifier)
{
    BinaryImageBlock::setBlockIdCounter(500);
    // An image of exactly MaxImageLength bytes is still cut into datagrams and takes identifier
    // 500.
    const BinaryImageBlock atLimit(QByteArray(BinaryImageBlock::MaxImageLength, 'x'), Source, Everyone,
                                   Token);
    EXPECT_LE(atLimit.getDatagramCount(), BinaryImageBlock::MaxDatagramCount);
    EXPECT_EQ(atLimit.getBlockID(), 500u);

    const BinaryImageBlock above(QByteArray(BinaryImageBlock::MaxImageLength + 1, 'x'), Source, Everyone,
                                 Token);
    // One byte more gives no datagrams at all.
    EXPECT_EQ(above.getDatagramCount(), 0u);
    EXPECT_TRUE(above.getDatagram(0).isEmpty());
    // The counter stands at 501, so the refused image did not use up an identifier.
    EXPECT_EQ(BinaryImageBlock::getBlockIdCounter(), 501u);
}

TEST(BinaryImageBlock, IdentifiersCountUpAndSkipTheLargestValue)
{
    // Starts three below the largest 32-bit value.
    BinaryImageBlock::setBlockIdCounter(4294967293u);
    QList<quint32> ids;
    for (int i = 0; i < 4; ++i)
        ids.append(BinaryImageBlock(pattern(3), Source, Everyone, Token).getBlockID());
    // 0xFFFFFFFF is never handed out: after 4294967294 the counter wraps to 0.
    EXPECT_EQ(ids, (QList<quint32>{4294967293u, 4294967294u, 0u, 1u}));

    BinaryImageBlock::setBlockIdCounter(4294967295u);
    // Even when the counter is set to 0xFFFFFFFF directly, the next identifier is 0.
    EXPECT_EQ(BinaryImageBlock::takeNextBlockId(), 0u);
    EXPECT_EQ(BinaryImageBlock::takeNextBlockId(), 1u);
}

TEST(BinaryImageBlock, ReceivingBlockTakesEachFragmentOnce)
{
    // The receiving form of a block, built from a header with block identifier 5 and count 2. It
    // collects fragments instead of cutting an image.
    BinaryImageBlock block(BinaryImageHeader(Token, Source, Everyone, 5, 2));
    EXPECT_FALSE(block.isBlockComplete());
    EXPECT_TRUE(block.addDataFragment("second", 1));
    // A second fragment for the same number is refused; the first one stays.
    EXPECT_FALSE(block.addDataFragment("again", 1));
    EXPECT_FALSE(block.addDataFragment("beyond", 2));
    // 1367 bytes is more than any datagram's data room (at most 1366), so it is refused.
    EXPECT_FALSE(block.addDataFragment(QByteArray(1367, 'x'), 0));
    EXPECT_FALSE(block.isBlockComplete());
    EXPECT_TRUE(block.addDataFragment("first ", 0));
    EXPECT_TRUE(block.isBlockComplete());
    // Fragments are joined in datagram-number order, not in arrival order.
    EXPECT_EQ(block.getImageData(), QByteArray("first second"));

    BinaryImageBlock empty(BinaryImageHeader(Token, Source, Everyone, 5, 0));
    // A count of 0 gives a block that accepts nothing and never completes.
    EXPECT_FALSE(empty.addDataFragment("x", 0));
    EXPECT_FALSE(empty.isBlockComplete());
    // A count of 0xFFFFFFFF is beyond the block limit, so the block sets up no datagrams and
    // refuses every fragment.
    BinaryImageBlock huge(BinaryImageHeader(Token, Source, Everyone, 5, 0xFFFFFFFFu));
    EXPECT_EQ(huge.getDatagramCount(), 0u);
    EXPECT_FALSE(huge.addDataFragment("x", 7));
}

// ---- reassembly

struct OrderRow
{
    const char* name;
    qsizetype dataSize;
    // Datagram numbers in the order they arrive; repeats are duplicates.
    QList<int> arrival;
};

class Reassembly : public ::testing::TestWithParam<OrderRow>
{
};

TEST_P(Reassembly, GivesTheImageOnceEveryDatagramIsIn)
{
    const OrderRow& row = GetParam();
    const QByteArray data = pattern(row.dataSize);
    const QList<QByteArray> datagrams = datagramsOf(blockWithId(1234, data));
    BinaryBlockParser parser;
    // Marks which datagram numbers have arrived, so a repeat is expected to come back as
    // Duplicate.
    QList<bool> seen(datagrams.size(), false);
    for (int n : row.arrival) {
        // Checked before each datagram, so the image must not be ready until the last missing
        // datagram has arrived.
        EXPECT_FALSE(parser.isThereRedyImage());
        EXPECT_EQ(parser.parseDatagram(datagrams.at(n)), seen.at(n) ? Result::Duplicate : Result::Stored)
            << n;
        seen[n] = true;
    }
    ASSERT_TRUE(parser.isThereRedyImage());
    EXPECT_EQ(parser.getIndexOfFirstCompleteImage(), 0);
    EXPECT_EQ(parser.takeCompleteImage(), data);
    // Taking the image also removes the block from the parser.
    EXPECT_EQ(parser.getTrackedBlockCount(), 0);
    EXPECT_FALSE(parser.isThereRedyImage());
    // Duplicates are not counted as rejections.
    EXPECT_EQ(parser.getRejectedDatagramCount(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Orders, Reassembly,
                         ::testing::Values(OrderRow{"single_datagram", 1000, {0}},
                                           OrderRow{"in_order", 3000, {0, 1, 2}},
                                           OrderRow{"second_before_first", 1328, {1, 0}},
                                           OrderRow{"reversed", 3000, {2, 1, 0}},
                                           OrderRow{"duplicates_before_completion", 3000, {1, 1, 2, 1, 0}},
                                           OrderRow{"first_repeated", 3000, {0, 0, 2, 0, 1}}),
                         rowName<OrderRow>);

TEST(BinaryBlockParser, EmptyImageIsAnImage)
{
    BinaryBlockParser parser;
    // With nothing ready the parser returns a null array and index -1.
    EXPECT_TRUE(parser.takeCompleteImage().isNull());
    EXPECT_EQ(parser.getIndexOfFirstCompleteImage(), -1);
    const QByteArray datagram = blockWithId(3, QByteArray()).getDatagram(0);
    // 34 header bytes + 39 descriptor bytes, with no image data.
    EXPECT_EQ(datagram.size(), 34 + 39);
    EXPECT_EQ(parser.parseDatagram(datagram), Result::Stored);
    ASSERT_TRUE(parser.isThereRedyImage());
    const QByteArray image = parser.takeCompleteImage();
    // The empty image is non-null, so a caller can tell "empty image" apart from "no image"
    // (null).
    EXPECT_FALSE(image.isNull());
    EXPECT_TRUE(image.isEmpty());
}

TEST(BinaryBlockParser, DatagramsOfACompleteBlockAreDuplicates)
{
    BinaryBlockParser parser;
    const QList<QByteArray> datagrams = datagramsOf(blockWithId(9, pattern(1500)));
    for (const QByteArray& datagram : datagrams)
        ASSERT_EQ(parser.parseDatagram(datagram), Result::Stored);
    // While the completed block is still held, a repeat of one of its datagrams is a Duplicate.
    EXPECT_EQ(parser.parseDatagram(datagrams.at(1)), Result::Duplicate);
    EXPECT_EQ(parser.takeCompleteImage(), pattern(1500));
    // Once taken the block is forgotten: a late repeat starts a new, incomplete one.
    EXPECT_EQ(parser.parseDatagram(datagrams.at(1)), Result::Stored);
    EXPECT_FALSE(parser.isThereRedyImage());
}

TEST(BinaryBlockParser, InterleavedBlocksAreKeptApart)
{
    BinaryBlockParser parser;
    const QList<QByteArray> a = datagramsOf(blockWithId(100, pattern(2000)));
    const QList<QByteArray> b = datagramsOf(blockWithId(200, pattern(3000).right(2500)));
    // Block 200 completes before block 100, even though block 100's first datagram arrived first.
    for (const QByteArray& datagram : {a[1], b[0], b[1], a[0]})
        ASSERT_EQ(parser.parseDatagram(datagram), Result::Stored);
    // Block 200, which completed first, is the first image taken here.
    EXPECT_EQ(parser.takeCompleteImage(), pattern(3000).right(2500));
    EXPECT_EQ(parser.takeCompleteImage(), pattern(2000));
    EXPECT_TRUE(parser.takeCompleteImage().isNull());
}

struct HostileRow
{
    const char* name;
    // Which datagram of a 3000-byte block (id 42) to spoil, and how.
    int number;
    // Captureless lambdas in the rows convert to this function pointer. Each one takes a good
    // datagram and returns the spoiled one.
    QByteArray (*spoil)(QByteArray);
    Result result;
};

class Hostile : public ::testing::TestWithParam<HostileRow>
{
};

TEST_P(Hostile, IsCountedAndHoldsNothing)
{
    const HostileRow& row = GetParam();
    // Datagram 0 of a 3000-byte block with identifier 42 carries the descriptor; datagram 1 does
    // not.
    const QByteArray datagram = row.spoil(blockWithId(42, pattern(3000)).getDatagram(row.number));
    BinaryBlockParser parser;
    EXPECT_EQ(parser.parseDatagram(datagram), row.result);
    EXPECT_EQ(parser.getRejectedDatagramCount(), 1u);
    // A rejected datagram must not create a block entry.
    EXPECT_EQ(parser.getTrackedBlockCount(), 0);
}

namespace {
// Offsets of the datagram count, datagram number and descriptor, following the header layout in
// FirstDatagramBytes.
constexpr qsizetype CountAt = 30;
constexpr qsizetype NumberAt = 26;
constexpr qsizetype DescriptorAt = 34;

// Works on a copy and returns it.
QByteArray setCount(QByteArray d, quint32 count)
{
    overwrite(d, CountAt, count, 4);
    return d;
}
} // namespace

// The 3000-byte block has 3 datagrams, so number 3 is one past the last. 33 bytes is one short of
// the header. The "longer" row pads the datagram to 1401 bytes. 34 + 12 leaves one byte too few
// for the 13 fixed descriptor bytes. The data type row declares a 20-byte descriptor, cut to
// exactly 54 bytes, whose data type length of 200 lies far beyond it.
INSTANTIATE_TEST_SUITE_P(
    Datagrams, Hostile,
    ::testing::Values(
        HostileRow{"empty", 0, [](QByteArray) { return QByteArray(); }, Result::TooShort},
        HostileRow{"header_cut_short", 1, [](QByteArray d) { return d.left(33); }, Result::TooShort},
        HostileRow{"longer_than_1400", 1,
                   [](QByteArray d) { return d + QByteArray(1400 - d.size() + 1, 'x'); }, Result::TooLong},
        HostileRow{"text_header", 1, [](QByteArray d) { return d.replace(0, 5, "UdPbC"); },
                   Result::WrongToken},
        HostileRow{"token_without_zero_byte", 1, [](QByteArray d) { return d.replace(5, 1, "x"); },
                   Result::WrongToken},
        HostileRow{"count_zero", 1, [](QByteArray d) { return setCount(d, 0); }, Result::BadCount},
        HostileRow{"count_four_billion", 1, [](QByteArray d) { return setCount(d, 4294967295u); },
                   Result::BadCount},
        HostileRow{"count_just_above_bound", 1,
                   [](QByteArray d) { return setCount(d, BinaryImageBlock::MaxDatagramCount + 1); },
                   Result::BadCount},
        HostileRow{"number_equal_to_count", 1,
                   [](QByteArray d) {
                       overwrite(d, NumberAt, 3, 4);
                       return d;
                   },
                   Result::BadNumber},
        HostileRow{"number_four_billion", 1,
                   [](QByteArray d) {
                       overwrite(d, NumberAt, 4294967295u, 4);
                       return d;
                   },
                   Result::BadNumber},
        HostileRow{"first_without_room_for_descriptor", 0, [](QByteArray d) { return d.left(34 + 12); },
                   Result::BadDescriptor},
        HostileRow{"descriptor_length_past_the_end", 0,
                   [](QByteArray d) {
                       overwrite(d, DescriptorAt, 1400, 4);
                       return d;
                   },
                   Result::BadDescriptor},
        HostileRow{"data_type_length_past_the_end", 0,
                   [](QByteArray d) {
                       d = d.left(34 + 20);
                       overwrite(d, DescriptorAt, 20, 4);
                       d[DescriptorAt + 12] = static_cast<char>(200);
                       return d;
                   },
                   Result::BadDescriptor},
        HostileRow{"data_type_length_zero", 0,
                   [](QByteArray d) {
                       d[DescriptorAt + 12] = '\0';
                       return d;
                   },
                   Result::BadDescriptor}),
    rowName<HostileRow>);

TEST(BinaryBlockParser, CountAtTheBoundIsAccepted)
{
    QByteArray datagram = blockWithId(8, pattern(100)).getDatagram(0);
    // A count of exactly MaxDatagramCount is accepted; one more is refused
    // (count_just_above_bound).
    overwrite(datagram, CountAt, BinaryImageBlock::MaxDatagramCount, 4);
    BinaryBlockParser parser;
    EXPECT_EQ(parser.parseDatagram(datagram), Result::Stored);
    // Only datagram 0 of that many has arrived, so nothing is ready.
    EXPECT_FALSE(parser.isThereRedyImage());
}

TEST(BinaryBlockParser, CountOtherThanTheBlocksIsRejected)
{
    const QList<QByteArray> datagrams = datagramsOf(blockWithId(42, pattern(3000)));
    BinaryBlockParser parser;
    ASSERT_EQ(parser.parseDatagram(datagrams.at(1)), Result::Stored);
    // The block already holds count 3 from datagram 1. A datagram claiming count 4 is refused and
    // counted, and the block it would join stays as it was.
    EXPECT_EQ(parser.parseDatagram(setCount(datagrams.at(0), 4)), Result::CountMismatch);
    EXPECT_EQ(parser.getRejectedDatagramCount(), 1u);
    // The genuine datagram 0 is still accepted after the refused one.
    EXPECT_EQ(parser.parseDatagram(datagrams.at(0)), Result::Stored);
    EXPECT_EQ(parser.parseDatagram(datagrams.at(2)), Result::Stored);
    EXPECT_EQ(parser.takeCompleteImage(), pattern(3000));
}

TEST(BinaryBlockParser, ForeignDescriptorSetsWhereTheFragmentStarts)
{
    // A sender with a status text: the fragment starts after the descriptor's own length,
    // not after the 39 bytes of the unit's descriptor.
    BinaryImageDescriptor descriptor(4);
    descriptor.setStatusText(QStringLiteral("sonar ping"));
    // Block 55, count 1, datagram 0. The descriptor is 13 + 25 (default data type with its zero
    // byte) + 11 ("sonar ping" with its zero byte) = 49 bytes, so "DATA" starts 49 bytes after the
    // header.
    const QByteArray datagram =
        BinaryImageHeader(Token, Source, Everyone, 55, 1).getHeader(0) + descriptor.toByteArray() + "DATA";
    BinaryBlockParser parser;
    EXPECT_EQ(parser.parseDatagram(datagram), Result::Stored);
    EXPECT_EQ(parser.takeCompleteImage(), QByteArray("DATA"));
}

TEST(BinaryBlockParser, RejectionsGoToTheTraceCategory)
{
    // The handler must be a captureless lambda to convert to QtMessageHandler, so the list it
    // fills is static.
    static QStringList categories;
    categories.clear();
    const QtMessageHandler previous =
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext& context, const QString&) {
            categories.append(context.category);
        });
    // Turns on debug output of the category, so the rejection message is emitted at all.
    QLoggingCategory::setFilterRules(QStringLiteral("net450.binary.debug=true"));
    BinaryBlockParser parser;
    // Five bytes are shorter than any header and are rejected with one log message.
    parser.parseDatagram("RaUdP");
    // The previous handler and the filter rules are restored before the check, so later tests log
    // as usual.
    qInstallMessageHandler(previous);
    QLoggingCategory::setFilterRules(QString());
    EXPECT_EQ(categories, QStringList{QStringLiteral("net450.binary")});
}

// ---- bounded table

TEST(BinaryBlockParser, KeepsAcceptingWhenNobodyTakesCompleteBlocks)
{
    BinaryBlockParser parser;
    // Fifty complete blocks of one datagram, none of them taken.
    for (quint32 id = 1; id <= 50; ++id) {
        feedSmallBlock(parser, id);
        EXPECT_LE(parser.getTrackedBlockCount(), BinaryBlockParser::MaxTrackedBlocks);
    }
    EXPECT_EQ(parser.getTrackedBlockCount(), BinaryBlockParser::MaxTrackedBlocks);
    // 50 fed minus 40 dropped leaves MaxTrackedBlocks = 10. When the table is full, a complete
    // block is dropped to make room for the new one.
    EXPECT_EQ(parser.getDroppedBlockCount(), 40u);

    // A larger block still gets through after all that.
    const QList<QByteArray> datagrams = datagramsOf(blockWithId(51, pattern(3000)));
    for (const QByteArray& datagram : datagrams)
        EXPECT_EQ(parser.parseDatagram(datagram), Result::Stored);
    EXPECT_EQ(parser.getTrackedBlockCount(), BinaryBlockParser::MaxTrackedBlocks);
    // That one new entry cost one more complete block: 41 dropped in all.
    EXPECT_EQ(parser.getDroppedBlockCount(), 41u);
    QList<QByteArray> images;
    while (parser.isThereRedyImage())
        images.append(parser.takeCompleteImage());
    // Nine small images plus the large one, which comes out last.
    ASSERT_EQ(images.size(), 10);
    EXPECT_EQ(images.last(), pattern(3000));
    EXPECT_EQ(parser.getTrackedBlockCount(), 0);
}

TEST(BinaryBlockParser, CompleteBlocksGoBeforeIncompleteOnes)
{
    BinaryBlockParser parser;
    // Nine incomplete blocks (datagram 0 of 2 missing), then one complete.
    for (quint32 id = 1; id <= 9; ++id)
        ASSERT_EQ(parser.parseDatagram(blockWithId(id, pattern(2000)).getDatagram(1)), Result::Stored);
    feedSmallBlock(parser, 10);

    // The table is full (nine incomplete plus block 10). The complete block 10 gives way rather
    // than any incomplete block.
    feedSmallBlock(parser, 11);
    EXPECT_EQ(parser.getTrackedBlockCount(), BinaryBlockParser::MaxTrackedBlocks);
    // Block 10 made room; 11 is the only complete one left.
    EXPECT_EQ(parser.takeCompleteImage(), QByteArray("ab"));
    EXPECT_FALSE(parser.isThereRedyImage());
    // Every incomplete block survived: each can still be completed.
    for (quint32 id = 1; id <= 9; ++id)
        EXPECT_EQ(parser.parseDatagram(blockWithId(id, pattern(2000)).getDatagram(0)), Result::Stored) << id;
    EXPECT_EQ(parser.getTrackedBlockCount(), 9);
}

// With no complete block to drop, the incomplete block that has gone longest without a datagram is
// dropped.
TEST(BinaryBlockParser, StaleIncompleteBlockMakesRoom)
{
    BinaryBlockParser parser;
    QList<QList<QByteArray>> blocks;
    for (quint32 id = 1; id <= 10; ++id) {
        blocks.append(datagramsOf(blockWithId(id, pattern(3000))));
        ASSERT_EQ(parser.parseDatagram(blocks.last().at(0)), Result::Stored);
    }
    // Block 1 is still being fed, so block 2 has waited longest.
    ASSERT_EQ(parser.parseDatagram(blocks.at(0).at(1)), Result::Stored);
    feedSmallBlock(parser, 11);
    EXPECT_EQ(parser.getTrackedBlockCount(), BinaryBlockParser::MaxTrackedBlocks);
    EXPECT_EQ(parser.getDroppedBlockCount(), 1u);

    EXPECT_EQ(parser.parseDatagram(blocks.at(0).at(2)), Result::Stored);
    EXPECT_EQ(parser.takeCompleteImage(), QByteArray("ab"));
    // Block 11 completed before block 1 and is taken first.
    EXPECT_EQ(parser.takeCompleteImage(), pattern(3000));
    // Block 2 starts again from nothing: its first datagram went with the dropped block.
    EXPECT_EQ(parser.parseDatagram(blocks.at(1).at(1)), Result::Stored);
    EXPECT_EQ(parser.parseDatagram(blocks.at(1).at(2)), Result::Stored);
    EXPECT_FALSE(parser.isThereRedyImage());
}

TEST(BinaryBlockParser, ProcessWideInstance)
{
    EXPECT_EQ(BinaryBlockParser::getInstance(), BinaryBlockParser::getInstance());
    EXPECT_NE(BinaryBlockParser::getInstance(), nullptr);
}

TEST(BinaryBlockParser, AnIncompleteBlockGoesAfterThirtySecondsWithoutADatagram)
{
    // A fixed clock lets the test step time exactly, in milliseconds.
    Clock::setFixedMs(1'700'000'000'000);
    BinaryBlockParser parser;
    const QList<QByteArray> waiting = datagramsOf(blockWithId(1, pattern(3000)));
    feedSmallBlock(parser, 2);
    ASSERT_EQ(parser.parseDatagram(waiting.at(0)), Result::Stored);
    Clock::advanceMs(BinaryBlockParser::StaleBlockMs);
    // Each datagram a block receives restarts its wait.
    ASSERT_EQ(parser.parseDatagram(waiting.at(1)), Result::Stored) << "a new datagram keeps it";
    // At exactly StaleBlockMs since its last datagram the block is not yet stale.
    Clock::advanceMs(BinaryBlockParser::StaleBlockMs);
    parser.dropStaleBlocks();
    EXPECT_EQ(parser.getTrackedBlockCount(), 2);
    EXPECT_GT(parser.getIncompleteBytes(), 0);

    // One millisecond more makes it stale.
    Clock::advanceMs(1);
    parser.dropStaleBlocks();
    // A complete block stays however long it waits; only incomplete blocks go stale.
    EXPECT_EQ(parser.getTrackedBlockCount(), 1) << "the complete block stays";
    EXPECT_EQ(parser.getStaleBlockCount(), 1u);
    // The dropped block's bytes no longer count toward the incomplete total.
    EXPECT_EQ(parser.getIncompleteBytes(), 0);
    EXPECT_EQ(parser.takeCompleteImage(), QByteArray("ab"));
    // Its last datagram now starts a block of its own, which waits for the others again.
    EXPECT_EQ(parser.parseDatagram(waiting.at(2)), Result::Stored);
    EXPECT_FALSE(parser.isThereRedyImage());
    // Undoes the fixed time set at the start, as the delivery fixture does in its destructor.
    Clock::setFixedMs(-1);
}

TEST(BinaryBlockParser, BlocksThatNeverCompleteHoldAtMostTheLimit)
{
    // Ten made-up blocks of the largest count, fed every datagram but the first: they would
    // hold some 40 MiB.
    BinaryBlockParser parser;
    // Datagram 1 carries 1366 image bytes and no descriptor. Its count is raised to
    // MaxDatagramCount, so datagram 0 is never sent and no block can complete.
    QByteArray datagram = blockWithId(1, pattern(3000)).getDatagram(1);
    overwrite(datagram, 30, BinaryImageBlock::MaxDatagramCount, 4);
    quint64 refused = 0;
    for (quint32 id = 100; id < 110; ++id) {
        // A new block identifier at offset 22 for each of the ten blocks.
        overwrite(datagram, 22, id, 4);
        for (quint32 n = 1; n < BinaryImageBlock::MaxDatagramCount; ++n) {
            overwrite(datagram, 26, n, 4);
            // Datagrams that would push the incomplete bytes over the limit are refused and
            // counted.
            refused += parser.parseDatagram(datagram) == Result::OverMemoryLimit ? 1 : 0;
        }
    }
    EXPECT_LE(parser.getIncompleteBytes(), BinaryBlockParser::MaxIncompleteBytes);
    // The limit is filled to within one datagram (1400 bytes) of it, so refusal starts only when
    // the next datagram would not fit.
    EXPECT_GT(parser.getIncompleteBytes(), BinaryBlockParser::MaxIncompleteBytes - 1400);
    EXPECT_GT(refused, 0u);
    EXPECT_EQ(parser.getRefusedForMemoryCount(), refused);
}
