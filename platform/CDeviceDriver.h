#pragma once
// The device-driver layer: devices are opened by path and driven with
// device-control requests, as the instruments' driver expects.
//
// One driver is installed for the process. By default it is the simulated
// instrument bus (CSimBusDriver), configured from SimulatedBus.ini beside the
// program or the file named by $VQ6052_BUS; tests install their own.
// The driver's members are thread-safe; SetDeviceDriver() only while no device
// is open and no thread uses one.
#include <cstdint>
#include <string>

using DeviceHandle = intptr_t;
constexpr DeviceHandle kInvalidDeviceHandle = -1;

class CDeviceDriver {
public:
    virtual ~CDeviceDriver() = default;
    // A handle, or kInvalidDeviceHandle when there is no such device or it
    // can't be opened.
    virtual DeviceHandle Open(const std::string& path) = 0;
    virtual bool Close(DeviceHandle h) = 0;
    // A synchronous request: `in` is read, `out` is written; *bytesReturned
    // (when given) receives the number of output bytes. False when it failed.
    virtual bool IoControl(DeviceHandle h, uint32_t code, const void* in, uint32_t inSize,
                           void* out, uint32_t outSize, uint32_t* bytesReturned) = 0;
};

CDeviceDriver& GetDeviceDriver();
// Installs a driver (nullptr: the default simulated bus). Returns the previous
// one, or nullptr when that was the default.
CDeviceDriver* SetDeviceDriver(CDeviceDriver* driver);

// The calls as the instrument code makes them, through the installed driver.
DeviceHandle CreateDeviceFile(const std::string& path);
bool CloseDeviceHandle(DeviceHandle h);
bool DeviceIoControl(DeviceHandle h, uint32_t code, const void* in, uint32_t inSize, void* out,
                     uint32_t outSize, uint32_t* bytesReturned);
