#pragma once

namespace fw {

// What the chart's settings need from the system's locale and the program's printer.
// Implemented on Qt by the platform; the stand-in is a metric system without a printer.
class PrintServices {
  public:
    virtual ~PrintServices() = default;

    // The user's measurement system is the U.S. one (inches).
    virtual bool LocaleUsesInches() { return false; }
    // The program's printer exists and lets its orientation be chosen.
    virtual bool PrinterHasOrientation() { return false; }
    // Switches the program's printer to landscape (true) or portrait.
    virtual void SetPrinterLandscape(bool landscape) { (void)landscape; }
};

// The current print services; never null.
PrintServices& GetPrintServices();
// Installs services (null: the stand-in) and returns the previous ones.
PrintServices* SetPrintServices(PrintServices* services);

}  // namespace fw
