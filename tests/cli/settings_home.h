#pragma once

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "cli_runner.h"

// Sets an environment variable for a scope; the tool started meanwhile inherits it.
class ScopedEnv {
  public:
    ScopedEnv(const char* name, const std::string& value) : m_name(name) {
        if (const char* old = std::getenv(name)) {
            m_old = old;
        }
        ::setenv(name, value.c_str(), 1);
    }
    ~ScopedEnv() {
        if (m_old) {
            ::setenv(m_name, m_old->c_str(), 1);
        } else {
            ::unsetenv(m_name);
        }
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

  private:
    const char* m_name;
    std::optional<std::string> m_old;
};

// The tool reads the desktop program's settings from a folder of the test's own.
class SettingsHome {
  public:
    SettingsHome() : m_env("XDG_CONFIG_HOME", m_folder.Path()) {}
    explicit SettingsHome(const std::string& conf) : SettingsHome() { Store(conf); }

    std::string FilePath() const { return m_folder.Path() + "/Pelmora/Quentorix.conf"; }
    void Store(const std::string& text) const {
        std::filesystem::create_directories(m_folder.Path() + "/Pelmora");
        WriteTextFile(FilePath(), text);
    }

  private:
    TempFolder m_folder;
    ScopedEnv m_env;
};
