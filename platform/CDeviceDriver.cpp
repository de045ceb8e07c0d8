#include "platform/CDeviceDriver.h"

#include <atomic>
#include <memory>
#include <mutex>

#include "platform/CSimBusConfig.h"
#include "platform/CSimBusDriver.h"

namespace {

std::atomic<CDeviceDriver*> g_installed{nullptr};

CDeviceDriver& DefaultDriver() {
    static std::once_flag once;
    static std::unique_ptr<CSimBusDriver> driver;
    std::call_once(once, [] {
        CSimBusConfig config;
        config.Load(CSimBusConfig::DefaultPath());
        driver = std::make_unique<CSimBusDriver>(config);
    });
    return *driver;
}

}  // namespace

CDeviceDriver& GetDeviceDriver() {
    CDeviceDriver* d = g_installed.load();
    return d ? *d : DefaultDriver();
}

CDeviceDriver* SetDeviceDriver(CDeviceDriver* driver) { return g_installed.exchange(driver); }

DeviceHandle CreateDeviceFile(const std::string& path) { return GetDeviceDriver().Open(path); }

bool CloseDeviceHandle(DeviceHandle h) { return GetDeviceDriver().Close(h); }

bool DeviceIoControl(DeviceHandle h, uint32_t code, const void* in, uint32_t inSize, void* out,
                     uint32_t outSize, uint32_t* bytesReturned) {
    return GetDeviceDriver().IoControl(h, code, in, inSize, out, outSize, bytesReturned);
}
