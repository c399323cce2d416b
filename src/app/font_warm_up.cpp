#include "app/font_warm_up.h"

#include <fontconfig/fontconfig.h>

namespace app {

// Qt takes the process's current configuration, which FcInit makes once.
FontWarmUp::FontWarmUp() : worker_([] { FcInit(); }) {}

FontWarmUp::~FontWarmUp() { wait(); }

void FontWarmUp::wait() {
    if (worker_.joinable()) worker_.join();
}

}  // namespace app
