#pragma once

namespace cli {

// Makes SIGINT, SIGTERM and SIGHUP remove the temporary file of a write in progress before
// they end the tool with the signal's usual status.
void InstallSignalCleanup();

}  // namespace cli
