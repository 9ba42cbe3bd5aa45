#include "framework/print_services.h"

#include <utility>

namespace fw {

namespace {
PrintServices& StandIn() {
    static PrintServices standIn;
    return standIn;
}
PrintServices*& Current() {
    static PrintServices* current = &StandIn();
    return current;
}
}  // namespace

PrintServices& GetPrintServices() {
    return *Current();
}

PrintServices* SetPrintServices(PrintServices* services) {
    return std::exchange(Current(), services != nullptr ? services : &StandIn());
}

}  // namespace fw
