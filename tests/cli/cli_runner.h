#pragma once

#include <string>
#include <vector>

// What one run of the built quentorix-cli left behind.
struct CliRun {
    int status = -1;  // the exit status, or -1 when the program did not exit normally
    std::string out;
    std::string err;
};

// Runs quentorix-cli with the arguments, stdin empty, and collects stdout, stderr and status.
// With stdoutPath, stdout goes to that file instead ("/dev/full" for a full disk) and out
// stays empty.
CliRun RunCli(const std::vector<std::string>& arguments, const std::string& stdoutPath = "");
// The same for another copy of the program.
CliRun RunCliProgram(const std::string& program, const std::vector<std::string>& arguments,
                     const std::string& stdoutPath = "");

// A fresh empty folder that is removed with everything in it when the object goes.
class TempFolder {
  public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::string& Path() const { return m_path; }
    std::vector<std::string> FileNames() const;

  private:
    std::string m_path;
};

std::string ReadFile(const std::string& path);
// What a shell command (a PDF tool, say) prints on stdout; empty when it cannot run.
std::string ShellOutput(const std::string& command);
// A listing or export of the built-in catalogue as a packed file of it reads back: the same
// records, every size's values own (the packed file cannot hold provenance).
std::string AsPackedReadsIt(std::string text);
void WriteTextFile(const std::string& path, const std::string& text);
