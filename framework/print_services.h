#pragma once

#include <functional>

#include "framework/geometry.h"

namespace fw {

class View;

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

// A page set-up as the user chose it: margins as stored, orientation and unit.
struct PageSetupChoice {
    Rect margins{};
    bool landscape = false;
    bool inches = false;
};

enum class PrintOutcome { kPrinted, kCancelled, kFailed, kUnavailable };

// The dialogs of printing: page set-up, print and print preview of a view's printed page. The
// widgets implement them; the views stay free of them. The stand-in has no printer.
class PrintDialogs {
  public:
    virtual ~PrintDialogs() = default;

    // Runs the page set-up on the program's printer, starting from choice; true when the user
    // accepted it, with choice holding the answer.
    virtual bool PageSetup(View& view, PageSetupChoice& choice) {
        (void)view;
        (void)choice;
        return false;
    }
    // Prints the view's page on the program's printer, asking where to when it must.
    virtual PrintOutcome Print(View& view) {
        (void)view;
        return PrintOutcome::kUnavailable;
    }
    // Shows the view's printed page; print runs when the user chose to print from it. False
    // when there is no printer to preview on.
    // By value: an implementation keeps the callback for as long as its preview is open.
    // NOLINTNEXTLINE(performance-unnecessary-value-param)
    virtual bool Preview(View& view, std::function<void()> print) {
        (void)view;
        (void)print;
        return false;
    }
};

// The current print dialogs; never null.
PrintDialogs& GetPrintDialogs();
// Installs dialogs (null: the stand-in) and returns the previous ones.
PrintDialogs* SetPrintDialogs(PrintDialogs* dialogs);

}  // namespace fw
