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
PrintDialogs& StandInDialogs() {
    static PrintDialogs standIn;
    return standIn;
}
PrintDialogs*& CurrentDialogs() {
    static PrintDialogs* current = &StandInDialogs();
    return current;
}
}  // namespace

PrintServices& GetPrintServices() {
    return *Current();
}

PrintServices* SetPrintServices(PrintServices* services) {
    return std::exchange(Current(), services != nullptr ? services : &StandIn());
}

PrintDialogs& GetPrintDialogs() {
    return *CurrentDialogs();
}

PrintDialogs* SetPrintDialogs(PrintDialogs* dialogs) {
    return std::exchange(CurrentDialogs(), dialogs != nullptr ? dialogs : &StandInDialogs());
}

}  // namespace fw
