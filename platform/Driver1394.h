#pragma once
// The interface of the instruments' FireWire driver: its device path, its
// device-control request codes and the byte layout of the request blocks. The
// instrument object and the driver (here the simulated bus) both use it.
//
// Constants only; no state.
#include <cstdint>

// Opened for reading and writing, shared, existing only.
inline constexpr const char* kFireWireDevicePath =
    "\\\\.\\1394#Veltrax&FireWire_Data_Acquisition_System#7150962#"
    "{c459df55-db08-11d1-b009-00a0c9081ff6}";

// Device-control codes: device type 0x22, buffered method, any access.
constexpr uint32_t MakeDeviceControlCode(uint32_t function) {
    return (0x22u << 16) | (function << 2);
}
constexpr uint32_t IOCTL_RANGE_ALLOC = 0x222000;
constexpr uint32_t IOCTL_RANGE_FREE = 0x222004;
constexpr uint32_t IOCTL_WRITE_COMMAND = 0x22200C;
constexpr uint32_t IOCTL_GET_NODE = 0x222018;
constexpr uint32_t IOCTL_SET_DATA_EVENT = 0x222054;
constexpr uint32_t IOCTL_SET_END_EVENT = 0x222058;
constexpr uint32_t IOCTL_READ_SAMPLES = 0x22205C;
constexpr uint32_t IOCTL_READ_REPLY = 0x222060;
constexpr uint32_t IOCTL_CLEAR_REPLY = 0x222074;
static_assert(MakeDeviceControlCode(0x800) == IOCTL_RANGE_ALLOC);
static_assert(MakeDeviceControlCode(0x81D) == IOCTL_CLEAR_REPLY);

// RangeRequest: 40 bytes of 32-bit little-endian words.
constexpr int kRangeRequestSize = 40;
constexpr int kRangeAllocateFlags = 0;   // 1
constexpr int kRangeFlags = 4;           // 0
constexpr int kRangeLength = 8;          // 0
constexpr int kRangeMaxSegment = 12;     // 0
constexpr int kRangeAccessType = 16;     // 1 or 2
constexpr int kRangeNotification = 20;   // 1 or 2
constexpr int kRangeOffHigh = 24;        // u16, out
constexpr int kRangeOffLow = 28;         // u32, out
constexpr int kRangeHandle = 32;         // hAddressRange, out
constexpr int kRangeDataWord = 36;

// WriteRequest: 72 bytes.
constexpr int kWriteRequestSize = 72;
constexpr int kWriteZero = 0;            // u32 0
constexpr int kWriteOne = 4;             // u32 1
constexpr int kWriteNode = 8;            // u16 destination node address
constexpr int kWriteOffsetHigh = 12;     // u16 0
constexpr int kWriteOffsetLow = 16;      // u32 0
constexpr int kWriteByteCount = 20;      // u32 32
constexpr int kWriteBlockSize = 24;      // u32 32
constexpr int kWriteFlags = 28;          // u32 1
constexpr int kWriteGeneration = 32;     // u32 0
constexpr int kWriteData = 36;           // 32 command bytes, zero-padded
constexpr int kCommandBytes = 32;

// GET_NODE: u32 0 (instrument) or 1 (host) in an 8-byte buffer; out u32 flags,
// u32 node address (bus number in bits 6..15, node number in bits 0..5).
constexpr int kNodeRequestSize = 8;
constexpr uint32_t kNodeOfInstrument = 0;
constexpr uint32_t kNodeOfHost = 1;

constexpr int kReplyBufferSize = 2048;
constexpr int kMaxSampleRead = 4096;

// Little-endian access to request blocks.
inline uint32_t GetLE32(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
inline uint16_t GetLE16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }
inline void PutLE32(uint8_t* p, uint32_t v) {
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
    p[2] = uint8_t(v >> 16);
    p[3] = uint8_t(v >> 24);
}
inline void PutLE16(uint8_t* p, uint16_t v) {
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
}
